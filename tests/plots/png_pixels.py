"""The pixels of a PNG image, as RGBA tuples row by row: enough of the format for the images
gnuplot's png terminal writes (8 bits per sample; greyscale, truecolour, palette, with or without
alpha; not interlaced)."""

import struct
import zlib

SIGNATURE = b'\x89PNG\r\n\x1a\n'
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    rows = []
    prior = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = data[pos]
        line = bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prior[i]
            c = prior[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                line[i] = (line[i] + _paeth(a, b, c)) & 255
            elif kind != 0:
                raise ValueError(f'filter {kind}')
        rows.append(bytes(line))
        prior = line
    return rows


def read_png(path):
    """(width, height, rows): each row a list of (r, g, b, a)."""
    return decode_png(open(path, 'rb').read(), path)


def decode_png(b, name):
    """read_png of the bytes of an image; name names it in a ValueError."""
    if b[:8] != SIGNATURE:
        raise ValueError(f'{name}: not a PNG image')
    pos, idat, palette, alpha = 8, b'', None, None
    while pos < len(b):
        (n,) = struct.unpack('>I', b[pos:pos + 4])
        kind, chunk = b[pos + 4:pos + 8], b[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', chunk)
            if depth != 8 or interlace != 0 or colour not in CHANNELS:
                raise ValueError(f'{name}: depth {depth}, colour {colour}, interlace {interlace}')
        elif kind == b'PLTE':
            palette = [tuple(chunk[i:i + 3]) for i in range(0, len(chunk), 3)]
        elif kind == b'tRNS':
            alpha = chunk
        elif kind == b'IDAT':
            idat += chunk
    channels = CHANNELS[colour]
    rows = _unfilter(zlib.decompress(idat), width, height, channels)
    pixels = []
    for line in rows:
        if colour == 3:
            row = [palette[v] + ((alpha[v] if alpha and v < len(alpha) else 255),) for v in line]
        elif colour == 0:
            row = [(v, v, v, 255) for v in line]
        elif colour == 4:
            row = [(line[i], line[i], line[i], line[i + 1]) for i in range(0, len(line), 2)]
        elif colour == 2:
            row = [tuple(line[i:i + 3]) + (255,) for i in range(0, len(line), 3)]
        else:
            row = [tuple(line[i:i + 4]) for i in range(0, len(line), 4)]
        pixels.append(row)
    return width, height, pixels


def differing_pixels(a, b):
    """How many pixels of the two images differ (all of them when the sizes differ)."""
    if open(a, 'rb').read() == open(b, 'rb').read():
        return 0
    wa, ha, pa = read_png(a)
    wb, hb, pb = read_png(b)
    if (wa, ha) != (wb, hb):
        return max(wa * ha, wb * hb)
    return sum(1 for ra, rb in zip(pa, pb) for x, y in zip(ra, rb) if x != y)
