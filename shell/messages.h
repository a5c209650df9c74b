// The window's own messages, in one place.
#pragma once

#include <windows.h>

namespace shell {

// The tray icon's callback; lParam carries the mouse message.
constexpr UINT kTrayIconMessage = WM_APP + 100;
// Posted by the close button: the window destroys itself when it arrives.
constexpr UINT kDeferredDestroyMessage = WM_APP + 101;
// Posted by the 屏蔽字 dialog to itself when its box cut a paste or typing at the limit: the
// message box shows once the box has finished the insertion.
constexpr UINT kBlocklistCutMessage = WM_APP + 102;
// Posted once by a run's worker as its last act: the list view shows every row.
constexpr UINT kRunFinishedMessage = WM_APP + 1;

// While a run goes, the list view catches up with the rows on this timer. A timer message is
// taken only when no input, paint or posted message waits, so the window answers the user
// first however fast rows come; each tick costs the same whatever was added since the last.
constexpr UINT_PTR kRowsTimer = 1;
constexpr UINT kRowsTimerMs = 30;
// While new rows only land below the view, the list's count (its scroll bar) follows at this
// slower pace.
constexpr DWORD kRowsCountMs = 250;

}  // namespace shell
