#include "match/MatchEngine.h"

// Placeholders until the periods and the scoreboard are built.
void MatchEngine::UpdateMatchHud(KitSurface* /*backBuffer*/) {}
void MatchEngine::EndFirstHalf() {}
void MatchEngine::EndMatch() {}
void MatchEngine::StartOvertime() {}
