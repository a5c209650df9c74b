// Pictures embedded as PNG resources, decoded from memory with libpng.
#pragma once

#include <windows.h>

#include <string_view>

namespace shell {

// A decoded picture: a 32-bit top-down DIB section with premultiplied alpha, ready for
// GdiAlphaBlend. Empty when the resource is missing or is not a PNG.
class Picture {
 public:
  Picture() = default;
  // Loads the RCDATA resource of that name (ASCII) from the program.
  explicit Picture(std::string_view resourceName);
  Picture(Picture&& other) noexcept;
  Picture& operator=(Picture&& other) noexcept;
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  ~Picture();

  explicit operator bool() const { return bitmap_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Draws the picture centred in area, scaled down proportionally only if it does not fit.
  void Draw(HDC dc, const RECT& area) const;

 private:
  HBITMAP bitmap_ = nullptr;
  int width_ = 0;
  int height_ = 0;
};

// The bytes of an RCDATA resource of the program; empty when there is none.
std::string_view ResourceBytes(std::string_view resourceName);

}  // namespace shell
