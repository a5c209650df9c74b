#!/usr/bin/python3
"""Real input through the X server (XTEST), answers read back from the X server: how long the
window takes to show what a user did to it. Controls are found by their names in the window's
layout table, at the places tests/gui/layout_places.sh wrote into the folder
$NICKNAME_LAYOUT_PLACES names.

Usage: latency_probe.py WINDOW_ID STEP...
Steps (each prints "name milliseconds" or "name FAILED reason"):
  grey        press 一键 生成; until the button looks greyed
  wait:MS     sleep
  drag        drag the title strip at a hand's pace by (60, 60); from the last move until the
              window stands where the pointer says
  check       click 选择框_随机姓氏; until the box's square changes
  header      press on the list's "ID" header; until the header changes
  clear       click 清除列表; until the list's first rows show other nicknames or none
  export      click 导出昵称; until the save dialog shows; type a name and Return; until the
              dialog has gone (the name comes from $LATENCY_EXPORT_NAME, default names.txt)
  menu        click 菜单; until its menu shows (a new window below the button); Esc
  dialog      click 菜单 and press B (屏蔽字…); from the key until the 屏蔽字 dialog shows; Esc
  minimise    click 最小化; until the window is unmapped
  close       click 关闭; until the window is gone
  jump:NAME   rest the pointer on the picture button NAME (关闭, 最小化, ...), then move it in
              one jump far outside the window; until the button shows its normal picture again
  idle        until 一键 生成 is enabled again (the run has ended)
"""
import json
import os
import sys
import time

from Xlib import X, XK, display, error
from Xlib.ext import xtest

TIMEOUT = float(os.environ.get("LATENCY_TIMEOUT", "5"))  # seconds before a step counts as failed

d = display.Display()
root = d.screen().root

# By each control's name in the table, its place (left, top, width, height) in the window's
# client area at 96 DPI.
with open(os.path.join(os.environ["NICKNAME_LAYOUT_PLACES"], "places.json"), encoding="utf-8") as f:
    LAYOUT = json.load(f)
# Parts of controls, (left, top, width, height) from the control's top left corner:
CHECK_SQUARE = (1, 4, 14, 14)  # a check box's square
ID_HEADER = (1, 1, 48, 20)  # the list's "ID" header item: inside the list's frame, its column
#                             (50 wide) less the divider, the header's height
FIRST_ROWS = (53, 23, 118, 50)  # the list's first rows below the header, in the nickname column


def place(name):
    return tuple(LAYOUT["controls"][name]["place"])


def part(name, rect):
    x, y, _, _ = place(name)
    return x + rect[0], y + rect[1], rect[2], rect[3]


def centre(rect):
    return rect[0] + rect[2] // 2, rect[1] + rect[3] // 2


def title_strip():
    """A spot on the title strip: between the title and the first picture button."""
    title, button = place("透明标签2"), place("个性化")
    return (title[0] + title[2] + button[0]) // 2, button[1] + button[3] // 2


def now():
    return time.monotonic()


def window_origin(window):
    result = root.translate_coords(window, 0, 0)
    return result.x, result.y


def pixels(window, x, y, w, h):
    ox, oy = window_origin(window)
    return root.get_image(ox + x, oy + y, w, h, X.ZPixmap, 0xFFFFFFFF).data


def move(x, y):
    xtest.fake_input(d, X.MotionNotify, x=x, y=y)
    d.sync()


def button(down):
    xtest.fake_input(d, X.ButtonPress if down else X.ButtonRelease, 1)
    d.sync()


def key(name):
    code = d.keysym_to_keycode(XK.string_to_keysym(name))
    xtest.fake_input(d, X.KeyPress, code)
    xtest.fake_input(d, X.KeyRelease, code)
    d.sync()


def wait_until(condition):
    """Milliseconds from now until condition() holds, or None after TIMEOUT."""
    start = now()
    while now() - start < TIMEOUT:
        try:
            if condition():
                return (now() - start) * 1000.0
        except error.XError:
            pass
        time.sleep(0.002)
    return None


def mapped(window):
    try:
        return window.get_attributes().map_state == X.IsViewable
    except error.XError:
        return False


NET_WM_NAME = d.intern_atom("_NET_WM_NAME")
UTF8_STRING = d.intern_atom("UTF8_STRING")


def window_name(window):
    """The window's title: _NET_WM_NAME (UTF-8, as Wine sets it for any title), else WM_NAME."""
    named = window.get_full_property(NET_WM_NAME, UTF8_STRING)
    if named is not None:
        value = named.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else value
    return window.get_wm_name()


def find_named(name):
    for child in root.query_tree().children:
        try:
            if window_name(child) == name and child.get_attributes().map_state == X.IsViewable:
                return child
        except error.XError:
            continue
    return None


def click_at(window, x, y, settle=0.05):
    ox, oy = window_origin(window)
    move(ox + x, oy + y)
    time.sleep(settle)
    button(True)
    time.sleep(0.03)
    button(False)


def enabled_look(data):
    # 32-bit pixels, BGRX. An enabled button has black text and a dark frame (smoothed, so
    # few pixels are quite black) on a light face; a disabled one is grey and white throughout;
    # a spot not yet painted again after a window above it went is black throughout.
    pixels_ = [max(data[i], data[i + 1], data[i + 2]) for i in range(0, len(data), 4)]
    light = sum(1 for p in pixels_ if p > 200)
    return any(p < 140 for p in pixels_) and light * 2 > len(pixels_)


def greyed_look(data):
    return all(max(data[i], data[i + 1], data[i + 2]) >= 140 for i in range(0, len(data), 4))


def step_grey(w):
    area = place("按钮_生成")
    if not enabled_look(pixels(w, *area)):
        return None, "the button did not look enabled before the press"
    click_at(w, *centre(area))
    return wait_until(lambda: greyed_look(pixels(w, *area))), "no greyed button"


def step_drag(w):
    x0, y0 = window_origin(w)
    sx, sy = title_strip()
    x, y = x0 + sx, y0 + sy
    move(x, y)
    time.sleep(0.2)
    button(True)
    time.sleep(0.1)
    for _ in range(15):  # about half a second, 4 pixels a step, as a hand moves
        x, y = x + 4, y + 4
        move(x, y)
        time.sleep(0.033)
    result = wait_until(lambda: window_origin(w) == (x0 + 60, y0 + 60))
    seen = window_origin(w)
    button(False)
    time.sleep(0.2)
    return result, "the window stands at %+d,%+d" % (seen[0] - x0, seen[1] - y0)


def step_check(w):
    area = part("选择框_随机姓氏", CHECK_SQUARE)
    before = pixels(w, *area)
    click_at(w, area[0] + 6, area[1] + 6)  # the middle of the square
    return wait_until(lambda: pixels(w, *area) != before), "the box did not change"


def step_header(w):
    area = part("超级列表框1", ID_HEADER)
    before = pixels(w, *area)
    ox, oy = window_origin(w)
    x, y = centre(area)
    move(ox + x, oy + y)
    time.sleep(0.05)
    button(True)
    result = wait_until(lambda: pixels(w, *area) != before)
    button(False)
    return result, "the header did not react"


def step_clear(w):
    # The nicknames of the list's first rows: a run goes on after a clear, so the list starts
    # again from row 1 with other nicknames (or stays blank when no run goes).
    area = part("超级列表框1", FIRST_ROWS)
    before = pixels(w, *area)
    if all(b >= 0xF0 for b in before):
        return None, "the list showed no rows before the press"
    click_at(w, *centre(place("按钮_清除")))
    return wait_until(lambda: pixels(w, *area) != before), "the list was not emptied"


def step_export(w):
    click_at(w, *centre(place("按钮_导出")))
    shown = wait_until(lambda: find_named("Save As") is not None)
    if shown is None:
        return None, "no save dialog"
    print("export-dialog %.1f" % shown)
    time.sleep(0.3)  # the dialog fills its folder view after it shows
    for ch in os.environ.get("LATENCY_EXPORT_NAME", "names.txt"):
        key({".": "period", "-": "minus", "_": "underscore"}.get(ch, ch))
    key("Return")
    start = now()
    # Gone for good: no dialog of that name shows for a while after.
    while now() - start < TIMEOUT:
        gone = wait_until(lambda: find_named("Save As") is None)
        if gone is None:
            break
        settled = now()
        while now() - settled < 0.3 and find_named("Save As") is None:
            time.sleep(0.01)
        if find_named("Save As") is None:
            return (settled - start) * 1000.0, ""
    return None, "the dialog stayed"


def viewable_windows():
    found = set()
    for child in root.query_tree().children:
        try:
            if child.get_attributes().map_state == X.IsViewable:
                found.add(child.id)
        except error.XError:
            continue
    return found


def open_menu(w):
    """Clicks 菜单 and waits for its menu: a new window whose top is the button's bottom, higher
    than a tooltip of the button would be."""
    before = viewable_windows()
    ox, oy = window_origin(w)
    button_place = place("菜单")
    bottom = oy + button_place[1] + button_place[3]

    def shown():
        for window_id in viewable_windows() - before:
            child = d.create_resource_object("window", window_id)
            top = root.translate_coords(child, 0, 0).y
            if abs(top - bottom) <= 2 and child.get_geometry().height > 3 * button_place[3]:
                return True
        return False

    click_at(w, *centre(place("菜单")))
    return wait_until(shown)


def step_menu(w):
    result = open_menu(w)
    key("Escape")
    time.sleep(0.2)
    return result, "no menu under the button"


def step_dialog(w):
    if open_menu(w) is None:
        key("Escape")
        return None, "no menu under the button"
    key("b")
    result = wait_until(lambda: find_named("屏蔽字") is not None)
    key("Escape")
    wait_until(lambda: find_named("屏蔽字") is None)
    return result, "no 屏蔽字 dialog"


def step_minimise(w):
    click_at(w, *centre(place("最小化")))
    return wait_until(lambda: not mapped(w)), "the window stayed"


def step_close(w):
    click_at(w, *centre(place("关闭")))
    return wait_until(lambda: not mapped(w)), "the window stayed"


def step_jump(w, name):
    area = place(name)
    x, y = centre(area)
    ox, oy = window_origin(w)
    # Below the strip, on the white panel: the button is in its normal state.
    move(ox + x, oy + place("图片框3")[1] + 26)
    time.sleep(0.3)
    normal = pixels(w, *area)
    move(ox + x, oy + y)
    if wait_until(lambda: pixels(w, *area) != normal) is None:
        return None, "no hover picture"
    time.sleep(0.3)
    geometry = root.get_geometry()
    move(geometry.width - 5, geometry.height - 5)
    return wait_until(lambda: pixels(w, *area) == normal), "the hover picture stayed"


def step_idle(w):
    return wait_until(lambda: enabled_look(pixels(w, *place("按钮_生成")))), "the run did not end"


STEPS = {"grey": step_grey, "drag": step_drag, "check": step_check, "header": step_header,
         "clear": step_clear, "export": step_export, "menu": step_menu, "dialog": step_dialog,
         "minimise": step_minimise, "close": step_close, "idle": step_idle}


def main():
    w = d.create_resource_object("window", int(sys.argv[1], 0))
    status = 0
    for step in sys.argv[2:]:
        if step.startswith("wait:"):
            time.sleep(int(step[5:]) / 1000.0)
            continue
        if step.startswith("jump:"):
            result, reason = step_jump(w, step[5:])
        else:
            result, reason = STEPS[step](w)
        if result is None:
            print("%s FAILED %s" % (step, reason))
            status = 1
        else:
            print("%s %.1f" % (step, result))
        sys.stdout.flush()
    return status


if __name__ == "__main__":
    sys.exit(main())
