// SPDX-License-Identifier: MIT
#include "fontgen/TrueTypeWriter.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

namespace stripewell::fontgen {

namespace {

// Builds big-endian data, the byte order of every TrueType table; each wider writer is made of u8
// calls, high byte first.
class Bytes {
public:
    void u8(unsigned value) { m_data.push_back(static_cast<std::uint8_t>(value)); }
    void u16(unsigned value) {
        u8((value >> 8) & 0xFF);
        u8(value & 0xFF);
    }
    // The value is written in two's complement, so -1 becomes 0xFFFF and -300 becomes 0xFED4.
    void i16(int value) { u16(static_cast<unsigned>(value) & 0xFFFF); }
    void u32(std::uint32_t value) {
        u16(value >> 16);
        u16(value & 0xFFFF);
    }
    // Used for head's date fields: two 32-bit halves, high half first.
    void i64(std::int64_t value) {
        u32(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32));
        u32(static_cast<std::uint32_t>(value));
    }
    void tag(std::string_view fourLetters) {
        for (const char c : fourLetters) {
            u8(static_cast<unsigned char>(c));
        }
    }
    void append(const std::vector<std::uint8_t>& other) {
        m_data.insert(m_data.end(), other.begin(), other.end());
    }
    void padTo4() {
        while (m_data.size() % 4 != 0) {
            u8(0);
        }
    }
    std::size_t size() const { return m_data.size(); }
    std::vector<std::uint8_t>& data() { return m_data; }

private:
    std::vector<std::uint8_t> m_data;
};

// Adds the data as big-endian 32-bit words, wrapping modulo 2^32, with a short last word padded
// with zeros; bytes 01 02 03 04 05 give 0x01020304 + 0x05000000.
std::uint32_t Checksum(const std::vector<std::uint8_t>& data) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < data.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < data.size() ? data[i + k] : 0u);
        }
        sum += word;
    }
    return sum;
}

// Seconds from 1904 to 2024-01-01: a fixed date keeps the generated files reproducible.
constexpr std::int64_t FixedDate = 3786825600;

// Bits of the per-point flag byte in a simple glyph's glyf data.
constexpr std::uint8_t OnCurve = 0x01;
constexpr std::uint8_t XShort = 0x02;
constexpr std::uint8_t YShort = 0x04;
constexpr std::uint8_t XSameOrPositive = 0x10;
constexpr std::uint8_t YSameOrPositive = 0x20;

// A glyph with no contours writes no bytes, so its loca offset equals the next glyph's, which
// marks it empty.
std::vector<std::uint8_t> GlyphData(const Glyph& glyph) {
    if (glyph.contours.empty()) {
        return {};
    }
    const Bounds bounds = GlyphBounds(glyph);
    Bytes out;
    out.i16(static_cast<int>(glyph.contours.size()));
    out.i16(bounds.xMin);
    out.i16(bounds.yMin);
    out.i16(bounds.xMax);
    out.i16(bounds.yMax);
    // Each contour's entry is the running index of its last point across the glyph, so contours of
    // 4 and 4 points write 3 and 7.
    unsigned last = 0;
    for (const Contour& contour : glyph.contours) {
        last += static_cast<unsigned>(contour.size());
        out.u16(last - 1);
    }
    out.u16(0); // no instructions

    // The format stores every flag, then every x, then every y, so they are gathered separately;
    // flags are never run-length repeated, so each point has exactly one flag byte.
    Bytes flags;
    Bytes xs;
    Bytes ys;
    // Coordinates are deltas from the previous point, starting from (0, 0) and running on from one
    // contour into the next.
    int x = 0;
    int y = 0;
    // A zero delta writes nothing and sets the "same" bit; a delta within ±255 writes one byte of
    // magnitude, the "positive" bit giving its sign; anything larger writes a signed 16-bit value
    // with both bits clear.
    const auto coordinate = [](int delta, std::uint8_t shortBit, std::uint8_t sameBit,
                               std::uint8_t& flag, Bytes& bytes) {
        if (delta == 0) {
            flag |= sameBit;
        } else if (delta >= -255 && delta <= 255) {
            flag |= shortBit;
            if (delta > 0) {
                flag |= sameBit;
            }
            bytes.u8(static_cast<unsigned>(delta > 0 ? delta : -delta));
        } else {
            bytes.i16(delta);
        }
    };
    for (const Contour& contour : glyph.contours) {
        for (const GlyphPoint& p : contour) {
            std::uint8_t flag = p.onCurve ? OnCurve : 0;
            coordinate(p.x - x, XShort, XSameOrPositive, flag, xs);
            coordinate(p.y - y, YShort, YSameOrPositive, flag, ys);
            flags.u8(flag);
            x = p.x;
            y = p.y;
        }
    }
    out.append(flags.data());
    out.append(xs.data());
    out.append(ys.data());
    // The padding keeps each glyph's data a multiple of four bytes, so every glyf offset
    // WriteTrueType writes to loca is 4-aligned.
    out.padTo4();
    return std::move(out.data());
}

// Glyph ids from 1 up are grouped into runs of consecutive codes with a constant id - code, so one
// idDelta maps a whole run; codes 48 to 57 at ids 5 to 14 form one segment with delta -43.
// Segments come out ascending only because DesignFamily sorts the glyphs after .notdef by code.
std::vector<std::uint8_t> CharacterMap(const FontDesign& design) {
    struct Segment {
        unsigned start;
        unsigned end;
        int delta;
    };
    std::vector<Segment> segments;
    for (std::size_t id = 1; id < design.glyphs.size(); ++id) {
        const unsigned code = design.glyphs[id].code;
        const int delta = static_cast<int>(id) - static_cast<int>(code);
        if (!segments.empty() && segments.back().end + 1 == code &&
            segments.back().delta == delta) {
            segments.back().end = code;
        } else {
            segments.push_back({code, code, delta});
        }
    }
    // The format needs a last segment ending at 0xFFFF; its delta of 1 sends 0xFFFF to glyph 0,
    // since 0xFFFF + 1 wraps modulo 65536.
    segments.push_back({0xFFFF, 0xFFFF, 1});

    // searchRange ends as twice the largest power of two not above the segment count, and
    // entrySelector as that power's log2; 3 segments give 4 and 1, and a rangeShift of 6 - 4 = 2.
    const unsigned count = static_cast<unsigned>(segments.size());
    unsigned searchRange = 2;
    unsigned entrySelector = 0;
    while (searchRange * 2 <= count * 2) {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes sub;
    sub.u16(4);
    // Seven header words (14 bytes), the 2-byte reserved pad and 8 bytes per segment for its end,
    // start, delta and range-offset words.
    sub.u16(16 + 8 * count);
    sub.u16(0);
    sub.u16(count * 2);
    sub.u16(searchRange);
    sub.u16(entrySelector);
    sub.u16(count * 2 - searchRange);
    for (const Segment& s : segments) {
        sub.u16(s.end);
    }
    // The reserved pad word, which sits between the end and start arrays.
    sub.u16(0);
    for (const Segment& s : segments) {
        sub.u16(s.start);
    }
    for (const Segment& s : segments) {
        sub.i16(s.delta);
    }
    // idRangeOffset is 0 for every segment, so each code maps to code + delta and no glyph id
    // array follows.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        sub.u16(0);
    }

    // Two encoding records share one subtable; its offset 20 is the 4-byte header plus the two
    // 8-byte records.
    Bytes cmap;
    cmap.u16(0);
    cmap.u16(2);
    for (const unsigned platform : {0u, 3u}) {
        cmap.u16(platform);
        cmap.u16(platform == 0 ? 3 : 1); // Unicode BMP; Windows Unicode BMP
        cmap.u32(4 + 2 * 8);
    }
    cmap.append(sub.data());
    return std::move(cmap.data());
}

std::vector<std::uint8_t> Names(const FontDesign& design) {
    std::string postScriptName;
    for (const char c : design.familyName) {
        if (c != ' ') {
            postScriptName += c;
        }
    }
    // The map keeps the records in ascending name id, the order the name table needs within one
    // platform, encoding and language.
    const std::map<unsigned, std::string> names = {
        {0, "Copyright 2026 Stripewell Type Works. Digits: OCR-B by Norbert Schwarz and "
            "Matthew Skala (see OCR-B-NOTICE.txt)."},
        {1, design.familyName},
        {2, "Regular"},
        {3, "Stripewell: " + design.familyName + ": 1.000"},
        {4, design.familyName},
        {5, "Version 1.000"},
        {6, postScriptName},
        // The licence travels inside each font, since fonts are copied and embedded one by one.
        {13, "This Font Software is licensed under the SIL Open Font License, Version 1.1. "
             "This license is available with a FAQ at: https://openfontlicense.org"},
        {14, "https://openfontlicense.org"},
    };
    Bytes records;
    Bytes strings;
    for (const auto& [id, text] : names) {
        records.u16(3);     // Windows
        records.u16(1);     // Unicode BMP
        records.u16(0x409); // English (United States)
        records.u16(id);
        // Each byte becomes one 16-bit code unit, so the byte length is twice the string size; the
        // offset points into the shared string storage.
        records.u16(static_cast<unsigned>(text.size() * 2));
        records.u16(static_cast<unsigned>(strings.size()));
        for (const char c : text) {
            strings.u16(static_cast<unsigned char>(c));
        }
    }
    Bytes name;
    name.u16(0);
    name.u16(static_cast<unsigned>(names.size()));
    // The string storage starts after the 6-byte header and the 12-byte records.
    name.u16(static_cast<unsigned>(6 + records.size()));
    name.append(records.data());
    name.append(strings.data());
    return std::move(name.data());
}

} // namespace

// One pass over the glyphs fills glyf, loca and hmtx and gathers the extremes that head, hhea,
// maxp and OS/2 need. The other tables are built from those, all are placed behind a directory,
// and head's checksum adjustment is written into the finished bytes. A glyph's id is its position
// in design.glyphs, so .notdef must come first.
std::vector<std::uint8_t> WriteTrueType(const FontDesign& design) {
    const auto& glyphs = design.glyphs;
    const unsigned glyphCount = static_cast<unsigned>(glyphs.size());

    Bounds fontBounds;
    unsigned maxPoints = 0;
    unsigned maxContours = 0;
    int advanceMax = 0;
    // These start at the int16 maximum so any inked glyph lowers them; if no glyph has ink they
    // are written as 0x7FFF.
    int minLeft = 0x7FFF;
    int minRight = 0x7FFF;
    int maxExtent = 0;
    long long advanceSum = 0;
    int advanceCount = 0;
    Bytes glyf;
    Bytes loca;
    Bytes hmtx;
    for (const Glyph& glyph : glyphs) {
        loca.u32(static_cast<std::uint32_t>(glyf.size()));
        glyf.append(GlyphData(glyph));

        const Bounds bounds = GlyphBounds(glyph);
        fontBounds.add(bounds);
        unsigned points = 0;
        for (const Contour& contour : glyph.contours) {
            points += static_cast<unsigned>(contour.size());
        }
        maxPoints = std::max(maxPoints, points);
        maxContours = std::max(maxContours, static_cast<unsigned>(glyph.contours.size()));
        advanceMax = std::max(advanceMax, glyph.advance);
        // Only positive advances count toward the OS/2 average width, so a zero-width space does
        // not pull it down.
        if (glyph.advance > 0) {
            advanceSum += glyph.advance;
            ++advanceCount;
        }
        // The left side bearing is the ink's xMin, 0 for an empty glyph; the right side bearing is
        // the advance minus xMax.
        const int lsb = bounds.empty ? 0 : bounds.xMin;
        if (!bounds.empty) {
            minLeft = std::min(minLeft, bounds.xMin);
            minRight = std::min(minRight, glyph.advance - bounds.xMax);
            maxExtent = std::max(maxExtent, bounds.xMax);
        }
        hmtx.u16(static_cast<unsigned>(glyph.advance));
        hmtx.i16(lsb);
    }
    // A final entry marks the end of the last glyph's data, so loca holds glyphCount + 1 offsets.
    loca.u32(static_cast<std::uint32_t>(glyf.size()));

    // Index 0 (.notdef) is skipped, so the range covers only mapped codes; with no other glyph it
    // stays 0xFFFF to 0.
    unsigned firstChar = 0xFFFF;
    unsigned lastChar = 0;
    for (std::size_t id = 1; id < glyphs.size(); ++id) {
        firstChar = std::min(firstChar, static_cast<unsigned>(glyphs[id].code));
        lastChar = std::max(lastChar, static_cast<unsigned>(glyphs[id].code));
    }

    Bytes head;
    head.u32(0x00010000);
    head.u32(0x00010000); // font revision 1.0
    head.u32(0);          // checksum adjustment, set below
    head.u32(0x5F0F3CF5);
    head.u16(0x0001); // baseline at y = 0
    head.u16(fonts::UnitsPerEm);
    head.i64(FixedDate);
    head.i64(FixedDate);
    head.i16(fontBounds.xMin);
    head.i16(fontBounds.yMin);
    head.i16(fontBounds.xMax);
    head.i16(fontBounds.yMax);
    head.u16(0); // mac style
    head.u16(8); // smallest readable size in pixels
    head.i16(2);
    head.i16(1); // long loca offsets
    head.i16(0);

    Bytes hhea;
    hhea.u32(0x00010000);
    // hhea wants the descender as a negative y, while FontDesign keeps it positive.
    hhea.i16(design.ascent);
    hhea.i16(-design.descent);
    hhea.i16(0); // line gap
    hhea.u16(static_cast<unsigned>(advanceMax));
    hhea.i16(minLeft);
    hhea.i16(minRight);
    hhea.i16(maxExtent);
    hhea.i16(1); // caret slope: upright
    hhea.i16(0);
    hhea.i16(0);
    for (int i = 0; i < 4; ++i) {
        hhea.i16(0);
    }
    hhea.i16(0);
    // Every glyph has its own advance and side bearing in hmtx, so the count of long metrics is
    // the glyph count.
    hhea.u16(glyphCount);

    Bytes maxp;
    maxp.u32(0x00010000);
    maxp.u16(glyphCount);
    maxp.u16(maxPoints);
    maxp.u16(maxContours);
    maxp.u16(0);
    maxp.u16(0);
    maxp.u16(2); // zones: no twilight zone is used, but 2 is the expected value
    // Twilight points, storage, function and instruction definitions, stack depth, instruction
    // size, component elements and component depth: no hinting and no composite glyphs.
    for (int i = 0; i < 8; ++i) {
        maxp.u16(0);
    }

    const int em = fonts::UnitsPerEm;
    Bytes os2;
    os2.u16(4);
    // The integer mean of the positive advances; advances 700 and 1000 give 850.
    os2.i16(static_cast<int>(advanceCount > 0 ? advanceSum / advanceCount : 0));
    os2.u16(400); // regular weight
    os2.u16(5);   // normal width
    os2.u16(0);   // fsType 0: installable embedding, so documents and PDFs may embed the fonts
    os2.i16(em * 65 / 100); // subscript and superscript boxes: ordinary proportions
    os2.i16(em * 60 / 100);
    os2.i16(0);
    os2.i16(em * 7 / 100);
    os2.i16(em * 65 / 100);
    os2.i16(em * 60 / 100);
    os2.i16(0);
    os2.i16(em * 48 / 100);
    os2.i16(fonts::Module); // strikeout size
    os2.i16(em * 3 / 10);   // strikeout position
    os2.i16(0);             // family class
    for (int i = 0; i < 10; ++i) {
        os2.u8(0); // PANOSE: any
    }
    os2.u32(1); // Unicode range: Basic Latin
    os2.u32(0);
    os2.u32(0);
    os2.u32(0);
    os2.tag("STRW");
    os2.u16(0x0040 | 0x0080); // regular; use the typo metrics
    os2.u16(firstChar);
    os2.u16(lastChar);
    os2.i16(design.ascent);
    os2.i16(-design.descent);
    os2.i16(0);
    // The Windows ascent and descent are both positive, unlike the typo values above.
    os2.u16(static_cast<unsigned>(design.ascent));
    os2.u16(static_cast<unsigned>(design.descent));
    os2.u32(1); // code page: Latin 1
    os2.u32(0);
    // Both heights are taken from the top of the ink: the x height as half of it, the cap height
    // as all of it.
    os2.i16(fontBounds.yMax / 2); // x height
    os2.i16(fontBounds.yMax);     // cap height
    os2.u16(0);
    os2.u16(' ');
    os2.u16(0);

    Bytes post;
    post.u32(0x00030000);     // no glyph names
    post.u32(0);              // upright
    post.i16(-fonts::Module); // underline position and thickness
    post.i16(fonts::Module);
    post.u32(0);
    for (int i = 0; i < 4; ++i) {
        post.u32(0);
    }

    // In tag order, as the table directory must be.
    std::vector<std::pair<std::string_view, std::vector<std::uint8_t>>> tables;
    tables.emplace_back("OS/2", std::move(os2.data()));
    tables.emplace_back("cmap", CharacterMap(design));
    tables.emplace_back("glyf", std::move(glyf.data()));
    tables.emplace_back("head", std::move(head.data()));
    tables.emplace_back("hhea", std::move(hhea.data()));
    tables.emplace_back("hmtx", std::move(hmtx.data()));
    tables.emplace_back("loca", std::move(loca.data()));
    tables.emplace_back("maxp", std::move(maxp.data()));
    tables.emplace_back("name", Names(design));
    tables.emplace_back("post", std::move(post.data()));

    // searchRange is 16 times the largest power of two not above the table count: for these 10
    // tables 8 × 16 = 128, entrySelector 3 and rangeShift 160 - 128 = 32.
    const unsigned tableCount = static_cast<unsigned>(tables.size());
    unsigned searchRange = 1;
    unsigned entrySelector = 0;
    while (searchRange * 2 <= tableCount) {
        searchRange *= 2;
        ++entrySelector;
    }
    Bytes font;
    font.u32(0x00010000);
    font.u16(tableCount);
    font.u16(searchRange * 16);
    font.u16(entrySelector);
    font.u16(tableCount * 16 - searchRange * 16);
    // Tables start after the 12-byte header and the 16-byte records; each offset moves on by the
    // length rounded up to four, matching the padTo4 below, while the recorded length stays
    // unpadded.
    std::uint32_t offset = 12 + 16 * tableCount;
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
        font.tag(tag);
        // Checksum pads a short last word with zeros, so the sum over the unpadded data equals the
        // sum over the padded table.
        font.u32(Checksum(data));
        font.u32(offset);
        font.u32(static_cast<std::uint32_t>(data.size()));
        // Remembered so that the checksum adjustment can be written into head once the whole file
        // exists.
        if (tag == "head") {
            headOffset = offset;
        }
        offset += static_cast<std::uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (const auto& entry : tables) {
        font.append(entry.second);
        font.padTo4();
    }
    std::vector<std::uint8_t>& bytes = font.data();
    // The whole-file sum is taken while the adjustment field is still 0, as is head's own table
    // checksum; 0xB1B0AFBA minus it is stored big-endian at byte 8 of head.
    const std::uint32_t adjustment = 0xB1B0AFBA - Checksum(bytes);
    for (int k = 0; k < 4; ++k) {
        bytes[headOffset + 8 + static_cast<std::size_t>(k)] =
            static_cast<std::uint8_t>(adjustment >> (24 - 8 * k));
    }
    return std::move(bytes);
}

} // namespace stripewell::fontgen
