#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the printed manual's pages as a reader copies from them.

From the text and boxes `pdftotext -bbox-layout` finds in the PDF:
- every word lies in the page's printable area: inside the margin, the bottom margin's upper
  half holding only the page number;
- no page ends with a heading of the help pages (or the start of one), set apart by its size;
- each example (a line of a <pre> of a help page's <main>) is a line of the PDF, in the pages'
  order, once the lines that end in a continuation backslash are joined to the next.
Prints every fault and exits 1 when there is one.

Usage: check-manual-pages.py MANUAL.pdf MARGIN_POINTS PAGE.html...
"""
import collections
import html.parser
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

XHTML = "{http://www.w3.org/1999/xhtml}"
# pdftotext rounds its boxes; a word set on the margin may poke out by as much.
SLACK = 0.05


def squeeze(text):
    return re.sub(r"\s+", " ", text).strip()


class PageParts(html.parser.HTMLParser):
    """The headings and the example lines of a help page's <main>."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.headings, self.examples = [], []
        self.in_main = False
        self.open = None
        self.text = ""

    def handle_starttag(self, tag, attrs):
        if tag == "main":
            self.in_main = True
        elif self.in_main and self.open is None and re.fullmatch(r"h[1-6]|pre", tag):
            self.open, self.text = tag, ""

    def handle_endtag(self, tag):
        if tag == "main":
            self.in_main = False
        elif tag == self.open:
            if tag == "pre":
                self.examples += [line for line in self.text.split("\n") if line.strip()]
            else:
                self.headings.append(squeeze(self.text))
            self.open = None

    def handle_data(self, data):
        if self.open is not None:
            self.text += data


def box(element):
    return tuple(float(element.get(key)) for key in ("xMin", "yMin", "xMax", "yMax"))


def words_of(element):
    return [word.text or "" for word in element.iter(XHTML + "word")]


def joined_lines(pages):
    """The PDF's lines of words, a line ending in a lone backslash joined to the next."""
    lines, pending = [], None
    for page in pages:
        for line in page.iter(XHTML + "line"):
            words = words_of(line)
            if pending is not None:
                words = pending + words
                pending = None
            if words and words[-1] == "\\":
                pending = words[:-1]
                continue
            lines.append(" ".join(words))
    if pending is not None:
        lines.append(" ".join(pending))
    return lines


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    pdf, margin, page_files = sys.argv[1], float(sys.argv[2]), sys.argv[3:]
    headings, examples = [], []
    for page_file in page_files:
        with open(page_file, encoding="utf-8") as file:
            parts = PageParts()
            parts.feed(file.read())
        headings += parts.headings
        examples += parts.examples
    result = subprocess.run(["pdftotext", "-bbox-layout", pdf, "-"], capture_output=True,
                            text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"pdftotext -bbox-layout {pdf} failed ({result.returncode}): {result.stderr}")
    pages = list(ET.fromstring(result.stdout).iter(XHTML + "page"))
    faults = []

    heights = collections.Counter()
    for page in pages:
        for word in page.iter(XHTML + "word"):
            x0, y0, x1, y1 = box(word)
            heights[round(y1 - y0, 1)] += 1
    body_height = heights.most_common(1)[0][0]

    for number, page in enumerate(pages, start=1):
        width, height = float(page.get("width")), float(page.get("height"))
        foot = height - margin
        for word in page.iter(XHTML + "word"):
            x0, y0, x1, y1 = box(word)
            inside = (x0 >= margin - SLACK and x1 <= width - margin + SLACK and
                      y0 >= margin - SLACK and y1 <= height - margin / 2 + SLACK)
            in_foot = y1 > foot + SLACK
            if not inside or (in_foot and word.text != str(number)):
                faults.append(f"page {number}: \"{word.text}\" at ({x0:.1f}, {y0:.1f})-"
                              f"({x1:.1f}, {y1:.1f}) is outside the printable area "
                              f"{width:.0f} x {height:.0f} less {margin:g} points")
        blocks = [block for block in page.iter(XHTML + "block") if box(block)[3] <= foot + SLACK]
        if not blocks:
            continue
        last = max(blocks, key=lambda block: box(block)[3])
        text = " ".join(words_of(last))
        tall = all(y1 - y0 > 1.1 * body_height
                   for x0, y0, x1, y1 in map(box, last.iter(XHTML + "word")))
        for heading in headings:
            if tall and (heading == text or heading.startswith(text + " ")):
                faults.append(f"page {number} ends with the heading \"{text}\"")
                break

    lines = joined_lines(pages)
    at = 0
    for example in examples:
        wanted = squeeze(example)
        try:
            at = lines.index(wanted, at) + 1
        except ValueError:
            near = [line for line in lines if line.split(" ")[:2] == wanted.split(" ")[:2]]
            faults.append(f"the example \"{wanted}\" is no line of the manual after the one "
                          f"before it; lines that start like it: {near}")

    for fault in faults:
        print(fault)
    if faults:
        sys.exit(1)
    print(f"{len(pages)} pages: every word inside the margins, no page ends with a heading, "
          f"all {len(examples)} example lines copy whole")


if __name__ == "__main__":
    main()
