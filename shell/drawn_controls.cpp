/*
 * Takes over existing controls by subclassing them: the static procedure finds the object through
 * the pointer given on attaching, and what Handle does not finish goes on to the control's former
 * procedure. Mouse messages change a few state fields and invalidate the control, and the next
 * WM_PAINT draws from those fields. Since the controls hold plain pointers to the objects, an
 * object must stay at its address until its control is destroyed.
 */
#include "drawn_controls.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>

#include "codepage936.h"
#include "display_scale.h"

namespace shell {

void PictureButton::Attach(HWND control, const ControlEntry& entry, int dpi) {
  hwnd_ = control;
  base_ = entry.picture;
  // Needs hwnd_ and base_, so both are set before it.
  SetDpi(dpi);
  SetWindowSubclass(control, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

void PictureButton::SetDpi(int dpi) {
  normal_ = Picture(PictureName(base_ + "_normal", dpi));
  hover_ = Picture(PictureName(base_ + "_hover", dpi));
  pressed_ = Picture(PictureName(base_ + "_pressed", dpi));
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT CALLBACK PictureButton::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                     DWORD_PTR data) {
  auto* self = reinterpret_cast<PictureButton*>(data);
  // The last message a window gets: the subclass goes now, while the object can still pass the
  // message on.
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, Proc, 1);
  return self->Handle(message, wParam, lParam);
}

bool PictureButton::PointerOver(LPARAM lParam) const {
  RECT area;
  GetClientRect(hwnd_, &area);
  // The coordinates are signed: with the capture held, a pointer left of the button gives an x
  // such as -3, which LOWORD would turn into 65533.
  POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  return PtInRect(&area, point);
}

void PictureButton::SetState(State state) {
  // Moves arrive in a stream; only a real change of state costs a repaint.
  if (state_ == state) return;
  state_ = state;
  InvalidateRect(hwnd_, nullptr, FALSE);
}

LRESULT PictureButton::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE: {
      bool over = PointerOver(lParam);
      // During a press the capture stays, so dragging off shows the normal picture and dragging
      // back the pressed one.
      if (held_) {
        SetState(over ? State::Pressed : State::Normal);
      } else {
        SetState(over ? State::Hover : State::Normal);
        // Held while the pointer is over the button, so that leaving it is seen. Without a
        // pressed button the capture gets no moves from outside the program's windows: a
        // pointer that jumps away is seen by the leave notification instead.
        if (over && GetCapture() != hwnd_) {
          SetCapture(hwnd_);
          TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
          TrackMouseEvent(&track);
        }
        if (!over && GetCapture() == hwnd_) ReleaseCapture();
      }
      break;
    }
    case WM_MOUSELEAVE:
      // While the button is held, moves and the release decide the state, so leaving must not end
      // the press.
      if (!held_) {
        SetState(State::Normal);
        if (GetCapture() == hwnd_) ReleaseCapture();
      }
      break;
    case WM_LBUTTONDOWN:
    // In a window class that reports double clicks, the second of two quick presses comes as this
    // message; handling it like the first keeps fast clicking from losing one.
    case WM_LBUTTONDBLCLK:
      held_ = true;
      SetCapture(hwnd_);
      SetState(State::Pressed);
      return 0;
    case WM_LBUTTONUP: {
      // A release whose press began elsewhere is no click.
      if (!held_) break;
      held_ = false;
      bool over = PointerOver(lParam);
      SetState(State::Normal);
      // Sends WM_CAPTURECHANGED before it returns; held_ is already false and the state normal, so
      // that handler changes nothing more.
      if (GetCapture() == hwnd_) ReleaseCapture();
      if (over) {
        // Sent last, when the button is back to normal and the capture is free, because the parent
        // handles the click before this call returns.
        SendMessageW(GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd_), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd_));
      }
      return 0;
    }
    case WM_CAPTURECHANGED:
      // lParam is the window that gains the capture, null when nobody does. Losing it to another
      // window in the middle of a press cancels the press, so no click follows.
      if (reinterpret_cast<HWND>(lParam) != hwnd_) {
        held_ = false;
        SetState(State::Normal);
      }
      break;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(hwnd_, &paint);
      RECT area;
      GetClientRect(hwnd_, &area);
      // The normal picture stands in when the hover or pressed one did not load.
      const Picture* picture = &normal_;
      if (state_ == State::Hover && hover_) picture = &hover_;
      if (state_ == State::Pressed && pressed_) picture = &pressed_;
      // The surface shows around a picture smaller than the button (at a scale between the
      // drawn ones) and in place of a missing one.
      if (!*picture || picture->width() < area.right || picture->height() < area.bottom) {
        // The parent answers with the brush it gives a static control; the brush is not made here,
        // so it is not deleted here.
        FillRect(dc, &area,
                 reinterpret_cast<HBRUSH>(SendMessageW(GetParent(hwnd_), WM_CTLCOLORSTATIC,
                                                       reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(hwnd_))));
      }
      picture->Draw(dc, area);
      EndPaint(hwnd_, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Says the background is done, since WM_PAINT covers what needs covering; erasing first
      // would flicker.
      return 1;
  }
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

void LinkLabel::Attach(HWND control, const ControlEntry& entry, COLORREF background) {
  hwnd_ = control;
  // Kept as a pointer, not copied: the entry must live as long as the label.
  entry_ = &entry;
  background_ = background;
  SetWindowSubclass(control, Proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK LinkLabel::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                 DWORD_PTR data) {
  auto* self = reinterpret_cast<LinkLabel*>(data);
  if (message == WM_NCDESTROY) RemoveWindowSubclass(hwnd, Proc, 1);
  return self->Handle(message, wParam, lParam);
}

LRESULT LinkLabel::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_MOUSEMOVE:
      // One request brings one WM_MOUSELEAVE, so it is made on entering only and again after the
      // next leave has cleared hover_.
      if (!hover_) {
        hover_ = true;
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
        InvalidateRect(hwnd_, nullptr, FALSE);
      }
      break;
    case WM_MOUSELEAVE:
      hover_ = false;
      InvalidateRect(hwnd_, nullptr, FALSE);
      break;
    case WM_LBUTTONDOWN:
      if (!entry_->address.empty()) {
        std::wstring address = platform::Utf16FromGbk(entry_->address);
        auto result = reinterpret_cast<INT_PTR>(
            ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
        // ShellExecuteW reports success with a value above 32; a failed opening leaves the link
        // unvisited.
        if (result > 32) {
          visited_ = true;
          InvalidateRect(hwnd_, nullptr, FALSE);
        }
      }
      return 0;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_ERASEBKGND:
      return 1;
  }
  return DefSubclassProc(hwnd_, message, wParam, lParam);
}

void DrawLabelText(HDC dc, std::string_view gbk, RECT area, TextAlign align) {
  std::wstring text = platform::Utf16FromGbk(gbk);
  SetBkMode(dc, TRANSPARENT);
  // DT_NOPREFIX draws an ampersand as itself instead of underlining the letter after it.
  UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (align == TextAlign::Centre ? DT_CENTER : DT_LEFT);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
}

void LinkLabel::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(hwnd_, &paint);
  RECT area;
  GetClientRect(hwnd_, &area);
  HBRUSH brush = CreateSolidBrush(background_);
  FillRect(dc, &area, brush);
  DeleteObject(brush);
  // Hovering wins over visited, so a visited link still answers the pointer.
  COLORREF colour = hover_ ? entry_->hoverColour : visited_ ? entry_->visitedColour : entry_->textColour;
  SetTextColor(dc, colour);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd_, WM_GETFONT, 0, 0)));
  DrawLabelText(dc, entry_->text, area, entry_->align);
  // The control owns its font, so the font is only taken out of the context again, not deleted.
  SelectObject(dc, old);
  EndPaint(hwnd_, &paint);
}

void BeginWindowMove(HWND window) {
  // With the capture still held, the mouse messages would keep going to the window that has it and
  // not to the move loop.
  ReleaseCapture();
  // Gives screen coordinates, as a non-client message expects in lParam. The message is posted, so
  // this function returns before the move begins.
  DWORD position = GetMessagePos();
  PostMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, static_cast<LPARAM>(position));
}

}  // namespace shell
