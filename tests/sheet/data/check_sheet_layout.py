# Reads the DXF files of detail sheets with ezdxf and reports, per file, what a drawing checker would mark:
# entities outside the frame, anything but the title block's own texts inside the title block, texts that
# overlap, texts crossing a line of the sheet, and the linear dimensions with what they measure on the
# sheet against what they state. Output: one JSON object, file name -> findings.
import json
import math
import re
import sys

try:
    import ezdxf
except ImportError:
    print(json.dumps({"ezdxf": False}))
    sys.exit(0)

# Advance widths in text heights, as the host lays texts out (narrow drawing font of GOST 2.304).
NARROW = set(" .,:;!|'ilI1jtfr()[]")
WIDE = set("mwMWШЩЖМЮшщжмюФф")


def char_width(c):
    if c in NARROW:
        return 0.38
    if c in WIDE:
        return 0.86
    if ("A" <= c <= "Z") or ("А" <= c <= "Я"):
        return 0.68
    return 0.58


def width_of(text, height):
    return sum(char_width(c) for c in text) * height


def decode(s):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), s)


def mtext_width(raw, height):
    """Width of one MTEXT line as the writer codes it: {\\Hf x; ...} runs of another height, \\S up^ low;
    stacks whose wider part counts."""
    s = decode(raw)
    width = 0.0
    factor = [1.0]
    i = 0
    while i < len(s):
        c = s[i]
        if c == "{":
            factor.append(factor[-1])
            i += 1
        elif c == "}":
            if len(factor) > 1:
                factor.pop()
            i += 1
        elif s.startswith("\\H", i):
            j = s.index(";", i)
            value = s[i + 2:j]
            f = float(value[:-1]) if value.endswith("x") else float(value) / height
            factor[-1] = f if value.endswith("x") else f
            i = j + 1
        elif s.startswith("\\S", i):
            j = i + 2
            body = ""
            while j < len(s) and s[j] != ";":
                if s[j] == "\\" and j + 1 < len(s):
                    body += s[j + 1]
                    j += 2
                else:
                    body += s[j]
                    j += 1
            up, _, low = body.partition("^")
            width += max(width_of(up.strip(), height * factor[-1]), width_of(low.strip(), height * factor[-1]))
            i = j + 1
        elif c == "\\" and i + 1 < len(s):
            width += width_of(s[i + 1], height * factor[-1])
            i += 2
        else:
            width += width_of(c, height * factor[-1])
            i += 1
    return width


def rotate(points, origin, angle):
    cs, sn = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    return [(origin[0] + cs * u - sn * v, origin[1] + sn * u + cs * v) for u, v in points]


class Sheet:
    def __init__(self, path):
        self.doc = ezdxf.readfile(path)
        self.texts = []     # (object, polygon, text)
        self.curves = []    # (object, list of segments)
        self.entities = []  # (object, layer, bbox)
        self.dimensions = []
        self.frame_lines = []

    def add_curve(self, obj, layer, segments):
        if not segments:
            return
        self.curves.append((obj, layer, segments))
        xs = [p[0] for s in segments for p in s]
        ys = [p[1] for s in segments for p in s]
        self.entities.append((obj, layer, (min(xs), min(ys), max(xs), max(ys))))

    def add_text(self, obj, layer, poly, text):
        self.texts.append((obj, layer, poly, text))
        xs = [p[0] for p in poly]
        ys = [p[1] for p in poly]
        self.entities.append((obj, layer, (min(xs), min(ys), max(xs), max(ys))))

    def walk(self, entities, obj):
        for e in entities:
            t = e.dxftype()
            layer = e.dxf.layer
            here = obj if obj is not None else e.dxf.handle
            if layer == "FRAME":
                here = "frame"
            if t == "INSERT":
                self.walk(self.doc.blocks[e.dxf.name], here)
            elif t == "DIMENSION":
                self.dimension(e)
                self.walk(self.doc.blocks[e.dxf.geometry], here)
            elif t == "LINE":
                self.add_curve(here, layer, [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))])
            elif t in ("CIRCLE", "ARC"):
                c, r = e.dxf.center, e.dxf.radius
                a1, a2 = (0.0, 360.0) if t == "CIRCLE" else (e.dxf.start_angle, e.dxf.end_angle)
                if a2 < a1:
                    a2 += 360
                n = max(4, int((a2 - a1) / 5))
                pts = [(c.x + r * math.cos(math.radians(a1 + (a2 - a1) * k / n)),
                        c.y + r * math.sin(math.radians(a1 + (a2 - a1) * k / n))) for k in range(n + 1)]
                self.add_curve(here, layer, list(zip(pts, pts[1:])))
            elif t == "SOLID":
                pts = [(e.dxf.vtx0.x, e.dxf.vtx0.y), (e.dxf.vtx1.x, e.dxf.vtx1.y), (e.dxf.vtx2.x, e.dxf.vtx2.y)]
                self.entities.append((here, layer, (min(p[0] for p in pts), min(p[1] for p in pts),
                                                    max(p[0] for p in pts), max(p[1] for p in pts))))
            elif t == "HATCH":
                for path in e.paths:
                    for edge in getattr(path, "edges", []):
                        if edge.EDGE_TYPE == "LineEdge":
                            self.add_curve(here, layer, [((edge.start[0], edge.start[1]), (edge.end[0], edge.end[1]))])
            elif t == "TEXT":
                h = e.dxf.height
                w = width_of(decode(e.dxf.text), h)
                poly = rotate([(0, -0.1 * h), (w, -0.1 * h), (w, 0.95 * h), (0, 0.95 * h)], (e.dxf.insert.x, e.dxf.insert.y),
                              e.dxf.get("rotation", 0))
                self.add_text(here, layer, poly, decode(e.dxf.text))
            elif t == "MTEXT":
                h = e.dxf.char_height
                w = mtext_width(e.text, h)
                d = e.dxf.get("text_direction", None)
                angle = math.degrees(math.atan2(d.y, d.x)) if d is not None else e.dxf.get("rotation", 0)
                poly = rotate([(0, -1.35 * h), (w, -1.35 * h), (w, 0.05 * h), (0, 0.05 * h)],
                              (e.dxf.insert.x, e.dxf.insert.y), angle)
                self.add_text(here, layer, poly, e.plain_text())

    def dimension(self, e):
        if e.dimtype & 0x0F not in (0, 1):
            return
        p1, p2 = e.dxf.defpoint2, e.dxf.defpoint3
        angle = e.dxf.get("angle", 0)
        u = (math.cos(math.radians(angle)), math.sin(math.radians(angle)))
        span = abs((p2.x - p1.x) * u[0] + (p2.y - p1.y) * u[1])
        factor = 1.0
        xdata = e.get_xdata("ACAD") if e.has_xdata("ACAD") else []
        values = [v for _, v in xdata]
        if 144 in values:
            factor = float(values[values.index(144) + 1])
        self.dimensions.append({"text": decode(e.dxf.get("text", "")), "span": span, "factor": factor})


def inside(b, r, tol=0.05):
    return b[0] >= r[0] - tol and b[1] >= r[1] - tol and b[2] <= r[2] + tol and b[3] <= r[3] + tol


def overlaps(b, r):
    return b[0] < r[2] and r[0] < b[2] and b[1] < r[3] and r[1] < b[3]


def shrink(poly, by):
    cx = sum(p[0] for p in poly) / len(poly)
    cy = sum(p[1] for p in poly) / len(poly)
    out = []
    for x, y in poly:
        dx, dy = x - cx, y - cy
        n = math.hypot(dx, dy) or 1
        out.append((x - dx / n * by, y - dy / n * by))
    return out


def seg_cross(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    return (o1 > 0) != (o2 > 0) and (o3 > 0) != (o4 > 0)


def point_in(poly, p):
    inside_ = False
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        if (a[1] > p[1]) != (b[1] > p[1]) and p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]):
            inside_ = not inside_
    return inside_


def segment_hits(poly, s):
    if point_in(poly, s[0]) or point_in(poly, s[1]):
        return True
    return any(seg_cross(poly[i], poly[(i + 1) % len(poly)], s[0], s[1]) for i in range(len(poly)))


def polys_overlap(p, q):
    if any(point_in(p, x) for x in q) or any(point_in(q, x) for x in p):
        return True
    return any(seg_cross(p[i], p[(i + 1) % len(p)], q[j], q[(j + 1) % len(q)])
               for i in range(len(p)) for j in range(len(q)))


def check(path):
    sheet = Sheet(path)
    sheet.walk(sheet.doc.modelspace(), None)
    frame_boxes = [b for o, l, b in sheet.entities if o == "frame"]
    # The frame: the main rectangle 20 mm from the left edge; the title block: 185 x 55 in its corner.
    width = max(b[2] for b in frame_boxes)
    height = max(b[3] for b in frame_boxes)
    frame = (20, 5, width - 5, height - 5)
    title = (width - 5 - 185, 5, width - 5, 60)
    found = {"outside": [], "in_title_block": [], "text_overlaps": [], "text_crossings": [], "dimensions": sheet.dimensions,
             "frame": frame, "extent": None, "texts": len(sheet.texts)}
    boxes = [b for o, l, b in sheet.entities if o != "frame"]
    if boxes:
        found["extent"] = (min(b[0] for b in boxes), min(b[1] for b in boxes), max(b[2] for b in boxes),
                           max(b[3] for b in boxes))
    for o, l, b in sheet.entities:
        if o == "frame":
            continue
        if not inside(b, frame):
            found["outside"].append([l, b])
        if overlaps(b, (title[0] + 0.05, title[1] + 0.05, title[2] - 0.05, title[3] - 0.05)):
            found["in_title_block"].append([l, b])
    texts = [(o, shrink(p, 0.15), t) for o, l, p, t in sheet.texts if o != "frame"]
    for i in range(len(texts)):
        for j in range(i + 1, len(texts)):
            if polys_overlap(texts[i][1], texts[j][1]):
                found["text_overlaps"].append([texts[i][2], texts[j][2]])
    for o, poly, t in texts:
        xs, ys = [p[0] for p in poly], [p[1] for p in poly]
        box = (min(xs), min(ys), max(xs), max(ys))
        for co, layer, segments in sheet.curves:
            if co == "frame":
                continue
            hit = False
            for s in segments:
                sb = (min(s[0][0], s[1][0]), min(s[0][1], s[1][1]), max(s[0][0], s[1][0]), max(s[0][1], s[1][1]))
                if sb[0] > box[2] or sb[2] < box[0] or sb[1] > box[3] or sb[3] < box[1]:
                    continue
                if segment_hits(poly, s):
                    hit = True
                    break
            if hit:
                found["text_crossings"].append([t, layer, co == o])
    return found


print(json.dumps({"ezdxf": True, "sheets": {p: check(p) for p in sys.argv[1:]}}, ensure_ascii=False))
