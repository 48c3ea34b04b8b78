#!/usr/bin/python3
# The text font of the PDF export: DejaVu Sans with every glyph and feature, but without its hinting
# instructions, under a family name of its own. Qt's PDF writer reads the outline of every glyph a document
# uses at the font's full size, and FreeType runs a glyph's instructions on each reading; a PDF viewer
# draws the outlines as they are. Usage: drawing_font.py DejaVuSans.ttf OUTPUT.ttf
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

FAMILY = "DejaVu Sans Drawing"

source, output = sys.argv[1], sys.argv[2]
font = TTFont(source, recalcTimestamp=False)
options = subset.Options()
options.hinting = False
options.notdef_outline = True
options.glyph_names = True
options.layout_features = ["*"]
options.name_IDs = ["*"]
options.name_languages = ["*"]
options.name_legacy = True
options.drop_tables += ["FFTM"]  # the font editor's time stamps
subsetter = subset.Subsetter(options)
subsetter.populate(glyphs=font.getGlyphOrder())
subsetter.subset(font)
# A changed font is named anew (the font's licence asks it); its copyright and licence records stay.
for record in font["name"].names:
    if record.nameID in (1, 3, 4, 16):
        record.string = FAMILY
    elif record.nameID == 6:
        record.string = FAMILY.replace(" ", "")
font.save(output)
