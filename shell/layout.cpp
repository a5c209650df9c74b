// Compiled with -fexec-charset=GBK: the texts below are GBK bytes.
#include "layout.h"

namespace shell {

// Holds the main window's layout as constant data: its title and size, and a table with one row
// per control. Code outside reads the whole table as a span or asks for one control's row by
// identifier. Both rely on a row's index being equal to its ControlId value, so the table is
// checked against the enum while compiling. Nothing here changes at run time or creates a window.
const WindowEntry kMainWindow{"朔禾 - 昵称生成器", 382, 393};

namespace {

using K = ControlKind;
using F = FontKind;
using A = TextAlign;
using I = ControlId;

// Rgb turns the #RRGGBB spelling into COLORREF's byte order: 0x039BE5 becomes 0xE59B03. A raw
// literal would show red and blue exchanged.
constexpr std::uint32_t kBlue = Rgb(0x039BE5);
constexpr std::uint32_t kWhite = Rgb(0xFFFFFF);
constexpr std::uint32_t kBlack = Rgb(0x000000);
constexpr std::uint32_t kRed = Rgb(0xFF0000);
// The page for joining the user group. A reserved domain until the maker publishes the page.
constexpr std::string_view kGroupAddress = "https://qun.shuohe.example/";

// A row starts with its control's identifier and, as the control's name, that identifier's own
// spelling in UTF-8: the two cannot differ.
#define ROW(id) I::id, u8"" #id

// Offsets add up through the parents. 编辑框_字数1 at (56, 13) lies in 分组框3 (7, 103), 分组框1 (184, 0),
// 图片框3 (1, 34) and 图片框2 (0, 0), so it stands at (248, 150) in the window at 96 DPI. Tab positions
// must run from 1 without a gap, here to 14: the window's Tab handling stops collecting at the
// first number it can't find.
constexpr ControlEntry kControls[] = {
    {ROW(图片框2), K::PictureBox, kTheWindow, 0, 0, 800, 520, "", F::Default, kNoColour, kBlue},
    {ROW(图片框3), K::PictureBox, I::图片框2, 1, 34, 375, 334, "", F::Default, kNoColour, kWhite},
    {ROW(图片框4), K::PictureBox, I::图片框2, 312, 10, 1, 14, "", F::Default, kNoColour, Rgb(0x3EBFFD)},
    {ROW(透明标签2), K::TransparentLabel, I::图片框2, 7, 4, 144, 24, "朔禾 - 昵称生成器", F::YaHei14, kWhite},
    {ROW(个性化), K::PictureButton, I::图片框2, 221, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0,
     "theme"},
    {ROW(反馈), K::PictureButton, I::图片框2, 251, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0,
     "feedback"},
    {ROW(菜单), K::PictureButton, I::图片框2, 281, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0,
     "menu"},
    {ROW(最小化), K::PictureButton, I::图片框2, 321, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0,
     "minimise"},
    {ROW(关闭), K::PictureButton, I::图片框2, 351, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0,
     "close"},
    {ROW(透明标签1), K::TransparentLabel, I::图片框2, 6, 373, 104, 16, "版本：18.12.06", F::YaHei12, kWhite},
    {ROW(超级链接框1), K::LinkLabel, I::图片框2, 152, 372, 220, 16, "加入朔禾用户交流群，一起聊聊小工具",
     F::YaHei12, kWhite, kBlue, A::Centre, 0, "", Rgb(0x3399FF), Rgb(0x800000), kGroupAddress},
    {ROW(超级列表框1), K::ListView, I::图片框3, 4, 5, 176, 281, "", F::Default, kBlack, kWhite, A::Left, 1},
    {ROW(通用对话框1), K::FileDialog, I::图片框3, 263, 190, 26, 26, ""},
    {ROW(透明标签3), K::TransparentLabel, I::图片框3, 11, 294, 351, 16,
     "承接：桌面软件 · 网页 · 小程序 · 数据采集与处理", F::YaHei12, kRed, kNoColour, A::Centre},
    {ROW(分组框1), K::GroupBox, I::图片框3, 184, 0, 175, 190, "", F::Default, kBlack, kWhite},
    {ROW(选择框_随机姓氏), K::CheckBox, I::分组框1, 8, 15, 70, 20, "随机姓氏", F::Default, kBlack, kWhite,
     A::Left, 9},
    {ROW(选择框_随机复姓), K::CheckBox, I::分组框1, 8, 38, 70, 20, "随机复姓", F::Default, kBlack, kWhite,
     A::Left, 8},
    {ROW(选择框_常用复姓), K::CheckBox, I::分组框1, 77, 38, 95, 20, "随机常用复姓", F::Default, kBlack,
     kWhite, A::Left, 10},
    {ROW(选择框_指定前缀), K::CheckBox, I::分组框1, 8, 61, 70, 20, "指定前缀", F::Default, kBlack, kWhite,
     A::Left, 7},
    {ROW(编辑框_指定前缀), K::Edit, I::分组框1, 80, 61, 70, 20, "", F::Default, kBlack, kWhite, A::Left, 6},
    {ROW(分组框3), K::GroupBox, I::分组框1, 7, 103, 162, 39, "", F::Default, kBlack, kWhite},
    {ROW(标签1), K::Label, I::分组框3, 7, 11, 50, 24, "字数随机", F::Default, kBlack, kWhite},
    {ROW(编辑框_字数1), K::Edit, I::分组框3, 56, 13, 30, 20, "", F::Default, kBlack, kWhite, A::Left, 2},
    {ROW(标签2), K::Label, I::分组框3, 88, 11, 10, 24, "至", F::Default, kBlack, kWhite},
    {ROW(编辑框_字数2), K::Edit, I::分组框3, 101, 13, 30, 20, "", F::Default, kBlack, kWhite, A::Left, 3},
    {ROW(标签3), K::Label, I::分组框3, 134, 11, 10, 24, "个", F::Default, kBlack, kWhite},
    {ROW(分组框4), K::GroupBox, I::分组框1, 7, 144, 162, 39, "", F::Default, kBlack, kWhite},
    {ROW(标签6), K::Label, I::分组框4, 7, 11, 75, 24, "生成昵称数量", F::Default, kBlack, kWhite},
    {ROW(编辑框_生成数), K::Edit, I::分组框4, 82, 13, 56, 20, "", F::Default, kBlack, kWhite, A::Left, 4},
    {ROW(标签4), K::Label, I::分组框4, 143, 11, 10, 24, "个", F::Default, kBlack, kWhite},
    {ROW(选择框_指定后缀), K::CheckBox, I::分组框1, 8, 85, 70, 20, "指定后缀", F::Default, kBlack, kWhite,
     A::Left, 14},
    {ROW(编辑框_指定后缀), K::Edit, I::分组框1, 80, 85, 70, 20, "", F::Default, kBlack, kWhite, A::Left, 13},
    {ROW(按钮_清除), K::PushButton, I::图片框3, 188, 209, 75, 32, "清除列表", F::Default, kNoColour,
     kNoColour, A::Centre, 11},
    {ROW(按钮_导出), K::PushButton, I::图片框3, 286, 209, 75, 32, "导出昵称", F::Default, kNoColour,
     kNoColour, A::Centre, 12},
    {ROW(按钮_生成), K::PushButton, I::图片框3, 188, 251, 173, 32, "一键 生成", F::Default, kNoColour,
     kNoColour, A::Centre, 5},
    {ROW(超级链接框2), K::LinkLabel, I::图片框3, 11, 314, 351, 16, "需要定制软件？欢迎联系朔禾", F::YaHei12,
     kRed, kWhite, A::Centre, 0, "", Rgb(0x3399FF), Rgb(0x800000), ""},
    {ROW(图片框1), K::PictureBox, kTheWindow, 784, 504, 10, 10, "", F::Default, kNoColour, kBlue, A::Left, 0,
     "grip"},
};

#undef ROW

// Every row stands where its identifier says, and its parent comes before it.
constexpr bool RowsInOrder() {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    // A row inserted, dropped or moved without the same change in ControlId shifts the indexes and
    // fails here.
    if (RowOf(kControls[i].id) != static_cast<int>(i)) return false;
    // kTheWindow counts as row -1, so it passes even for row 0. A row naming itself or a later row
    // as parent fails.
    if (RowOf(kControls[i].parent) >= static_cast<int>(i)) return false;
  }
  // The loop alone would accept a table that ends early. 图片框1 is value 36, so there must be 37
  // rows; an identifier added after it has to take its place here.
  return std::size(kControls) == RowOf(ControlId::图片框1) + 1;
}
// A mismatch stops the build; otherwise EntryOf would return another control's row.
static_assert(RowsInOrder(), "the layout's rows follow ControlId");

}  // namespace

// The span views static storage, so it stays valid for the whole run. MainWindow uses its indexes
// for its own lists of controls too.
std::span<const ControlEntry> MainWindowControls() { return kControls; }

// A plain index without a range check: id must name a row, so kTheWindow, which gives -1, must not
// be passed.
const ControlEntry& EntryOf(ControlId id) { return kControls[RowOf(id)]; }

}  // namespace shell
