// SPDX-License-Identifier: MIT
// What the tips file, the AppStream metainfo and the help pages say about the picture formats
// matches what the export offers, in the words of our own help.
#include "encoding/CharacterMap.h"
#include "encoding/Ean.h"
#include "formats/PictureFormat.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stripewell::formats::PictureFormatTable;

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The formats of the export, by the names the texts use for them ("JPG" or "JPEG"), that the
// text does not name as a word of its own.
std::vector<std::string> FormatsNotNamed(const std::string& text) {
    std::vector<std::string> missing;
    for (const auto& row : PictureFormatTable) {
        const std::string name = Upper(row.commandWord);
        const std::regex word("\\b(" + name + (name == "JPG" ? "|JPEG" : "") + ")\\b");
        if (!std::regex_search(text, word)) {
            missing.push_back(name);
        }
    }
    return missing;
}

TEST(Documents, TheExportTipAndTheMetainfoNameEveryFormatTheExportSaves) {
    std::istringstream tips(FileText(STRIPEWELL_TIPS_FILE));
    std::string exportTip;
    for (std::string line; std::getline(tips, line);) {
        if (std::regex_search(line, std::regex("^[0-9]+=Export "))) {
            exportTip = line;
        }
    }
    ASSERT_FALSE(exportTip.empty()) << "no tip starts with Export";
    EXPECT_EQ(FormatsNotNamed(exportTip), std::vector<std::string>{}) << exportTip;

    const std::string metainfo = FileText(STRIPEWELL_METAINFO_FILE);
    const std::size_t start = metainfo.find("<description>");
    const std::size_t end = metainfo.find("</description>");
    ASSERT_LT(start, end);
    EXPECT_EQ(FormatsNotNamed(metainfo.substr(start, end - start)), std::vector<std::string>{});
}

// The software centres show the screenshot from the product site; the installation carries the
// same picture under the path the address ends with.
TEST(Documents, TheMetainfoScreenshotIsThePictureTheBuildDrew) {
    const std::string metainfo = FileText(STRIPEWELL_METAINFO_FILE);
    std::smatch image;
    ASSERT_TRUE(std::regex_search(
        metainfo, image,
        std::regex(
            "<screenshot type=\"default\">[\\s\\S]*?<image type=\"source\">([^<]+)</image>")))
        << metainfo;
    const std::string site = "https://" STRIPEWELL_PRODUCT_SITE "/";
    const std::string address = image[1];
    ASSERT_EQ(address.substr(0, site.size()), site);
    const std::filesystem::path picture =
        std::filesystem::path(STRIPEWELL_DATA_FOLDER) / address.substr(site.size());
    const std::string bytes = FileText(picture);
    ASSERT_GT(bytes.size(), 24u) << picture;
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // Width and height, big-endian at bytes 16 and 20: a whole window, not an icon.
    const auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) |
               static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_GE(word(16), 400);
    EXPECT_GE(word(20), 300);
}

// The save dialog names the pixel formats "Windows BMP file" and so on; our own help calls them
// picture files.
TEST(Documents, HelpPagesCallTheFormatsPictureFiles) {
    std::istringstream pages(STRIPEWELL_HELP_PAGE_FILES);
    int read = 0;
    for (std::string page; std::getline(pages, page, ',');) {
        SCOPED_TRACE(page);
        const std::string text = FileText(page);
        ++read;
        for (const auto& row : PictureFormatTable) {
            if (row.filterText.starts_with("Windows ")) {
                EXPECT_EQ(text.find(row.filterText), std::string::npos) << row.filterText;
            }
        }
    }
    EXPECT_GE(read, 10);
    EXPECT_NE(FileText(std::string(STRIPEWELL_HELP_FOLDER) + "/pictures.html")
                  .find("<td>BMP picture file</td>"),
              std::string::npos);
}

// The fonts page's table of the EAN characters names the characters the encoders write for each
// part of the symbol, and its example is the data string the encoder makes.
TEST(Documents, TheFontsPageMapsTheEanCharactersTheEncodersWrite) {
    namespace charmap = stripewell::charmap;
    const std::string text = FileText(std::string(STRIPEWELL_HELP_FOLDER) + "/fonts.html");
    const auto code = [](char c) { return "<code>" + std::string(1, c) + "</code>"; };
    const auto run = [&](charmap::DigitRun digits) {
        return code(digits(0)) + " to " + code(digits(9));
    };
    const std::string firstCells[] = {
        run(charmap::Ean13Opening),    code(charmap::Ean8LeftGuard),
        run(charmap::EanLeftOddDigit), run(charmap::EanLeftEvenDigit),
        code(charmap::EanCentreGuard), run(charmap::EanRightDigit),
        code(charmap::EanRightGuard),  "space",
        code(charmap::AddOnStart),     code(charmap::AddOnSeparator),
        run(charmap::AddOnOddDigit),   run(charmap::AddOnEvenDigit),
    };
    std::size_t from = text.find("<h2>The characters of the EAN families</h2>");
    ASSERT_NE(from, std::string::npos);
    for (const std::string& cell : firstCells) {
        const std::size_t row = text.find("<tr><td>" + cell + "</td>", from);
        EXPECT_NE(row, std::string::npos) << cell << " is not the next row of the table";
        from = row == std::string::npos ? from : row;
    }
    const stripewell::EanResult example = stripewell::EncodeEan13("4006381333931");
    ASSERT_TRUE(example);
    EXPECT_NE(text.find("The EAN-13 4006381333931 is <code>" + example.code.data + "</code>"),
              std::string::npos);
}

} // namespace
