// Compiled with -fexec-charset=GBK: the names and texts below are GBK bytes.
#include "layout.h"

namespace shell {

const WindowEntry kMainWindow{"朔禾 - 昵称生成器", 382, 393};

namespace {

using K = ControlKind;
using F = FontKind;
using A = TextAlign;

constexpr std::uint32_t kBlue = Rgb(0x039BE5);
constexpr std::uint32_t kWhite = Rgb(0xFFFFFF);
constexpr std::uint32_t kBlack = Rgb(0x000000);
constexpr std::uint32_t kRed = Rgb(0xFF0000);
// The page for joining the user group. A reserved domain until the maker publishes the page.
constexpr std::string_view kGroupAddress = "https://qun.shuohe.example/";

// Parents by row index: 0 is 图片框2, 1 图片框3, 14 分组框1, 20 分组框3, 26 分组框4.
constexpr ControlEntry kControls[] = {
    {"图片框2", K::PictureBox, -1, 0, 0, 800, 520, "", F::Default, kNoColour, kBlue},
    {"图片框3", K::PictureBox, 0, 1, 34, 375, 334, "", F::Default, kNoColour, kWhite},
    {"图片框4", K::PictureBox, 0, 312, 10, 1, 14, "", F::Default, kNoColour, Rgb(0x3EBFFD)},
    {"透明标签2", K::TransparentLabel, 0, 7, 4, 144, 24, "朔禾 - 昵称生成器", F::YaHei14, kWhite},
    {"个性化", K::PictureButton, 0, 221, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0, "theme"},
    {"反馈", K::PictureButton, 0, 251, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0, "feedback"},
    {"菜单", K::PictureButton, 0, 281, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0, "menu"},
    {"最小化", K::PictureButton, 0, 321, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0, "minimise"},
    {"关闭", K::PictureButton, 0, 351, 5, 24, 24, "", F::Default, kNoColour, kBlue, A::Left, 0, "close"},
    {"透明标签1", K::TransparentLabel, 0, 6, 373, 104, 16, "版本：18.12.06", F::YaHei12, kWhite},
    {"超级链接框1", K::LinkLabel, 0, 152, 372, 220, 16, "加入朔禾用户交流群，一起聊聊小工具", F::YaHei12,
     kWhite, kBlue, A::Centre, 0, "", Rgb(0x3399FF), Rgb(0x800000), kGroupAddress},
    {"超级列表框1", K::ListView, 1, 4, 5, 176, 281, "", F::Default, kBlack, kWhite, A::Left, 1},
    {"通用对话框1", K::FileDialog, 1, 263, 190, 26, 26, ""},
    {"透明标签3", K::TransparentLabel, 1, 11, 294, 351, 16, "承接：桌面软件 · 网页 · 小程序 · 数据采集与处理",
     F::YaHei12, kRed, kNoColour, A::Centre},
    {"分组框1", K::GroupBox, 1, 184, 0, 175, 190, "", F::Default, kBlack, kWhite},
    {"选择框_随机姓氏", K::CheckBox, 14, 8, 15, 70, 20, "随机姓氏", F::Default, kBlack, kWhite, A::Left, 9},
    {"选择框_随机复姓", K::CheckBox, 14, 8, 38, 70, 20, "随机复姓", F::Default, kBlack, kWhite, A::Left, 8},
    {"选择框_常用复姓", K::CheckBox, 14, 77, 38, 95, 20, "随机常用复姓", F::Default, kBlack, kWhite, A::Left,
     10},
    {"选择框_指定前缀", K::CheckBox, 14, 8, 61, 70, 20, "指定前缀", F::Default, kBlack, kWhite, A::Left, 7},
    {"编辑框_指定前缀", K::Edit, 14, 80, 61, 70, 20, "", F::Default, kBlack, kWhite, A::Left, 6},
    {"分组框3", K::GroupBox, 14, 7, 103, 162, 39, "", F::Default, kBlack, kWhite},
    {"标签1", K::Label, 20, 7, 11, 50, 24, "字数随机", F::Default, kBlack, kWhite},
    {"编辑框_字数1", K::Edit, 20, 56, 13, 30, 20, "", F::Default, kBlack, kWhite, A::Left, 2},
    {"标签2", K::Label, 20, 88, 11, 10, 24, "至", F::Default, kBlack, kWhite},
    {"编辑框_字数2", K::Edit, 20, 101, 13, 30, 20, "", F::Default, kBlack, kWhite, A::Left, 3},
    {"标签3", K::Label, 20, 134, 11, 10, 24, "个", F::Default, kBlack, kWhite},
    {"分组框4", K::GroupBox, 14, 7, 144, 162, 39, "", F::Default, kBlack, kWhite},
    {"标签6", K::Label, 26, 7, 11, 75, 24, "生成昵称数量", F::Default, kBlack, kWhite},
    {"编辑框_生成数", K::Edit, 26, 82, 13, 56, 20, "", F::Default, kBlack, kWhite, A::Left, 4},
    {"标签4", K::Label, 26, 143, 11, 10, 24, "个", F::Default, kBlack, kWhite},
    {"选择框_指定后缀", K::CheckBox, 14, 8, 85, 70, 20, "指定后缀", F::Default, kBlack, kWhite, A::Left, 14},
    {"编辑框_指定后缀", K::Edit, 14, 80, 85, 70, 20, "", F::Default, kBlack, kWhite, A::Left, 13},
    {"按钮_清除", K::PushButton, 1, 188, 209, 75, 32, "清除列表", F::Default, kNoColour, kNoColour, A::Centre,
     11},
    {"按钮_导出", K::PushButton, 1, 286, 209, 75, 32, "导出昵称", F::Default, kNoColour, kNoColour, A::Centre,
     12},
    {"按钮_生成", K::PushButton, 1, 188, 251, 173, 32, "一键 生成", F::Default, kNoColour, kNoColour,
     A::Centre, 5},
    {"超级链接框2", K::LinkLabel, 1, 11, 314, 351, 16, "需要定制软件？欢迎联系朔禾", F::YaHei12, kRed, kWhite,
     A::Centre, 0, "", Rgb(0x3399FF), Rgb(0x800000), ""},
    {"图片框1", K::PictureBox, -1, 784, 504, 10, 10, "", F::Default, kNoColour, kBlue, A::Left, 0, "grip"},
};

}  // namespace

std::span<const ControlEntry> MainWindowControls() { return kControls; }

int FindControl(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kControls); ++i) {
    if (kControls[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace shell
