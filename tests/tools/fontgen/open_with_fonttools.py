"""Opens every generated font with fontTools, a reader independent of our writer, and
decompiles every table and every glyph: a table of the wrong length or an inconsistent
offset makes fontTools raise.

python3 open_with_fonttools.py <font folder> <number of fonts expected>
"""

import io
import pathlib
import sys

from fontTools.ttLib import TTFont


def check(path):
    problems = []
    font = TTFont(str(path), lazy=False)
    for tag in font.keys():
        if tag == "GlyphOrder":
            continue
        try:
            font[tag]
        except Exception as error:  # noqa: BLE001 - every reader failure is a finding
            problems.append(f"{tag}: {type(error).__name__}: {error}")
    if problems:
        return problems
    font.ensureDecompiled()
    glyph_count = len(font.getGlyphOrder())
    if font["maxp"].numGlyphs != glyph_count:
        problems.append(f"maxp counts {font['maxp'].numGlyphs} glyphs, the font has {glyph_count}")
    if len(font["hmtx"].metrics) != glyph_count:
        problems.append(f"hmtx has {len(font['hmtx'].metrics)} entries for {glyph_count} glyphs")
    glyf = font["glyf"]
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        if glyph.numberOfContours == 0:
            continue
        stored = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
        glyph.recalcBounds(glyf)
        ink = (glyph.xMin, glyph.yMin, glyph.xMax, glyph.yMax)
        if stored != ink:
            problems.append(f"glyph {name} stores the box {stored}, its points span {ink}")
    # Writing the font back out compiles every table again from what was read.
    font.save(io.BytesIO())
    return problems


def main():
    folder = pathlib.Path(sys.argv[1])
    expected = int(sys.argv[2])
    fonts = sorted(folder.glob("*.ttf"))
    failed = False
    if len(fonts) != expected:
        print(f"expected {expected} fonts in {folder}, found {len(fonts)}")
        failed = True
    for path in fonts:
        try:
            problems = check(path)
        except Exception as error:  # noqa: BLE001
            problems = [f"{type(error).__name__}: {error}"]
        for problem in problems:
            print(f"{path.name}: {problem}")
        failed = failed or bool(problems)
    print(f"{len(fonts)} fonts read")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
