// The title strip's picture buttons, the link labels, and moving the window by its surface.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "layout.h"
#include "picture.h"

namespace shell {

// Normal, hover and pressed pictures with mouse capture; raises BN_CLICKED to its parent
// when the left button is released over it.
class PictureButton {
 public:
  enum class State { Normal, Hover, Pressed };

  // Takes over drawing and mouse handling of control, a static of the layout, with the
  // pictures drawn for dpi.
  void Attach(HWND control, const ControlEntry& entry, int dpi);
  // Takes the pictures drawn for another DPI.
  void SetDpi(int dpi);
  State state() const { return state_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void SetState(State state);
  bool PointerOver(LPARAM lParam) const;

  HWND hwnd_ = nullptr;
  State state_ = State::Normal;
  bool held_ = false;
  std::string base_;  // the pictures' resource base name
  Picture normal_, hover_, pressed_;
};

// A label's text in one line, in the colour and font the context holds, on a clear background.
void DrawLabelText(HDC dc, std::string_view gbk, RECT area, TextAlign align);

// Text in the normal, hover or visited colour and the control's font, a hand pointer, and the
// address opened with the shell's "open" verb when the left button goes down on it.
class LinkLabel {
 public:
  void Attach(HWND control, const ControlEntry& entry, COLORREF background);
  bool visited() const { return visited_; }
  bool hovered() const { return hover_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();

  HWND hwnd_ = nullptr;
  const ControlEntry* entry_ = nullptr;
  COLORREF background_ = 0;
  bool hover_ = false;
  bool visited_ = false;
};

// Starts the system's move loop for window, as a press on its caption would.
void BeginWindowMove(HWND window);

}  // namespace shell
