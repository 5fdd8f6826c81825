#pragma once
// The menu's door to the online client. The online screens (27's job items,
// 28 to 36 but the Failed box's OK, 41, 48 and 49), the remote lists, the
// jobs and their poll live behind it; the menu calls it at fixed points and
// the client works only through MenuSystem's public calls. The default does
// nothing and starts no job, as without a connection.
#include <cstdint>

#include "kit/KeyList.h"
#include "kit/KitSurface.h"
#include "menu/ScreenTables.h"
#include "online/OnlineCodes.h"

class OnlineScreens {
 public:
  virtual ~OnlineScreens() = default;

  // One of the online screens was made current (after its own set-up).
  virtual void Opened(ScreenId /*id*/) {}
  // An item of an online screen was activated; the client plays its sounds.
  virtual void Activate(ScreenId /*id*/, int32_t /*item*/) {}
  // A key release on a remote list screen (28 to 30). True when the list
  // took it (up and down, which move in the list or onto it); false lets the
  // menu navigate as on any screen.
  virtual bool ListKey(ScreenId /*id*/, int32_t /*key*/, const KeyList& /*keys*/) { return false; }
  // A stylus release on the list item of a remote list screen.
  virtual void ListTap(ScreenId /*id*/, int32_t /*x*/, int32_t /*y*/) {}
  // Draws the remote list of 28 to 30 (also under a box), and for the
  // Receiving box (35) writes its progress text before the items are drawn.
  virtual void DrawView(KitSurface& /*surface*/, ScreenId /*id*/) {}
  // Starts a job once the menu stored its success and failure screens.
  virtual void StartJob(OnlineJob /*job*/) {}
  // Once per menu frame: completes a finished job.
  virtual void Poll() {}
  // Ends a running job and its worker; safe when none runs.
  virtual void Finish() {}
};
