#!/usr/bin/env python3
"""Draws the OK and Cancel glyph strips as 16-colour XPM files, at 1x (36 x 18) and 2x (72 x 36).

Each strip holds two images side by side: the glyph, and its greyed form for a disabled button.
The olive background is the colour the buttons make transparent (they take it from the strip's
bottom-left pixel). Run from the repository root after changing a drawing:
    tools/draw-glyphs.py src/app/resources
"""
import math
import os
import sys

# The classic 16-colour palette.
PALETTE = {
    'black': (0, 0, 0), 'maroon': (0x80, 0, 0), 'green': (0, 0x80, 0), 'olive': (0x80, 0x80, 0),
    'navy': (0, 0, 0x80), 'purple': (0x80, 0, 0x80), 'teal': (0, 0x80, 0x80),
    'gray': (0x80, 0x80, 0x80), 'silver': (0xC0, 0xC0, 0xC0), 'red': (0xFF, 0, 0),
    'lime': (0, 0xFF, 0), 'yellow': (0xFF, 0xFF, 0), 'blue': (0, 0, 0xFF),
    'fuchsia': (0xFF, 0, 0xFF), 'aqua': (0, 0xFF, 0xFF), 'white': (0xFF, 0xFF, 0xFF),
}

# Each glyph: strokes on an 18 x 18 grid, fill colour, edge colour, stroke width.
GLYPHS = {
    'ok': ([(3, 9.5, 7, 13.5), (7, 13.5, 14.5, 4)], 'lime', 'green', 2.6),
    'cancel': ([(4.5, 4.5, 13.5, 13.5), (13.5, 4.5, 4.5, 13.5)], 'red', 'maroon', 2.4),
}


def distance_to_segment(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw(strokes, fill, edge, width, scale):
    size = 18 * scale
    image = [['olive'] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            d = min(distance_to_segment((x + 0.5) / scale, (y + 0.5) / scale, *s) for s in strokes)
            if d <= width / 2:
                image[y][x] = fill
            elif d <= width / 2 + 1:
                image[y][x] = edge
    return image


def greyed(image, scale):
    size = len(image)
    out = [['olive'] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if image[y][x] != 'olive':
                out[y][x] = 'gray'
            elif x >= scale and y >= scale and image[y - scale][x - scale] != 'olive':
                out[y][x] = 'white'  # the embossed highlight, one pixel down and right
    return out


def xpm(name, rows):
    used = []
    for row in rows:
        for colour in row:
            if colour not in used:
                used.append(colour)
    codes = {colour: 'abcdefghijklmnop'[i] for i, colour in enumerate(used)}
    lines = ['/* XPM */', 'static const char *%s[] = {' % name,
             '"%d %d %d 1",' % (len(rows[0]), len(rows), len(used))]
    lines += ['"%s c #%02X%02X%02X",' % ((codes[c],) + PALETTE[c]) for c in used]
    lines += ['"%s"%s' % (''.join(codes[c] for c in row), ',' if i < len(rows) - 1 else '')
              for i, row in enumerate(rows)]
    return '\n'.join(lines + ['};']) + '\n'


def main(folder):
    for name, (strokes, fill, edge, width) in GLYPHS.items():
        for scale, suffix in ((1, ''), (2, '@2x')):
            image = draw(strokes, fill, edge, width, scale)
            strip = [a + b for a, b in zip(image, greyed(image, scale))]
            assert strip[-1][0] == 'olive'
            with open(os.path.join(folder, name + suffix + '.xpm'), 'w') as out:
                out.write(xpm(name + '_glyph', strip))


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'src/app/resources')
