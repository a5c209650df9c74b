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

// The window's controls, one per row of the layout table and in its order: the identifier the
// code uses for a control is its row's, and the identifier's spelling is the row's name.
enum class ControlId {
  图片框2,
  图片框3,
  图片框4,
  透明标签2,
  个性化,
  反馈,
  菜单,
  最小化,
  关闭,
  透明标签1,
  超级链接框1,
  超级列表框1,
  通用对话框1,
  透明标签3,
  分组框1,
  选择框_随机姓氏,
  选择框_随机复姓,
  选择框_常用复姓,
  选择框_指定前缀,
  编辑框_指定前缀,
  分组框3,
  标签1,
  编辑框_字数1,
  标签2,
  编辑框_字数2,
  标签3,
  分组框4,
  标签6,
  编辑框_生成数,
  标签4,
  选择框_指定后缀,
  编辑框_指定后缀,
  按钮_清除,
  按钮_导出,
  按钮_生成,
  超级链接框2,
  图片框1,
};
// The parent of the rows that stand on the window itself.
constexpr ControlId kTheWindow = static_cast<ControlId>(-1);
constexpr int RowOf(ControlId id) { return static_cast<int>(id); }

struct ControlEntry {
  ControlId id;
  std::u8string_view name;  // UTF-8: the control as tools outside the program call it
  ControlKind kind;
  ControlId parent;
  int left, top, width, height;  // pixels at 96 DPI
  std::string_view text;         // GBK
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
  int width, height;       // pixels at 96 DPI
};

extern const WindowEntry kMainWindow;
std::span<const ControlEntry> MainWindowControls();
const ControlEntry& EntryOf(ControlId id);

// A length of the layout at a display's DPI: the 96-DPI pixels scaled and rounded to the
// nearest pixel, halves away from zero, as MulDiv does.
constexpr int Scaled(int pixels, int dpi) {
  long long product = static_cast<long long>(pixels) * dpi;
  return static_cast<int>(product >= 0 ? (product + 48) / 96 : -((-product + 48) / 96));
}

struct Place {
  int left, top, width, height;
  bool operator==(const Place&) const = default;
};
// Where a control stands at dpi, relative to its parent's client area.
constexpr Place PlaceAt(const ControlEntry& entry, int dpi) {
  return {Scaled(entry.left, dpi), Scaled(entry.top, dpi), Scaled(entry.width, dpi),
          Scaled(entry.height, dpi)};
}

}  // namespace shell
