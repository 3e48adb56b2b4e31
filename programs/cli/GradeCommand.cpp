// SPDX-License-Identifier: MIT
#include "cli/GradeCommand.h"

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "encoding/PointSize.h"
#include "files/AtomicFile.h"
#include "grade/GradeReport.h"
#include "grade/Grades.h"
#include "grade/ProfilePlot.h"
#include "text/SingleLine.h"
#include "units/Amount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string_view>

namespace stripewell::cli {

namespace {

// Millimetres, or a length in another unit.
std::optional<double> Millimetres(std::string_view text) {
    constexpr std::array Lengths = {units::Unit::Millimetres, units::Unit::Mils,
                                    units::Unit::Inches, units::Unit::None};
    const std::optional<units::Amount> amount = units::ParseAmount(text, Lengths);
    if (!amount) {
        return std::nullopt;
    }
    return amount->unit == units::Unit::None ? amount->value : units::Millimetres(*amount);
}

// Per cent, with or without its sign.
std::optional<double> Percent(std::string_view text) {
    constexpr std::array Share = {units::Unit::Percent, units::Unit::None};
    const std::optional<units::Amount> amount = units::ParseAmount(text, Share);
    return amount ? std::optional(amount->value) : std::nullopt;
}

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The value of one option into the arguments; the usage error when it cannot be used.
std::string Take(GradeArguments& arguments, std::string_view name, const std::string& value) {
    if (name == "--json") {
        arguments.json = true;
    } else if (name == "--plot") {
        arguments.plot = value;
    } else if (name == "--aperture") {
        const auto millimetres = Millimetres(value);
        if (!millimetres || !(*millimetres > 0 && *millimetres <= 2)) {
            return InvalidValue(name, value, "millimetres, over 0 and at most 2");
        }
        arguments.options.apertureMm = *millimetres;
    } else if (name == "--lines") {
        const auto lines = ParseDecimalInteger(value);
        if (!lines || *lines < 1 || *lines > 100) {
            return InvalidValue(name, value, "a whole number from 1 to 100");
        }
        arguments.options.lines = *lines;
    } else if (name == "--reflectance-min" || name == "--reflectance-max") {
        const auto percent = Percent(value);
        if (!percent || *percent < 0 || *percent > 100) {
            return InvalidValue(name, value, "per cent, from 0 to 100");
        }
        (name == "--reflectance-min" ? arguments.options.reflectance.black
                                     : arguments.options.reflectance.white) = *percent;
    } else if (name == "--min-grade") {
        const auto grade = grade::ParseMinimumGrade(value);
        if (!grade) {
            return InvalidValue(name, value, "A, B, C or D, or a number from 0 to 4");
        }
        arguments.minimumGradeText = value;
        arguments.minimumGrade = *grade;
    }
    return {};
}

int Grade(const GradeArguments& arguments, std::ostream& out, std::ostream& err) {
    const grade::GradeReport report = grade::GradePictureFile(arguments.file, arguments.options);
    if (report.error) {
        if (arguments.json) {
            out << grade::GradeReportJson(report, InputError, Said(report.error.message())) << '\n';
        }
        err << "stripewell-cli: " << Said(report.error.message()) << '\n';
        return InputError;
    }
    // A plot on standard output has it to itself; the report goes to standard error then.
    const bool plotOut = !arguments.plot.empty() && files::NamesStandardOutput(arguments.plot);
    std::ostream& reportOut = plotOut ? err : out;
    if (!arguments.json) {
        reportOut << grade::GradeReportText(report);
    }
    std::string failure;
    if (!arguments.plot.empty()) {
        if (const formats::OutputError error =
                plotOut ? grade::WriteProfilePlot(report, out)
                        : grade::WriteProfilePlot(report, arguments.plot)) {
            failure = error.message();
        }
    }
    if (failure.empty() && report.grade < arguments.minimumGrade) {
        failure = "the grade " + grade::GradeNotation(report.grade, report) + " (" +
                  grade::LetterOfMean(report.grade) + ") is under --min-grade " +
                  arguments.minimumGradeText;
    }
    const int exit = failure.empty() ? Success : InputError;
    if (arguments.json) {
        reportOut << grade::GradeReportJson(report, exit, failure.empty() ? "" : Said(failure))
                  << '\n';
    }
    if (!failure.empty()) {
        err << "stripewell-cli: " << Said(failure) << '\n';
    }
    return exit;
}

} // namespace

std::variant<GradeArguments, UsageError> ReadGradeValues(const GradeValues& values) {
    GradeArguments arguments;
    arguments.file = values.given.operand;
    for (const auto& [name, value] : values.given.given) {
        if (std::string error = Take(arguments, name, value); !error.empty()) {
            return UsageError{std::move(error)};
        }
    }
    const grade::ReflectanceScale& scale = arguments.options.reflectance;
    if (!(scale.black < scale.white)) {
        return UsageError{"--reflectance-min (" + Number(scale.black) +
                          ") must be under --reflectance-max (" + Number(scale.white) + ")"};
    }
    if (!arguments.plot.empty() && !files::NamesStandardOutput(arguments.plot) &&
        files::SameFile(arguments.plot, arguments.file)) {
        return UsageError{"the plot would replace \"" + SingleLine(arguments.file) +
                          "\", the picture it grades: name another --plot"};
    }
    return arguments;
}

int RunGrade(const GradeValues& values, std::ostream& out, std::ostream& err) {
    const std::variant<GradeArguments, UsageError> read = ReadGradeValues(values);
    if (const auto* usage = std::get_if<UsageError>(&read)) {
        const bool json = std::ranges::any_of(
            values.given.given, [](const auto& option) { return option.first == "--json"; });
        if (json) {
            SayJsonUsageFailure(out, Command::Grade, usage->message);
        }
        return UsageFailure(usage->message, err, "grade");
    }
    return Grade(std::get<GradeArguments>(read), out, err);
}

} // namespace stripewell::cli
