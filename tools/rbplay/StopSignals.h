#pragma once
// SIGINT and SIGTERM as a request to end a headless run after the frame, so
// that it ends as a finished run does and removes what it made. (A window
// run leaves them to SDL, which turns them into a close of the window.)
namespace rbplay {

void CatchStopSignals();
// True once either signal came.
bool StopSignalled();

}  // namespace rbplay
