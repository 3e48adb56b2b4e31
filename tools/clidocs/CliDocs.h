// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <string>
#include <string_view>

// The parts of stripewell-cli's man page and help page that are made from the command line's
// declaration, so that they always say what stripewell-cli --help says.
namespace stripewell::clidocs {

// Each part by its marker's name: synopsis, commands, options and exit-status as roff.
std::map<std::string, std::string> ManPageParts();

// commands, options and exit-status as XHTML.
std::map<std::string, std::string> HelpPageParts();

// commands (the commands and the program's own options) and options (each command's branch of
// the completion's case) for the bash completion.
std::map<std::string, std::string> CompletionParts();

// The template with each marker line (a line that holds "generated: NAME" after the comment's
// opening, ".\"", "<!--" or "#") replaced by its part. Throws when a marker names no part, or when
// a part has no marker.
std::string FillIn(std::string_view templateText, const std::map<std::string, std::string>& parts);

// Text as roff shows it: dashes and backslashes escaped, no line taken for a request, a word that
// holds an option never hyphenated and an option kept on one line with the value after it.
std::string RoffText(std::string_view text);

} // namespace stripewell::clidocs
