// SPDX-License-Identifier: MIT
#include "encoding/RefusalWording.h"
#include "encoding/StandardNumbers.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Input layout: one byte of choices (bits 0 and 1 the add-on, 2 and 3 the encoder), then the
// number text, a NUL, the ISSN variant text, a NUL and the add-on text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    using namespace stripewell;
    const std::uint8_t choices = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    // next cuts off the text up to the next NUL and moves rest past it. Once no NUL is left, the
    // whole remainder is returned and rest becomes empty, so fields missing from the input come
    // back as empty strings. For example, the bytes "12", NUL, NUL, "ab" give "12", "" and "ab".
    auto next = [&rest]() {
        const auto end = rest.find('\0');
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return std::string(part);
    };
    const std::string number = next();
    const std::string variant = next();
    const std::string addOnText = next();
    // The two low bits give 0 to 3, and % 3 folds 3 onto 0, so only the values 0, 1 and 2 are ever
    // cast to SupplementKind.
    const AddOn addOn{static_cast<SupplementKind>((choices & 3) % 3), addOnText};

    EanResult result;
    // Bits 2 and 3 choose the encoder, and 3 picks the ISSN encoder, the only one of the four that
    // is passed the variant text.
    switch ((choices >> 2) & 3) {
    case 0:
        result = EncodeEan13(number, addOn);
        break;
    case 1:
        result = EncodeEan8(number, addOn);
        break;
    case 2:
        result = EncodeIsbn(number, addOn);
        break;
    default:
        result = EncodeIssn(number, variant, addOn);
        break;
    }
    // A refusal must have wording for the window; empty wording aborts, so the fuzzer records the
    // input.
    if (!result) {
        if (WindowText(result.refusal).empty()) {
            std::abort();
        }
        return 0;
    }
    const EanCode& code = result.code;
    // ISBN and ISSN results are judged by the symbol they print as, so they must carry 13 digits
    // like EAN-13.
    if (code.digits.size() != (code.symbol == EanSymbol::Ean13 ? 13u : 8u)) {
        std::abort();
    }
    // Each character of data must lie from space (0x20) to '|' (0x7C).
    for (const char c : code.data) {
        if (c < 0x20 || c > 0x7C) {
            std::abort();
        }
    }
    return 0;
}
