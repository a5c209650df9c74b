// The window's texts from the resource script's string table, and its message boxes.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <string_view>

namespace shell {

// The text of a string table entry, with %1, %2 … replaced by the arguments in order.
std::wstring Text(UINT id, std::initializer_list<std::wstring_view> arguments = {});

// The text a window holds.
std::wstring WindowText(HWND window);

// A decimal number, as the texts show it.
std::wstring Number(unsigned long long n);

// A message box of the window, under its title; returns the button pressed.
int Tell(HWND owner, std::wstring_view text, UINT kind = MB_OK | MB_ICONWARNING);

}  // namespace shell
