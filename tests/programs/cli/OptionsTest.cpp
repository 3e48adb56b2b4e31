// SPDX-License-Identifier: MIT
#include "cli/Options.h"

#include "cli/CommandLine.h"
#include "cli/GradeCommand.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace stripewell::cli {
namespace {

ParsedEncode Parse(std::vector<std::string> args) {
    return ParseEncodeArgs(args);
}

TEST(Options, DefaultsMatchTheWindowAtFirstStart) {
    const auto parsed = Parse({"71234567890"});
    const auto& o = std::get<EncodeOptions>(parsed);
    EXPECT_EQ(o.inputs.NumberText, "71234567890");
    EXPECT_EQ(o.inputs.Symbol, SymbolType::UpcA);
    EXPECT_EQ(o.inputs.Supplement, SupplementKind::None);
    EXPECT_EQ(o.inputs.Height, BarHeight::D);
    EXPECT_TRUE(o.inputs.HumanReadable);
    EXPECT_EQ(PointSizeOf(o.inputs), 48);
    EXPECT_EQ(o.output, EncodeOutput::Data);
}

TEST(Options, EveryOptionInBothForms) {
    const auto parsed = Parse({"--type", "e", "--sup5=5-4495", "--height", "b", "--no-hr",
                               "--point-size=+40", "--json", "--", "-4252614"});
    const auto& o = std::get<EncodeOptions>(parsed);
    EXPECT_EQ(o.inputs.Symbol, SymbolType::UpcE);
    EXPECT_EQ(o.inputs.Supplement, SupplementKind::FiveDigit);
    EXPECT_EQ(o.inputs.SupplementText, "5-4495");
    EXPECT_EQ(o.inputs.Height, BarHeight::B);
    EXPECT_FALSE(o.inputs.HumanReadable);
    EXPECT_EQ(o.inputs.PointSize, 40) << "read as a number once";
    EXPECT_EQ(o.output, EncodeOutput::Json);
    EXPECT_EQ(o.inputs.NumberText, "-4252614");

    const auto two = std::get<EncodeOptions>(Parse({"--sup2", "-05", "1"}));
    EXPECT_EQ(two.inputs.Supplement, SupplementKind::TwoDigit);
    EXPECT_EQ(two.inputs.SupplementText, "-05"); // a value may start with a dash
}

TEST(Options, UsageErrors) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "missing NUMBER"},
        {{"--json"}, "missing NUMBER"},
        {{"1", "2"}, "only one NUMBER may be given (unexpected '2')"},
        {{"--type", "X", "1"},
         "invalid value 'X' for --type (expected A, E, EAN13, EAN8, ISBN or ISSN)"},
        {{"--type", "AE", "1"},
         "invalid value 'AE' for --type (expected A, E, EAN13, EAN8, ISBN or ISSN)"},
        {{"--height", "F", "1"},
         "invalid value 'F' for --height (expected one of A, B, C, D or E)"},
        {{"--height"}, "option --height needs a value"},
        {{"--sup2", "12", "--sup5", "12345", "1"}, "give at most one of --sup2 and --sup5"},
        {{"--colour", "1"}, "unknown option '--colour'"},
        {{"--json=yes", "1"}, "unknown option '--json=yes'"},
        {{"--rtf", "--html", "1"}, "give at most one of --json, --rtf and --html"},
        {{"--json", "--rtf", "1"}, "give at most one of --json, --rtf and --html"},
        {{"--rtf=1", "1"}, "unknown option '--rtf=1'"},
        {{"-5"}, "unknown option '-5' (put -- before a NUMBER that starts with a dash)"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = Parse(args);
        const auto* usage = std::get_if<UsageError>(&parsed);
        ASSERT_NE(usage, nullptr) << message;
        EXPECT_EQ(usage->message, message);
    }
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(Parse({"1", "--help"})));
}

TEST(Options, ExportTakesTheEncodeOptionsAndItsOwn) {
    const auto defaults = std::get<ExportOptions>(
        ParseExportArgs(std::vector<std::string>{"-o", "label", "71234567890"}));
    EXPECT_EQ(defaults.resolution, formats::ExportResolution::Dpi1200);
    EXPECT_EQ(defaults.format, formats::PictureFormat::Png);
    EXPECT_EQ(defaults.file, "label");
    EXPECT_EQ(defaults.inputs.Height, BarHeight::D);
    EXPECT_TRUE(defaults.inputs.HumanReadable);

    const auto o = std::get<ExportOptions>(ParseExportArgs(std::vector<std::string>{
        "--type", "E", "--sup2=05", "--height=a", "--no-hr", "--point-size", "36", "--resolution",
        "600", "--format=Gif", "-o", "-dash.png", "--", "-4252614"}));
    EXPECT_EQ(o.inputs.Symbol, SymbolType::UpcE);
    EXPECT_EQ(o.inputs.Supplement, SupplementKind::TwoDigit);
    EXPECT_EQ(o.inputs.SupplementText, "05");
    EXPECT_EQ(o.inputs.Height, BarHeight::A);
    EXPECT_FALSE(o.inputs.HumanReadable);
    EXPECT_EQ(o.inputs.PointSize, 36);
    EXPECT_EQ(o.resolution, formats::ExportResolution::Dpi600);
    EXPECT_EQ(o.format, formats::PictureFormat::Gif);
    EXPECT_EQ(o.file, "-dash.png");
    EXPECT_EQ(o.inputs.NumberText, "-4252614");

    const std::pair<const char*, formats::ExportResolution> resolutions[] = {
        {"300", formats::ExportResolution::Dpi300},
        {"900", formats::ExportResolution::Dpi900},
        {"1200", formats::ExportResolution::Dpi1200},
    };
    for (const auto& [text, resolution] : resolutions) {
        const auto parsed = std::get<ExportOptions>(
            ParseExportArgs(std::vector<std::string>{"--resolution", text, "-o", "x", "1"}));
        EXPECT_EQ(parsed.resolution, resolution) << text;
    }
    const std::pair<const char*, formats::PictureFormat> formats[] = {
        {"bmp", formats::PictureFormat::Bmp},   {"jpg", formats::PictureFormat::Jpeg},
        {"jpeg", formats::PictureFormat::Jpeg}, {"PNG", formats::PictureFormat::Png},
        {"svg", formats::PictureFormat::Svg},   {"Pdf", formats::PictureFormat::Pdf},
    };
    for (const auto& [text, format] : formats) {
        const auto parsed = std::get<ExportOptions>(
            ParseExportArgs(std::vector<std::string>{"--format", text, "-o", "x", "1"}));
        EXPECT_EQ(parsed.format, format) << text;
    }
}

TEST(Options, AKnownExtensionChoosesTheFormatWhenNoneIsGiven) {
    using formats::PictureFormat;
    const struct {
        std::vector<std::string> args;
        PictureFormat format;
    } cases[] = {
        {{"-o", "label.gif"}, PictureFormat::Gif},
        {{"-o", "label.JPEG"}, PictureFormat::Jpeg},
        {{"-o", "out/label.svg"}, PictureFormat::Svg},
        {{"-o", "label.pdf"}, PictureFormat::Pdf},
        {{"-o", "label"}, PictureFormat::Png},
        {{"-o", "label.tiff"}, PictureFormat::Png},
        {{"-o", "out.gif/label"}, PictureFormat::Png}, // a folder's dot names no format
        {{"-o", "label.gif", "--format", "bmp"}, PictureFormat::Bmp},
        {{"--format=png", "-o", "label.gif"}, PictureFormat::Png},
        {{"-o", "-"}, PictureFormat::Png},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back("71234567890");
        const ParsedExport parsed = ParseExportArgs(args);
        ASSERT_TRUE(std::holds_alternative<ExportOptions>(parsed)) << c.args[1];
        EXPECT_EQ(std::get<ExportOptions>(parsed).format, c.format) << c.args[1];
    }
    // The format chosen is the one --verify checks.
    const ParsedExport vector =
        ParseExportArgs(std::vector<std::string>{"--verify", "-o", "label.svg", "71234567890"});
    ASSERT_TRUE(std::holds_alternative<UsageError>(vector));
    EXPECT_NE(std::get<UsageError>(vector).message.find("svg"), std::string::npos);
}

TEST(Options, ExportUsageErrors) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"71234567890"}, "missing -o FILE"},
        {{"-o", "x"}, "missing NUMBER"},
        {{"-o"}, "option -o needs a value"},
        {{"-o", "", "1"}, "option -o needs a file name"},
        {{"--resolution", "72", "-o", "x", "1"},
         "invalid value '72' for --resolution (expected 300, 600, 900 or 1200)"},
        {{"--resolution=", "-o", "x", "1"},
         "invalid value '' for --resolution (expected 300, 600, 900 or 1200)"},
        {{"--format", "tiff", "-o", "x", "1"},
         "invalid value 'tiff' for --format (expected bmp, gif, jpg, png, svg or pdf)"},
        {{"--format", "svg", "--verify", "-o", "x", "1"},
         "--verify cannot read svg files back: it reads the pixels of bmp, gif, jpg and png "
         "pictures"},
        {{"--verify", "-o", "x", "--format=pdf", "1"},
         "--verify cannot read pdf files back: it reads the pixels of bmp, gif, jpg and png "
         "pictures"},
        {{"--json", "-o", "x", "1"}, "unknown option '--json'"},
        {{"--output", "x", "1"}, "unknown option '--output'"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = ParseExportArgs(args);
        const auto* usage = std::get_if<UsageError>(&parsed);
        ASSERT_NE(usage, nullptr) << message;
        EXPECT_EQ(usage->message, message);
    }
    // The export options belong to export only.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--resolution", "300", "1"}, {"--format", "png", "1"}, {"-o", "x", "1"}}) {
        EXPECT_TRUE(std::holds_alternative<UsageError>(Parse(args))) << args[0];
    }
}

} // namespace
TEST(Options, SamplePageTakesTheEncodeOptionsAndAFile) {
    const auto o = std::get<SamplePageOptions>(ParseSamplePageArgs(std::vector<std::string>{
        "--type", "E", "--sup5=54495", "--height", "b", "-o", "page.pdf", "4252614"}));
    EXPECT_EQ(o.inputs.Symbol, SymbolType::UpcE);
    EXPECT_EQ(o.inputs.Supplement, SupplementKind::FiveDigit);
    EXPECT_EQ(o.inputs.SupplementText, "54495");
    EXPECT_EQ(o.inputs.Height, BarHeight::B);
    EXPECT_EQ(o.file, "page.pdf");
    EXPECT_EQ(o.inputs.NumberText, "4252614");

    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"71234567890"}, "missing -o FILE"},
        {{"-o", "", "1"}, "option -o needs a file name"},
        {{"--resolution", "300", "-o", "x", "1"}, "unknown option '--resolution'"},
        {{"--format", "png", "-o", "x", "1"}, "unknown option '--format'"},
        {{"--json", "-o", "x", "1"}, "unknown option '--json'"},
        // The page sets the bar code at its own five sizes.
        {{"--point-size", "57", "-o", "x", "1"}, "unknown option '--point-size'"},
        {{"--module=0.5mm", "-o", "x", "1"}, "unknown option '--module=0.5mm'"},
        {{"--magnification", "150%", "-o", "x", "1"}, "unknown option '--magnification'"},
    };
    const std::string help = CommandHelpText(Command::SamplePage);
    for (const char* option : {"--point-size", "--module", "--magnification"}) {
        EXPECT_EQ(help.find(option), std::string::npos) << option;
    }
    for (const auto& [args, message] : cases) {
        const auto parsed = ParseSamplePageArgs(args);
        const auto* usage = std::get_if<UsageError>(&parsed);
        ASSERT_NE(usage, nullptr) << message;
        EXPECT_EQ(usage->message, message);
    }
}

namespace {

template <typename Parsed> std::string UsageMessage(const Parsed& parsed) {
    const auto* usage = std::get_if<UsageError>(&parsed);
    return usage != nullptr ? usage->message : "<accepted>";
}

} // namespace

// A name without a file part would have the format's extension alone written into the folder, as
// a hidden ".png" (at the root for "/"); both commands that write a file refuse it. export also
// refuses a name that is all extension, which its forced extension would replace whole.
TEST(Options, OutputThatNamesNoFileIsAUsageError) {
    const std::string accepted = "<accepted>";
    auto folder = [](std::string file) {
        return "option -o needs a file name, not a folder ('" + file + "')";
    };
    const struct {
        std::string file;
        std::string exportMessage;
        std::string samplePageMessage;
    } cases[] = {
        {"", "option -o needs a file name", "option -o needs a file name"},
        {"/", folder("/"), folder("/")},
        {".", folder("."), folder(".")},
        {"..", folder(".."), folder("..")},
        {"sub/", folder("sub/"), folder("sub/")},
        {"sub/.", folder("sub/."), folder("sub/.")},
        {"sub/..", folder("sub/.."), folder("sub/..")},
        {"/tmp//", folder("/tmp//"), folder("/tmp//")},
        {".label", "option -o needs a file name, not only an extension ('.label')", accepted},
        {"sub/.png", "option -o needs a file name, not only an extension ('sub/.png')", accepted},
        // Names whose last part holds more than its extension are files, however odd.
        {"...", accepted, accepted},
        {"sub/label.", accepted, accepted},
        {"./label", accepted, accepted},
        {"../.x.png", accepted, accepted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<std::string> args = {"-o", c.file, "71234567890"};
        const ParsedExport exported = ParseExportArgs(args);
        const ParsedSamplePage page = ParseSamplePageArgs(args);
        EXPECT_EQ(UsageMessage(exported), c.exportMessage);
        EXPECT_EQ(UsageMessage(page), c.samplePageMessage);
        if (c.exportMessage == accepted) {
            EXPECT_EQ(std::get<ExportOptions>(exported).file, c.file);
        }
        if (c.samplePageMessage == accepted) {
            EXPECT_EQ(std::get<SamplePageOptions>(page).file, c.file);
        }
    }
}

} // namespace stripewell::cli

namespace stripewell::cli {
namespace {

// batch and verify read their arguments as the other commands do: a value after the option or
// after "=", "--" before an operand that starts with a dash, and their own messages.
TEST(Options, BatchAndVerifyReadArgumentsAsEveryCommandDoes) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--csv", "rows.csv", "--out-dir", "out", "--report", "r.csv", "--verify"},
             {"--verify", "--csv=rows.csv", "--out-dir=out", "--report=r.csv"}}) {
        const auto batch = std::get<BatchArguments>(ParseBatchArgs(args));
        EXPECT_EQ(batch.csv, "rows.csv");
        EXPECT_EQ(batch.outDir, "out");
        EXPECT_EQ(batch.report, "r.csv");
        EXPECT_TRUE(batch.verify);
    }
    const auto defaults = std::get<BatchArguments>(
        ParseBatchArgs(std::vector<std::string>{"--out-dir=o", "--csv=-"}));
    EXPECT_EQ(defaults.csv, "-");
    EXPECT_EQ(defaults.report, "o/report.csv");
    EXPECT_FALSE(defaults.verify);

    const auto verify = std::get<VerifyOptions>(
        ParseVerifyArgs(std::vector<std::string>{"--json", "--", "-label.png"}));
    EXPECT_TRUE(verify.json);
    EXPECT_EQ(verify.file, "-label.png");

    const std::pair<std::vector<std::string>, const char*> batchErrors[] = {
        {{"--out-dir", "o"}, "missing --csv FILE or --numbers FILE"},
        {{"--out-dir", "o", "--csv", "a", "--numbers", "b"}, "give --csv or --numbers, not both"},
        {{"--csv=", "--out-dir", "o"}, "option --csv needs a value"},
        {{"--csv", "x", "--out-dir"}, "option --out-dir needs a value"},
        {{"--csv", "x", "--out-dir", "o", "--verify=1"}, "unknown option '--verify=1'"},
        {{"--csv", "x", "--out-dir", "o", "rows.csv"},
         "batch takes no arguments (unexpected 'rows.csv')"},
    };
    for (const auto& [args, message] : batchErrors) {
        const auto parsed = ParseBatchArgs(args);
        const auto* usage = std::get_if<UsageError>(&parsed);
        ASSERT_NE(usage, nullptr) << message;
        EXPECT_EQ(usage->message, message);
    }
    const std::pair<std::vector<std::string>, const char*> verifyErrors[] = {
        {{}, "missing FILE"},
        {{"-label.png"}, "unknown option '-label.png'"},
        {{"--json=1", "a.png"}, "unknown option '--json=1'"},
        {{"a.png", "b.png"}, "only one FILE may be given (unexpected 'b.png')"},
    };
    for (const auto& [args, message] : verifyErrors) {
        const auto parsed = ParseVerifyArgs(args);
        const auto* usage = std::get_if<UsageError>(&parsed);
        ASSERT_NE(usage, nullptr) << message;
        EXPECT_EQ(usage->message, message);
    }
}

// What the help gives as an option's default is what the command takes without it.
TEST(Options, TheHelpsDefaultsAreTheParsersDefaults) {
    const auto defaultOf = [](Command command, std::string_view name) {
        for (const OptionHelp& option : DescribeCommand(command).options) {
            if (std::ranges::find(option.names, name) != option.names.end()) {
                return option.defaultText;
            }
        }
        ADD_FAILURE() << name << " is not an option";
        return std::string();
    };
    const auto exported =
        std::get<ExportOptions>(ParseExportArgs(std::vector<std::string>{"-o", "x", "1"}));
    EXPECT_EQ(defaultOf(Command::Export, "--resolution"),
              formats::Resolution(exported.resolution).stored);
    EXPECT_EQ(defaultOf(Command::Export, "--format"),
              formats::FormatRow(exported.format).commandWord);
    for (const Command command :
         {Command::Encode, Command::Export, Command::SamplePage, Command::Sheet}) {
        EXPECT_EQ(defaultOf(command, "--type"), Name(exported.inputs.Symbol));
        EXPECT_TRUE(defaultOf(command, "--height").starts_with(Name(exported.inputs.Height)));
        if (command != Command::SamplePage) {
            EXPECT_EQ(defaultOf(command, "--point-size"),
                      std::to_string(*PointSizeOf(exported.inputs)));
        }
    }
    const auto batch = std::get<BatchArguments>(
        ParseBatchArgs(std::vector<std::string>{"--csv", "x", "--out-dir", "DIR"}));
    EXPECT_EQ(defaultOf(Command::Batch, "--report"), batch.report);

    // grade's values are read by the scan helper, from the grade's own defaults.
    const auto graded = ReadGradeValues(std::get<GradeValues>(
        std::get<Request>(ParseRequest(Command::Grade, std::vector<std::string>{"x.png"}))
            .options));
    const GradeArguments& grade = std::get<GradeArguments>(graded);
    EXPECT_EQ(defaultOf(Command::Grade, "--lines"), std::to_string(grade.options.lines));
    EXPECT_EQ(defaultOf(Command::Grade, "--reflectance-min"), "0");
    EXPECT_EQ(grade.options.reflectance.black, 0);
    EXPECT_EQ(defaultOf(Command::Grade, "--reflectance-max"), "100");
    EXPECT_EQ(grade.options.reflectance.white, 100);
    EXPECT_EQ(defaultOf(Command::Grade, "--min-grade"), grade.minimumGradeText);
    EXPECT_EQ(grade.minimumGrade, 1.5);
}

} // namespace
} // namespace stripewell::cli
