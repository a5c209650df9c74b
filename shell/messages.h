// The window's own messages, in one place.
#pragma once

#include <windows.h>

namespace shell {

// The tray icon's callback; lParam carries the mouse message.
constexpr UINT kTrayIconMessage = 0x8064;
// Posted by the close button: the window destroys itself when it arrives.
constexpr UINT kDeferredDestroyMessage = 0x8065;
// Posted (coalesced) when the result rows changed: the list view catches up.
constexpr UINT kRowsChangedMessage = WM_APP + 1;

}  // namespace shell
