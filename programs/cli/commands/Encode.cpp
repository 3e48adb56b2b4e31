// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "cli/RefusalWords.h"
#include "cli/commands/Declaration.h"
#include "clipboard/ClipboardForms.h"
#include "sizes/ModuleWidth.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <unistd.h>

namespace stripewell::cli {

namespace {

// EncodeOutput::Data is the state in which none of the three flags has been given. Repeating the
// same flag is accepted, while a second, different one is a usage error.
std::string SetOutput(CommandValues& values, EncodeOutput output) {
    if (values.output != EncodeOutput::Data && values.output != output) {
        return "give at most one of --json, --rtf and --html";
    }
    values.output = output;
    return {};
}

using V = CommandValues;
using N = std::string_view;

// clang-format off
const OptionRow Json = {"--json", "",
    "print one JSON object instead of the bare data string: made, exit, error, data, "
    "font_family, cleaned_number, cleaned_supplement, point_size, number (the 12 digits of the "
    "UPC-A number, its check digit last), check_digit, module_mm (the exported picture's "
    "module) and magnification (in %). Every object has every field, null where there is no "
    "value: error when it was made, the bar code's when it was refused, all but made, exit and "
    "error on a usage error (exit 64)", nullptr,
    [](V& v, N, N) { return SetOutput(v, EncodeOutput::Json); }};
const OptionRow Rtf = {"--rtf", "",
    "print the RTF document that the program's Copy puts on the clipboard: the data string in "
    "its font family and point size, byte for byte, with no newline after it", nullptr,
    [](V& v, N, N) { return SetOutput(v, EncodeOutput::Rtf); }};
const OptionRow Html = {"--html", "",
    "the same for the clipboard's HTML fragment (at most one of --json, --rtf and --html)",
    nullptr, [](V& v, N, N) { return SetOutput(v, EncodeOutput::Html); }};

// The help lists the options in this order, and the array's size must equal its 13 entries.
const std::array<const OptionRow*, 13> Options = {
    &shared::Type, &shared::Sup2, &shared::Sup5, &shared::Height, &shared::NoHr,
    &shared::PointSize, &shared::Module, &shared::Magnification, &Json, &Rtf, &Html,
    &shared::Quiet, &shared::Help};
// clang-format on

std::variant<Request, UsageError> Take(CommandValues& values) {
    // The size is chosen before the number is taken. The first usage error found ends Take, and no
    // request is made.
    EncodeOptions options;
    if (auto usage = ChooseSize(values, options.size)) {
        return *usage;
    }
    if (auto usage = TakeNumberOperand(values, options.inputs)) {
        return *usage;
    }
    options.output = values.output;
    options.quiet = values.quiet;
    return RequestOf(Command::Encode, std::move(options));
}

} // namespace

const CommandDeclaration& EncodeDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::Encode, "encode", Runner::Launcher, "NUMBER",
         "print the data string for the Stripewell UPC bar code fonts",
         "Turns a UPC number into the data string for the Stripewell UPC bar code fonts and "
         "prints it on one line, its leading space included. Every character of NUMBER and of "
         "the supplement that is not a digit is dropped first, so \"7 12345-67890\" is read as "
         "71234567890. NUMBER may carry its add-on after a +, as a line of batch's --numbers list "
         "does "
         "(71234567890+54495). A NUMBER of - reads the number from the first line of standard "
         "input.",
         "stripewell-cli encode 71234567890\n"
         "stripewell-cli encode --sup5 54495 --json 71234567890\n"
         "stripewell-cli encode --rtf --point-size=56 71234567890 > barcode.rtf\n"
         "stripewell-cli encode --type E --sup2 05 4252614\n"
         "stripewell-cli encode 71234567890+54495\n"
         "echo 71234567890 | stripewell-cli encode -"},
        Options,
        Take};
    return declaration;
}

// result is null when the number could not even be read, so made is false and only made, exit and
// error carry values. The error text, when there is one, goes through Said.
std::string EncodeJson(const MakeResult* result, BarHeight height, int exit,
                       std::string_view error) {
    nlohmann::ordered_json json;
    const bool made = result != nullptr && result->Made;
    json["made"] = made;
    json["exit"] = exit;
    json["error"] = error.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(Said(error));
    // Every field is first set to null so each object has the same keys. ordered_json keeps the
    // order of first insertion, so the later assignments do not move them.
    for (const char* field :
         {"data", "font_family", "cleaned_number", "cleaned_supplement", "point_size", "number",
          "check_digit", "module_mm", "magnification"}) {
        json[field] = nullptr;
    }
    // The cleaned number, and the supplement when there is one, are reported even for a refused
    // number, which shows what was read.
    if (result != nullptr) {
        json["cleaned_number"] = result->CleanedNumber;
        if (result->CleanedSupplement) {
            json["cleaned_supplement"] = *result->CleanedSupplement;
        }
    }
    if (made) {
        // The module width comes from the point size and the bar height.
        const double module = sizes::ModuleMillimetres(result->PointSizeValue, height);
        json["data"] = result->Data;
        json["font_family"] = result->FontFamily;
        json["point_size"] = result->PointSizeValue;
        json["number"] = result->Digits;
        // The check digit is the last character of Digits, which is the 12-digit number when the
        // bar code was made.
        json["check_digit"] = result->Digits.substr(result->Digits.size() - 1);
        json["module_mm"] = std::round(module * 1000) / 1000;
        // Magnification is scaled by 100 and rounded to a whole number, which --json describes as
        // a percentage.
        json["magnification"] = std::lround(sizes::Magnification(module) * 100);
    }
    // Typed text may be any bytes; never let a bad UTF-8 sequence stop the output.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int RunEncode(EncodeOptions options, std::ostream& out, std::ostream& err) {
    // A non-empty return from ReadNumberWhenAsked is the reason standard input could not be read.
    // That reason goes to err in every output mode, and also as a JSON object when --json was
    // asked, with exit InputError.
    if (const std::string unread = ReadNumberWhenAsked(options.inputs, STDIN_FILENO);
        !unread.empty()) {
        if (options.output == EncodeOutput::Json) {
            out << EncodeJson(nullptr, options.inputs.Height, InputError, unread) << '\n';
        }
        err << "stripewell-cli: " << unread << '\n';
        return InputError;
    }
    const MakeResult result = MakeBarCode(options.inputs);
    const int code = result.Made ? Success : MakeFailureCode(result);
    // SaySize reports on err before anything goes to out.
    SaySize(options.size, options.inputs, result, options.quiet, err);
    // RTF and HTML are printed only for a made bar code. On a refusal they write nothing to out,
    // and the JSON branch is taken only when --json was asked.
    if (result.Made && options.output == EncodeOutput::Rtf) {
        out << clipboard::ClipboardRtf(result.Data, result.FontFamily, result.PointSizeValue);
    } else if (result.Made && options.output == EncodeOutput::Html) {
        out << clipboard::ClipboardHtml(result.Data, result.FontFamily, result.PointSizeValue);
    } else if (options.output == EncodeOutput::Json) {
        out << EncodeJson(&result, options.inputs.Height, code,
                          result.Made ? std::string() : RefusalWords(result.Refused))
            << '\n';
    }
    // The bare data string goes out only in the default mode. A refusal's words go to err whatever
    // the mode, so --json output on out is joined by the message on err.
    if (result.Made && options.output == EncodeOutput::Data) {
        out << result.Data << '\n';
    } else if (!result.Made) {
        err << "stripewell-cli: " << RefusalWords(result.Refused) << '\n';
    }
    return code;
}

} // namespace stripewell::cli
