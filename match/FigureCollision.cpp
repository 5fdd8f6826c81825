#include "match/MatchEngine.h"

// Placeholder until the collisions are built: the ball passes the figures.
void MatchEngine::CollideBallWithFigure(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}

bool CirclesOverlap(int32_t x1, int32_t y1, int32_t r1, int32_t x2, int32_t y2, int32_t r2) {
  const int64_t r = int64_t{r1} + r2;
  const int64_t dx = int64_t{x1} - x2;
  const int64_t dy = int64_t{y1} - y2;
  return r * r >= dx * dx + dy * dy;
}
