/*
 * Checks how ParseEncodeArgs turns the encode command's arguments into one of three results held
 * in a variant: EncodeOptions, a UsageError carrying a message, or a HelpRequest. The tests pin
 * the defaults and accept each option both as "--opt value" and as "--opt=value". They also expect
 * each usage error word for word.
 */
#include "cli/Options.h"

#include <gtest/gtest.h>
#include <vector>

namespace stripewell::cli {
namespace {

// Takes the vector by value so each test can pass a braced list of literals straight in.
ParsedEncode Parse(std::vector<std::string> args) {
    return ParseEncodeArgs(args);
}

// The point size is kept as text and not checked at this stage: the next test expects "4x" to pass
// through unchanged too.
TEST(Options, DefaultsMatchTheWindowAtFirstStart) {
    const auto parsed = Parse({"71234567890"});
    const auto& o = std::get<EncodeOptions>(parsed);
    EXPECT_EQ(o.inputs.NumberText, "71234567890");
    EXPECT_EQ(o.inputs.Symbol, SymbolType::UpcA);
    EXPECT_EQ(o.inputs.Supplement, SupplementKind::None);
    EXPECT_EQ(o.inputs.Height, BarHeight::D);
    EXPECT_TRUE(o.inputs.HumanReadable);
    EXPECT_EQ(o.inputs.PointSizeText, "48");
    EXPECT_FALSE(o.json);
}

TEST(Options, EveryOptionInBothForms) {
    // The "--" ends the options, so "-4252614" after it is taken as the NUMBER rather than as an
    // unknown option.
    const auto parsed = Parse({"--type", "e", "--sup5=5-4495", "--height", "b", "--no-hr",
                               "--point-size=4x", "--json", "--", "-4252614"});
    const auto& o = std::get<EncodeOptions>(parsed);
    EXPECT_EQ(o.inputs.Symbol, SymbolType::UpcE);
    EXPECT_EQ(o.inputs.Supplement, SupplementKind::FiveDigit);
    EXPECT_EQ(o.inputs.SupplementText, "5-4495");
    EXPECT_EQ(o.inputs.Height, BarHeight::B);
    EXPECT_FALSE(o.inputs.HumanReadable);
    EXPECT_EQ(o.inputs.PointSizeText, "4x");
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.inputs.NumberText, "-4252614");

    // After --sup2 the next argument is taken as its value whatever it starts with, and "1" is
    // then the NUMBER.
    const auto two = std::get<EncodeOptions>(Parse({"--sup2", "-05", "1"}));
    EXPECT_EQ(two.inputs.Supplement, SupplementKind::TwoDigit);
    EXPECT_EQ(two.inputs.SupplementText, "-05"); // a value may start with a dash
}

TEST(Options, UsageErrors) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "missing NUMBER"},
        {{"--json"}, "missing NUMBER"},
        {{"1", "2"}, "only one NUMBER may be given (unexpected '2')"},
        {{"--type", "X", "1"}, "invalid value 'X' for --type (expected A or E)"},
        {{"--type", "AE", "1"}, "invalid value 'AE' for --type (expected A or E)"},
        {{"--height", "F", "1"}, "invalid value 'F' for --height (expected one of A, B, C, D, E)"},
        {{"--height"}, "option --height needs a value"},
        {{"--sup2", "12", "--sup5", "12345", "1"}, "give at most one of --sup2 and --sup5"},
        {{"--colour", "1"}, "unknown option '--colour'"},
        {{"--json=yes", "1"}, "unknown option '--json=yes'"},
        {{"-5"}, "unknown option '-5' (put -- before a NUMBER that starts with a dash)"},
    };
    for (const auto& [args, message] : cases) {
        const auto parsed = Parse(args);
        const auto* usage = std::get_if<UsageError>(&parsed);
        // The expected message labels a failing case, and ASSERT stops before usage, which would
        // be null, is read.
        ASSERT_NE(usage, nullptr) << message;
        EXPECT_EQ(usage->message, message);
    }
    // --help gives a HelpRequest even when a valid NUMBER comes before it.
    EXPECT_TRUE(std::holds_alternative<HelpRequest>(Parse({"1", "--help"})));
}

} // namespace
} // namespace stripewell::cli
