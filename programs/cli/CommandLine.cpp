// SPDX-License-Identifier: MIT
#include "cli/CommandLine.h"

#include "batch/Batch.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/commands/Declaration.h"
#include "encoding/MakeBarCode.h"
#include "encoding/PointSize.h"
#include "encoding/Types.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "grade/GradeLimits.h"
#include "labels/LabelStock.h"
#include "rows/Columns.h"
#include "rows/Csv.h"
#include "samplepage/SamplePage.h"
#include "scan/PictureReaders.h"
#include "scan/ScanCheck.h"
#include "sheet/ReportFile.h"
#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"
#include "units/Amount.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

namespace stripewell::cli {

namespace {

template <typename Table> std::string Joined(const Table& table, std::string_view separator) {
    std::string joined;
    for (const auto& row : table) {
        joined += joined.empty() ? "" : separator;
        joined += row.name;
    }
    return joined;
}

std::string FormatsWhere(bool vector, std::string_view last) {
    std::vector<std::string_view> words;
    for (const formats::PictureFormatRow& row : formats::PictureFormatTable) {
        if (row.vector == vector) {
            words.push_back(row.commandWord);
        }
    }
    return ListOf(words, last);
}

// The names a description may use for the values of the program's own tables.
struct Placeholder {
    std::string_view name;
    std::string (*value)();
};

// clang-format off
const std::array<Placeholder, 27> Placeholders = {{
    {"types", [] { return Choices(SymbolTypeTable); }},
    {"type-words", [] { return Joined(SymbolTypeTable, "|"); }},
    {"heights", [] { return Choices(BarHeightTable); }},
    {"height-words", [] { return Joined(BarHeightTable, "|"); }},
    {"resolutions", [] { return formats::ResolutionChoices(); }},
    {"formats", [] { return formats::FormatChoices(); }},
    {"vector-formats", [] { return FormatsWhere(true, " and "); }},
    {"vector-formats-or", [] { return FormatsWhere(true, " or "); }},
    {"sup-kinds", [] { return Choices(rows::SupKindWords()); }},
    {"reliable-pixels", [] {
         char text[16];
         std::snprintf(text, sizeof text, "%g", sizes::ReliableModulePixels);
         return std::string(text);
     }},
    {"max-fields", [] { return std::to_string(rows::CsvReader::MaxFields); }},
    {"max-record-bytes", [] { return std::to_string(rows::CsvReader::MaxRecordBytes); }},
    {"report-name", [] { return Text(batch::DefaultReportName); }},
    {"report-columns", [] { return ListOf(batch::ReportColumns(), " and "); }},
    {"sigint-status", [] { return std::to_string(128 + SIGINT); }},
    {"sigterm-status", [] { return std::to_string(128 + SIGTERM); }},
    {"least-module", [] {
         return Millimetres(sizes::NominalModuleMillimetres * sizes::LeastMagnification);
     }},
    {"greatest-module", [] {
         return Millimetres(sizes::NominalModuleMillimetres * sizes::GreatestMagnification);
     }},
    {"least-magnification", [] { return Percent(sizes::LeastMagnification); }},
    {"greatest-magnification", [] { return Percent(sizes::GreatestMagnification); }},
    {"sample-sizes", [] {
         std::vector<std::string> sizes;
         for (int row = 0; row < samplepage::SampleRowCount; ++row) {
             sizes.push_back(std::to_string(samplepage::SampleRowPointSize(row)));
         }
         return ListOf(std::vector<std::string_view>(sizes.begin(), sizes.end()), " and ");
     }},
    {"stocks", [] {
         std::vector<std::string_view> numbers;
         for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
             if (row.layout) {
                 numbers.push_back(row.labelNumber);
             }
         }
         return ListOf(numbers, ", ");
     }},
    {"most-megapixels", [] { return std::to_string(scan::MostPicturePixels / 1'000'000); }},
    {"least-dpi", [] { return std::to_string(std::lround(grade::LeastDotsPerInch)); }},
    {"most-dpi", [] { return std::to_string(std::lround(grade::MostDotsPerInch)); }},
    {"sheet-report-columns", [] { return ListOf(sheet::ReportColumns, " and "); }},
    {"sheet-report-example", [] { return "-o labels.pdf writes " + sheet::DefaultReportFile("labels.pdf"); }},
}};
// clang-format on

// The text with each {name} replaced by its value.
std::string Filled(std::string_view text) {
    std::string filled;
    for (;;) {
        const auto open = text.find('{');
        const auto close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            return filled + std::string(text);
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto* placeholder = std::ranges::find(Placeholders, name, &Placeholder::name);
        if (placeholder == Placeholders.end()) {
            throw std::logic_error("no value for {" + std::string(name) + "}");
        }
        filled += text.substr(0, open);
        filled += placeholder->value();
        text.remove_prefix(close + 1);
    }
}

struct ProgramOption {
    std::string_view names;
    std::string_view text;
};

constexpr std::array<ProgramOption, 2> ProgramOptions = {{
    {"-h,--help", "show this help; COMMAND --help shows the command's own"},
    {"--version", "show the version"},
}};

// clang-format off
const std::array<std::pair<std::string (*)(), std::string_view>, 4> Statuses = {{
    {[] { return std::to_string(Success); },
     "made (and, for export, batch, sample-page and sheet, written); for verify, a bar code was "
     "found; for grade, the grade is at least --min-grade"},
    {[] { return std::to_string(InputError); },
     "the number or supplement was refused; the picture, page, report or folder could not be "
     "made, read or written; verify found no bar code; a batch row failed, or the batch stopped "
     "early; grade found no symbol or a grade under --min-grade; a sheet row was left blank. The "
     "message goes to standard error"},
        {[] { return std::to_string(Usage); }, "bad usage"},
    {[] { return std::to_string(128 + SIGINT) + ", " + std::to_string(128 + SIGTERM); },
     "batch or sheet was stopped by SIGINT or SIGTERM"},
}};
// clang-format on

// One command's parser: its CLI11 application and the rows behind its options.
struct DeclaredCommand {
    DeclaredCommand(const CommandRow& command, std::string description)
        : row(command)
        , app(std::move(description), std::string(command.name)) {}

    const CommandRow& row;
    CLI::App app;
    std::vector<std::pair<CLI::Option*, const OptionRow*>> options;
    CLI::Option* operand = nullptr;
};

std::vector<std::string> NamesOf(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames()) {
        names.push_back("-" + name);
    }
    for (const std::string& name : option.get_lnames()) {
        names.push_back("--" + name);
    }
    return names;
}

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string joined;
    for (const std::string& word : words) {
        joined += joined.empty() ? "" : separator;
        joined += word;
    }
    return joined;
}

CommandHelp Describe(const DeclaredCommand& declared);

// The help's layout: the usage, the description, the options with their defaults, the CSV
// columns and the examples, filled in to 79 columns.
class HelpLayout : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override;
    const DeclaredCommand* declared = nullptr;
};

// The parser of one command. Only the help needs the texts; a parse goes without them.
std::unique_ptr<DeclaredCommand> Declare(Command command, bool withTexts) {
    const CommandRow& row = CommandOf(command);
    auto declared =
        std::make_unique<DeclaredCommand>(row, withTexts ? Filled(row.description) : std::string());
    CLI::App& app = declared->app;
    // Given twice, an option's value is taken each time, as the last one would be.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // An operand too many is named in our own words, below.
    app.allow_extras();
    for (const OptionRow* row : DeclarationOf(command).options) {
        const OptionRow& option = *row;
        const std::string names(option.names);
        CLI::Option* added = option.apply == nullptr ? app.set_help_flag(names)
                             : option.value.empty()  ? app.add_flag(names)
                                                     : app.add_option(names);
        if (withTexts) {
            added->description(Filled(option.text));
            added->option_text(Filled(option.value));
            if (option.defaultText != nullptr) {
                added->default_str(option.defaultText());
            }
        }
        if (option.required) {
            added->required();
        }
        declared->options.emplace_back(added, row);
    }
    if (!row.operand.empty()) {
        declared->operand = app.add_option(std::string(row.operand));
        declared->operand->required(!row.operandOptional);
    }
    if (withTexts) {
        auto layout = std::make_shared<HelpLayout>();
        layout->declared = declared.get();
        app.formatter(layout);
    }
    return declared;
}

bool IsOptionWord(std::string_view word) {
    return word.size() >= 2 && word[0] == '-';
}

// The words as CLI11 is to read them: each option's value a word of its own, so that a value
// may be empty or start with a dash. Refuses, as CLI11 would not, a flag given a value and a
// word that starts with a dash and a digit before "--"; names the first word refused.
std::variant<std::vector<std::string>, UsageError> StrictWords(const DeclaredCommand& declared,
                                                               std::span<const std::string> args) {
    std::vector<std::string> words;
    words.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOptionWord(arg)) {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const CLI::Option* option = declared.app.get_option_no_throw(name);
        const bool flag = option != nullptr && option->get_expected_max() == 0;
        if (option == nullptr || option->get_positional() || (flag && inlineValue)) {
            std::string message = "unknown option '" + arg + "'";
            if (arg[1] >= '0' && arg[1] <= '9' && !declared.row.operand.empty()) {
                message += " (put -- before a " + std::string(declared.row.operand) +
                           " that starts with a dash)";
            }
            return UsageError{message};
        }
        words.push_back(name);
        if (flag) {
            continue;
        }
        if (inlineValue) {
            words.push_back(std::move(*inlineValue));
        } else if (i + 1 < args.size()) {
            words.push_back(args[++i]);
        } else {
            return UsageError{"option " + name + " needs a value"};
        }
    }
    return words;
}

std::string Quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

// Each command's declaration, in the order of the commands.
const std::array<const CommandDeclaration*, 8>& Declarations() {
    static const std::array<const CommandDeclaration*, 8> declarations = {
        &EncodeDeclaration(), &ExportDeclaration(),    &VerifyDeclaration(),
        &BatchDeclaration(),  &SetupUserDeclaration(), &SamplePageDeclaration(),
        &GradeDeclaration(),  &SheetDeclaration()};
    return declarations;
}

const std::array<CommandRow, 8>& Commands() {
    static const std::array<CommandRow, 8> rows = [] {
        std::array<CommandRow, 8> made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            made[i] = Declarations()[i]->row;
            if (static_cast<std::size_t>(made[i].command) != i) {
                throw std::logic_error("the declarations are not in the order of the commands");
            }
        }
        return made;
    }();
    return rows;
}

} // namespace

const CommandDeclaration& DeclarationOf(Command command) {
    return *Declarations()[static_cast<std::size_t>(command)];
}

std::span<const CommandRow> CommandTable() {
    return Commands();
}

const CommandRow& CommandOf(Command command) {
    return Commands()[static_cast<std::size_t>(command)];
}

const CommandRow* FindCommand(std::string_view name) {
    const auto* row = std::ranges::find(Commands(), name, &CommandRow::name);
    return row != Commands().end() ? row : nullptr;
}

std::string InvalidValue(std::string_view option, std::string_view value,
                         std::string_view expected) {
    return "invalid value '" + SingleLine(value) + "' for " + std::string(option) + " (expected " +
           std::string(expected) + ")";
}

namespace {

std::atomic<std::size_t> LinesRead = 0;

} // namespace

std::size_t CommandLinesRead() {
    return LinesRead;
}

ParsedCommand ParseCommandArgs(Command command, std::span<const std::string> args) {
    ++LinesRead;
    const std::unique_ptr<DeclaredCommand> declared = Declare(command, false);
    CLI::App& app = declared->app;
    auto strict = StrictWords(*declared, args);
    if (auto* usage = std::get_if<UsageError>(&strict)) {
        return std::move(*usage);
    }
    auto& words = std::get<std::vector<std::string>>(strict);
    std::ranges::reverse(words);
    try {
        app.parse(words);
    } catch (const CLI::CallForHelp&) {
        return HelpRequest{};
    } catch (const CLI::RequiredError&) {
        // Said below, in the order a missing argument has always been named.
    } catch (const CLI::ParseError& error) {
        return UsageError{error.what()};
    }

    if (app.remaining_size() > 0) {
        std::string extra = "--";
        for (const std::string& word : app.remaining()) {
            if (word != "--") {
                extra = word;
                break;
            }
        }
        const CommandRow& row = declared->row;
        return UsageError{row.operand.empty()
                              ? std::string(row.name) + " takes no arguments (unexpected " +
                                    Quoted(extra) + ")"
                              : "only one " + std::string(row.operand) +
                                    " may be given (unexpected " + Quoted(extra) + ")"};
    }

    // The values in the order they were given, so that a later one wins as it always has.
    CommandValues values;
    std::vector<std::pair<const CLI::Option*, std::size_t>> taken;
    for (const CLI::Option* option : app.parse_order()) {
        auto used =
            std::ranges::find(taken, option, &std::pair<const CLI::Option*, std::size_t>::first);
        if (used == taken.end()) {
            used = taken.insert(taken.end(), {option, 0});
        }
        const std::string& value = option->results().at(used->second++);
        if (option == declared->operand) {
            values.operand = value;
            values.operandGiven = true;
            continue;
        }
        const auto row = std::ranges::find(declared->options, option,
                                           &std::pair<CLI::Option*, const OptionRow*>::first);
        if (row == declared->options.end() || row->second->apply == nullptr) {
            continue;
        }
        if (std::string error = row->second->apply(values, row->second->names, value);
            !error.empty()) {
            return UsageError{std::move(error)};
        }
    }

    if (declared->operand != nullptr && declared->operand->count() == 0 &&
        !declared->row.operandOptional) {
        return UsageError{"missing " + std::string(declared->row.operand)};
    }
    for (const auto& [option, row] : declared->options) {
        if (row->required && option->count() == 0) {
            return UsageError{"missing " + std::string(row->names) + " " + std::string(row->value)};
        }
    }
    return values;
}

namespace {

CommandHelp Describe(const DeclaredCommand& declared) {
    const CommandRow& row = declared.row;
    CommandHelp help;
    help.row = &row;
    help.summary = Filled(row.summary);
    help.description = declared.app.get_description();

    help.usage = "stripewell-cli " + std::string(row.name);
    const bool optional = std::ranges::any_of(declared.options, [](const auto& option) {
        return !option.first->get_required() && option.second->apply != nullptr;
    });
    if (optional) {
        help.usage += " [options]";
    }
    if (row.command == Command::Batch) {
        help.usage += " --csv FILE|--numbers FILE"; // one of the two, which CLI11 cannot require
    }
    for (const auto& [option, optionRow] : declared.options) {
        OptionHelp shown;
        shown.names = NamesOf(*option);
        shown.value = option->get_option_text();
        shown.text = option->get_description();
        shown.defaultText = option->get_default_str();
        shown.required = option->get_required();
        if (shown.required) {
            help.usage += " " + Joined(shown.names, ",") + " " + shown.value;
        }
        if (optionRow->apply == nullptr && declared.operand != nullptr) {
            help.options.push_back({{"--"},
                                    "",
                                    "end of options: what follows is the " +
                                        declared.operand->get_name() +
                                        ", even if it starts with a dash",
                                    "",
                                    false});
        }
        help.options.push_back(std::move(shown));
    }
    if (declared.operand != nullptr) {
        help.usage += row.operandOptional ? " [[--] " + declared.operand->get_name() + "]"
                                          : " [--] " + declared.operand->get_name();
    }
    if (row.command == Command::Batch) {
        for (const rows::Column used : batch::BatchColumns()) {
            const rows::ColumnRow& column = rows::ColumnOf(used);
            help.columns.push_back({std::string(column.name), Filled(column.text),
                                    column.defaultText != nullptr ? column.defaultText() : ""});
        }
    }
    std::string_view examples = row.examples;
    while (!examples.empty()) {
        const auto end = examples.find('\n');
        help.examples.emplace_back(examples.substr(0, end));
        examples.remove_prefix(end == std::string_view::npos ? examples.size() : end + 1);
    }
    return help;
}

constexpr std::size_t HelpWidth = 79;
constexpr std::size_t TermColumn = 22; // where an option's text starts

// A description as the help shows it: its paragraphs filled in, its literal lines as they are.
std::string DescriptionText(std::string_view description) {
    std::string text;
    std::string run;
    const auto endRun = [&] {
        if (!run.empty()) {
            text += Wrapped(run, HelpWidth, 0, 0) + "\n";
            run.clear();
        }
    };
    while (!description.empty()) {
        const auto end = description.find('\n');
        const std::string_view line = description.substr(0, end);
        description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
        if (line.empty()) {
            endRun();
            text += "\n";
        } else if (line.starts_with("  ")) {
            endRun();
            text += std::string(line) + "\n";
        } else {
            run += run.empty() ? "" : " ";
            run += line;
        }
    }
    endRun();
    return text;
}

// "  term  text", the text filled in from TermColumn on.
std::string Entry(const std::string& term, const std::string& text) {
    std::string entry = "  " + term;
    if (entry.size() + 2 > TermColumn) {
        entry += "\n" + std::string(TermColumn, ' ');
    } else {
        entry += std::string(TermColumn - entry.size(), ' ');
    }
    return entry + Wrapped(text, HelpWidth, TermColumn, TermColumn) + "\n";
}

std::string WithDefault(const std::string& text, const std::string& defaultText) {
    return defaultText.empty() ? text : text + " (default: " + defaultText + ")";
}

std::string HelpLayout::make_help(const CLI::App*, std::string, CLI::AppFormatMode) const {
    const CommandHelp help = Describe(*declared);
    std::string text = "Usage: " + help.usage + "\n\n" + DescriptionText(help.description);
    text += "\nOptions:\n";
    bool values = false;
    for (const OptionHelp& option : help.options) {
        std::string term = Joined(option.names, ", ");
        if (!option.value.empty()) {
            term += " " + option.value;
            values = true;
        }
        text += Entry(term, WithDefault(option.text, option.defaultText));
    }
    if (values) {
        text += "\nAn option's value may follow it as --name VALUE or --name=VALUE.\n";
    }
    if (!help.columns.empty()) {
        text += "\nCSV columns:\n";
        for (const ColumnHelp& column : help.columns) {
            text += Entry(column.name, WithDefault(column.text, column.defaultText));
        }
    }
    text += help.examples.size() == 1 ? "\nExample:\n" : "\nExamples:\n";
    for (const std::string& example : help.examples) {
        text += "  " + example + "\n";
    }
    return text;
}

} // namespace

CommandHelp DescribeCommand(Command command) {
    return Describe(*Declare(command, true));
}

std::vector<OptionHelp> DescribeProgramOptions() {
    std::vector<OptionHelp> options;
    for (const ProgramOption& option : ProgramOptions) {
        OptionHelp shown;
        std::string_view names = option.names;
        while (!names.empty()) {
            const auto comma = names.find(',');
            shown.names.emplace_back(names.substr(0, comma));
            names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        }
        shown.text = std::string(option.text);
        options.push_back(std::move(shown));
    }
    return options;
}

std::vector<ExitStatusHelp> ExitStatuses() {
    std::vector<ExitStatusHelp> statuses;
    for (const auto& [status, text] : Statuses) {
        statuses.push_back({status(), std::string(text)});
    }
    return statuses;
}

std::string CommandHelpText(Command command) {
    return Declare(command, true)->app.help();
}

std::string ProgramHelpText() {
    std::string text = "Usage: stripewell-cli COMMAND [options] [ARGUMENTS]\n"
                       "       stripewell-cli --help | --version\n\n" +
                       Wrapped("Makes the same UPC bar codes as the desktop program stripewell, "
                               "for terminals and scripts.",
                               HelpWidth, 0, 0) +
                       "\n\nCommands:\n";
    for (const CommandRow& command : Commands()) {
        text += Entry(std::string(command.name), Filled(command.summary));
    }
    text += "\nOptions:\n";
    for (const OptionHelp& option : DescribeProgramOptions()) {
        text += Entry(Joined(option.names, ", "), option.text);
    }
    text += "\nExit status:\n";
    for (const ExitStatusHelp& status : ExitStatuses()) {
        text += Entry(status.status, status.text);
    }
    text += "\nRun 'stripewell-cli COMMAND --help' for a command's options and examples.\n";
    return text;
}

std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent,
                    std::size_t firstColumn) {
    std::string wrapped;
    std::size_t column = firstColumn;
    bool lineStart = true;
    while (!text.empty()) {
        const auto start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        const std::string_view word = text.substr(0, text.find(' '));
        text.remove_prefix(word.size());
        if (!lineStart && column + 1 + word.size() > width) {
            wrapped += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
        lineStart = false;
    }
    return wrapped;
}

} // namespace stripewell::cli
