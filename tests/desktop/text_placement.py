"""Compares two screenshots of one window whose texts are drawn in two renderings of the same
font (hinted and unhinted outlines): every pixel outside the texts must be the same, and every
text must stand where it stood, glyph stems aside.

An image is (width, height, pixels): pixels are the RGB bytes, row by row. The window's faces
are light grey or white, its texts black; the frames and bevels of controls are mid grey (159 and
lighter). A pixel's level is the mean of its channels."""

import statistics

# Below this level a pixel is the core of a glyph: frames stay above it.
GLYPH_LEVEL = 128
# Below this level a pixel shows ink, the faint edges of a glyph included.
INK_LEVEL = 200
# Above this level a pixel is face; a darker one weighs by how much darker it is.
FACE_LEVEL = 224
# Glyphs of one line of text stand at most this many pixels apart.
TEXT_GAP = 8
# Dark parts higher than this are no glyphs of the window's fonts (19 pixels at most) but frames,
# such as the focus frame around a button's text.
GLYPH_HEIGHT = 24
# A text's box reaches this far beyond its glyphs' cores, to hold their faint edges.
MARGIN = 2
# How far a text's centre of ink may move: stem snapping moves single strokes by up to half a
# pixel, a text of several glyphs much less; a text drawn one pixel off moves by one.
MOST_MOVED = 0.5
# How far each side of a text's ink box may move: one pixel, where a stem snaps.
BOX_SLACK = 1

_AROUND = [(dx, dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]


def level(image, x, y):
    width, _, pixels = image
    start = (y * width + x) * 3
    return (pixels[start] + pixels[start + 1] + pixels[start + 2]) / 3


def differing_pixels(before, after):
    width, height, a = before
    b = after[2]
    stride = width * 3
    found = set()
    for y in range(height):
        row = slice(y * stride, (y + 1) * stride)
        if a[row] == b[row]:
            continue
        for x in range(width):
            start = y * stride + x * 3
            if a[start:start + 3] != b[start:start + 3]:
                found.add((x, y))
    return found


def glyph_cores(image):
    width, height, _ = image
    return {(x, y) for y in range(height) for x in range(width)
            if level(image, x, y) < GLYPH_LEVEL}


def connected(points):
    """The 8-connected parts of a set of pixels."""
    left = set(points)
    parts = []
    while left:
        first = left.pop()
        part, queue = {first}, [first]
        while queue:
            x, y = queue.pop()
            for dx, dy in _AROUND:
                neighbour = (x + dx, y + dy)
                if neighbour in left:
                    left.remove(neighbour)
                    part.add(neighbour)
                    queue.append(neighbour)
        parts.append(part)
    return parts


def box(points):
    xs = [x for x, _ in points]
    ys = [y for _, y in points]
    return (min(xs), min(ys), max(xs), max(ys))


def same_line(first, second):
    """Boxes side by side on one line of text, TEXT_GAP apart at most."""
    return (first[1] <= second[3] and second[1] <= first[3] and
            first[0] - TEXT_GAP <= second[2] and second[0] - TEXT_GAP <= first[2])


def text_boxes(glyphs, width, height):
    """The boxes of the lines of text the glyphs make, with MARGIN around them."""
    boxes = [box(glyph) for glyph in glyphs]
    line = list(range(len(boxes)))

    def first(i):
        while line[i] != i:
            i = line[i]
        return i

    for i in range(len(boxes)):
        for j in range(i + 1, len(boxes)):
            if same_line(boxes[i], boxes[j]):
                line[first(j)] = first(i)
    merged = {}
    for i, (x0, y0, x1, y1) in enumerate(boxes):
        m = merged.setdefault(first(i), [x0, y0, x1, y1])
        m[:] = [min(m[0], x0), min(m[1], y0), max(m[2], x1), max(m[3], y1)]
    return [(max(x0 - MARGIN, 0), max(y0 - MARGIN, 0), min(x1 + MARGIN, width - 1),
             min(y1 + MARGIN, height - 1)) for x0, y0, x1, y1 in merged.values()]


def inside(point, area):
    return area[0] <= point[0] <= area[2] and area[1] <= point[1] <= area[3]


def ink_box(image, area):
    x0, y0, x1, y1 = area
    shown = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
             if level(image, x, y) < INK_LEVEL]
    return box(shown) if shown else None


def weight(image, x, y):
    return max(FACE_LEVEL - level(image, x, y), 0)


def glyph_shifts(before, after, area):
    """How far each glyph of a line of text moved: the glyphs are the runs of columns with ink in
    either image, each with its centre of ink before and after."""
    x0, y0, x1, y1 = area
    rows = range(y0, y1 + 1)
    inked = [any(weight(before, x, y) or weight(after, x, y) for y in rows)
             for x in range(x0, x1 + 1)]
    shifts = []
    x = x0
    while x <= x1:
        if not inked[x - x0]:
            x += 1
            continue
        start = x
        while x <= x1 and inked[x - x0]:
            x += 1
        columns = range(start, x)
        centres = []
        for image in (before, after):
            cells = [(cx, cy, weight(image, cx, cy)) for cx in columns for cy in rows]
            mass = sum(w for _, _, w in cells) or 1
            centres.append((sum(cx * w for cx, _, w in cells) / mass,
                            sum(cy * w for _, cy, w in cells) / mass))
        shifts.append((centres[1][0] - centres[0][0], centres[1][1] - centres[0][1]))
    return shifts


def lines_of_text(before, after):
    """The boxes of the lines of text either image shows, MARGIN around their glyphs."""
    parts = connected(glyph_cores(before) | glyph_cores(after))
    glyphs = [part for part in parts if box(part)[3] - box(part)[1] < GLYPH_HEIGHT]
    return text_boxes(glyphs, before[0], before[1])


def changed_lines(before, after, changed):
    """The lines of text in which some pixels differ."""
    return [area for area in lines_of_text(before, after)
            if any(inside(point, area) for point in changed)]


def moved_text(image, area, dx, dy):
    """The image with what the area holds drawn dx, dy pixels further: a text moved."""
    width, height, pixels = image
    moved = bytearray(pixels)
    x0, y0, x1, y1 = area
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            if 0 <= x + dx < width and 0 <= y + dy < height:
                target = ((y + dy) * width + x + dx) * 3
                source = (y * width + x) * 3
                moved[target:target + 3] = pixels[source:source + 3]
    return width, height, bytes(moved)


def placement_faults(before, after):
    """What differs between the images beyond glyph stems, as texts for a failure message."""
    if before[:2] != after[:2]:
        return [f"the window is {before[0]}x{before[1]} before and {after[0]}x{after[1]} after"]
    changed = differing_pixels(before, after)
    areas = changed_lines(before, after, changed)
    faults = []
    outside = sorted((y, x) for x, y in changed if not any(inside((x, y), a) for a in areas))
    if outside:
        faults.append(f"{len(outside)} pixels outside the texts differ, the first at "
                      f"x={outside[0][1]} y={outside[0][0]}")
    for area in areas:
        box_before, box_after = ink_box(before, area), ink_box(after, area)
        if box_before is None or box_after is None:
            faults.append(f"the text in {area} is drawn only {'after' if box_after else 'before'}")
            continue
        if max(abs(a - b) for a, b in zip(box_before, box_after)) > BOX_SLACK:
            faults.append(f"the text in {area} has its ink box moved from {box_before} to "
                          f"{box_after}")
        # Stems snap either way glyph by glyph; a text that moved moves all its glyphs alike.
        shifts = glyph_shifts(before, after, area)
        dx = statistics.median(x for x, _ in shifts)
        dy = statistics.median(y for _, y in shifts)
        if max(abs(dx), abs(dy)) >= MOST_MOVED:
            faults.append(f"the text in {area} moved by ({dx:+.2f}, {dy:+.2f})")
    return faults
