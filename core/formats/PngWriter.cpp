// SPDX-License-Identifier: MIT
#include "formats/PngWriter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <zlib.h>

// Our own PNG writer, because a bar code picture is nearly all repeated rows and libpng with
// zlib spends milliseconds finding what is known before looking: a row equal to the one above
// filters (Up) to zeros. It follows PNG (ISO/IEC 15948), zlib (RFC 1950) and deflate (RFC 1951):
// one deflate block of the fixed Huffman codes holding literals and runs (matches at distance 1),
// as zlib's run-length strategy makes them.

namespace stripewell::formats {

namespace {

using Bytes = std::vector<unsigned char>;

// A deflate code: its bits in the order they go out (the lowest first) and how many.
struct Code {
    std::uint32_t bits = 0;
    int length = 0;
};

constexpr std::uint32_t Reversed(std::uint32_t value, int length) {
    std::uint32_t reversed = 0;
    for (int i = 0; i < length; ++i) {
        reversed = reversed << 1 | ((value >> i) & 1);
    }
    return reversed;
}

// The fixed literal/length codes; Huffman codes go out from their highest bit.
constexpr Code FixedCode(int symbol) {
    if (symbol < 144) {
        return {Reversed(0x30 + symbol, 8), 8};
    }
    if (symbol < 256) {
        return {Reversed(0x190 + symbol - 144, 9), 9};
    }
    if (symbol < 280) {
        return {Reversed(symbol - 256, 7), 7};
    }
    return {Reversed(0xC0 + symbol - 280, 8), 8};
}

constexpr std::array<Code, 256> LiteralCodes() {
    std::array<Code, 256> codes{};
    for (int byte = 0; byte < 256; ++byte) {
        codes[byte] = FixedCode(byte);
    }
    return codes;
}

constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;

// A match of each length at distance 1: the length's code, its extra bits, then distance code 0
// (five zero bits).
constexpr std::array<Code, MaxMatch + 1> MatchCodes() {
    constexpr int base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr int extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                             2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    std::array<Code, MaxMatch + 1> codes{};
    int index = 0;
    for (int length = MinMatch; length <= MaxMatch; ++length) {
        while (index + 1 < 29 && length >= base[index + 1]) {
            ++index;
        }
        const Code code = FixedCode(257 + index);
        const auto extraBits = static_cast<std::uint32_t>(length - base[index]);
        codes[length] = {code.bits | extraBits << code.length, code.length + extra[index] + 5};
    }
    return codes;
}

constexpr std::array<Code, 256> Literals = LiteralCodes();
constexpr std::array<Code, MaxMatch + 1> Matches = MatchCodes();
constexpr Code EndOfBlock = FixedCode(256);

constexpr std::uint32_t AdlerModulus = 65521;

// The deflate stream's bits, the lowest first, into a buffer grown ahead of each row.
class BitWriter {
public:
    explicit BitWriter(Bytes& out)
        : out_(out)
        , used_(out.size()) {}

    // Room for at least this many more bytes.
    void Reserve(std::size_t bytes) {
        if (out_.size() - used_ < bytes + 8) {
            out_.resize(std::max(out_.size() * 2, used_ + bytes + 8));
        }
    }

    void Put(Code code) {
        pending_ |= std::uint64_t{code.bits} << count_;
        count_ += code.length;
        if (count_ >= 32) {
            for (int i = 0; i < 4; ++i) {
                out_[used_++] = static_cast<unsigned char>(pending_ >> (8 * i));
            }
            pending_ >>= 32;
            count_ -= 32;
        }
    }

    // Pads the last byte with zeros and leaves the buffer holding the stream alone.
    void Finish() {
        Reserve(8);
        while (count_ > 0) {
            out_[used_++] = static_cast<unsigned char>(pending_);
            pending_ >>= 8;
            count_ -= 8;
        }
        out_.resize(used_);
    }

private:
    Bytes& out_;
    std::size_t used_ = 0;
    std::uint64_t pending_ = 0;
    int count_ = 0;
};

// The filtered rows as one deflate block of literals and runs, with their Adler-32. A run
// repeats the byte before it, so a row of zeros costs a few codes and its checksum a
// multiplication.
class RunEncoder {
public:
    explicit RunEncoder(Bytes& stream)
        : bits_(stream) {
        bits_.Reserve(1);
        bits_.Put({1 | 1 << 1, 3}); // the last block, fixed codes
    }

    // Room for a row of this many bytes, were they all literals of nine bits.
    void Reserve(std::size_t bytes) { bits_.Reserve(bytes * 9 / 8 + 8); }

    // One byte as itself; CountLiterals takes its checksum.
    void Literal(std::uint8_t byte) {
        bits_.Put(Literals[byte]);
        previous_ = byte;
    }

    void CountLiterals(const std::uint8_t* bytes, std::size_t count) {
        adler_ = static_cast<std::uint32_t>(adler32(adler_, bytes, static_cast<uInt>(count)));
    }

    // count more bytes equal to the one before them.
    void Run(std::size_t count) {
        FoldRun(previous_, count);
        while (count >= static_cast<std::size_t>(MinMatch)) {
            const std::size_t length = std::min<std::size_t>(count, MaxMatch);
            bits_.Put(Matches[length]);
            count -= length;
        }
        for (; count > 0; --count) {
            bits_.Put(Literals[previous_]);
        }
    }

    std::uint8_t Previous() const { return previous_; }

    // Ends the block; the Adler-32 of everything encoded.
    std::uint32_t Finish() {
        bits_.Put(EndOfBlock);
        bits_.Finish();
        return adler_;
    }

private:
    // n bytes of value v: A grows by n·v, and B by n·A + v·n(n+1)/2 (each byte adds the new A).
    void FoldRun(std::uint8_t value, std::size_t count) {
        const std::uint64_t a = adler_ & 0xFFFF;
        const std::uint64_t b = adler_ >> 16;
        const std::uint64_t n = count % AdlerModulus;
        const std::uint64_t triangle =
            count % 2 == 0 ? (count / 2 % AdlerModulus) * ((count + 1) % AdlerModulus)
                           : (count % AdlerModulus) * ((count + 1) / 2 % AdlerModulus);
        const std::uint64_t newB = (b + n * a + value * (triangle % AdlerModulus)) % AdlerModulus;
        const std::uint64_t newA = (a + n * value) % AdlerModulus;
        adler_ = static_cast<std::uint32_t>(newB << 16 | newA);
    }

    BitWriter bits_;
    std::uint32_t adler_ = 1;
    std::uint8_t previous_ = 0; // never used for a run: every row starts with its filter byte
};

// How many bytes from the start equal value, eight at a time.
std::size_t RunLength(const std::uint8_t* bytes, std::size_t size, std::uint8_t value) {
    const std::uint64_t pattern = 0x0101010101010101ull * value;
    std::size_t length = 0;
    while (length + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + length, 8);
        if (const std::uint64_t differ = word ^ pattern; differ != 0) {
            // The byte first in memory is the lowest of a little-endian word.
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(differ)
                                                                       : std::countl_zero(differ);
            return length + static_cast<std::size_t>(bit / 8);
        }
        length += 8;
    }
    while (length < size && bytes[length] == value) {
        ++length;
    }
    return length;
}

// Literals, and runs of three bytes or more; the row holds its filter byte first.
void EncodeRow(RunEncoder& encoder, const std::uint8_t* row, std::size_t size) {
    std::size_t literalsFrom = 0;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t run = RunLength(row + at, size - at, encoder.Previous());
        if (run >= static_cast<std::size_t>(MinMatch)) {
            encoder.CountLiterals(row + literalsFrom, at - literalsFrom);
            encoder.Run(run);
            at += run;
            literalsFrom = at;
        } else {
            encoder.Literal(row[at]);
            ++at;
        }
    }
    encoder.CountLiterals(row + literalsFrom, at - literalsFrom);
}

constexpr std::uint8_t UpFilter = 2;

// The zlib stream of the picture's rows, each filtered against the one above (Up; the first
// against zeros).
void CompressRows(const Bitmap& picture, Bytes& stream) {
    stream = {0x78, 0x01}; // deflate, 32K window, fastest; CMF·256 + FLG is a multiple of 31
    RunEncoder encoder(stream);
    const std::size_t stride = picture.stride();
    std::vector<std::uint8_t> filtered(stride + 1);
    filtered[0] = UpFilter;
    for (int y = 0; y < picture.height; ++y) {
        encoder.Reserve(filtered.size());
        const std::uint8_t* row = picture.row(y);
        const std::uint8_t* above = y > 0 ? picture.row(y - 1) : nullptr;
        if (above != nullptr && std::memcmp(row, above, stride) == 0) {
            // The filter byte and a zero, then a run of the other zeros.
            static constexpr std::uint8_t start[] = {UpFilter, 0};
            encoder.Literal(UpFilter);
            encoder.Literal(0);
            encoder.CountLiterals(start, 2);
            encoder.Run(stride - 1);
            continue;
        }
        for (std::size_t i = 0; i < stride; ++i) {
            filtered[i + 1] = static_cast<std::uint8_t>(row[i] - (above != nullptr ? above[i] : 0));
        }
        EncodeRow(encoder, filtered.data(), filtered.size());
    }
    const std::uint32_t adler = encoder.Finish();
    for (int shift = 24; shift >= 0; shift -= 8) {
        stream.push_back(static_cast<unsigned char>(adler >> shift));
    }
}

void PutBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<unsigned char>(value >> shift));
    }
}

// Length, type, data, then the CRC-32 of type and data.
void PutChunk(Bytes& out, const char (&type)[5], const unsigned char* data, std::size_t size) {
    PutBig32(out, static_cast<std::uint32_t>(size));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    PutBig32(out, static_cast<std::uint32_t>(
                      crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}

// A chunk holds less than 2^31 bytes; readers take the stream across IDAT chunks as one.
constexpr std::size_t LargestIdat = std::size_t{1} << 20;

} // namespace

void EncodeBitmapPng(const Bitmap& picture, int dotsPerInch, std::vector<unsigned char>& out) {
    Bytes stream;
    CompressRows(picture, stream);
    out.reserve(out.size() + stream.size() + 128);
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), std::begin(signature), std::end(signature));

    Bytes header;
    PutBig32(header, static_cast<std::uint32_t>(picture.width));
    PutBig32(header, static_cast<std::uint32_t>(picture.height));
    // 1 bit a pixel, greyscale, deflate, the five filters, not interlaced
    header.insert(header.end(), {1, 0, 0, 0, 0});
    PutChunk(out, "IHDR", header.data(), header.size());

    const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
    Bytes physical;
    PutBig32(physical, perMetre);
    PutBig32(physical, perMetre);
    physical.push_back(1); // the unit is the metre
    PutChunk(out, "pHYs", physical.data(), physical.size());

    for (std::size_t at = 0; at < stream.size(); at += LargestIdat) {
        PutChunk(out, "IDAT", stream.data() + at, std::min(LargestIdat, stream.size() - at));
    }
    PutChunk(out, "IEND", nullptr, 0);
}

} // namespace stripewell::formats
