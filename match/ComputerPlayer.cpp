#include "match/ComputerPlayer.h"

#include "platform/Clock.h"
#include "platform/Rand.h"

void ComputerPlayer::Reset() {
  kickActive = 0;
  // From the tick count, so a run on a virtual clock repeats its numbers.
  platform::Srand(platform::TickCount());
}
