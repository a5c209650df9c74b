/*
 * Loads PNG images from the program's resources and draws them with per-pixel transparency. The
 * constructor decodes the bytes with libpng straight into a DIB section and premultiplies the
 * colours, and Draw blends that bitmap into the middle of a rectangle. bitmap_ is set only once
 * every step has succeeded, and Draw does nothing without it.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace shell {

// The view points into the loaded module's own memory, so nothing is copied or freed. The name is
// widened byte by byte, which suits ASCII names only.
std::string_view ResourceBytes(std::string_view resourceName) {
  std::wstring name(resourceName.begin(), resourceName.end());
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC found = FindResourceW(module, name.c_str(), MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) return {};
  return {static_cast<const char*>(LockResource(loaded)), SizeofResource(module, found)};
}

Picture::Picture(std::string_view resourceName) {
  std::string_view bytes = ResourceBytes(resourceName);
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8)) return;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return;
  image.format = PNG_FORMAT_BGRA;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = static_cast<LONG>(image.width);
  info.bmiHeader.biHeight = -static_cast<LONG>(image.height);  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* pixels = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (!bitmap) {
    png_image_free(&image);
    return;
  }
  // libpng releases its own state here even on failure, so only the bitmap is left to delete.
  if (!png_image_finish_read(&image, nullptr, pixels, 0, nullptr)) {
    DeleteObject(bitmap);
    return;
  }
  // GdiAlphaBlend wants premultiplied colours.
  auto* rgba = static_cast<unsigned char*>(pixels);
  // For example, a colour of 200 at alpha 128 becomes 200 * 128 / 255 = 100.
  for (std::size_t i = 0; i < std::size_t{image.width} * image.height; ++i) {
    unsigned alpha = rgba[4 * i + 3];
    for (int c = 0; c < 3; ++c) rgba[4 * i + c] = static_cast<unsigned char>(rgba[4 * i + c] * alpha / 255);
  }
  bitmap_ = bitmap;
  width_ = static_cast<int>(image.width);
  height_ = static_cast<int>(image.height);
}

Picture::Picture(Picture&& other) noexcept
    : bitmap_(std::exchange(other.bitmap_, nullptr)), width_(other.width_), height_(other.height_) {}

// The old bitmap goes to other, whose destructor deletes it.
Picture& Picture::operator=(Picture&& other) noexcept {
  std::swap(bitmap_, other.bitmap_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  return *this;
}

Picture::~Picture() {
  if (bitmap_) DeleteObject(bitmap_);
}

void Picture::Draw(HDC dc, const RECT& area) const {
  if (!bitmap_) return;
  int areaWidth = area.right - area.left;
  int areaHeight = area.bottom - area.top;
  int width = width_;
  int height = height_;
  // Pictures are shrunk to fit, never enlarged: 40 by 20 in a 20 by 20 area is drawn 20 by 10, 5
  // pixels down.
  if (width > areaWidth || height > areaHeight) {
    double scale = std::min(double(areaWidth) / width, double(areaHeight) / height);
    width = std::max(1, int(width * scale));
    height = std::max(1, int(height * scale));
  }
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, bitmap_);
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  // GDI32's own blend: the same as MSIMG32's AlphaBlend, which only forwards to it, without a DLL
  // that Windows would look for beside the program first.
  GdiAlphaBlend(dc, area.left + (areaWidth - width) / 2, area.top + (areaHeight - height) / 2, width, height,
                memory, 0, 0, width_, height_, blend);
  SelectObject(memory, old);
  DeleteDC(memory);
}

}  // namespace shell
