# Reads a DXF file with ezdxf and reports, as JSON, what other programs rely on: the hatch boundary paths
# and whether their edges join, the hatch pattern and style, each dimension's measurement as a reader
# regenerates it (with the linear factor of its style override), the MTEXT lines, the layouts, the order
# of the entities in every block, and what a reader that inserts the blocks shows.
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
hatches, dimensions, mtexts, order = [], [], [], {}


def ends(edge):
    # ezdxf gives an arc's ends in counter-clockwise order; a clockwise edge runs from the other one.
    if getattr(edge, "ccw", True) is False:
        return edge.end_point, edge.start_point
    return edge.start_point, edge.end_point


def joined(path):
    edges = list(getattr(path, "edges", []))
    if not edges:
        return True
    for a, b in zip(edges, edges[1:] + edges[:1]):
        if (ends(a)[1] - ends(b)[0]).magnitude > 1e-6:
            return False
    return True


def walk(name, layout):
    order[name] = [e.dxftype() for e in layout]
    for e in layout:
        t = e.dxftype()
        if t == "HATCH":
            hatches.append({
                "pattern": e.dxf.pattern_name,
                "style": e.dxf.hatch_style,
                "paths": [{"edges": len(list(getattr(p, "edges", []))), "joined": joined(p)}
                          for p in e.paths],
            })
        elif t == "DIMENSION":
            m = e.get_measurement()
            factor = e.override().get("dimlfac", 1.0) if e.dimtype in (0, 1) else 1.0
            dimensions.append({"type": e.dimtype, "text": decode_dxf_unicode(e.dxf.get("text", "")),
                               "measured": float(m) * factor})
        elif t == "MTEXT":
            mtexts.append({"raw": decode_dxf_unicode(e.text), "plain": decode_dxf_unicode(e.plain_text())})


# What a reader that inserts blocks and draws dimensions itself shows: the curves of the model space and of
# the blocks it inserts (not those of dimension pictures), the dimensions and the model space's texts.
flat = {"LINE": 0, "ARC": 0, "CIRCLE": 0, "DIMENSION": 0, "HATCH": 0}
texts = []


def flatten(layout, top):
    for e in layout:
        t = e.dxftype()
        if t == "INSERT":
            flatten(doc.blocks[e.dxf.name], False)
        elif t in flat:
            flat[t] += 1
        elif top and t == "TEXT":
            texts.append(decode_dxf_unicode(e.dxf.text))
        elif top and t == "MTEXT":
            texts.append(decode_dxf_unicode(e.plain_text()))


flatten(doc.modelspace(), True)
walk("*Model_Space", doc.modelspace())
for block in doc.blocks:
    if block.name.lower() not in ("*model_space", "*paper_space"):
        walk(block.name, block)
print(json.dumps({
    "ezdxf": True,
    "version": doc.dxfversion,
    "encoding": doc.encoding,
    "errors": len(auditor.errors),
    "error_messages": [str(e.message) for e in auditor.errors],
    "hatches": hatches,
    "dimensions": dimensions,
    "mtexts": mtexts,
    "layouts": list(doc.layouts.names()),
    "order": order,
    "flat": flat,
    "texts": texts,
}, ensure_ascii=False))
