# The same spring built the way a FreeCAD user builds one that works for many turns: a long helix, a
# straight leg on either end along its tangent, a circle swept along them as a Frenet pipe shell; then the
# shape check, the volume and the STEP file. Prints the seconds of all that, start-up excluded.
# freecadcmd freecad_route.py  (arguments in the environment: SPRING_TURNS, SPRING_OUT, SPRING_RESULT)
import os
import time

import Part

turns = float(os.environ.get("SPRING_TURNS", "5"))
out = os.environ.get("SPRING_OUT", "/tmp/freecad_route.step")
d, D, pitch, leg = 2.0, 20.0, 2.1, 20.0

start = time.time()
helix = Part.makeLongHelix(pitch, turns * pitch, (D - d) / 2)
coil = Part.Wire(helix.Edges)
first, last = coil.OrderedEdges[0], coil.OrderedEdges[-1]
a, b = coil.OrderedVertexes[0].Point, coil.OrderedVertexes[-1].Point
ta, tb = first.tangentAt(first.FirstParameter), last.tangentAt(last.LastParameter)
path = Part.Wire([Part.LineSegment(a - ta * leg, a).toShape()] + coil.OrderedEdges +
                 [Part.LineSegment(b, b + tb * leg).toShape()])
section = Part.Wire(Part.makeCircle(d / 2, a - ta * leg, ta))
solid = path.makePipeShell([section], True, True)
valid = solid.isValid()
volume = solid.Volume
solid.exportStep(out)
seconds = time.time() - start
with open(os.environ.get("SPRING_RESULT", "/tmp/freecad_route.txt"), "w") as f:
    f.write("%r %d\n" % (seconds, 1 if valid else 0))
