// The clipboard, as far as the window uses it.
#pragma once

#include <windows.h>

#include <string_view>

namespace shell {

// Replaces what the clipboard holds with text, as Unicode text. False when the clipboard
// stays held by another program or memory runs out; the clipboard is unchanged then.
bool PutTextOnClipboard(HWND owner, std::wstring_view text);

}  // namespace shell
