// SPDX-License-Identifier: MIT
#include "tests/core/sheet/SheetFixtures.h"

#include "encoding/RefusalWording.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace stripewell::testing {

namespace {

// Digits at even indexes weigh 3 and the rest weigh 1, and the check digit brings the total up to
// a multiple of ten. For 03600029145 the sum is 3×14 + 16 = 58, so the check is 2. The outer % 10
// turns a total ending in 0 into a check of 0 rather than 10.
char UpcACheckDigit(const std::string& eleven) {
    int sum = 0;
    for (std::size_t i = 0; i < eleven.size(); ++i) {
        sum += (eleven[i] - '0') * (i % 2 == 0 ? 3 : 1);
    }
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The UPC-A number a UPC-E of number system 0 stands for, without its check digit.
std::string Expanded(const std::string& six) {
    // The last symbol digit picks the form, and every form gives eleven digits. For example,
    // 123453 ends in 3 and becomes 0 + 123 + 00000 + 45 = 01230000045.
    const char last = six[5];
    if (last <= '2') {
        return "0" + six.substr(0, 2) + last + "0000" + six.substr(2, 3);
    }
    if (last == '3') {
        return "0" + six.substr(0, 3) + "00000" + six.substr(3, 2);
    }
    if (last == '4') {
        return "0" + six.substr(0, 4) + "00000" + six.substr(4, 1);
    }
    return "0" + six.substr(0, 5) + "0000" + last;
}

// Whether the UPC-A number that six symbol digits expand to compresses back to them: a form
// whose zeros an earlier form of the expansion table takes does not.
bool CompressesBack(const std::string& six) {
    // For example, 122453 ends in 3 but has 2 as its third digit, so it does not compress back.
    switch (six[5]) {
    case '0':
    case '1':
    case '2':
        return true;
    case '3':
        return six[2] >= '3';
    case '4':
        return six[3] != '0';
    default:
        return six[4] != '0';
    }
}

} // namespace

// The modulus keeps the payload to at most ten digits. It is padded with zeros to exactly ten and
// then prefixed with 7, making eleven digits before the check digit. Element i depends only on
// seed and i.
std::vector<Upc> UpcANumbers(int count, int seed) {
    std::vector<Upc> numbers;
    for (int i = 0; i < count; ++i) {
        const long long payload = (static_cast<long long>(seed) * 1000 + i) * 7919 % 9999999999LL;
        std::string eleven = std::to_string(payload);
        eleven.insert(0, 10 - eleven.size(), '0');
        eleven.insert(0, 1, '7');
        numbers.push_back({eleven, eleven + UpcACheckDigit(eleven)});
    }
    return numbers;
}

std::vector<Upc> UpcENumbers(int count, int seed) {
    std::vector<Upc> numbers;
    for (int i = 0; i < count; ++i) {
        // The first five digits 10000 and up keep clear of the forms that need zeros.
        std::string six = std::to_string(10000 + (seed * 100 + i) * 37 % 89999);
        six += static_cast<char>('0' + (i * 7 + seed) % 10);
        const char check = UpcACheckDigit(Expanded(six));
        numbers.push_back({six + check, "0" + six + check});
    }
    return numbers;
}

std::vector<Upc> UpcEAsUpcANumbers(int count, int seed) {
    std::vector<Upc> numbers;
    // Forms that do not compress back are dropped, so the count tried doubles and the list is
    // rebuilt until enough remain. UpcENumbers gives the same leading elements for a larger count,
    // so the rebuilt list only grows. With a count of zero the loop body never runs.
    for (int tried = count; static_cast<int>(numbers.size()) < count; tried *= 2) {
        numbers.clear();
        for (const Upc& upc : UpcENumbers(tried, seed)) {
            const std::string six = upc.number.substr(0, 6);
            if (CompressesBack(six) && static_cast<int>(numbers.size()) < count) {
                numbers.push_back({Expanded(six), upc.read});
            }
        }
    }
    return numbers;
}

ListRows::ListRows(std::vector<LabelRecord> records, std::size_t stopAfter)
    : m_records(std::move(records))
    , m_stopAfter(stopAfter) {}

// Copies the request's symbol inputs and bar width reduction into the defaults that every later
// row starts from. It returns *this, so it can be chained before the rows are read.
ListRows& ListRows::For(const sheet::SheetRequest& request) {
    m_defaults.inputs = request.symbol;
    m_defaults.barWidthReduction = request.barWidthReduction;
    return *this;
}

// m_asked counts every call, including those that end in Stop or End. Stop is checked before End,
// so a stopAfter equal to the record count gives Stop. m_next does not move on Stop, so later
// calls keep stopping.
rows::RowRead ListRows::Next(rows::Row& row) {
    ++m_asked;
    if (m_stopAfter != 0 && m_next == m_stopAfter) {
        return rows::RowRead::Stop;
    }
    if (m_next == m_records.size()) {
        return rows::RowRead::End;
    }
    row = RowOf(m_records[m_next++], m_defaults);
    return rows::RowRead::Row;
}

// The defaults are laid down first and the record's fields then overwrite them. The add-on changes
// the supplement only when it is not empty, and its kind is worked out from the text and the
// default kind.
rows::Row RowOf(const LabelRecord& record, const rows::RowValues& defaults) {
    rows::Row row;
    row.number = record.row;
    row.values = defaults;
    row.values.inputs.NumberText = record.number;
    if (!record.addOn.empty()) {
        row.values.inputs.Supplement = rows::AddOnKind(record.addOn, defaults.inputs.Supplement);
        row.values.inputs.SupplementText = record.addOn;
    }
    row.values.text = record.text;
    row.refusal.problem = record.problem;
    return row;
}

// Rows are numbered from 1. Numbers beyond the end of texts get empty text.
std::vector<LabelRecord> Records(const std::vector<Upc>& numbers,
                                 const std::vector<std::string>& texts) {
    std::vector<LabelRecord> records;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        LabelRecord record;
        record.row = static_cast<long>(i) + 1;
        record.number = numbers[i].number;
        record.text = i < texts.size() ? texts[i] : "";
        records.push_back(record);
    }
    return records;
}

void RecordingReport::Printed(const rows::Row& row, sheet::LabelPlace first, int copies,
                              int pointSize) {
    printed.push_back({row.number, first, copies, "", pointSize});
}

void RecordingReport::LeftBlank(const rows::Row& row, sheet::LabelPlace first, int copies,
                                const rows::RowRefusal& why) {
    // A refusal that carries make is reported in its window wording, and otherwise by its problem
    // text. The point size of a blank label is 0.
    blank.push_back({row.number, first, copies, why.make ? WindowText(why.make) : why.problem, 0});
}

// Renders the single page in grey at the given resolution. With -singlefile the output is written
// to prefix.pgm. Any non-zero exit or any text on stderr counts as failure.
GreyPage RenderPage(const std::filesystem::path& pdf, int page, int dotsPerInch) {
    GreyPage rendered;
    const TempDir folder;
    const std::filesystem::path prefix = folder.path() / "page";
    const ProcessResult run = RunProcess(
        PDFTOPPM, {"-gray", "-r", std::to_string(dotsPerInch), "-f", std::to_string(page), "-l",
                   std::to_string(page), "-singlefile", pdf.string(), prefix.string()});
    if (run.exitCode != 0 || !run.err.empty()) {
        rendered.error = "pdftoppm: " + std::to_string(run.exitCode) + " " + run.err;
        return rendered;
    }
    std::ifstream in(prefix.string() + ".pgm", std::ios::binary);
    std::string magic;
    int maximum = 0;
    in >> magic >> rendered.width >> rendered.height >> maximum;
    // Skips the single whitespace byte that ends the PGM header before the pixel bytes begin.
    in.get();
    if (magic != "P5" || maximum != 255) {
        rendered.error = "not an 8-bit PGM file";
        return rendered;
    }
    rendered.pixels.resize(static_cast<std::size_t>(rendered.width) *
                           static_cast<std::size_t>(rendered.height));
    in.read(reinterpret_cast<char*>(rendered.pixels.data()),
            static_cast<std::streamsize>(rendered.pixels.size()));
    // A short read sets an error but keeps whatever pixels were read.
    if (!in) {
        rendered.error = "the PGM file is cut short";
    }
    return rendered;
}

// Positions run left to right along each row. The layout is in twips (1440 per inch) and the
// offset in millimetres (25.4 per inch). At 300 dpi, a 720-twip side margin is 150 pixels. The
// right and bottom edges are exclusive, as Crop's loops expect.
PixelRect LabelPixels(const labels::LabelSheetLayout& layout, int position, int dotsPerInch,
                      sheet::PageOffset offset) {
    const int column = position % layout.columns;
    const int row = position / layout.columns;
    const double perTwip = dotsPerInch / 1440.0;
    const double perMillimetre = dotsPerInch / 25.4;
    const double left =
        (layout.sideMargin + column * layout.columnPitch) * perTwip + offset.x * perMillimetre;
    const double top =
        (layout.topMargin + row * layout.rowPitch) * perTwip + offset.y * perMillimetre;
    return {static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
            static_cast<int>(std::lround(left + layout.labelWidth * perTwip)),
            static_cast<int>(std::lround(top + layout.labelHeight * perTwip))};
}

// Pixels outside the page come out white (255), so a rectangle that lies partly off the page still
// gives a bitmap of full size. Each row's stride equals its width.
formats::Bitmap Crop(const GreyPage& page, const PixelRect& rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<std::uint8_t> pixels;
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            const bool inside = x >= 0 && y >= 0 && x < page.width && y < page.height;
            pixels.push_back(inside ? page.at(x, y) : 255);
        }
    }
    return formats::Bitmap::FromGrey(width, height, pixels.data(), static_cast<std::size_t>(width));
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace stripewell::testing
