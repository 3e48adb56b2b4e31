// SPDX-License-Identifier: MIT
#include "sheet/ReportFile.h"

#include "rows/Csv.h"
#include "text/SingleLine.h"

namespace stripewell::sheet {

ReportFile::ReportFile(const std::string& path)
    : m_file(path) {
    std::string header;
    for (const std::string_view column : ReportColumns) {
        header += std::string(header.empty() ? "" : ",") + std::string(column);
    }
    header += '\n';
    m_file.Write(header.data(), header.size());
}

void ReportFile::Line(const rows::Row& row, LabelPlace first, int copies,
                      std::optional<int> pointSize, std::string_view why) {
    const std::string line = std::to_string(row.number) + ',' +
                             rows::CsvField(PrintableLine(row.values.inputs.NumberText)) + ',' +
                             std::to_string(first.sheet) + ',' + std::to_string(first.label) + ',' +
                             std::to_string(copies) + ',' +
                             (pointSize ? std::to_string(*pointSize) : std::string()) + ',' +
                             rows::CsvField(PrintableLine(why)) + '\n';
    m_file.Write(line.data(), line.size());
}

} // namespace stripewell::sheet
