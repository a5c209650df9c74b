// draw_pictures: draws the program's pictures (title-bar buttons, resize grip, application icon).
// Buttons and grip are drawn for 100, 125, 150 and 200 % display scale (grip.png, grip_125.png,
// ...); app.ico holds the icon at every size Windows asks for at those scales, 16 to 64 px.
//
//   draw_pictures --write DIR   write every picture into DIR
//   draw_pictures --check DIR   compare every picture with the file in DIR; exit code 1 and one
//                               line per stale or missing file when they differ
//
// Shapes are signed distance functions (negative inside); a pixel's coverage is the share of
// its 8 x 8 sample points that fall inside, so every edge is anti-aliased the same way. Shapes
// keep their coordinates at 100 %; a canvas drawn at scale s looks at pixel point p / s. The
// output is the same bytes on every run: a fixed zlib level and no time or text chunks.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// (GCC 12 warns wrongly about vector::insert with a braced list, hence the loop.)
void append(Bytes& out, std::initializer_list<uint8_t> bytes) {
  for (uint8_t b : bytes) out.push_back(b);
}

// ---------------------------------------------------------------------------------------------
// Geometry

struct Vec {
  double x, y;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(double k, Vec a) { return {k * a.x, k * a.y}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double length(Vec a) { return std::sqrt(dot(a, a)); }

using Shape = std::function<double(Vec)>;

double distanceToSegment(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double t = std::clamp(dot(p - a, ab) / dot(ab, ab), 0.0, 1.0);
  return length(p - (a + t * ab));
}

Shape circle(Vec centre, double radius) {
  return [=](Vec p) { return length(p - centre) - radius; };
}

// A segment with round caps, `width` across.
Shape capsule(Vec a, Vec b, double width) {
  return [=](Vec p) { return distanceToSegment(p, a, b) - width / 2; };
}

// An open polyline stroked with round caps and round joins.
Shape stroke(std::vector<Vec> points, double width, bool closed = false) {
  if (closed) points.push_back(points.front());
  return [=](Vec p) {
    double d = INFINITY;
    for (size_t i = 0; i + 1 < points.size(); ++i)
      d = std::min(d, distanceToSegment(p, points[i], points[i + 1]));
    return d - width / 2;
  };
}

// A filled polygon (even-odd rule).
Shape polygon(std::vector<Vec> points) {
  return [=](Vec p) {
    double d = INFINITY;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const Vec a = points[j], b = points[i];
      d = std::min(d, distanceToSegment(p, a, b));
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Shape roundedRect(double left, double top, double right, double bottom, double radius) {
  const Vec centre{(left + right) / 2, (top + bottom) / 2};
  const Vec half{(right - left) / 2 - radius, (bottom - top) / 2 - radius};
  return [=](Vec p) {
    const Vec q{std::abs(p.x - centre.x) - half.x, std::abs(p.y - centre.y) - half.y};
    const double outside = length({std::max(q.x, 0.0), std::max(q.y, 0.0)});
    return outside + std::min(std::max(q.x, q.y), 0.0) - radius;
  };
}

Shape unite(std::vector<Shape> parts) {
  return [=](Vec p) {
    double d = INFINITY;
    for (const Shape& part : parts) d = std::min(d, part(p));
    return d;
  };
}
Shape intersect(Shape a, Shape b) {
  return [=](Vec p) { return std::max(a(p), b(p)); };
}
Shape subtract(Shape a, Shape b) {
  return [=](Vec p) { return std::max(a(p), -b(p)); };
}
Shape grow(Shape a, double by) {
  return [=](Vec p) { return a(p) - by; };
}

// Points along the quadratic Bezier curve from a to c, pulled towards b.
std::vector<Vec> curve(Vec a, Vec b, Vec c, int steps) {
  std::vector<Vec> points;
  for (int i = 0; i <= steps; ++i) {
    const double t = double(i) / steps;
    points.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c);
  }
  return points;
}

// ---------------------------------------------------------------------------------------------
// Painting

struct Colour {
  double r, g, b;
};
constexpr Colour rgb(uint32_t hex) {
  return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}
Colour mix(Colour a, Colour b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

using Paint = std::function<Colour(Vec)>;
Paint solid(Colour c) {
  return [=](Vec) { return c; };
}

// Premultiplied floating-point RGBA, composited "over" in sRGB like any design tool. Shapes and
// paints see the canvas in units of 1 / scale pixels.
class Canvas {
 public:
  Canvas(int width, int height, double scale = 1)
      : width_(width), height_(height), scale_(scale), pixels_(size_t(width) * height) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Paints `shape` with `paint` at `opacity`. With a blur, the edge fades over that distance
  // instead of being cut at the outline (used for soft shadows).
  void fill(const Shape& shape, const Paint& paint, double opacity = 1, double blur = 0) {
    constexpr int kGrid = 8;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        Pixel sum{};
        for (int sy = 0; sy < kGrid; ++sy) {
          for (int sx = 0; sx < kGrid; ++sx) {
            const Vec p{(x + (sx + 0.5) / kGrid) / scale_, (y + (sy + 0.5) / kGrid) / scale_};
            const double d = shape(p);
            const double cover = blur > 0 ? std::clamp(0.5 - d / blur, 0.0, 1.0) : (d <= 0 ? 1.0 : 0.0);
            if (cover == 0) continue;
            const Colour c = paint(p);
            sum.r += c.r * cover, sum.g += c.g * cover, sum.b += c.b * cover, sum.a += cover;
          }
        }
        const double k = opacity / (kGrid * kGrid);
        Pixel& dst = at(x, y);
        const double a = sum.a * k;
        dst.r = sum.r * k + dst.r * (1 - a);
        dst.g = sum.g * k + dst.g * (1 - a);
        dst.b = sum.b * k + dst.b * (1 - a);
        dst.a = a + dst.a * (1 - a);
      }
    }
  }

  // 8-bit RGBA with straight (not premultiplied) alpha, rows top to bottom.
  Bytes rgba() const {
    Bytes out;
    out.reserve(pixels_.size() * 4);
    auto byte = [](double v) { return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    for (const Pixel& p : pixels_) {
      const uint8_t a = byte(p.a);
      if (a == 0) {
        append(out, {0, 0, 0, 0});
      } else {
        append(out, {byte(p.r / p.a), byte(p.g / p.a), byte(p.b / p.a), a});
      }
    }
    return out;
  }

 private:
  struct Pixel {
    double r, g, b, a;
  };
  Pixel& at(int x, int y) { return pixels_[size_t(y) * width_ + x]; }

  int width_, height_;
  double scale_;
  std::vector<Pixel> pixels_;
};

// ---------------------------------------------------------------------------------------------
// The pictures

constexpr Colour kTitleBlue = rgb(0x039BE5);
constexpr Colour kWhite = rgb(0xFFFFFF);
constexpr Colour kHoverBlue = rgb(0xC4E8FF);
constexpr Colour kCloseHoverYellow = rgb(0xFFF1A0);
constexpr Colour kClosePressedRed = rgb(0xFF5473);

// Display scales in per cent. The 100 % files keep the bare name; the others end in _125 etc.
constexpr int kScales[] = {100, 125, 150, 200};

// A length at a scale, rounded half up as Windows' MulDiv does.
constexpr int scaled(int length, int pct) { return (length * pct + 50) / 100; }

constexpr int kButtonSize = 24;
constexpr int kGripSize = 10;
constexpr double kStroke = 2;

Shape themeGlyph() {
  // A T-shirt: shoulders, short sleeves, body and a scooped neck.
  std::vector<Vec> outline = {{14.25, 6}, {18.5, 7.75}, {17.75, 11.75}, {16, 11.25}, {16, 18},
                              {8, 18},    {8, 11.25},   {6.25, 11.75},  {5.5, 7.75}, {9.75, 6}};
  const std::vector<Vec> neck = curve({9.75, 6}, {12, 9.5}, {14.25, 6}, 8);
  outline.insert(outline.end(), neck.begin() + 1, neck.end() - 1);
  return stroke(outline, kStroke, true);
}

Shape feedbackGlyph() {
  // A pencil pointing down to the left: the cone, the barrel and the ferrule line.
  const Vec tip{6.25, 17.75};
  const Vec along = (1 / std::numbers::sqrt2) * Vec{1, -1};
  const Vec across = (1 / std::numbers::sqrt2) * Vec{1, 1};
  const double length = 14, half = 2.25, cone = 4.25, ferrule = 3.5;
  auto at = [&](double s, double t) { return tip + s * along + t * across; };
  return unite({stroke({at(cone, -half), at(0, 0), at(cone, half), at(length, half), at(length, -half)},
                       kStroke, true),
                capsule(at(length - ferrule, -half), at(length - ferrule, half), kStroke)});
}

Shape menuGlyph() {
  // A list mark: an L-shaped bracket with three bars set into it.
  return unite({stroke({{7, 6}, {7, 18}, {17, 18}}, kStroke), capsule({10.5, 6}, {17, 6}, kStroke),
                capsule({10.5, 10}, {17, 10}, kStroke), capsule({10.5, 14}, {17, 14}, kStroke)});
}

Shape minimiseGlyph() { return capsule({6.5, 12}, {17.5, 12}, kStroke); }

Shape closeGlyph() { return unite({capsule({7, 7}, {17, 17}, kStroke), capsule({17, 7}, {7, 17}, kStroke)}); }

Canvas button(const Shape& glyph, Colour ink, int pct) {
  const int size = scaled(kButtonSize, pct);
  Canvas canvas(size, size, pct / 100.0);
  canvas.fill(roundedRect(-1, -1, kButtonSize + 1, kButtonSize + 1, 0), solid(kTitleBlue));
  canvas.fill(glyph, solid(ink));
  return canvas;
}

Canvas grip(int pct) {
  // Three white stripes across the bottom-right corner on a transparent ground. They run along
  // pixel diagonals (through pixel centres) and are a whole number of pixels wide and apart (one
  // wide, three apart at 100 %), so they stay crisp at 45 degrees at every scale. They are laid
  // out in pixels from the bottom-right corner, which stays the window's corner when the scaled
  // size is not whole (12.5 px at 125 % fills a 13 px picture).
  const int n = scaled(kGripSize, pct), width = scaled(1, pct), spacing = scaled(3, pct);
  Canvas canvas(n, n);
  std::vector<Shape> stripes;
  const double edge = n - width / 2.0;
  for (int i = 0; i < 3; ++i) {
    const double start = width / 2.0 + i * spacing;
    stripes.push_back(capsule({start, edge}, {edge, start}, width));
  }
  canvas.fill(unite(stripes), solid(kWhite));
  return canvas;
}

// The icon is laid out on a 48-unit square; app_icon.png is 48 px, and app.ico holds the sizes
// Windows picks for the tray (16 px at 100 % to 32 px at 200 %) and the window (32 to 64 px).
constexpr int kIconSize = 48;
constexpr int kIconSizes[] = {16, 20, 24, 32, 40, 48, 64};

Canvas appIcon(int size) {
  // A blue rounded square holding a white name badge (portrait and name lines) and two sparks.
  Canvas canvas(size, size, double(size) / kIconSize);
  const Shape tile = roundedRect(2, 2, 46, 46, 9.5);
  const Colour top = mix(kTitleBlue, kWhite, 0.1), bottom = mix(kTitleBlue, rgb(0x01579B), 0.25);
  canvas.fill(tile, [&](Vec p) { return mix(top, bottom, std::clamp((p.y - 2) / 44, 0.0, 1.0)); });

  // The badge: a slot for the clip, a portrait and two lines standing for the name.
  const Shape card = subtract(roundedRect(7, 17, 37, 39, 3.5), roundedRect(18, 19.5, 26, 21.5, 1));
  canvas.fill(intersect(tile, card), solid(rgb(0x01579B)), 0.35, 3);  // soft shadow, clipped to the tile
  canvas.fill(card, solid(kWhite));

  const Colour ink = kTitleBlue, paleInk = rgb(0xB3E1F8);
  const Shape frame = roundedRect(10.5, 24, 19.5, 35.5, 1.5);
  canvas.fill(frame, solid(rgb(0xD9F0FC)));
  const Shape bust = unite({circle({15, 28}, 2.6), intersect(frame, circle({15, 36.5}, 4.6))});
  canvas.fill(bust, solid(ink));
  canvas.fill(capsule({23.5, 27}, {33, 27}, 2.5), solid(ink));
  canvas.fill(capsule({23.5, 32}, {30, 32}, 2.25), solid(paleInk));

  // Sparks, cut out of whatever lies below by a thin ring of the tile's blue.
  auto spark = [&](Vec centre, double radius) {
    std::vector<Vec> points;
    for (int i = 0; i < 8; ++i) {
      const double angle = i * std::numbers::pi / 4, r = i % 2 == 0 ? radius : radius / 4;
      points.push_back(centre + r * Vec{std::sin(angle), -std::cos(angle)});
    }
    const Shape star = polygon(points);
    canvas.fill(intersect(tile, grow(star, 1.25)), solid(mix(top, bottom, centre.y / kIconSize)));
    canvas.fill(star, solid(rgb(0xFFE27A)));
  };
  spark({37.5, 12.5}, 6.5);
  spark({28.5, 7.5}, 3.5);
  return canvas;
}

// ---------------------------------------------------------------------------------------------
// Files

void appendPng(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Only plain locals live here: libpng reports errors by longjmp.
bool writePng(Bytes* out, png_bytepp rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, appendPng, nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

Bytes encodePng(const Canvas& canvas) {
  Bytes pixels = canvas.rgba();
  std::vector<png_bytep> rows;
  for (int y = 0; y < canvas.height(); ++y) rows.push_back(pixels.data() + size_t(y) * canvas.width() * 4);
  Bytes out;
  if (!writePng(&out, rows.data(), canvas.width(), canvas.height())) out.clear();
  return out;
}

void put16(Bytes& out, unsigned v) { append(out, {uint8_t(v), uint8_t(v >> 8)}); }
void put32(Bytes& out, uint32_t v) {
  append(out, {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

// The icon file: a directory, then each image in the 32-bit BMP form, smallest first. An image's
// header says twice the height (colour plus mask), the BGRA rows run bottom-up, then the 1-bit
// AND mask marks the fully transparent pixels, each row padded to four bytes.
Bytes encodeIco(const std::vector<Canvas>& images) {
  Bytes out, data;
  put16(out, 0), put16(out, 1), put16(out, unsigned(images.size()));  // ICONDIR: reserved, icon, count
  for (const Canvas& canvas : images) {
    const int w = canvas.width(), h = canvas.height();
    const Bytes pixels = canvas.rgba();
    const uint32_t maskStride = (w + 31) / 32 * 4;
    const uint32_t imageSize = 40 + uint32_t(w) * h * 4 + maskStride * h;
    append(out, {uint8_t(w), uint8_t(h), 0, 0});
    put16(out, 1), put16(out, 32), put32(out, imageSize);
    put32(out, uint32_t(6 + 16 * images.size() + data.size()));
    put32(data, 40), put32(data, w), put32(data, 2 * h), put16(data, 1), put16(data, 32);  // BITMAPINFOHEADER
    put32(data, 0), put32(data, imageSize - 40);
    put32(data, 0), put32(data, 0), put32(data, 0), put32(data, 0);
    for (int y = h - 1; y >= 0; --y) {
      for (int x = 0; x < w; ++x) {
        const uint8_t* p = &pixels[(size_t(y) * w + x) * 4];
        append(data, {p[2], p[1], p[0], p[3]});
      }
    }
    for (int y = h - 1; y >= 0; --y) {
      Bytes row(maskStride, 0);
      for (int x = 0; x < w; ++x) {
        if (pixels[(size_t(y) * w + x) * 4 + 3] == 0) row[x / 8] |= uint8_t(0x80 >> (x % 8));
      }
      data.insert(data.end(), row.begin(), row.end());
    }
  }
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

struct Image {
  int width = 0, height = 0;
  Bytes rgba;  // 8-bit RGBA, straight alpha, rows top to bottom
  bool operator==(const Image&) const = default;
};

Image image(const Canvas& canvas) { return {canvas.width(), canvas.height(), canvas.rgba()}; }

enum class Kind { Button, Grip, Icon };

struct Picture {
  std::string name;
  Kind kind;
  int pct;  // the display scale it is drawn for
  Bytes bytes;
  std::vector<Image> images;  // what the file should decode to
};

Picture png(std::string name, Kind kind, int pct, const Canvas& canvas) {
  return {std::move(name), kind, pct, encodePng(canvas), {image(canvas)}};
}

std::vector<Picture> drawAll() {
  struct Glyph {
    const char* name;
    Shape shape;
  };
  const Glyph glyphs[] = {{"theme", themeGlyph()},
                          {"feedback", feedbackGlyph()},
                          {"menu", menuGlyph()},
                          {"minimise", minimiseGlyph()},
                          {"close", closeGlyph()}};
  std::vector<Picture> pictures;
  for (int pct : kScales) {
    std::string tail = pct == 100 ? "" : "_";  // (appended, not "_" + ...: GCC 12 warns wrongly)
    if (pct != 100) tail += std::to_string(pct);
    tail += ".png";
    for (const Glyph& g : glyphs) {
      const std::string name = g.name;
      const Colour hover = name == "close" ? kCloseHoverYellow : kHoverBlue;
      pictures.push_back(png(name + "_normal" + tail, Kind::Button, pct, button(g.shape, kWhite, pct)));
      pictures.push_back(png(name + "_hover" + tail, Kind::Button, pct, button(g.shape, hover, pct)));
      if (name == "close") {
        pictures.push_back(
            png(name + "_pressed" + tail, Kind::Button, pct, button(g.shape, kClosePressedRed, pct)));
      }
    }
    pictures.push_back(png("grip" + tail, Kind::Grip, pct, grip(pct)));
  }
  std::vector<Canvas> icons;
  for (int size : kIconSizes) icons.push_back(appIcon(size));
  std::vector<Image> iconImages;
  for (const Canvas& icon : icons) iconImages.push_back(image(icon));
  pictures.push_back({"app.ico", Kind::Icon, 100, encodeIco(icons), iconImages});
  pictures.push_back(png("app_icon.png", Kind::Icon, 100, appIcon(kIconSize)));
  return pictures;
}

// ---------------------------------------------------------------------------------------------
// Checks of the encoded files themselves, so a broken encoder cannot write or bless them.

Image decodePng(const Bytes& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Image out;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
  image.format = PNG_FORMAT_RGBA;
  Bytes rgba(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    out = {int(image.width), int(image.height), std::move(rgba)};
  }
  png_image_free(&image);
  return out;
}

unsigned get16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t get32(const Bytes& b, size_t at) { return get16(b, at) | uint32_t(get16(b, at + 2)) << 16; }

// Reads the ICO back the way Windows does, every image of its directory, into `images`; returns
// why it is malformed, or "".
std::string decodeIco(const Bytes& b, std::vector<Image>& images) {
  if (b.size() < 6 || get16(b, 0) != 0 || get16(b, 2) != 1) return "no ICONDIR of an icon";
  const size_t count = get16(b, 4);
  size_t at = 6 + 16 * count;  // the images follow the directory back to back
  if (count == 0 || b.size() < at) return "ICONDIR holds no images or runs past the end";
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = 6 + 16 * i;
    const int n = b[entry];
    const uint32_t maskStride = (n + 31) / 32 * 4, size = 40 + n * n * 4 + maskStride * n;
    const std::string image = "image " + std::to_string(i) + " (" + std::to_string(n) + " px): ";
    if (n == 0 || b[entry + 1] != n || get16(b, entry + 4) != 1 || get16(b, entry + 6) != 32 ||
        get32(b, entry + 8) != size || get32(b, entry + 12) != at || b.size() < at + size) {
      return image + "ICONDIRENTRY does not describe a square 32-bit image right after the one before";
    }
    if (get32(b, at) != 40 || get32(b, at + 4) != uint32_t(n) || get32(b, at + 8) != uint32_t(2 * n) ||
        get16(b, at + 12) != 1 || get16(b, at + 14) != 32 || get32(b, at + 16) != 0) {
      return image + "BITMAPINFOHEADER is not n x 2n, one plane, 32 bits, uncompressed";
    }
    const size_t pixels = at + 40, mask = pixels + size_t(n) * n * 4;
    Image decoded{n, n, Bytes(size_t(n) * n * 4)};
    for (int row = 0; row < n; ++row) {
      const int y = n - 1 - row;
      const uint8_t* maskRow = &b[mask + row * maskStride];
      for (int x = 0; x < n; ++x) {
        const uint8_t* p = &b[pixels + (size_t(row) * n + x) * 4];
        uint8_t* q = &decoded.rgba[(size_t(y) * n + x) * 4];
        q[0] = p[2], q[1] = p[1], q[2] = p[0], q[3] = p[3];
        if (bool(maskRow[x / 8] & (0x80 >> (x % 8))) != (q[3] == 0)) {
          return image + "AND mask disagrees with the alpha";
        }
      }
      for (uint32_t x = n; x < maskStride * 8; ++x) {
        if (maskRow[x / 8] & (0x80 >> (x % 8))) return image + "AND mask padding is not zero";
      }
    }
    images.push_back(std::move(decoded));
    at += size;
  }
  if (at != b.size()) return "size " + std::to_string(b.size()) + ", expected " + std::to_string(at);
  return "";
}

std::vector<std::string> faults(const std::vector<Picture>& pictures) {
  std::vector<std::string> found;
  for (const Picture& p : pictures) {
    auto fault = [&](const std::string& what) { found.push_back(p.name + ": " + what); };
    std::vector<Image> decoded;
    if (p.name.ends_with(".ico")) {
      if (std::string why = decodeIco(p.bytes, decoded); !why.empty()) {
        fault(why);
        continue;
      }
    } else {
      decoded.push_back(decodePng(p.bytes));
      if (decoded[0].rgba.empty()) {
        fault("does not decode as PNG");
        continue;
      }
    }
    if (decoded != p.images) {
      fault("pixels differ from the drawing");
      continue;
    }
    if (p.kind == Kind::Icon) continue;
    const Image& d = decoded[0];
    const int side = scaled(p.kind == Kind::Button ? kButtonSize : kGripSize, p.pct);
    if (d.width != side || d.height != side) {
      fault("must be " + std::to_string(side) + " x " + std::to_string(side) + " at " +
            std::to_string(p.pct) + " %");
    } else if (p.kind == Kind::Button) {
      for (size_t i = 3; i < d.rgba.size(); i += 4) {
        if (d.rgba[i] != 255) {
          fault("a button must be fully opaque");
          break;
        }
      }
    }
  }
  return found;
}

// ---------------------------------------------------------------------------------------------

bool readFile(const std::filesystem::path& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool writeFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "--write" && mode != "--check") {
    std::fprintf(stderr, "usage: draw_pictures --write DIR | --check DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[2];
  const std::vector<Picture> pictures = drawAll();
  if (const std::vector<std::string> found = faults(pictures); !found.empty()) {
    for (const std::string& f : found) std::printf("broken: %s\n", f.c_str());
    return 1;
  }

  int bad = 0;
  for (const Picture& p : pictures) {
    const std::filesystem::path path = dir / p.name;
    if (mode == "--write") {
      if (!writeFile(path, p.bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        ++bad;
      }
      continue;
    }
    Bytes onDisk;
    if (!readFile(path, onDisk)) {
      std::printf("missing: %s\n", path.c_str());
      ++bad;
    } else if (onDisk != p.bytes) {
      std::printf("stale: %s (run draw_pictures --write %s)\n", path.c_str(), dir.c_str());
      ++bad;
    }
  }
  return bad == 0 ? 0 : 1;
}
