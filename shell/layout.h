// MainWindow's controls, one row each, in the order they are created. Places are relative to
// the parent's client area; texts are GBK.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace shell {

enum class ControlKind {
  PictureBox,        // a coloured surface that holds other controls
  PictureButton,     // a 24 x 24 drawn button of the title strip
  TransparentLabel,  // text on its parent's colour, disabled so presses reach the surface
  LinkLabel,
  Label,
  GroupBox,  // holds other controls
  CheckBox,
  Edit,
  PushButton,
  ListView,
  FileDialog,  // settings only, no window
};

enum class FontKind { Default, YaHei12, YaHei14 };
enum class TextAlign { Left, Centre };

constexpr std::uint32_t kNoColour = 0xFFFFFFFF;
constexpr std::uint32_t Rgb(std::uint32_t hex) {  // #RRGGBB as a COLORREF
  return ((hex >> 16) & 0xFF) | (hex & 0xFF00) | ((hex & 0xFF) << 16);
}

struct ControlEntry {
  std::string_view name;  // GBK, as the program calls the control
  ControlKind kind;
  int parent;  // index of the parent row, -1 for the window itself
  int left, top, width, height;
  std::string_view text;  // GBK
  FontKind font = FontKind::Default;
  std::uint32_t textColour = kNoColour;
  std::uint32_t background = kNoColour;
  TextAlign align = TextAlign::Left;
  int tabOrder = 0;               // 1-based position in the Tab order, 0 when it never takes the focus
  std::string_view picture = {};  // picture buttons: resource base name of their pictures
  std::uint32_t hoverColour = kNoColour;    // link labels
  std::uint32_t visitedColour = kNoColour;  // link labels
  std::string_view address = {};            // link labels: opened on a press; may be empty
};

struct WindowEntry {
  std::string_view title;  // GBK
  int width, height;
};

extern const WindowEntry kMainWindow;
std::span<const ControlEntry> MainWindowControls();

// The index of the row with that name; -1 when there is none.
int FindControl(std::string_view name);

}  // namespace shell
