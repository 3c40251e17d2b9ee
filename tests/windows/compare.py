#!/usr/bin/env python3
"""Compares what two builds of the game wrote (the Windows one under wine
against the Linux one), with the standard library only.

  compare.py trace A B           state traces line by line (A may be .xz);
                                 names the first frame and field that differ
  compare.py png A B [X,Y,W,H]   two PNGs pixel by pixel, outside the optional
                                 rectangle (the frame-rate figure's corner)
Exit status 0 when they agree, 1 when not.
"""
import json
import lzma
import struct
import sys
import zlib


def open_text(path):
    if path.endswith(".xz"):
        return lzma.open(path, "rt", encoding="utf-8", newline="")
    return open(path, "r", encoding="utf-8", newline="")


def first_difference(a, b, where=""):
    """The path of the first value that differs between two JSON values."""
    if type(a) is not type(b):
        return where or "(top)", a, b
    if isinstance(a, dict):
        for key in list(a.keys()) + [k for k in b.keys() if k not in a]:
            if key not in a or key not in b:
                return f"{where}.{key}", a.get(key), b.get(key)
            found = first_difference(a[key], b[key], f"{where}.{key}")
            if found:
                return found
        return None
    if isinstance(a, list):
        for i, (x, y) in enumerate(zip(a, b)):
            found = first_difference(x, y, f"{where}[{i}]")
            if found:
                return found
        if len(a) != len(b):
            return f"{where} length", len(a), len(b)
        return None
    return None if a == b else (where or "(top)", a, b)


def compare_traces(path_a, path_b):
    lines = 0
    with open_text(path_a) as fa, open_text(path_b) as fb:
        while True:
            la, lb = fa.readline(), fb.readline()
            if not la and not lb:
                print(f"traces agree: {lines} lines")
                return 0
            if la == lb:
                lines += 1
                continue
            print(f"traces differ at line {lines + 1} (frame {lines}):")
            if not la or not lb:
                print(f"  {path_a if not la else path_b} ends there")
                return 1
            if "\r" in la or "\r" in lb:
                print("  a line ends in a carriage return (a file written in text mode)")
            try:
                ja, jb = json.loads(la), json.loads(lb)
                frame = ja.get("frame", lines) if isinstance(ja, dict) else lines
                found = first_difference(ja, jb)
                if found:
                    field, va, vb = found
                    print(f"  frame {frame}, field {field}: {va!r} vs {vb!r}")
                else:
                    print("  the same values written differently")
            except ValueError:
                print(f"  {la.strip()[:200]}\n  {lb.strip()[:200]}")
            return 1


def read_png(path):
    """Width, height and rows of 8-bit RGB or RGBA (as RGBA bytes)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line) if channels == 4 else
                    b"".join(bytes(line[i:i + 3]) + b"\xff" for i in range(0, stride, 3)))
        previous = line
    return width, height, rows


def compare_pngs(path_a, path_b, skip):
    wa, ha, ra = read_png(path_a)
    wb, hb, rb = read_png(path_b)
    if (wa, ha) != (wb, hb):
        print(f"{path_a} is {wa}x{ha}, {path_b} is {wb}x{hb}")
        return 1
    sx, sy, sw, sh = skip
    differ, first = 0, None
    for y in range(ha):
        if ra[y] == rb[y]:
            continue
        for x in range(wa):
            if sx <= x < sx + sw and sy <= y < sy + sh:
                continue
            if ra[y][4 * x:4 * x + 4] != rb[y][4 * x:4 * x + 4]:
                differ += 1
                first = first or (x, y, ra[y][4 * x:4 * x + 4].hex(), rb[y][4 * x:4 * x + 4].hex())
    if differ:
        x, y, ca, cb = first
        print(f"{path_b}: {differ} pixels differ; the first at ({x},{y}): {ca} vs {cb}")
        return 1
    print(f"{path_b}: {wa}x{ha}, the same pixels" + (f" (outside {sw}x{sh} at {sx},{sy})" if sw else ""))
    return 0


def main(argv):
    if len(argv) >= 4 and argv[1] == "trace":
        return compare_traces(argv[2], argv[3])
    if len(argv) >= 4 and argv[1] == "png":
        skip = tuple(int(v) for v in argv[4].split(",")) if len(argv) > 4 else (0, 0, 0, 0)
        return compare_pngs(argv[2], argv[3], skip)
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
