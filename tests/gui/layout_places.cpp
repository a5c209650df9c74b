// Prints the main window's layout table for the tests that drive the real program from outside,
// so that they aim at a control by its name in the table and never by copied numbers. For
// every control: its parent, its place at 96 DPI relative to the parent's client area, and its
// place relative to the window's client area (the places of its parents summed: the surfaces
// and group boxes have no border, so a client area starts at the control's own corner).
//   layout_places --bash   a file for bash to source (declare -gA place=([关闭]="351 5 24 24" ...))
//   layout_places --json   the same as JSON
// UTF-8, lines end in LF (the console of Wine may still add CR: readers strip it).
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "layout.h"

namespace {

using shell::ControlEntry;
using shell::Place;

struct Control {
  std::string name, parent;  // the parent's name is empty for the window itself
  Place inParent, inWindow;
  std::string picture;
};

std::string Utf8(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Names and pictures are written into bash and JSON without escapes: they may hold only letters,
// digits, '_' and the bytes of non-ASCII UTF-8 characters.
bool Plain(std::string_view text) {
  for (unsigned char c : text) {
    bool ascii = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!ascii && c < 0x80) return false;
  }
  return !text.empty();
}

std::vector<Control> Controls() {
  std::vector<Control> controls;
  for (const ControlEntry& entry : shell::MainWindowControls()) {
    Control control{Utf8(entry.name), "", shell::PlaceAt(entry, 96), shell::PlaceAt(entry, 96),
                    std::string(entry.picture)};
    if (entry.parent != shell::kTheWindow) {
      // A parent's row comes before its children's (the table checks it).
      const Control& parent = controls[shell::RowOf(entry.parent)];
      control.parent = parent.name;
      control.inWindow.left += parent.inWindow.left;
      control.inWindow.top += parent.inWindow.top;
    }
    controls.push_back(control);
  }
  return controls;
}

std::string Numbers(const Place& place, const char* between) {
  std::string text;
  for (int value : {place.left, place.top, place.width, place.height}) {
    if (!text.empty()) text += between;
    text += std::to_string(value);
  }
  return text;
}

std::string Bash(const std::vector<Control>& controls) {
  std::string out =
      "# The main window's layout at 96 DPI, from its table in shell/layout.cpp (layout_places.exe).\n"
      "# window_size: width height. By each control's name in the table: place, its left top width\n"
      "# height in the window's client area; place_in_parent, the same in its parent's client area;\n"
      "# parent_of, its parent's name (empty for the window itself).\n";
  out += "window_size=\"" + std::to_string(shell::kMainWindow.width) + " " +
         std::to_string(shell::kMainWindow.height) + "\"\n";
  auto array = [&](const char* name, auto value) {
    out += std::string("declare -gA ") + name + "=(\n";
    for (const Control& control : controls) out += "  [" + control.name + "]=\"" + value(control) + "\"\n";
    out += ")\n";
  };
  array("place", [](const Control& c) { return Numbers(c.inWindow, " "); });
  array("place_in_parent", [](const Control& c) { return Numbers(c.inParent, " "); });
  array("parent_of", [](const Control& c) { return c.parent; });
  return out;
}

std::string Json(const std::vector<Control>& controls) {
  std::string out = "{\n  \"window\": {\"width\": " + std::to_string(shell::kMainWindow.width) +
                    ", \"height\": " + std::to_string(shell::kMainWindow.height) + "},\n  \"controls\": {\n";
  for (std::size_t i = 0; i < controls.size(); ++i) {
    const Control& c = controls[i];
    out += "    \"" + c.name + "\": {\"parent\": " + (c.parent.empty() ? "null" : "\"" + c.parent + "\"") +
           ", \"place_in_parent\": [" + Numbers(c.inParent, ", ") + "], \"place\": [" +
           Numbers(c.inWindow, ", ") + "]";
    if (!c.picture.empty()) out += ", \"picture\": \"" + c.picture + "\"";
    out += i + 1 < controls.size() ? "},\n" : "}\n";
  }
  return out + "  }\n}\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string_view form = argc == 2 ? argv[1] : "";
  if (form != "--bash" && form != "--json") {
    std::fputs("usage: layout_places --bash|--json\n", stderr);
    return 2;
  }
  std::vector<Control> controls = Controls();
  for (const Control& control : controls) {
    if (!Plain(control.name) || (!control.picture.empty() && !Plain(control.picture))) {
      std::fprintf(stderr, "layout_places: the name or picture of row %zu cannot be written as it is\n",
                   static_cast<std::size_t>(&control - controls.data()));
      return 1;
    }
  }
  std::string out = form == "--bash" ? Bash(controls) : Json(controls);
  _setmode(_fileno(stdout), _O_BINARY);  // the bytes as they are: UTF-8, LF
  return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
