# Run by freecadcmd: imports the DXF file named by FC_DXF with FreeCAD's own DXF importer and writes, as
# JSON to FC_OUT, what it made of it: the edges of the shapes by kind, the dimensions and the texts.
import json
import os

import FreeCAD
import Import

prefs = FreeCAD.ParamGet("User parameter:BaseApp/Preferences/Mod/Draft")
prefs.SetBool("dxftext", True)           # texts and dimensions as annotations
prefs.SetBool("dxfUseLegacyImporter", False)
prefs.SetBool("groupLayers", False)      # one shape per entity or insert

doc = FreeCAD.newDocument("imported")
FreeCAD.setActiveDocument(doc.Name)
Import.readDXF(os.environ["FC_DXF"])
doc.recompute()

lines = arcs = circles = dimensions = 0
texts = []
for o in doc.Objects:
    if o.TypeId == "App::Annotation":
        texts.append("\n".join(o.LabelText))
    elif "Dimension" in type(getattr(o, "Proxy", None)).__name__:
        dimensions += 1
    elif o.TypeId == "Part::Feature":
        for e in o.Shape.Edges:
            kind = type(e.Curve).__name__
            if kind in ("Line", "LineSegment"):
                lines += 1
            elif kind == "Circle":
                if e.isClosed():
                    circles += 1
                else:
                    arcs += 1
with open(os.environ["FC_OUT"], "w", encoding="utf-8") as f:
    json.dump({"lines": lines, "arcs": arcs, "circles": circles, "dimensions": dimensions, "texts": texts},
              f, ensure_ascii=False)
