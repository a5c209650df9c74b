// The conversions on POSIX systems, through iconv.
#include <errno.h>
#include <iconv.h>

#include "codec.h"
#include "text.h"

namespace platform {

namespace {

// Converts all of input; on a byte sequence it cannot convert, either fails or writes
// replacement and skips one character of the input.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view input,
                                   const char* replacement, std::size_t (*skip)(std::string_view)) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string output;
  char buffer[256];
  char* in = const_cast<char*>(input.data());
  std::size_t inLeft = input.size();
  std::optional<std::string> result;
  for (;;) {
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    std::size_t rc = iconv(cd, inLeft ? &in : nullptr, &inLeft, &out, &outLeft);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    if (rc != static_cast<std::size_t>(-1)) {
      if (inLeft == 0) {
        result = std::move(output);
        break;
      }
      continue;
    }
    if (errno == E2BIG) continue;
    if (!replacement) break;
    // EILSEQ or EINVAL: replace what cannot be converted and go on.
    std::size_t step = skip(std::string_view(in, inLeft));
    output.append(replacement);
    in += step;
    inLeft -= step;
    if (inLeft == 0) {
      result = std::move(output);
      break;
    }
  }
  iconv_close(cd);
  return result;
}

std::size_t GbkStep(std::string_view rest) { return nickname::GbkStep(rest, 0); }

}  // namespace

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  auto gbk = Convert("GBK", "UTF-8", utf8, nullptr, nullptr);
  // iconv drops some characters it calls ignorable (U+E0000 and its kin) without an error:
  // only a text that converts back unchanged was held whole.
  if (gbk && GbkToUtf8(*gbk) != utf8) return std::nullopt;
  return gbk;
}

std::string GbkToUtf8(std::string_view gbk) {
  return Convert("UTF-8", "GBK", gbk, "?", GbkStep).value_or(std::string());
}

}  // namespace platform
