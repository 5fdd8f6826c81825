#pragma once
// What the match asks of its surroundings: whether the championship is in its
// knock-out stage (a level knock-out match goes to overtime) and leaving the
// match. The application implements it.
#include <cstdint>

class MatchHost {
 public:
  virtual ~MatchHost() = default;
  virtual int32_t IsKnockoutStage() = 0;
  // finished 1 after the final whistle, 0 when the player exits a paused match.
  virtual void LeaveMatch(int32_t finished) = 0;
};
