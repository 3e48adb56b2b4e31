// SPDX-License-Identifier: MIT
#include "encoding/MakeBarCode.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

// Input layout: one byte of choices, then the number text, a NUL, the supplement text,
// a NUL and the point size text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    using namespace stripewell;
    const std::uint8_t choices = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    auto next = [&rest]() {
        const auto end = rest.find('\0');
        const std::string_view part = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        return std::string(part);
    };

    MakeInputs in;
    // Bit 0 chooses UPC-E or UPC-A. Bits 1 and up, taken modulo 3, choose the supplement, and bits
    // 3 and up, modulo 5, the height, so those ranges overlap. Bit 7 sets the human-readable flag.
    in.Symbol = (choices & 1) != 0 ? SymbolType::UpcE : SymbolType::UpcA;
    in.Supplement = static_cast<SupplementKind>((choices >> 1) % 3);
    in.Height = static_cast<BarHeight>((choices >> 3) % 5);
    in.HumanReadable = (choices & 0x80) != 0;
    in.NumberText = next();
    in.SupplementText = next();
    in.PointSizeText = next();

    const MakeResult r = MakeBarCode(in);
    // A result must be made with no message or refused with one; a made code with a message, or a
    // refusal without one, aborts. When they agree, Data is still scanned for characters outside
    // 0x20 to 0x7C, on refusals as well as made codes.
    if (r.Made == r.ErrorMessage.empty()) {
        for (char c : r.Data) {
            if (c < 0x20 || c > 0x7C) {
                std::abort();
            }
        }
    } else {
        std::abort();
    }
    return 0;
}
