// The display's scale: the DPI the window is laid out for, and the drawn pictures that go
// with it. Newer systems are asked per window; older ones know only the system's DPI.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace shell {

// The DPI of the system (of the main display when the user signed in).
int SystemDpi();
// The DPI of the display the window is on; the system's where the system cannot tell.
int WindowDpi(HWND window);
// The scale in per cent, of those the pictures are drawn for (100, 125, 150, 200), nearest to
// dpi; between two, the larger, so that a picture is only ever made smaller.
int PictureScale(int dpi);
// The resource name of a picture drawn for dpi: "close_normal" at 100 %, "close_normal_150"
// at 150 %.
std::string PictureName(std::string_view base, int dpi);

}  // namespace shell
