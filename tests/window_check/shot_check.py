#!/usr/bin/env python3
"""Pixel checks of one window screenshot (raw RGB from ImageMagick, 8 bits a channel).

meters N: at least N needle meters, and every meter whole: the meter is drawn at 2:1, its
          white face the upper three quarters, its grey value band the lower quarter and as
          wide as the face; a face or band less high than that is cut.
grid V H: a diagram grid of V vertical and H horizontal grey lines, all of one length each.
lamps:    the eight input lamps, round patches of yellow or grey side by side in one row;
          prints one line a lamp, left to right: its centre x and y and "an" or "aus".
Prints what it found; exits 1 when the check fails.
"""
import re
import sys

WHITE = (255, 255, 255)
GREY = (128, 128, 128)
# A marker over a line near its end leaves a piece too short to count: at most its own size
# and one piece.
MARKER_SLACK = 40
# The widest gap a marker leaves in a line it crosses: on a diagram filling 1920 x 1080 the
# marker is three times its default size.
MARKER_GAP = 40


def load(path, width, height):
    data = open(path, "rb").read()
    if len(data) != width * height * 3:
        sys.exit(f"{path}: {len(data)} Bytes statt {width * height * 3}")
    return data


def pixel(data, width, x, y):
    i = (y * width + x) * 3
    return tuple(data[i:i + 3])


def mask_rows(data, width, height, colour):
    want = bytes(colour)
    rows = []
    for y in range(height):
        row = data[y * width * 3:(y + 1) * width * 3]
        rows.append(bytes(1 if row[i:i + 3] == want else 0 for i in range(0, len(row), 3)))
    return rows


def runs(row, minimum, gap=0, piece=1):
    found = []
    for m in re.finditer(b"\x01+", row):
        if m.end() - m.start() < piece:
            continue
        if found and m.start() - found[-1][1] <= gap:
            found[-1] = (found[-1][0], m.end())
        else:
            found.append((m.start(), m.end()))
    return [(a, b) for a, b in found if b - a >= minimum]


def vertical_run(rows, x, y, step):
    n = 0
    while 0 <= y < len(rows) and rows[y][x]:
        n += 1
        y += step
    return n


def check_meters(data, width, height, wanted):
    white = mask_rows(data, width, height, WHITE)
    found = []
    for y in range(height - 1):
        # The needle crosses the face's last row; a gap of a few pixels does not end the face
        # (a needle grown thick on a large meter crosses a row on up to about 16).
        for x0, x1 in runs(white[y], 120, gap=16):
            face_width = x1 - x0
            band = pixel(data, width, x0 + 1, y + 1)
            if band == WHITE or len(set(band)) != 1 or any(pixel(data, width, x, y + 1) != band
                                    for x in range(x0, x1, max(1, face_width // 16))):
                continue
            if white[y + 1][x0:x1].count(1) > 0:
                continue
            band_rows = mask_rows_for(data, width, height, band, x0 + 1, y + 1)
            if band_rows < 6:
                continue  # a frame line under a white list, not a value band
            face_height = min(vertical_run(white, x0 + 1, y, -1), vertical_run(white, x1 - 2, y, -1))
            if face_height < 20:
                continue  # a wide tab or list row of a grown window, not a meter's face
            # A 2:1 meter of width w: face 3/8 w high, band 1/8 w high.
            face_ok = face_height >= 0.375 * face_width - 4
            band_ok = band_rows >= 0.125 * face_width - 3
            if any(abs(x0 - f[0]) < 3 and abs(y - f[1]) < 3 for f in found):
                continue
            found.append((x0, y, face_width, face_height, band_rows, face_ok and band_ok))
    whole = [f for f in found if f[5]]
    for x0, y, w, fh, bh, ok in found:
        print(f"  Messgerät bei x={x0}: Breite {w}, Skala {fh} hoch, Band {bh} hoch"
              f"{'' if ok else ' (beschnitten)'}")
    return len(whole) >= wanted and len(whole) == len(found)


def mask_rows_for(data, width, height, colour, x, y):
    n = 0
    while y < height and pixel(data, width, x, y) == colour:
        n += 1
        y += 1
    return n


def check_grid(data, width, height, vertical, horizontal):
    grey = mask_rows(data, width, height, GREY)
    lines_h = {}
    # The XY recorder's live marker may cross a line: a short gap between two long pieces does
    # not end it (the marker grows with the diagram), while the short runs of the labels beside
    # the lines never join one.
    for y in range(height):
        for x0, x1 in runs(grey[y], 100, gap=MARKER_GAP, piece=30):
            lines_h[y] = (x0, x1)
    columns = [bytes(grey[y][x] for y in range(height)) for x in range(width)]
    lines_v = {}
    for x in range(width):
        for y0, y1 in runs(columns[x], 80, gap=MARKER_GAP, piece=30):
            lines_v[x] = (y0, y1)
    lengths_h = sorted({x1 - x0 for x0, x1 in lines_h.values()})
    lengths_v = sorted({y1 - y0 for y0, y1 in lines_v.values()})
    print(f"  Gitter: {len(lines_v)} senkrechte Linien {lengths_v}, "
          f"{len(lines_h)} waagerechte {lengths_h}")
    # The axes lie on the first grid line of each direction; every line spans the whole plot,
    # but for where the XY marker sits on one near its end.
    return (len(lines_v) == vertical and len(lines_h) == horizontal
            and max(lengths_h) - min(lengths_h) <= MARKER_SLACK
            and max(lengths_v) - min(lengths_v) <= MARKER_SLACK)


YELLOW = (255, 255, 0)


def patches(data, width, height, colours):
    """Connected patches of any of the colours, as (x0, y0, x1, y1, colour, pixels)."""
    seen = bytearray(width * height)
    found = []
    for start in range(width * height):
        if seen[start]:
            continue
        colour = tuple(data[start * 3:start * 3 + 3])
        if colour not in colours:
            continue
        seen[start] = 1
        stack, xs, ys = [start], [], []
        while stack:
            i = stack.pop()
            x, y = i % width, i // width
            xs.append(x)
            ys.append(y)
            for j in (i - 1 if x else -1, i + 1 if x + 1 < width else -1, i - width, i + width):
                if 0 <= j < width * height and not seen[j] and \
                        tuple(data[j * 3:j * 3 + 3]) == colour:
                    seen[j] = 1
                    stack.append(j)
        found.append((min(xs), min(ys), max(xs) + 1, max(ys) + 1, colour, len(xs)))
    return found


def find_lamps(data, width, height):
    """The lamps: round patches (as wide as high, filling about pi/4 of that square) of at least
    10 pixels across, eight of them on one row."""
    round_ones = []
    for x0, y0, x1, y1, colour, n in patches(data, width, height, (YELLOW, GREY)):
        w, h = x1 - x0, y1 - y0
        if w >= 10 and abs(w - h) <= 2 and 0.6 <= n / (w * h) <= 0.9:
            round_ones.append(((x0 + x1) // 2, (y0 + y1) // 2, colour))
    rows = {}
    for lamp in round_ones:
        rows.setdefault(lamp[1] // 4, []).append(lamp)
    row = max(rows.values(), key=len, default=[])
    for x, y, colour in sorted(row):
        print(f"{x} {y} {'an' if colour == YELLOW else 'aus'}")
    return len(row) == 8


def main():
    path, width, height, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    data = load(path, width, height)
    if kind == "meters":
        ok = check_meters(data, width, height, int(sys.argv[5]))
    elif kind == "lamps":
        ok = find_lamps(data, width, height)
    else:
        ok = check_grid(data, width, height, int(sys.argv[5]), int(sys.argv[6]))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
