# Reads a DXF file with ezdxf and the picture LibreCAD printed of it (the sheet on its own paper, at 1:1,
# PNG at DPI dots per inch) and prints, for each angular dimension, how many dark pixels lie within 1.5 mm of
# the point its arc passes through: none when the reader dropped the dimension.
import sys

try:
    import ezdxf
    from PIL import Image
except ImportError:
    print("unavailable")
    sys.exit(0)

doc = ezdxf.readfile(sys.argv[1])
image = Image.open(sys.argv[2]).convert("L")
dpi = float(sys.argv[3])
px = dpi / 25.4
height = image.height
counts = []
for e in doc.modelspace().query("DIMENSION"):
    if e.dimtype & 0x0F != 2:
        continue
    x, y = e.dxf.defpoint5[0], e.dxf.defpoint5[1]  # group 16, on the arc
    cx, cy = x * px, height - y * px
    n = 0
    reach = 1.5 * px
    for i in range(int(cx - reach), int(cx + reach) + 1):
        for j in range(int(cy - reach), int(cy + reach) + 1):
            if 0 <= i < image.width and 0 <= j < image.height and image.getpixel((i, j)) < 128:
                n += 1
    counts.append(n)
print(" ".join(str(n) for n in counts))
