// SPDX-License-Identifier: MIT
#include "labels/LabelStocks.h"
#include "sheet/LabelSheet.h"
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/support/TempDir.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The text line of a label as the page renders it, beside the same text as Qt sets it: its own
// bidirectional algorithm and its own shaping, an oracle apart from FriBidi and our use of
// HarfBuzz.
namespace stripewell {
namespace {

constexpr int Dpi = 600;

// The lowest band of ink of the picture: rows with ink, with no more than a few blank rows
// inside it, the bar code far above.
formats::Bitmap LowestBand(const formats::Bitmap& picture) {
    const auto inked = [&](int y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isBlack(x, y)) {
                return true;
            }
        }
        return false;
    };
    int bottom = picture.height;
    while (bottom > 0 && !inked(bottom - 1)) {
        --bottom;
    }
    int top = bottom;
    for (int blank = 0; top > 0 && blank < 8;) {
        --top;
        blank = inked(top) ? 0 : blank + 1;
    }
    formats::Bitmap band = formats::Bitmap::White(picture.width, bottom - top);
    for (int y = 0; y < band.height; ++y) {
        for (int x = 0; x < band.width; ++x) {
            if (picture.isBlack(x, top + y)) {
                band.setBlack(x, y);
            }
        }
    }
    return band;
}

// The picture's ink box as a grid of cells Rows high, each cell the share of its pixels that are
// black; the cells are square, so the grid keeps the box's proportions.
struct InkGrid {
    int columns = 0;
    int rows = 0;
    std::vector<double> share;
};

InkGrid Grid(const formats::Bitmap& picture, int rows, int columns = 0) {
    int left = picture.width;
    int right = -1;
    int top = picture.height;
    int bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isBlack(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    InkGrid grid;
    if (right < 0) {
        return grid;
    }
    const double cell = (bottom - top + 1) / static_cast<double>(rows);
    grid.rows = rows;
    grid.columns = columns > 0
                       ? columns
                       : std::max(1, static_cast<int>(std::lround((right - left + 1) / cell)));
    grid.share.assign(static_cast<std::size_t>(grid.rows * grid.columns), 0);
    std::vector<double> pixels(grid.share.size(), 0);
    const double cellX = (right - left + 1) / static_cast<double>(grid.columns);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int row = std::min(rows - 1, static_cast<int>((y - top) / cell));
            const int column = std::min(grid.columns - 1, static_cast<int>((x - left) / cellX));
            const auto at = static_cast<std::size_t>(row * grid.columns + column);
            pixels[at] += 1;
            grid.share[at] += picture.isBlack(x, y) ? 1 : 0;
        }
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        grid.share[i] /= std::max(1.0, pixels[i]);
    }
    return grid;
}

// How far apart two pictures of ink are, from 0 (the same) to 1 (no ink in common); pictures of
// different proportions are 1 apart.
double Apart(const formats::Bitmap& a, const formats::Bitmap& b, int Rows = 16) {
    const InkGrid one = Grid(a, Rows);
    if (one.columns == 0 || std::abs(one.columns - Grid(b, Rows).columns) > one.columns / 20 + 1) {
        return 1;
    }
    const InkGrid other = Grid(b, Rows, one.columns);
    double differing = 0;
    double inked = 0;
    for (int y = 0; y < Rows; ++y) {
        for (int x = 0; x < std::min(one.columns, other.columns); ++x) {
            const double p = one.share[static_cast<std::size_t>(y * one.columns + x)];
            const double q = other.share[static_cast<std::size_t>(y * other.columns + x)];
            differing += std::abs(p - q);
            inked += std::max(p, q);
        }
    }
    return inked > 0 ? differing / inked : 1;
}

// The text as Qt draws it in the family, large, on one line; pieces drawn one after another
// from the left, each laid out alone.
formats::Bitmap QtText(const QString& family, const std::vector<QString>& pieces) {
    QFont font(family);
    font.setPixelSize(160);
    font.setHintingPreference(QFont::PreferNoHinting);
    EXPECT_EQ(QFontInfo(font).family(), family);
    QImage picture(4000, 400, QImage::Format_Grayscale8);
    picture.fill(255);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(Qt::LayoutDirectionAuto);
        int x = 20;
        for (const QString& piece : pieces) {
            const QRect box(x, 0, picture.width() - x, picture.height());
            QRect used;
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, piece, &used);
            x = used.right() + 1;
        }
    }
    return formats::Bitmap::FromGrey(picture.width(), picture.height(), picture.constBits(),
                                     static_cast<std::size_t>(picture.bytesPerLine()));
}

std::vector<QString> Letters(const QString& text) {
    std::vector<QString> letters;
    for (const QChar c : text) {
        letters.emplace_back(c);
    }
    return letters;
}

// The text line of a label of its own, as the page renders it.
formats::Bitmap LabelText(const std::string& text, const std::string& font,
                          std::vector<std::string>& notices) {
    const testing::TempDir folder;
    sheet::SheetRequest request;
    request.stock = "5163";
    request.file = (folder.path() / "text.pdf").string();
    request.textLine = true;
    request.font = font;
    request.copies = 1;
    testing::ListRows rows(testing::Records(testing::UpcANumbers(1), {text}));
    testing::RecordingReport report;
    const sheet::SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
    EXPECT_EQ(result.failure, sheet::SheetFailure::None) << result.message;
    EXPECT_EQ(report.printed.size(), 1u);
    notices = report.notices;
    const testing::GreyPage page = testing::RenderPage(request.file, 1, Dpi);
    EXPECT_EQ(page.error, "");
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5163")->layout;
    return LowestBand(testing::Crop(page, testing::LabelPixels(layout, 0, Dpi)));
}

// Arabic and Hebrew read from the right with their letters joined, in a line of their own or
// among left to right text and Chinese, whose characters come from the fonts that have them.
// The same text with its letters in their isolated forms from the left, as a renderer that
// neither orders nor shapes draws it, or with its words in the wrong order, is far from it.
TEST(LabelSheetText, RightToLeftAndJoinedScriptsReadAsTheyShould) {
    const QString coffee = QString::fromUtf8("\xD9\x82\xD9\x87\xD9\x88\xD8\xA9");
    const QString arabic = QString::fromUtf8("\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A\xD8\xA9");
    const QString peace = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
    const QString chinese = QString::fromUtf8("\xE5\x92\x96\xE5\x95\xA1");
    const struct {
        QString text;
        std::string font;
        std::vector<QString> misordered; // the text's pieces drawn one after another
        std::vector<std::string> setIn;  // the fonts of the characters the font lacks
    } cases[] = {
        {coffee + " " + arabic, "DejaVu Sans", {coffee, " ", arabic}, {}},
        {peace + " 2024", "DejaVu Sans", {peace, " 2024"}, {}},
        {"Coffee " + coffee + " " + chinese + " 1",
         "Liberation Sans",
         {"Coffee ", chinese, " ", coffee, " 1"},
         {"DejaVu Sans", "WenQuanYi Micro Hei"}},
    };
    for (const auto& c : cases) {
        const std::string text = c.text.toStdString();
        SCOPED_TRACE(text);
        std::vector<std::string> notices;
        const formats::Bitmap ours = LabelText(text, c.font, notices);
        const QString family = QString::fromStdString(c.font);
        EXPECT_LT(Apart(ours, QtText(family, {c.text})), 0.25);
        EXPECT_GT(Apart(ours, QtText(family, Letters(c.text))), 0.4);
        EXPECT_GT(Apart(ours, QtText(family, c.misordered)), 0.4);
        ASSERT_EQ(notices.size(), c.setIn.size());
        for (std::size_t i = 0; i < notices.size(); ++i) {
            EXPECT_EQ(notices[i], "the font '" + c.font + "' lacks characters of the text '" +
                                      text + "': they are set in '" + c.setIn[i] + "'");
        }
    }
}

// A character that no installed font has (U+0378 is none at all) leaves its label blank, and
// the report says why; the label before it prints.
TEST(LabelSheetText, ACharacterNoFontHasLeavesItsLabelBlank) {
    const testing::TempDir folder;
    sheet::SheetRequest request;
    request.stock = "5163";
    request.file = (folder.path() / "text.pdf").string();
    request.textLine = true;
    request.copies = 1;
    testing::ListRows rows(testing::Records(testing::UpcANumbers(2), {"Widget", "x\xCD\xB8"}));
    testing::RecordingReport report;
    const sheet::SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
    ASSERT_EQ(result.failure, sheet::SheetFailure::None) << result.message;
    ASSERT_EQ(report.blank.size(), 1u);
    EXPECT_EQ(report.blank[0].row, 2);
    EXPECT_EQ(report.blank[0].why, "neither the font 'Liberation Sans' nor any other installed "
                                   "font has the character U+0378 of the text 'x\xCD\xB8'");
    const testing::GreyPage page = testing::RenderPage(request.file, 1, Dpi);
    ASSERT_EQ(page.error, "");
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5163")->layout;
    const auto ink = [&](int position) {
        const formats::Bitmap label =
            testing::Crop(page, testing::LabelPixels(layout, position, Dpi));
        long black = 0;
        for (int y = 0; y < label.height; ++y) {
            for (int x = 0; x < label.width; ++x) {
                black += label.isBlack(x, y) ? 1 : 0;
            }
        }
        return black;
    };
    EXPECT_GT(ink(0), 1000);
    EXPECT_EQ(ink(1), 0);
}

} // namespace
} // namespace stripewell
