# SPDX-License-Identifier: MIT
"""Opens every generated font with fontTools, a reader independent of our writer, and
decompiles every table and every glyph: a table of the wrong length or an inconsistent
offset makes fontTools raise. Each font's name table also carries the copyright holder, the
licence and its address as OFL.txt beside the fonts gives them, since a font is often copied or
embedded alone.

python3 open_with_fonttools.py <font folder> <number of fonts expected>
"""

import io
import pathlib
import sys

from fontTools.ttLib import TTFont


def licence_problems(font, licence):
    """The name table's copyright (0), licence (13) and licence address (14) against OFL.txt:
    its first line opens with the copyright, its statement of the licence, and the address."""
    names = font["name"]
    problems = []
    copyright_holder = licence.splitlines()[0].split(",")[0]
    statement = next(line for line in licence.splitlines() if line.startswith("This Font Software"))
    wanted = {
        0: lambda text: text.startswith(copyright_holder + "."),
        13: lambda text: text.startswith(statement),
        14: lambda text: text.startswith("https://") and text in licence,
    }
    for name_id, fits in wanted.items():
        record = names.getName(name_id, 3, 1, 0x409)
        text = record.toUnicode() if record else None
        if text is None or not fits(text):
            problems.append(f"name {name_id} is {text!r}, which does not agree with OFL.txt")
    return problems


def check(path, licence):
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
    problems += licence_problems(font, licence)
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
    for notice in ("OFL.txt", "OCR-B-NOTICE.txt"):
        if not (folder / notice).is_file():
            print(f"{notice} is not beside the fonts in {folder}")
            return 1
    licence = (folder / "OFL.txt").read_text(encoding="utf-8")
    if len(fonts) != expected:
        print(f"expected {expected} fonts in {folder}, found {len(fonts)}")
        failed = True
    for path in fonts:
        try:
            problems = check(path, licence)
        except Exception as error:  # noqa: BLE001
            problems = [f"{type(error).__name__}: {error}"]
        for problem in problems:
            print(f"{path.name}: {problem}")
        failed = failed or bool(problems)
    print(f"{len(fonts)} fonts read")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
