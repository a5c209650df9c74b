#!/usr/bin/env python3
"""Reads the main window's controls out of screenshots taken at several display scales.

Usage: dpi_window_check.py PICTURES_DIR DPI:SCREEN.png:X:Y...
SCREEN.png is a shot of the whole X screen with the window's top left corner at X, Y (which
may lie off the screen: pixels off the screen are not looked at). Each control is expected at
its 96-DPI place scaled as the program scales it, Scaled(v) = (v * dpi + 48) // 96, one
parent at a time. Prints what it finds and exits 1 on any fault.
"""
import json
import os
import subprocess
import sys

BLUE = (0x03, 0x9B, 0xE5)  # the window's surface
LIGHT_BLUE = (0x3E, 0xBF, 0xFD)  # the separator in the title strip
FRAME = (0xAE, 0xAE, 0xAE)  # Wine's light theme: edit, list, button and group box frames
DIVIDER = (0xB2, 0xB2, 0xB2)  # the list header's column dividers
PICTURE_SUFFIX = {96: '', 120: '_125', 144: '_150', 192: '_200'}

# The window's layout as the program's own table has it (tests/gui/layout_places.sh writes it
# into the folder NICKNAME_LAYOUT_PLACES names). CONTROLS: by each control's name in the table,
# (parent's name or None, left, top, width, height) at 96 DPI relative to the parent's client area.
with open(os.path.join(os.environ['NICKNAME_LAYOUT_PLACES'], 'places.json'), encoding='utf-8') as f:
    LAYOUT = json.load(f)
CONTROLS = {name: (c['parent'], *c['place_in_parent']) for name, c in LAYOUT['controls'].items()}
BUTTONS = ['个性化', '反馈', '菜单', '最小化', '关闭']  # the title strip's picture buttons
# On the blue surface: the title, the separator, the version and the link to the user group.
ON_BLUE = ['透明标签2', '图片框4', '透明标签1', '超级链接框1'] + BUTTONS
RED_TEXTS = ['透明标签3', '超级链接框2']  # on the white panel (图片框3)
TEXTS = {'透明标签2': 'left', '透明标签1': 'left', '超级链接框1': 'centre', '透明标签3': 'centre',
         '超级链接框2': 'centre'}
LIST_COLUMNS = [50, 100]  # the list's (超级列表框1) column widths (shell/main_window_controls.cpp)
ALL_SIDES = ('left', 'right', 'top', 'bottom')
# name, sides looked at, pixels a side may lack at each end
FRAMES = [('超级列表框1', ALL_SIDES, 0), ('编辑框_字数2', ALL_SIDES, 0),
          # The label before the count box covers its left edge where the rounding of the
          # label's width and the box's place meet (a pixel at 150 %).
          ('编辑框_生成数', ('right', 'top', 'bottom'), 1),
          ('按钮_清除', ALL_SIDES, 4), ('按钮_导出', ALL_SIDES, 4), ('按钮_生成', ALL_SIDES, 4),
          ('分组框1', ('left', 'right', 'bottom'), 4), ('分组框3', ('left', 'right', 'bottom'), 4),
          ('分组框4', ('left', 'right', 'bottom'), 4)]


def raw(path):
    size = subprocess.run(['identify', '-format', '%w %h', path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    data = subprocess.run(['convert', path, '-depth', '8', 'rgb:-'], capture_output=True, check=True).stdout
    return width, height, data


class Shot:
    def __init__(self, dpi, path, x, y):
        self.dpi = dpi
        self.sw, self.sh, self.data = raw(path)
        self.x, self.y = x, y
        self.width, self.height = (self.scaled(LAYOUT['window'][side]) for side in ('width', 'height'))

    def scaled(self, v):
        return (v * self.dpi + 48) // 96

    def place(self, name):
        parent, left, top, width, height = CONTROLS[name]
        px, py = (0, 0) if parent is None else self.place(parent)[:2]
        return px + self.scaled(left), py + self.scaled(top), self.scaled(width), self.scaled(height)

    def seen(self, x, y):  # inside the window and on the screen
        return (0 <= x < self.width and 0 <= y < self.height and 0 <= self.x + x < self.sw and
                0 <= self.y + y < self.sh)

    def pixel(self, x, y):
        i = ((self.y + y) * self.sw + self.x + x) * 3
        return tuple(self.data[i:i + 3])

    def pixels(self, rect):
        x0, y0, w, h = rect
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if self.seen(x, y):
                    yield x, y, self.pixel(x, y)


def inside(rect, x, y):
    return rect[0] <= x < rect[0] + rect[2] and rect[1] <= y < rect[1] + rect[3]


def ring(rect):  # the one-pixel line around a rectangle
    x0, y0, w, h = rect
    for x in range(x0 - 1, x0 + w + 1):
        yield x, y0 - 1
        yield x, y0 + h
    for y in range(y0, y0 + h):
        yield x0 - 1, y
        yield x0 + w, y


def reddish(p):
    return p[0] - max(p[1], p[2]) >= 24


def longest_run(shot, colour, points):
    best = run = 0
    for x, y in points:
        run = run + 1 if shot.seen(x, y) and shot.pixel(x, y) == colour else 0
        best = max(best, run)
    return best


def check(shot, faults, reference):
    dpi, S, place = shot.dpi, shot.scaled, shot.place
    fault = lambda text: faults.append(f'{dpi} DPI: {text}')

    # The picture buttons: their pictures for this scale, pixel for pixel.
    for name in BUTTONS:
        x0, y0, w, h = place(name)
        picture_name = LAYOUT['controls'][name]['picture']
        pw, ph, picture = raw(f'{sys.argv[1]}/{picture_name}_normal{PICTURE_SUFFIX[dpi]}.png')
        if (pw, ph) != (w, h):
            fault(f'{name}: the picture is {pw}x{ph}, the button {w}x{h}')
            continue
        differ = sum(1 for x, y, p in shot.pixels((x0, y0, w, h))
                     if p != tuple(picture[((y - y0) * pw + x - x0) * 3:][:3]))
        if differ:
            fault(f'{name} differs from its picture in {differ} pixels at {x0},{y0}')

    # Surfaces: the white panel and the separator (图片框3, 图片框4) fill their rectangles exactly,
    # on blue.
    panel, separator = place('图片框3'), place('图片框4')
    if any(p == BLUE for _, _, p in shot.pixels(panel)):
        fault(f'blue inside the white panel {panel}')
    if any(p != LIGHT_BLUE for _, _, p in shot.pixels(separator)):
        fault(f'the separator does not fill {separator}')
    for rect, what in ((panel, 'white panel'), (separator, 'separator')):
        stray = [(x, y) for x, y in ring(rect) if shot.seen(x, y) and shot.pixel(x, y) != BLUE]
        if stray:
            fault(f'the {what} {rect} reaches past its place, e.g. at {stray[:3]}')

    # Nothing but the surface outside the panel, apart from the controls on it; on the panel no
    # red apart from the two red texts.
    allowed = [place(name) for name in ON_BLUE]
    stray = [(x, y) for x, y, p in shot.pixels((0, 0, shot.width, shot.height))
             if p != BLUE and not inside(panel, x, y) and not any(inside(r, x, y) for r in allowed)]
    if stray:
        fault(f'{len(stray)} pixels on the blue surface outside its controls, e.g. {stray[:3]}')
    red = [place(name) for name in RED_TEXTS]
    stray = [(x, y) for x, y, p in shot.pixels(panel) if reddish(p) and not any(inside(r, x, y) for r in red)]
    if stray:
        fault(f'{len(stray)} red pixels outside the red texts, e.g. {stray[:3]}')

    # Each text is there, placed as its control aligns it, and as large as the scale makes it.
    for name, align in TEXTS.items():
        rect = place(name)
        is_ink = reddish if name in RED_TEXTS else (lambda p: p != BLUE)
        ink = [(x, y) for x, y, p in shot.pixels(rect) if is_ink(p)]
        if not ink:
            fault(f'no text in {name} {rect}')
            continue
        left, right = min(x for x, _ in ink), max(x for x, _ in ink)
        top, bottom = min(y for _, y in ink), max(y for _, y in ink)
        size = (right - left + 1, bottom - top + 1)
        middle_y = rect[1] + rect[3] / 2
        if abs((top + bottom + 1) / 2 - middle_y) > S(3):
            fault(f'the text of {name} is not centred vertically in {rect} (rows {top}-{bottom})')
        if align == 'centre' and abs((left + right + 1) / 2 - (rect[0] + rect[2] / 2)) > S(3):
            fault(f'the text of {name} is not centred in {rect} (columns {left}-{right})')
        if align == 'left' and left - rect[0] > S(4):
            fault(f'the text of {name} does not start at the left of {rect} (column {left})')
        if dpi == 96:
            reference[name] = size
        elif name in reference:
            for got, at96, what in zip(size, reference[name], ('wide', 'high')):
                if abs(got - at96 * dpi / 96) > 2 + at96 * dpi / 96 * 0.1:
                    fault(f'the text of {name} is {got} px {what}, {at96} at 96 DPI')
        print(f'{dpi} DPI: {name} text {size[0]}x{size[1]} at {left},{top} in {rect}')

    # Frames: list and edit boxes on their rectangle's edge, push buttons with rounded corners,
    # group boxes on three sides (their top line follows the font).
    def frame(name, sides, corner):
        x0, y0, w, h = place(name)
        lines = {'left': [(x0, y) for y in range(y0, y0 + h)],
                 'right': [(x0 + w - 1, y) for y in range(y0, y0 + h)],
                 'top': [(x, y0) for x in range(x0, x0 + w)],
                 'bottom': [(x, y0 + h - 1) for x in range(x0, x0 + w)]}
        for side in sides:
            points = lines[side]
            ends = 2
            if side in ('left', 'right') and 'top' not in sides:
                points, ends = points[h // 3:], 1
            points = [(x, y) for x, y in points if shot.seen(x, y)]
            got = longest_run(shot, FRAME, points)
            if got < len(points) - ends * corner:
                fault(f'the {side} frame of {name} {x0},{y0} {w}x{h}: {got} of {len(points)} pixels')

    for name, sides, corner in FRAMES:
        frame(name, sides, corner)

    # The list's column dividers in its header, at the scaled column widths.
    x0, y0, _, _ = place('超级列表框1')
    x = x0 + 1
    for width in LIST_COLUMNS:
        x += S(width)
        got = longest_run(shot, DIVIDER, [(x, y) for y in range(y0 + 1, y0 + 1 + S(40))])
        if got < S(10):
            fault(f'no column divider in the list header at {x} ({got} pixels)')


def main():
    faults, reference = [], {}
    for argument in sys.argv[2:]:
        dpi, path, x, y = argument.split(':')
        check(Shot(int(dpi), path, int(x), int(y)), faults, reference)
    for text in faults:
        print('FAIL:', text, file=sys.stderr)
    sys.exit(1 if faults else 0)


main()
