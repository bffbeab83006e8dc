#!/usr/bin/env python3
# Compares two PNG screenshots of the same size (8-bit RGB or RGBA, as the program writes them), colour
# only. Exit 0 when at most SHARE of the pixels differ by more than STEP levels in some channel, 1 when
# more do (or the sizes differ), 2 when a file cannot be read. Prints what it found either way.
# Usage: png_diff.py A.png B.png [--step 8] [--share 0.002]
import argparse, struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'{path} is not a PNG')
    pos, idat, width = 8, b'', 0
    while pos < len(data):
        size, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f'{path}: only 8-bit RGB or RGBA without interlace')
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + size
    raw, stride = zlib.decompress(idat), width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        base = y * (stride + 1)
        kind, row = raw[base], bytearray(raw[base + 1:base + 1 + stride])
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up, upleft = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1: row[i] = (row[i] + left) & 255
            elif kind == 2: row[i] = (row[i] + up) & 255
            elif kind == 3: row[i] = (row[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - upleft
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upleft)
                row[i] = (row[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else upleft)) & 255
        rows.append(bytes(row))
        prev = row
    return width, height, channels, rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('a')
    parser.add_argument('b')
    parser.add_argument('--step', type=int, default=8)
    parser.add_argument('--share', type=float, default=0.002)
    args = parser.parse_args()
    try:
        wa, ha, ca, ra = read_png(args.a)
        wb, hb, cb, rb = read_png(args.b)
    except (OSError, ValueError, zlib.error, struct.error) as e:
        print(f'unreadable screenshot: {e}')
        return 2
    if (wa, ha) != (wb, hb):
        print(f'{args.a} is {wa}x{ha}, {args.b} is {wb}x{hb}')
        return 1
    over, worst = 0, 0
    for y in range(ha):
        x1, x2 = ra[y], rb[y]
        for x in range(wa):
            d = max(abs(x1[x * ca + c] - x2[x * cb + c]) for c in range(3))
            worst = max(worst, d)
            over += d > args.step
    share = over / (wa * ha)
    print(f'{over} of {wa * ha} pixels ({share:.3%}) differ by more than {args.step} levels; '
          f'the largest difference is {worst}')
    return 0 if share <= args.share else 1


if __name__ == '__main__':
    sys.exit(main())
