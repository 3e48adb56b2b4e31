// SPDX-License-Identifier: MIT
// Writes a run of label sheets from generated numbers through the core's own functions, for
// bench/sheet-memory.sh to time and measure:
//   bench_sheet LABELS FILE.pdf [STOCK]
// Each row is a valid UPC-A number with a text line; every 7th has a wrong check digit, so the
// run also carries blank labels and a report.
#include "sheet/LabelSheet.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace stripewell;

// The check digit that makes the eleven digits a valid UPC-A number.
char CheckDigit(const std::string& digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        sum += (digits[i] - '0') * (i % 2 == 0 ? 3 : 1);
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

class GeneratedRows final : public rows::Rows {
public:
    GeneratedRows(long count, const MakeInputs& defaults)
        : m_count(count)
        , m_defaults(defaults) {}

    rows::RowRead Next(rows::Row& row) override {
        if (m_row == m_count) {
            return rows::RowRead::End;
        }
        ++m_row;
        char digits[16];
        std::snprintf(digits, sizeof digits, "7%010ld", m_row * 7919 % 9999999999L);
        std::string number = digits;
        char check = CheckDigit(number);
        if (m_row % 7 == 0) {
            check = check == '9' ? '0' : static_cast<char>(check + 1);
        }
        row = {};
        row.number = m_row;
        row.values.inputs = m_defaults;
        row.values.inputs.NumberText = number + check;
        row.values.text = "Product " + std::to_string(m_row);
        return rows::RowRead::Row;
    }
    const std::string& Problem() const override { return m_problem; }

private:
    long m_count;
    MakeInputs m_defaults;
    long m_row = 0;
    std::string m_problem;
};

class CountingReport final : public sheet::SheetReport {
public:
    void LeftBlank(const rows::Row&, sheet::LabelPlace, int, const rows::RowRefusal&) override {
        ++blank;
    }
    void Notice(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
    long blank = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_sheet LABELS FILE.pdf [STOCK]\n");
        return 64;
    }
    sheet::SheetRequest request;
    request.stock = argc > 3 ? argv[3] : "5160";
    request.file = argv[2];
    request.textLine = true;
    request.symbol.Height = BarHeight::C;
    request.copies = 1;
    GeneratedRows rows(std::atol(argv[1]), request.symbol);
    CountingReport report;
    const auto start = std::chrono::steady_clock::now();
    const sheet::SheetResult result = sheet::WriteLabelSheets(request, rows, report);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result.failure != sheet::SheetFailure::None) {
        std::fprintf(stderr, "bench_sheet: %s\n", result.message.c_str());
        return 1;
    }
    std::printf("%ld %ld %ld %ld %.3f\n", result.rows, result.labels, report.blank, result.sheets,
                seconds);
    return 0;
}
