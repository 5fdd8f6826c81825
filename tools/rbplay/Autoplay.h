#pragma once
// The scripted player of --autoplay: it plays the human's side of every
// match. Called once per match frame, before the frame runs, with the game;
// it reads the match (game.Match(), game.Scene()) and plays through the held
// keys of the match state or the game's key and stylus handlers.
#include <cstdint>

class GameApplication;

namespace rbplay {

void AutoplayFrame(GameApplication& game, int32_t frame);

}  // namespace rbplay
