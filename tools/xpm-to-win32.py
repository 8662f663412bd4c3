#!/usr/bin/env python3
"""Turns the program's XPM artwork into the Windows build's resource files, at build time:
    xpm-to-win32.py ico OUT.ico IMAGE.xpm...   one icon, one 24-bit image with a mask per XPM
    xpm-to-win32.py bmp OUT.bmp IMAGE.xpm      one 16-colour bitmap (glyph strips)
An XPM colour "None" becomes a masked pixel of the icon; a bitmap has no mask, so its artwork
carries none (the buttons take the strip's bottom-left colour as transparent).
"""
import re
import struct
import sys


def read_xpm(path):
    """Returns (width, height, rows of (r, g, b) or None)."""
    with open(path, encoding='ascii') as source:
        strings = re.findall(r'"((?:[^"\\]|\\.)*)"', source.read())
    width, height, count, cpp = (int(v) for v in strings[0].split()[:4])
    colours = {}
    for line in strings[1:1 + count]:
        code, colour = line[:cpp], line[cpp:].split()
        value = colour[colour.index('c') + 1]
        if value.lower() == 'none':
            colours[code] = None
        elif re.fullmatch(r'#[0-9A-Fa-f]{6}', value):
            colours[code] = tuple(int(value[i:i + 2], 16) for i in (1, 3, 5))
        else:
            raise SystemExit('%s: colour %r is neither None nor #RRGGBB' % (path, value))
    rows = []
    for line in strings[1 + count:1 + count + height]:
        if len(line) != width * cpp:
            raise SystemExit('%s: a pixel row of the wrong length' % path)
        rows.append([colours[line[i:i + cpp]] for i in range(0, len(line), cpp)])
    if len(rows) != height:
        raise SystemExit('%s: %d pixel rows, %d expected' % (path, len(rows), height))
    return width, height, rows


def padded(data):
    return data + b'\0' * (-len(data) % 4)


def icon_image(width, height, rows):
    """A DIB as an icon directory holds it: header of double height, 24-bit colours bottom up,
    then the 1-bit mask (set bits are transparent)."""
    header = struct.pack('<IiiHHIIiiII', 40, width, height * 2, 1, 24, 0, 0, 0, 0, 0, 0)
    colours = b''
    mask = b''
    for row in reversed(rows):
        colours += padded(b''.join(bytes((b, g, r)) if p else b'\0\0\0'
                                   for p in row for r, g, b in [p or (0, 0, 0)]))
        bits = bytearray((width + 7) // 8)
        for x, pixel in enumerate(row):
            if pixel is None:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += padded(bytes(bits))
    return header + colours + mask


def write_ico(out, sources):
    images = [read_xpm(path) for path in sources]
    blobs = [icon_image(*image) for image in images]
    data = struct.pack('<HHH', 0, 1, len(blobs))
    offset = 6 + 16 * len(blobs)
    for (width, height, _), blob in zip(images, blobs):
        data += struct.pack('<BBBBHHII', width % 256, height % 256, 0, 0, 1, 24, len(blob), offset)
        offset += len(blob)
    with open(out, 'wb') as target:
        target.write(data + b''.join(blobs))


def write_bmp(out, source):
    width, height, rows = read_xpm(source)
    palette = []
    for row in rows:
        for pixel in row:
            if pixel is None:
                raise SystemExit('%s: a bitmap has no transparent colour' % source)
            if pixel not in palette:
                palette.append(pixel)
    if len(palette) > 16:
        raise SystemExit('%s: %d colours, a 16-colour bitmap holds 16' % (source, len(palette)))
    table = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    table += b'\0' * (64 - len(table))
    pixels = b''
    for row in reversed(rows):
        indices = [palette.index(p) for p in row] + [0]
        pixels += padded(bytes(indices[i] << 4 | indices[i + 1] for i in range(0, width, 2)))
    info = struct.pack('<IiiHHIIiiII', 40, width, height, 1, 4, 0, len(pixels), 3780, 3780, 16, 0)
    offset = 14 + len(info) + len(table)
    head = struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset)
    with open(out, 'wb') as target:
        target.write(head + info + table + pixels)


def main(argv):
    if len(argv) >= 4 and argv[1] == 'ico':
        write_ico(argv[2], argv[3:])
    elif len(argv) == 4 and argv[1] == 'bmp':
        write_bmp(argv[2], argv[3])
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
