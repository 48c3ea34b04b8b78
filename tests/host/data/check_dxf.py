# Reads a DXF file with ezdxf (an independent reader), audits it and reports what it found as JSON.
import json
import sys

try:
    import ezdxf
except ImportError:
    print(json.dumps({"ezdxf": False}))
    sys.exit(0)

try:
    from ezdxf.lldxf.encoding import decode_dxf_unicode
except ImportError:  # older releases
    def decode_dxf_unicode(s):
        return s

doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
counts = {}
texts = []
dimensions = []
inserts = []
geometry = []


def walk(layout):
    for e in layout:
        t = e.dxftype()
        counts[t] = counts.get(t, 0) + 1
        if t == "TEXT":
            texts.append(decode_dxf_unicode(e.dxf.text))
        elif t == "MTEXT":
            texts.append(decode_dxf_unicode(e.plain_text()))
        elif t == "DIMENSION":
            dimensions.append(decode_dxf_unicode(e.dxf.get("text", "")))
        elif t == "INSERT":
            inserts.append(e.dxf.name)
        if e.dxf.layer in ("MAIN", "THIN", "AXIAL", "HIDDEN"):
            if t == "LINE":
                geometry.append([t, e.dxf.layer, e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y])
            elif t == "CIRCLE":
                geometry.append([t, e.dxf.layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius])
            elif t == "ARC":
                geometry.append([t, e.dxf.layer, e.dxf.center.x, e.dxf.center.y, e.dxf.radius,
                                 e.dxf.start_angle, e.dxf.end_angle])


walk(doc.modelspace())
for block in doc.blocks:
    name = block.name.lower()
    if name in ("*model_space", "*paper_space") or name.startswith("*d"):
        continue
    walk(block)
print(json.dumps({
    "ezdxf": True,
    "version": doc.dxfversion,
    "errors": len(auditor.errors),
    "error_messages": [str(e.message) for e in auditor.errors],
    "counts": counts,
    "texts": texts,
    "dimensions": dimensions,
    "inserts": inserts,
    "geometry": geometry,
    "blocks": [b.name for b in doc.blocks],
}, ensure_ascii=False))
