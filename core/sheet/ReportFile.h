// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"
#include "rows/RowReader.h"
#include "sheet/LabelSheet.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace stripewell::sheet {

// The columns of a sheet's report, in order.
inline constexpr std::array<std::string_view, 7> ReportColumns = {
    "row", "number", "sheet", "label", "copies", "point_size", "error"};

// The report when none is named: beside the PDF, named after it ("labels.pdf" gives
// "labels.report.csv"). Inline, for the command line's help, which links no sheet.
inline std::string DefaultReportFile(std::string_view pdf) {
    return std::filesystem::path(pdf).replace_extension(".report.csv").string();
}

// A sheet's report: its header, then a line for each row as the run goes, in a file that takes
// its name with the PDF's (WriteLabelSheets' companion file) or not at all.
class ReportFile {
public:
    explicit ReportFile(const std::string& path);

    std::error_code Error() const { return m_file.Error(); }
    files::AtomicFile& File() { return m_file; }

    // A row's labels from the first on, printed at the point size, or left blank (no point size)
    // for why.
    void Line(const rows::Row& row, LabelPlace first, int copies, std::optional<int> pointSize,
              std::string_view why);

private:
    files::AtomicFile m_file;
};

} // namespace stripewell::sheet
