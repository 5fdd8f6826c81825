#pragma once
// What the runner's exit code says.
namespace rbplay {

constexpr int kExitDone = 0;
constexpr int kExitStartupFailed = 1;  // no valid gfx.dat, no audio output, no display
constexpr int kExitRefused = 2;        // the command line or the script
constexpr int kExitAwaitTimedOut = 3;  // a script's await was never met
constexpr int kExitFolderInUse = 4;    // another run holds the game folder

}  // namespace rbplay
