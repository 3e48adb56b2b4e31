// SPDX-License-Identifier: MIT
#include "clidocs/CliDocs.h"

#include "cli/CommandLine.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "labels/LabelStock.h"
#include "text/Markup.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace stripewell::clidocs {

namespace {

using cli::ColumnHelp;
using cli::CommandHelp;
using cli::ExitStatusHelp;
using cli::OptionHelp;

// A description's pieces: runs of text to fill, lines to show as they are, paragraph breaks.
struct Piece {
    enum Kind { Text, Literal, Break } kind;
    std::string text;
};

// Splits on '\n' and sorts each line. An empty line is a Break, a line opening with two spaces is
// Literal, and any other line is Text. Lines of the same kind that follow each other join into one
// piece. For example "a\nb\n\n  x\n  y" gives Text "a b", Break, then Literal "x\ny". A final '\n'
// adds no trailing Break.
std::vector<Piece> Pieces(std::string_view description) {
    std::vector<Piece> pieces;
    while (!description.empty()) {
        const auto end = description.find('\n');
        const std::string_view line = description.substr(0, end);
        // With no newline left the whole rest is the last line; otherwise the newline is consumed
        // with it.
        description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
        const Piece::Kind kind = line.empty()             ? Piece::Break
                                 : line.starts_with("  ") ? Piece::Literal
                                                          : Piece::Text;
        // Breaks never merge, so two blank lines give two Breaks and two paragraph breaks in the
        // output.
        if (!pieces.empty() && pieces.back().kind == kind && kind != Piece::Break) {
            pieces.back().text += kind == Piece::Text ? " " : "\n";
            // Text lines join with a space so they can be filled again; Literal lines join with a
            // newline. Only the first two spaces of indent are dropped, so deeper indentation
            // survives.
            pieces.back().text += kind == Piece::Literal ? line.substr(2) : line;
        } else {
            pieces.push_back({kind, std::string(kind == Piece::Literal ? line.substr(2) : line)});
        }
    }
    return pieces;
}

// With text "Width" and default "40" the result is "Width (default: 40)"; an empty default leaves
// the text unchanged.
std::string WithDefault(const std::string& text, const std::string& defaultText) {
    return defaultText.empty() ? text : text + " (default: " + defaultText + ")";
}

// One help per row of cli::CommandTable, in table order. That order is the order of the sections
// in the man page, the help page and the completion.
std::vector<CommandHelp> AllCommands() {
    std::vector<CommandHelp> commands;
    for (const cli::CommandRow& row : cli::CommandTable()) {
        commands.push_back(cli::DescribeCommand(row.command));
    }
    return commands;
}

// --- roff ---

// Backslashes and dashes as roff prints them, nothing else changed.
std::string Escaped(std::string_view text) {
    std::string roff;
    for (const char c : text) {
        if (c == '\\') {
            roff += "\\e";
        } else if (c == '-') {
            roff += "\\-";
        } else {
            roff += c;
        }
    }
    return roff;
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a word holds an option's name: a dash that does not join two letters or digits (as
// in UPC-A), followed by a letter or a second dash.
bool HoldsOption(std::string_view word) {
    // The loop stops one short of the end because a dash must be followed by something. "UPC-A" is
    // no option because 'C' comes before its dash. "--out" and "(-o" are options because nothing
    // alphanumeric comes before their dash.
    for (std::size_t i = 0; i + 1 < word.size(); ++i) {
        const bool joins = i > 0 && (IsLetter(word[i - 1]) || IsDigit(word[i - 1]));
        if (word[i] == '-' && !joins && (IsLetter(word[i + 1]) || word[i + 1] == '-')) {
            return true;
        }
    }
    return false;
}

// The word without the punctuation that may open it: "(-o" is the option -o.
std::string_view Unopened(std::string_view word) {
    // When the word is nothing but opening punctuation, find_first_not_of gives npos; min clamps
    // it to the size, giving an empty view.
    return word.substr(std::min(word.find_first_not_of("([\"'"), word.size()));
}

// A value's stand-in, as usages write it: FILE, DIR, A|E.
bool IsPlaceholder(std::string_view word) {
    // Trailing punctuation goes first, so "FILE)," still counts. After that, every character, the
    // first included, must be an uppercase letter, digit, '_' or '|'. So "A|E" and "DIR" count,
    // and "file" does not.
    while (!word.empty() &&
           std::string_view(",.;:)]").find(word.back()) != std::string_view::npos) {
        word.remove_suffix(1);
    }
    return !word.empty() && IsLetter(word.front()) && std::ranges::all_of(word, [](char c) {
        return (c >= 'A' && c <= 'Z') || IsDigit(c) || c == '_' || c == '|';
    });
}

// Whether the word is an option whose value is the next word: a short option is always followed
// by its value when it stands alone, a long one when a stand-in for a value follows.
bool TakesNext(std::string_view word, std::string_view next) {
    const std::string_view name = Unopened(word);
    // Any dash-letter pair such as "-o" takes the next word, whatever that word is.
    if (name.size() == 2 && name[0] == '-' && IsLetter(name[1])) {
        return true;
    }
    // "--out FILE" joins; "--verbose -q" does not, because "-q" is no placeholder. "--out=FILE"
    // fails the character test because of '=', so it never joins a following word.
    return name.starts_with("--") && name.size() > 2 && IsLetter(name[2]) &&
           std::ranges::all_of(name,
                               [](char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }) &&
           IsPlaceholder(next);
}

std::string Bold(std::string_view text) {
    // RoffText runs on the text as well, so escaping and the joining of an option to its value
    // apply inside the font change.
    return "\\fB" + RoffText(text) + "\\fR";
}
std::string Italic(std::string_view text) {
    return "\\fI" + RoffText(text) + "\\fR";
}

// One word of a usage line: the options in bold, what stands for a value in italics, the
// brackets and bars that group them upright. The program and the command are bold.
std::string RoffUsageWord(std::string_view word, bool bold) {
    // One \% before the whole word keeps it from being hyphenated. Example: "[-o|--out]" gives '['
    // upright, "-o" bold, '|' upright, "--out" bold and ']' upright. A run not opening with '-',
    // such as "FILE", is italic unless bold is set.
    std::string roff = HoldsOption(word) ? "\\%" : "";
    while (!word.empty()) {
        const std::size_t run = std::min(word.find_first_of("[]|"), word.size());
        if (run == 0) {
            roff += word.front();
            word.remove_prefix(1);
            continue;
        }
        const std::string_view text = word.substr(0, run);
        roff += (bold || text.starts_with("-") ? "\\fB" : "\\fI") + Escaped(text) + "\\fR";
        word.remove_prefix(run);
    }
    return roff;
}

// A usage line, an option and its value kept on one line.
std::string RoffUsage(std::string_view usage) {
    std::vector<std::string_view> words;
    // Splits on single spaces. The <= bound makes an empty usage, or one ending in a space, still
    // yield a final empty word, which renders as nothing.
    for (std::size_t start = 0; start <= usage.size();) {
        const std::size_t end = std::min(usage.find(' ', start), usage.size());
        words.push_back(usage.substr(start, end - start));
        start = end + 1;
    }
    std::string roff;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (i > 0) {
            // Only the last alternative of the previous word matters, and the next word is cut at
            // its first '|' or ']'. For "[-o FILE]" the pair is "[-o" and "FILE"; Unopened in
            // TakesNext strips the '[', so the two are joined by \~.
            const std::size_t bar = words[i - 1].rfind('|');
            const std::string_view last =
                bar == std::string_view::npos ? words[i - 1] : words[i - 1].substr(bar + 1);
            const std::string_view next = words[i].substr(0, words[i].find_first_of("|]"));
            roff += TakesNext(last, next) ? "\\~" : " ";
        }
        // Words 0 and 1 are the program and the command, which are always bold.
        roff += RoffUsageWord(words[i], i < 2);
    }
    return roff;
}

std::string RoffTerm(const std::vector<std::string>& names, const std::string& value) {
    std::string term;
    for (const std::string& name : names) {
        term += (term.empty() ? "" : ", ") + Bold(name);
    }
    // Example: names "-o" and "--out" with value FILE give bold "-o", a comma, bold "--out", then
    // \~ and italic FILE.
    return value.empty() ? term : term + "\\~" + Italic(value);
}

std::string RoffDescription(std::string_view description) {
    std::string roff;
    for (const Piece& piece : Pieces(description)) {
        switch (piece.kind) {
        case Piece::Text:
            roff += RoffText(piece.text) + "\n";
            break;
        case Piece::Literal:
            // A literal block is indented (.RS/.RE) and unfilled (.nf/.fi) so its line breaks
            // survive.
            roff += ".RS\n.nf\n" + RoffText(piece.text) + "\n.fi\n.RE\n";
            break;
        case Piece::Break:
            roff += ".PP\n";
            break;
        }
    }
    return roff;
}

std::string RoffItem(const std::string& term, const std::string& text) {
    return ".TP\n" + term + "\n" + RoffText(text) + "\n";
}

std::string RoffCommand(const CommandHelp& help) {
    // The section order is: heading, usage, description, "Options:" (printed even when the list is
    // empty), columns only when there are any, then examples. Zero examples still prints
    // "Examples:" over an empty block.
    std::string roff = ".SS " + RoffText(help.row->name) + "\n" + RoffUsage(help.usage) + "\n.PP\n";
    roff += RoffDescription(help.description);
    roff += ".PP\nOptions:\n";
    for (const OptionHelp& option : help.options) {
        roff += RoffItem(RoffTerm(option.names, option.value),
                         WithDefault(option.text, option.defaultText));
    }
    if (!help.columns.empty()) {
        roff += ".PP\nCSV columns:\n";
        for (const ColumnHelp& column : help.columns) {
            roff += RoffItem(Bold(column.name), WithDefault(column.text, column.defaultText));
        }
    }
    roff += std::string(".PP\n") + (help.examples.size() == 1 ? "Example:" : "Examples:") +
            "\n.RS\n.nf\n";
    for (const std::string& example : help.examples) {
        roff += RoffText(example) + "\n";
    }
    // Closes the .nf/.RS block opened before the examples.
    return roff + ".fi\n.RE\n";
}

// --- XHTML ---

std::string Code(std::string_view text) {
    return "<code>" + MarkupText(text) + "</code>";
}

std::string HtmlDescription(std::string_view description) {
    std::string html;
    // open tracks whether a <p> is open. The paragraph is closed before each <pre>, at each Break
    // and at the end, so no <p> is left open or wraps a <pre>.
    bool open = false;
    const auto close = [&] {
        if (open) {
            html += "</p>\n";
            open = false;
        }
    };
    for (const Piece& piece : Pieces(description)) {
        switch (piece.kind) {
        case Piece::Text:
            html += open ? "\n" : "<p>";
            open = true;
            html += MarkupText(piece.text);
            break;
        case Piece::Literal:
            close();
            html += "<pre>" + MarkupText(piece.text) + "</pre>\n";
            break;
        case Piece::Break:
            close();
            break;
        }
    }
    close();
    return html;
}

std::string HtmlRow(const std::string& term, const std::string& text,
                    const std::string& defaultText) {
    // term goes in as built markup and is not escaped again; text and default are escaped. An
    // empty default gives an empty cell.
    return "<tr><td>" + term + "</td><td>" + MarkupText(text) + "</td><td>" +
           MarkupText(defaultText) + "</td></tr>\n";
}

std::string HtmlCommand(const CommandHelp& help) {
    const std::string name(help.row->name);
    // The id attribute carries the command's name so links can point at its section.
    std::string html =
        "<h2 id=\"" + name + "\">" + MarkupText(name) + ": " + MarkupText(help.summary) + "</h2>\n";
    html += "<pre>" + MarkupText(help.usage) + "</pre>\n" + HtmlDescription(help.description);
    html += "<table>\n<tr><th>Option</th><th>Meaning</th><th>Default</th></tr>\n";
    for (const OptionHelp& option : help.options) {
        std::string term;
        for (const std::string& optionName : option.names) {
            // Each name gets its own <code> with the value repeated, e.g. "-o FILE, --out FILE".
            term += (term.empty() ? "" : ", ") +
                    Code(optionName + (option.value.empty() ? "" : " " + option.value));
        }
        html += HtmlRow(term, option.text, option.defaultText);
    }
    html += "</table>\n";
    if (!help.columns.empty()) {
        html += "<p>The CSV columns:</p>\n<table>\n"
                "<tr><th>Column</th><th>Meaning</th><th>Default</th></tr>\n";
        for (const ColumnHelp& column : help.columns) {
            html += HtmlRow(Code(column.name), column.text, column.defaultText);
        }
        html += "</table>\n";
    }
    html +=
        std::string("<p>") + (help.examples.size() == 1 ? "Example:" : "Examples:") + "</p>\n<pre>";
    // Examples are separated by newlines inside one <pre>, with no newline before </pre>.
    for (std::size_t i = 0; i < help.examples.size(); ++i) {
        html += (i == 0 ? "" : "\n") + MarkupText(help.examples[i]);
    }
    return html + "</pre>\n";
}

// --- bash completion ---

// What completes an option's value: words from a list, files, folders, or nothing (a number, a
// text of the user's own).
struct ValueCompletion {
    std::string kind; // "words", "files", "folders"; empty for nothing
    std::vector<std::string> words;
};

bool IsWordList(std::string_view value) {
    // This needs at least one '|' and only letters, digits and bars. "A|E" is a word list; "FILE"
    // and "a-b|c" are not.
    return value.find('|') != std::string_view::npos &&
           std::all_of(value.begin(), value.end(),
                       [](char c) { return c == '|' || IsLetter(c) || IsDigit(c); });
}

// A placeholder names what the value is; those that stand for one of the program's tables
// complete from it.
ValueCompletion CompletionOf(std::string_view value) {
    // A bar list completes to its own words. FORMAT, DPI and STOCK complete to the words of their
    // tables, FILE to files and DIR to folders. Anything else keeps an empty kind and completes to
    // nothing.
    ValueCompletion completion;
    if (IsWordList(value)) {
        completion.kind = "words";
        while (!value.empty()) {
            const auto bar = value.find('|');
            completion.words.emplace_back(value.substr(0, bar));
            // "A|E" yields "A" then "E". A trailing bar adds no empty word, because the loop ends
            // once the view is empty.
            value.remove_prefix(bar == std::string_view::npos ? value.size() : bar + 1);
        }
    } else if (value == "FORMAT") {
        completion.kind = "words";
        for (const formats::PictureFormatRow& row : formats::PictureFormatTable) {
            completion.words.emplace_back(row.commandWord);
        }
    } else if (value == "DPI") {
        completion.kind = "words";
        for (const formats::ResolutionRow& row : formats::ResolutionTable) {
            completion.words.emplace_back(row.stored);
        }
    } else if (value == "STOCK") {
        completion.kind = "words";
        for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
            // Only templates that have a layout are offered.
            if (row.layout) {
                completion.words.emplace_back(row.labelNumber);
            }
        }
    } else if (value == "FILE") {
        completion.kind = "files";
    } else if (value == "DIR") {
        completion.kind = "folders";
    }
    return completion;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string joined;
    for (const std::string& word : words) {
        joined += (joined.empty() ? "" : " ") + word;
    }
    return joined;
}

// The command's branch of the completion's case: its options, what each option's value
// completes to, and what its operand does.
std::string CompletionBranch(const CommandHelp& help) {
    // Every option name goes into the option list. Only options with a value get a case line.
    // Example: names "-o", "--out" with value FILE give "-o | --out) kind=files ;;".
    std::vector<std::string> names;
    std::string valueCases;
    for (const OptionHelp& option : help.options) {
        names.insert(names.end(), option.names.begin(), option.names.end());
        if (option.value.empty()) {
            continue;
        }
        std::string patterns;
        for (const std::string& name : option.names) {
            patterns += (patterns.empty() ? "" : " | ") + name;
        }
        const ValueCompletion completion = CompletionOf(option.value);
        valueCases += "        " + patterns +
                      ") kind=" + (completion.kind.empty() ? std::string("none") : completion.kind);
        if (!completion.words.empty()) {
            valueCases += " values='" + Joined(completion.words) + "'";
        }
        valueCases += " ;;\n";
    }
    // Only the kind is kept for the operand. A word-list operand therefore gives "operand=words"
    // without its words.
    const std::string operand = CompletionOf(help.row->operand).kind;
    std::string branch = "    " + std::string(help.row->name) + ")\n";
    branch += "        options='" + Joined(names) + "'\n";
    if (!operand.empty()) {
        branch += "        operand=" + operand + "\n";
    }
    if (!valueCases.empty()) {
        // The inner case is written only when some option takes a value.
        branch += "        case $option in\n" + valueCases + "        esac\n";
    }
    // This ";;" ends the command's branch of the outer case.
    return branch + "        ;;\n";
}

} // namespace

std::map<std::string, std::string> ManPageParts() {
    // One pass builds both the synopsis and the sections, so they list the commands in the same
    // order.
    const std::vector<CommandHelp> commands = AllCommands();
    std::string synopsis;
    std::string sections;
    for (const CommandHelp& help : commands) {
        synopsis += RoffUsage(help.usage) + "\n.br\n";
        sections += RoffCommand(help);
    }
    // The program's own two usages come last. The final line gets no .br after it.
    synopsis += RoffUsage("stripewell-cli --help") + "\n.br\n" +
                RoffUsage("stripewell-cli --version") + "\n";

    std::string options;
    for (const OptionHelp& option : cli::DescribeProgramOptions()) {
        // Program options are listed without a default note.
        options += RoffItem(RoffTerm(option.names, option.value), option.text);
    }
    options += ".PP\n" +
               RoffText("Each command's options are listed with the command. An "
                        "option's value follows it as --name VALUE or --name=VALUE.") +
               "\n";

    std::string statuses;
    for (const ExitStatusHelp& status : cli::ExitStatuses()) {
        statuses += RoffItem(Bold(status.status), status.text);
    }
    // Every key here must have a marker in the template, or FillIn throws.
    return {{"synopsis", synopsis},
            {"commands", sections},
            {"options", options},
            {"exit-status", statuses}};
}

// No synopsis part is made here. An XHTML template that names a synopsis marker makes FillIn
// throw.
std::map<std::string, std::string> HelpPageParts() {
    std::string sections;
    for (const CommandHelp& help : AllCommands()) {
        sections += HtmlCommand(help);
    }

    std::string options = "<table>\n<tr><th>Option</th><th>Meaning</th></tr>\n";
    for (const OptionHelp& option : cli::DescribeProgramOptions()) {
        std::string term;
        for (const std::string& name : option.names) {
            // Program options show their names only, without their value.
            term += (term.empty() ? "" : ", ") + Code(name);
        }
        options += "<tr><td>" + term + "</td><td>" + MarkupText(option.text) + "</td></tr>\n";
    }
    options += "</table>\n";

    std::string statuses = "<table>\n<tr><th>Status</th><th>Meaning</th></tr>\n";
    for (const ExitStatusHelp& status : cli::ExitStatuses()) {
        statuses += "<tr><td>" + MarkupText(status.status) + "</td><td>" + MarkupText(status.text) +
                    "</td></tr>\n";
    }
    statuses += "</table>\n";
    return {{"commands", sections}, {"options", options}, {"exit-status", statuses}};
}

// Works line by line. Leading spaces (not tabs) are skipped and at most one comment opening is
// removed; after that, the line must go on with "generated: " to be a marker. Example: "<!--
// generated: commands -->" names "commands", because the name ends at the first space or tab. The
// whole marker line is replaced, and no newline is added, so each part supplies its own. Every
// other line is copied with a '\n', even a last line that had none.
std::string FillIn(std::string_view templateText, const std::map<std::string, std::string>& parts) {
    std::string filled;
    std::map<std::string, bool> used;
    while (!templateText.empty()) {
        const auto end = templateText.find('\n');
        const std::string_view line = templateText.substr(0, end);
        templateText.remove_prefix(end == std::string_view::npos ? templateText.size() : end + 1);
        // A shell script's marker may be indented as the code around it is.
        std::string_view rest = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        // opened allows only one opening to be stripped, so "# .\" generated: x" is no marker.
        bool opened = false;
        for (const std::string_view opening : {".\\\" ", "<!-- ", "# "}) {
            if (!opened && rest.starts_with(opening)) {
                rest.remove_prefix(opening.size());
                opened = true;
            }
        }
        constexpr std::string_view Marker = "generated: ";
        if (!opened || !rest.starts_with(Marker)) {
            filled += std::string(line) + "\n";
            continue;
        }
        rest.remove_prefix(Marker.size());
        const std::string name(rest.substr(0, rest.find_first_of(" \t")));
        const auto part = parts.find(name);
        if (part == parts.end()) {
            throw std::runtime_error("the template asks for \"" + name + "\", which is no part");
        }
        filled += part->second;
        // A part may be placed by more than one marker; used only records that it was placed at
        // least once.
        used[name] = true;
    }
    for (const auto& [name, text] : parts) {
        // operator[] adds false for names never placed, and the throw names the first such part in
        // key order.
        if (!used[name]) {
            throw std::runtime_error("the template has no place for \"" + name + "\"");
        }
    }
    return filled;
}

std::string RoffText(std::string_view text) {
    std::string roff;
    // lineStart is true at the start of the text and after each newline, but not after a space.
    // Spaces and newlines are copied one at a time, so the layout is kept.
    bool lineStart = true;
    while (!text.empty()) {
        if (text.front() == ' ' || text.front() == '\n') {
            lineStart = text.front() == '\n';
            roff += text.front();
            text.remove_prefix(1);
            continue;
        }
        const std::size_t end = std::min(text.find_first_of(" \n"), text.size());
        const std::string_view word = text.substr(0, end);
        text.remove_prefix(end);
        // A word cannot be empty here because its first character is neither a space nor a
        // newline. The \& keeps a leading '.' or '\'' from being read as a request.
        if (lineStart && (word.front() == '.' || word.front() == '\'')) {
            roff += "\\&";
        }
        // \% before a word, never within it, keeps the word from being hyphenated.
        if (HoldsOption(word)) {
            roff += "\\%";
        }
        roff += Escaped(word);
        // Example: "use -o FILE here" becomes "use \%\-o\~FILE here". The single space after the
        // option is swallowed into \~. An option with its value on the next line is not joined.
        if (text.starts_with(' ')) {
            const std::string_view rest = text.substr(1);
            if (TakesNext(word, rest.substr(0, std::min(rest.find_first_of(" \n"), rest.size())))) {
                roff += "\\~";
                text.remove_prefix(1);
            }
        }
        lineStart = false;
    }
    return roff;
}

} // namespace stripewell::clidocs

namespace stripewell::clidocs {

std::map<std::string, std::string> CompletionParts() {
    std::vector<std::string> names;
    std::string branches;
    for (const CommandHelp& help : AllCommands()) {
        // The first word's choices are the command names followed by every name of the program's
        // own options.
        names.emplace_back(help.row->name);
        branches += CompletionBranch(help);
    }
    for (const OptionHelp& option : cli::DescribeProgramOptions()) {
        names.insert(names.end(), option.names.begin(), option.names.end());
    }
    // The "commands" part carries its own indent, declaration and trailing newline, because FillIn
    // puts a part in as it stands.
    return {{"commands", "        local commands='" + Joined(names) + "'\n"},
            {"options", branches}};
}

} // namespace stripewell::clidocs
