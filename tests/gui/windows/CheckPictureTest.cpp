// SPDX-License-Identifier: MIT
#include "grade/Grades.h"
#include "tests/core/grade/GradePictures.h"
#include "tests/gui/windows/WindowFixture.h"
#include "tests/support/Drawing.h"
#include "tests/support/Process.h"

#include <QDoubleSpinBox>
#include <QDropEvent>
#include <QHeaderView>
#include <QImageReader>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSpinBox>
#include <QTableWidget>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace stripewell::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Resolved once when the test program loads. The cancel test runs this helper directly to get a
// reference result, and its script hands every picture whose arguments lack "slow" on to it with
// exec.
const QString HelperProgram = windows::CheckPictureWindow::InstalledCheckProgram();

// Reads the file in binary so that bytes compare exactly. A file that cannot be opened gives an
// empty string, because the stream iterators then meet at once.
std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The pictures are drawn at 600 dpi, modules of 10 pixels: each is checked by the window and
// graded by the command line more than once.
constexpr double PictureDpi = 600;

// Writes the picture as a greyscale PNG that states its resolution, as our export does.
void SavePicture(const scan::GreyPicture& picture, const fs::path& file) {
    // Only the X resolution is read, and both axes of the PNG are set from it.
    const double dotsPerInch = picture.dotsPerInchX;
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height; ++y) {
        // Copies row by row because QImage pads each scan line to a 32-bit boundary, so one bulk
        // copy would skew any width that is not a multiple of 4. The cast to long keeps y * width
        // from overflowing int.
        std::copy_n(picture.pixels.begin() + static_cast<long>(y) * picture.width, picture.width,
                    image.scanLine(y));
    }
    // Converts inches to metres with round-half-up: 600 / 0.0254 = 23622.04..., and adding 0.5
    // before truncation gives 23622.
    const int dotsPerMetre = static_cast<int>(dotsPerInch / 0.0254 + 0.5);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A fatal assertion here only returns from this helper, so the calling test goes on with the
    // file missing.
    ASSERT_TRUE(image.save(QString::fromStdString(file.string()), "PNG")) << file;
}

// A UPC-A symbol drawn at the 600 dpi export resolution, then turned grey at PictureDpi, so its
// pixels match the module size the comment above gives.
scan::GreyPicture Clean() {
    return grade::Grey(
        grade::DrawnAt(Inputs(SymbolType::UpcA, "71234567890"), formats::ExportResolution::Dpi600),
        PictureDpi);
}

// The same bar code at greys of its own: bars and spaces only 15 % apart fail the symbol contrast.
scan::GreyPicture Greyed(std::uint8_t bar, std::uint8_t space) {
    // Carries a five-digit add-on, so the window's table gets a second heading row and the JSON
    // gets an add_on_part.
    const formats::Bitmap drawn =
        grade::DrawnAt(Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
                       formats::ExportResolution::Dpi600);
    scan::GreyPicture painted = grade::Painted(drawn, bar, space, bar, space, 10);
    // Sets both axes so that SavePicture writes the same stated resolution as the Clean pictures.
    painted.dotsPerInchX = painted.dotsPerInchY = PictureDpi;
    return painted;
}

// One table cell as read back: its text, and whether its background is the failing colour.
struct Label {
    QString text;
    bool failing = false; // marked as failing
};

// The window's table as the user reads it: each row's cells, each marked or not.
std::vector<std::vector<Label>> TableCells(QTableWidget& table) {
    // Builds one inner vector per table row.
    std::vector<std::vector<Label>> rows;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<Label> cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem* item = table.item(row, column);
            // Empty cells are skipped, so a heading row with a single item yields a one-element
            // vector, which the test checks.
            if (item == nullptr) {
                continue;
            }
            // A cell counts as failing only when a brush is set and its colour is exactly
            // QColor(255, 200, 200). Any other shade reads as unmarked.
            cells.push_back(
                {item->text(), item->background().style() != Qt::NoBrush &&
                                   item->background().color() == QColor(255, 200, 200)});
        }
        rows.push_back(cells);
    }
    return rows;
}

// A shown number is the report's, to the places it is shown with.
void ExpectShows(const Label& cell, const Json& value, const Json& grade, const char* what) {
    // Each EXPECT below is reported under the parameter's name, so a failure points at the right
    // column.
    SCOPED_TRACE(what);
    // The cell is "number" or "number letter"; the first word is the number.
    const QStringList parts = cell.text.split(QLatin1Char(' '));
    const QString number = parts.front();
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    // The tolerance is half a unit in the last place shown. For "72.5 A", the point is at index 2
    // of "72.5", which gives 1 place and a tolerance of 0.05. For "3 B" there are 0 places and the
    // tolerance is 0.5. The 1e-9 absorbs floating error when a value lies exactly on a half.
    const int places = point < 0 ? 0 : static_cast<int>(number.size() - point - 1);
    EXPECT_NEAR(number.toDouble(), value.get<double>(), 0.5 * std::pow(10.0, -places) + 1e-9)
        << cell.text.toStdString();
    // A null grade means the cell shows only a number, as Rmax and the quiet-zone sides do, so the
    // word count is not checked then.
    if (!grade.is_null()) {
        ASSERT_EQ(parts.size(), 2) << cell.text.toStdString();
        EXPECT_EQ(parts.back().toStdString(), grade.get<std::string>());
        // The failing mark must appear for an F and for nothing else, checked both ways by the
        // equality.
        EXPECT_EQ(cell.failing, grade == "F") << cell.text.toStdString();
    }
}

// For cells that show only a letter, the whole text must equal the JSON grade, and the failing
// mark must follow F.
void ExpectLetter(const Label& cell, const Json& grade, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(cell.text.toStdString(), grade.get<std::string>());
    EXPECT_EQ(cell.failing, grade == "F");
}

// Capitalises the first character, because the window shows the command line's error message with
// a capital letter. The cast to unsigned char keeps std::toupper defined for bytes above 127.
QString Upper(std::string text) {
    if (!text.empty()) {
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }
    return QString::fromStdString(text);
}

// Each test gets its own temporary pictures folder, which also serves as the desktop's pictures
// folder.
class CheckPicture : public WindowFixture {
protected:
    // The desktop's pictures folder is the one the open dialog starts in, before any picture has
    // been checked.
    void SetUp() override {
        WindowFixture::SetUp();
        // Every test saves its pictures here, so a folder that could not be created stops the test
        // at once.
        ASSERT_TRUE(pictures.isValid());
        desktop.pictures = pictures.path();
    }

    // Path of a named file inside the temporary folder.
    fs::path PicturePath(const char* name) const {
        return fs::path(pictures.path().toStdString()) / name;
    }

    // Checks a picture in the window and waits for the check to end; a check that never ends
    // fails the test.
    static void CheckAndWait(windows::CheckPictureWindow& window, const fs::path& file) {
        // Check returns at once while the helper runs, so Checking must already be true. The wait
        // then allows 60 s for the result.
        window.Check(QString::fromStdString(file.string()));
        EXPECT_TRUE(window.Checking());
        EXPECT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
    }

    static void Press(QWidget& window, const char* name) {
        // Clicking a disabled button does nothing without a sign, so the enabled state is asserted
        // first to make such a failure visible.
        auto* button = Child<QAbstractButton>(window, name);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << name;
        // Clicks 4 pixels in from the left edge, halfway down, which stays inside the button
        // whatever its width.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
        // Lets the click's slots and any queued signals run before the caller checks the window.
        QCoreApplication::processEvents();
    }

    static void SetSettings(QWidget& window, int lines, double aperture, double black,
                            double white) {
        // Sets the spin boxes found by object name, as a user would, so the next Check uses these
        // values.
        Child<QSpinBox>(window, "ScanLines")->setValue(lines);
        Child<QDoubleSpinBox>(window, "Aperture")->setValue(aperture);
        Child<QDoubleSpinBox>(window, "ReflectanceMin")->setValue(black);
        Child<QDoubleSpinBox>(window, "ReflectanceMax")->setValue(white);
    }

    // Removed with all its files when the fixture is destroyed.
    QTemporaryDir pictures;
};

// What the window shows of a picture is what stripewell-cli grade --json says of it: the grade,
// each line's parameters to the places shown, the failing ones marked; what verify's decoders
// read; the plot that grade --plot writes, drawn; and the report that grade prints, copied.
TEST_F(CheckPicture, ShowsWhatTheCommandLineSaysOfThePicture) {
    // Six inputs: a clean symbol, a blurred one, two grey versions at different level pairs, a
    // blank white picture with no symbol, and a file that is not a PNG at all.
    SavePicture(Clean(), PicturePath("clean.png"));
    SavePicture(grade::Blurred(Clean(), 4), PicturePath("blurred.png"));
    SavePicture(Greyed(grade::Level(40), grade::Level(80)), PicturePath("grey.png"));
    SavePicture(Greyed(grade::Level(62), grade::Level(77)), PicturePath("faint.png"));
    SavePicture(grade::Grey(formats::Bitmap::White(600, 300), PictureDpi),
                PicturePath("white.png"));
    // Text in a .png name, so the window and grade must both report an error instead of a result.
    std::ofstream(PicturePath("broken.png")) << "not a picture at all";
    // The default members are the window's starting settings, so cases with no options match grade
    // run without options.
    const struct {
        const char* file;
        std::vector<std::string> options; // as grade takes them
        int lines = 10;
        double aperture = 0; // GS1's
        double black = 0;
        double white = 100;
    } cases[] = {
        {"clean.png", {}},
        {"blurred.png", {}},
        {"grey.png", {}},
        {"faint.png", {}},
        {"white.png", {}},
        {"broken.png", {}},
        {"grey.png",
         {"--lines", "5", "--aperture", "0.25", "--reflectance-min", "4.5", "--reflectance-max",
          "91"},
         5,
         0.25,
         4.5,
         91},
    };
    windows::CheckPictureWindow window(desktop);
    window.show();
    // Makes sure at least one picture in the set drives a line to F, so the failing-mark checks
    // are exercised.
    bool sawFailingCell = false;
    for (const auto& c : cases) {
        const std::string file = PicturePath(c.file).string();
        SCOPED_TRACE(file + " " + ::testing::PrintToString(c.options));
        // The window gets the same settings as the command line before the check starts, so both
        // grade under the same conditions.
        SetSettings(window, c.lines, c.aperture, c.black, c.white);
        CheckAndWait(window, file);

        // Only stdout is used. Json::parse throws if grade writes anything other than JSON, and
        // that fails the test.
        std::vector<std::string> args = {"grade", "--json", "--min-grade", "0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(file);
        const ProcessResult graded = RunProcess(STRIPEWELL_CLI, args);
        const Json json = Json::parse(graded.out);
        const ProcessResult verified = RunProcess(STRIPEWELL_CLI, {"verify", "--json", file});
        const Json read = Json::parse(verified.out);

        const QString grade = Child<QLabel>(window, "SymbolGrade")->text();
        const QString status = Child<QLabel>(window, "CheckStatus")->text();
        // With no error, the grade label reads "notation (letter)". With an error, it reads "none"
        // and the status shows grade's message, capitalised.
        if (json["error"].is_null()) {
            EXPECT_EQ(grade.toStdString(), json["notation"].get<std::string>() + " (" +
                                               json["letter"].get<std::string>() + ")");
        } else {
            EXPECT_EQ(grade, "none");
            EXPECT_EQ(status, Upper(json["error"].get<std::string>()));
        }

        // The decoders: ZXing-cpp as verify reads it, and zbar the same when they agree.
        std::string zxing;
        // Joins each symbol as "FORMAT digits" plus " add-on" when one was read, separated by ",
        // ". An empty list is shown as "nothing".
        for (const Json& symbol : read["symbols"]) {
            zxing += (zxing.empty() ? "" : ", ") + symbol["format"].get<std::string>() + " " +
                     symbol["digits"].get<std::string>() +
                     (symbol["add_on"] == "" ? "" : " " + symbol["add_on"].get<std::string>());
        }
        const QString zxingShown = Child<QLabel>(window, "ZxingReads")->text();
        EXPECT_EQ(zxingShown.toStdString(), zxing.empty() ? "nothing" : zxing);
        // zbar's reading is compared only when the window says both decoders agree. For clean.png
        // that agreement and zbar's exact text are required.
        if (Child<QLabel>(window, "DecodersSay")->text() == "Both decoders read the same.") {
            EXPECT_EQ(Child<QLabel>(window, "ZbarReads")->text(), zxingShown);
        }
        if (std::string(c.file) == "clean.png") {
            EXPECT_EQ(Child<QLabel>(window, "DecodersSay")->text(), "Both decoders read the same.");
            EXPECT_EQ(Child<QLabel>(window, "ZbarReads")->text(), "UPC-A 712345678904");
        }

        // The table: a row naming each symbol and add-on, then one per line.
        const std::vector<std::vector<Label>> rows =
            TableCells(*Child<QTableWidget>(window, "ParameterTable"));
        // Walks the table in JSON order. For each symbol, the main part comes before the add-on
        // part. Each part has one heading row holding its digits, then one 11-cell row per scan
        // line. Cell 0 is not compared.
        std::size_t row = 0;
        for (const Json& symbol : json["symbols"]) {
            for (const char* part : {"main", "add_on_part"}) {
                if (!symbol.contains(part)) {
                    continue;
                }
                ASSERT_LT(row, rows.size());
                // A heading row has exactly one filled cell, which is how it is told apart from a
                // line row.
                ASSERT_EQ(rows[row].size(), 1u);
                EXPECT_TRUE(rows[row][0].text.contains(
                    QString::fromStdString(symbol[part]["digits"].get<std::string>())));
                ++row;
                for (const Json& line : symbol[part]["lines"]) {
                    SCOPED_TRACE("row " + std::to_string(row));
                    ASSERT_LT(row, rows.size());
                    const std::vector<Label>& cells = rows[row];
                    ASSERT_EQ(cells.size(), 11u);
                    ExpectLetter(cells[1], line["decode"]["grade"], "decode");
                    ExpectShows(cells[2], line["rmax"], Json(), "Rmax");
                    ExpectShows(cells[3], line["rmin"]["value"], line["rmin"]["grade"], "Rmin");
                    ExpectShows(cells[4], line["symbol_contrast"]["value"],
                                line["symbol_contrast"]["grade"], "SC");
                    ExpectShows(cells[5], line["edge_contrast_min"]["value"],
                                line["edge_contrast_min"]["grade"], "ECmin");
                    ExpectShows(cells[6], line["modulation"]["value"], line["modulation"]["grade"],
                                "MOD");
                    ExpectShows(cells[7], line["defects"]["value"], line["defects"]["grade"],
                                "Defects");
                    ExpectShows(cells[8], line["decodability"]["value"],
                                line["decodability"]["grade"], "Decodability");
                    // The quiet-zone cell reads "left/right grade", with a trailing '+' for "at
                    // least". For example, "12+/10 A" splits into "12+" and "10": the left is at
                    // least 12 modules and the right exactly 10.
                    const QStringList quiet = cells[9].text.split(QLatin1Char(' '));
                    ASSERT_EQ(quiet.size(), 2);
                    const QStringList sides = quiet.front().split(QLatin1Char('/'));
                    ASSERT_EQ(sides.size(), 2);
                    const Json& zones = line["quiet_zones"];
                    EXPECT_EQ(sides[0].endsWith(QLatin1Char('+')),
                              zones["left_at_least"].get<bool>());
                    EXPECT_EQ(sides[1].endsWith(QLatin1Char('+')),
                              zones["right_at_least"].get<bool>());
                    // The '+' is stripped so the remaining number can go through the same rounding
                    // check.
                    ExpectShows({QString(sides[0]).remove(QLatin1Char('+')), false},
                                zones["left_modules"], Json(), "left quiet zone");
                    ExpectShows({QString(sides[1]).remove(QLatin1Char('+')), false},
                                zones["right_modules"], Json(), "right quiet zone");
                    EXPECT_EQ(quiet.back().toStdString(), zones["grade"].get<std::string>());
                    EXPECT_EQ(cells[9].failing, zones["grade"] == "F");
                    ExpectLetter(cells[10], line["grade"], "line grade");
                    // Records whether any line graded F, for the check after the loop.
                    sawFailingCell = sawFailingCell || line["grade"] == "F";
                    ++row;
                }
            }
        }
        // Every table row must have been matched to the JSON. Extra rows fail here.
        EXPECT_EQ(row, rows.size());
        if (!c.options.empty()) {
            // The option case asks for 5 lines, which proves the options reached grade. The row
            // walk above proves the window made the same number.
            EXPECT_EQ(json["symbols"][0]["main"]["lines"].size(), 5u);
        }

        // The plot, as grade --plot writes it, drawn at the size the window shows it.
        const QPixmap shown = Child<QLabel>(window, "ProfilePlot")->pixmap();
        // A plot exists only when a symbol was found. Save plot must be enabled in exactly those
        // cases.
        const bool plotted = !json["symbols"].empty();
        EXPECT_EQ(Child<QPushButton>(window, "SavePlot")->isEnabled(), plotted);
        if (plotted) {
            const fs::path plot = PicturePath("expected-plot.svg");
            // Writes the reference SVG, overwriting it on each case. Without --json, grade's
            // stdout is the text report, which Copy report must reproduce.
            std::vector<std::string> plotArgs = {"grade", "--min-grade", "0", "--plot",
                                                 plot.string()};
            plotArgs.insert(plotArgs.end(), c.options.begin(), c.options.end());
            plotArgs.push_back(file);
            const ProcessResult text = RunProcess(STRIPEWELL_CLI, plotArgs);
            ASSERT_FALSE(shown.isNull());
            QImageReader reader(QString::fromStdString(plot.string()), "svg");
            // The SVG is rendered at the size of the shown pixmap. Both images are then converted
            // to ARGB32 so that only pixel values, not formats, are compared.
            reader.setScaledSize(shown.size());
            EXPECT_EQ(reader.read().convertToFormat(QImage::Format_ARGB32),
                      shown.toImage().convertToFormat(QImage::Format_ARGB32));

            // Copy report: the report as grade prints it.
            Press(window, "CopyReport");
            // The clipboard must equal grade's printed report byte for byte.
            EXPECT_EQ(desktop.ClipboardData(QStringLiteral("text/plain")).toStdString(), text.out);
        } else {
            // With no symbol, the plot label holds no pixmap.
            EXPECT_TRUE(shown.isNull());
        }
    }
    // Fails if none of the pictures above produced a failing line.
    EXPECT_TRUE(sawFailingCell) << "no picture of the table has a failing line";
}

// A stand-in for the helper that says it has begun and then waits until it is killed: Cancel
// ends it, the window shows nothing of it, and what it would say if it were asked to stop
// instead never reaches the window. Any other picture it hands to the real helper.
TEST_F(CheckPicture, CancelEndsTheCheckAndShowsNothingOfIt) {
    // clean.png gives the grade A result, and grey.png is the picture checked in its place in the
    // second stop case.
    SavePicture(Clean(), PicturePath("clean.png"));
    SavePicture(Greyed(grade::Level(30), grade::Level(90)), PicturePath("grey.png"));
    const fs::path folder = pictures.path().toStdString();
    // A result the stand-in gives if it is stopped gently: the clean picture's, grade A.
    const ProcessResult clean =
        RunProcess(HelperProgram.toStdString(), {"--", PicturePath("clean.png").string()});
    ASSERT_EQ(clean.exitCode, 0);
    // stale.txt holds that A result for the script's trap to print.
    std::ofstream(folder / "stale.txt") << clean.out;
    const fs::path pidFile = folder / "slow.pid";
    const fs::path standIn = folder / "check-stand-in";
    // The script execs the real helper unless its arguments contain "slow". With "slow", it writes
    // its pid, prints one progress line, and loops until killed. TERM, INT or HUP make it print
    // the stale A result and exit 0.
    std::ofstream(standIn) << "#!/bin/sh\n"
                              "case \"$*\" in *slow*) ;; *) exec '"
                           << HelperProgram.toStdString()
                           << "' \"$@\" ;; esac\n"
                              "trap 'cat \""
                           << (folder / "stale.txt").string() << "\"; exit 0' TERM INT HUP\n"
                           << "echo $$ > '" << pidFile.string() << "'\n"
                           << R"(echo '{"step":1,"steps":2,"doing":"Reading the picture"}')"
                           << "\nwhile :; do sleep 1; done\n";
    // Sets the mode to owner read, write and execute, so the script can be started.
    fs::permissions(standIn, fs::perms::owner_all);
    // A copy of the clean picture, so that only the name differs and sends the check into the
    // script's endless branch.
    fs::copy_file(PicturePath("clean.png"), PicturePath("slow.png"));

    // The window starts the script in place of the installed helper.
    windows::CheckPictureWindow window(desktop, QString::fromStdString(standIn.string()));
    window.show();
    // The script counts as running only once it has written its pid and the window has shown its
    // progress line. The JSON step 1 of 2 becomes "Step 1 of 2: Reading the picture".
    const auto standInRunning = [&] {
        return fs::exists(pidFile) &&
               Child<QLabel>(window, "CheckStatus")->text() == "Step 1 of 2: Reading the picture";
    };
    const auto pid = [&] {
        int number = 0;
        // Reads the pid the script wrote. An unreadable file leaves 0, which the assertion below
        // rejects.
        std::ifstream(pidFile) >> number;
        return number;
    };
    // Signal 0 only probes for the process. ESRCH means it no longer exists; a zombie not yet
    // reaped still counts as present.
    const auto gone = [](int process) { return ::kill(process, 0) != 0 && errno == ESRCH; };

    // Three ways to end a running check, each with the status expected right after it. A new check
    // shows its own starting status.
    const struct {
        const char* how;
        std::function<void()> stop;
        const char* status;
    } stops[] = {
        {"Cancel", [&] { Press(window, "CancelCheck"); }, "The check was cancelled."},
        {"another check",
         [&] { window.Check(QString::fromStdString(PicturePath("grey.png").string())); },
         "Starting the check..."},
        {"the window closed", [&] { window.close(); }, "The check was cancelled."},
    };
    for (const auto& s : stops) {
        SCOPED_TRACE(s.how);
        // Clears the previous round's pid, so the wait below sees only this round's script.
        fs::remove(pidFile);
        // The third stop closes the window, so each round shows it again.
        window.show();
        window.Check(QString::fromStdString(PicturePath("slow.png").string()));
        ASSERT_TRUE(WaitFor(standInRunning, 60000));
        EXPECT_TRUE(Child<QProgressBar>(window, "CheckProgress")->isVisible());
        EXPECT_TRUE(Child<QPushButton>(window, "CancelCheck")->isEnabled());
        // Keeps the pid so the round can wait for that very process to end.
        const int running = pid();
        ASSERT_GT(running, 0);
        ASSERT_FALSE(gone(running));

        // The status is checked straight after the stop, before any event processing.
        s.stop();
        EXPECT_EQ(Child<QLabel>(window, "CheckStatus")->text().toStdString(), s.status);
        // The window must end the script's process. Waiting on the pid catches a check that is
        // cancelled on screen while the process lives on.
        EXPECT_TRUE(WaitFor([&] { return gone(running); }, 60000)) << "the stand-in runs on";
        // The stand-in's stale result, were it let to give one, has had every chance to come.
        QCoreApplication::processEvents();
        EXPECT_NE(Child<QLabel>(window, "SymbolGrade")->text(), "4.0/06/670 (A)");
        if (std::string(s.how) == "another check") {
            // The grey check runs through the real helper, and its grade must be any letter but
            // the clean picture's A.
            ASSERT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
            // The grey picture's grade, not the clean one's.
            EXPECT_TRUE(Child<QLabel>(window, "SymbolGrade")->text().endsWith("(C)") ||
                        Child<QLabel>(window, "SymbolGrade")->text().endsWith("(B)") ||
                        Child<QLabel>(window, "SymbolGrade")->text().endsWith("(D)") ||
                        Child<QLabel>(window, "SymbolGrade")->text().endsWith("(F)"))
                << Child<QLabel>(window, "SymbolGrade")->text().toStdString();
            EXPECT_GT(Child<QTableWidget>(window, "ParameterTable")->rowCount(), 0);
        } else {
            // Cancelling or closing leaves no result at all: empty grade and table, buttons
            // disabled, progress hidden.
            EXPECT_FALSE(window.Checking());
            EXPECT_EQ(Child<QLabel>(window, "SymbolGrade")->text(), "");
            EXPECT_EQ(Child<QTableWidget>(window, "ParameterTable")->rowCount(), 0);
            EXPECT_FALSE(Child<QPushButton>(window, "CopyReport")->isEnabled());
            EXPECT_FALSE(Child<QPushButton>(window, "SavePlot")->isEnabled());
            EXPECT_FALSE(Child<QPushButton>(window, "CancelCheck")->isEnabled());
            EXPECT_FALSE(Child<QProgressBar>(window, "CheckProgress")->isVisible());
        }
    }

    // The window goes on working: the next check shows its own picture's grade.
    window.show();
    // clean.png runs through the real helper, and its grade must arrive even after three cut-off
    // checks.
    CheckAndWait(window, PicturePath("clean.png"));
    EXPECT_EQ(Child<QLabel>(window, "SymbolGrade")->text(), "4.0/06/670 (A)");
}

// A helper that cannot start, says nothing, or says what it should not leaves the window with
// the reason and nothing else.
TEST_F(CheckPicture, AHelperThatFailsIsNamedAndShowsNoResult) {
    SavePicture(Clean(), PicturePath("clean.png"));
    const fs::path folder = pictures.path().toStdString();
    const struct {
        const char* name;
        // The "missing" case writes no file, so starting the program fails. The status ends in the
        // system's reason, which is why only the prefix is compared.
        const char* script; // empty: no program at all
        std::string status;
        // The line limit given to the window. Only the endless case lowers it.
        qsizetype mostLine = windows::CheckPictureWindow::MostOutputLine;
    } helpers[] = {
        {"missing", "", "The check cannot start: " + (folder / "missing").string() + ": "},
        {"exits", "#!/bin/sh\nexit 3\n",
         "The check of \"" + PicturePath("clean.png").string() +
             "\" stopped: its helper program ended with exit status 3 before its result"},
        {"killed", "#!/bin/sh\nkill -9 $$\n",
         "The check of \"" + PicturePath("clean.png").string() +
             "\" stopped: its helper program ended before its result, on a signal"},
        {"garbled", "#!/bin/sh\necho '{\"step\": 1'\n",
         "The check's helper program wrote a line that is not JSON"},
        {"half", "#!/bin/sh\necho '{\"result\": {\"decoders\": {}}}'\n",
         "The check's helper program wrote a line without what it should hold: "},
        // A line that never ends, from a helper that would wait for ever after it.
        {"endless", "#!/bin/sh\nhead -c 3000000 /dev/zero | tr '\\0' x\nexec sleep 600\n",
         "The check of \"" + PicturePath("clean.png").string() +
             "\" stopped: its helper program wrote a line of more than 1000000 bytes",
         1000000},
    };
    for (const auto& helper : helpers) {
        SCOPED_TRACE(helper.name);
        const fs::path program = folder / helper.name;
        // Only non-empty scripts are written and made executable.
        if (std::string(helper.script).empty() == false) {
            std::ofstream(program) << helper.script;
            fs::permissions(program, fs::perms::owner_all);
        }
        // A new window per case, so no result or state carries over between helpers.
        windows::CheckPictureWindow window(desktop, QString::fromStdString(program.string()),
                                           helper.mostLine);
        window.show();
        window.Check(QString::fromStdString(PicturePath("clean.png").string()));
        ASSERT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
        // startsWith because each status goes on with details, such as the system error or the
        // missing field.
        EXPECT_TRUE(Child<QLabel>(window, "CheckStatus")
                        ->text()
                        .startsWith(QString::fromStdString(helper.status)))
            << Child<QLabel>(window, "CheckStatus")->text().toStdString();
        EXPECT_EQ(Child<QLabel>(window, "SymbolGrade")->text(), "");
        EXPECT_EQ(Child<QTableWidget>(window, "ParameterTable")->rowCount(), 0);
        EXPECT_FALSE(Child<QPushButton>(window, "CopyReport")->isEnabled());
        // Check again stays enabled so the user can retry after the failure.
        EXPECT_TRUE(Child<QPushButton>(window, "CheckAgain")->isEnabled());
    }
}

// A picture comes from the open dialog, a drop on the window, or the export dialog's last save;
// the open dialog opens where the last picture came from.
TEST_F(CheckPicture, APictureComesOpenedDroppedOrJustExported) {
    // A settings file without the window's keys, so the open dialog starts in the desktop's
    // pictures folder.
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=0\n");
    Start();
    SavePicture(Clean(), PicturePath("clean.png"));
    // A second folder, so the test can tell which folder the open dialog starts in after a drop.
    const fs::path elsewhere = fs::path(home.path().toStdString()) / "scans";
    fs::create_directories(elsewhere);
    SavePicture(grade::Blurred(Clean(), 4.5), elsewhere / "blurred.png");

    // Ctrl+G from the number box opens the window.
    QTest::keyClick(Child<QLineEdit>(*form, "BarTextInput"), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(WaitFor([&] { return form->CheckWindow() && form->CheckWindow()->isVisible(); }));
    windows::CheckPictureWindow& window = *form->CheckWindow();
    EXPECT_EQ(window.windowTitle(), "Check a picture");
    // Nothing has been exported or checked yet, so both buttons start disabled.
    EXPECT_FALSE(Child<QPushButton>(window, "CheckExported")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(window, "CheckAgain")->isEnabled());

    // Opened: the dialog offers the pictures the readers read, in the pictures folder at first.
    desktop.openAnswers.push_back(QString::fromStdString(PicturePath("clean.png").string()));
    Press(window, "OpenPicture");
    // Exactly one open dialog was shown, and its folder and filters were recorded.
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    EXPECT_EQ(desktop.openRequests[0].folder, desktop.pictures);
    EXPECT_EQ(desktop.openRequests[0].filters,
              QStringList({"Pictures (*.bmp *.gif *.jpg *.jpeg *.png)", "All files (*)"}));
    // Choosing a file in the dialog starts the check without a further press.
    ASSERT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
    EXPECT_EQ(Child<QLabel>(window, "SymbolGrade")->text(), "4.0/06/670 (A)");
    // The label's tooltip holds the full path of the checked picture.
    EXPECT_EQ(Child<QLabel>(window, "PictureFile")->toolTip().toStdString(),
              PicturePath("clean.png").string());

    // Dropped: a picture from another folder, which the open dialog starts in next.
    QMimeData dropped;
    dropped.setUrls(
        {QUrl::fromLocalFile(QString::fromStdString((elsewhere / "blurred.png").string()))});
    // The enter event must be accepted, since a drag that is refused there never gets its drop.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    // The drop starts the check at once, so Checking is already true.
    QCoreApplication::sendEvent(&window, &drop);
    EXPECT_TRUE(window.Checking());
    ASSERT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
    EXPECT_EQ(Child<QLabel>(window, "PictureFile")->toolTip().toStdString(),
              (elsewhere / "blurred.png").string());
    EXPECT_NE(Child<QLabel>(window, "SymbolGrade")->text(), "4.0/06/670 (A)");
    // An empty answer cancels the dialog, but the request still shows that the folder followed the
    // dropped picture.
    desktop.openAnswers.push_back({}); // cancelled
    Press(window, "OpenPicture");
    ASSERT_EQ(desktop.openRequests.size(), 2u);
    EXPECT_EQ(desktop.openRequests[1].folder.toStdString(), elsewhere.string());

    // Two files, or a web address, are no picture to drop.
    QMimeData two;
    // Two local files are refused: a drop takes exactly one picture.
    two.setUrls({QUrl::fromLocalFile(QStringLiteral("/a.png")),
                 QUrl::fromLocalFile(QStringLiteral("/b.png"))});
    QMimeData web;
    // A non-local URL is refused as well.
    web.setUrls({QUrl(QStringLiteral("https://www.stripewell.example/a.png"))});
    for (QMimeData* refused : {&two, &web}) {
        QDragEnterEvent refusedEnter(QPoint(100, 100), Qt::CopyAction, refused, Qt::LeftButton, {});
        QCoreApplication::sendEvent(&window, &refusedEnter);
        EXPECT_FALSE(refusedEnter.isAccepted());
    }

    // Just exported: the export dialog's last picture (an SVG is none), checked at a press.
    window.close();
    Click("UPCEButton");
    Make(QStringLiteral("4252614"));
    const QString exported = pictures.filePath(QStringLiteral("exported.png"));
    // Two save answers, used in order by the two MakeGraphic presses below: first the PNG, then
    // the SVG.
    desktop.saveAnswers.push_back({exported, 4});
    desktop.saveAnswers.push_back({pictures.filePath(QStringLiteral("outline.svg")), 5});
    // Answers the modal export dialog by pressing MakeGraphic twice, so the SVG is the last save.
    answerModal = [](QWidget& modal) {
        for (int press = 0; press < 2; ++press) {
            QTest::mouseClick(Child<QPushButton>(modal, "MakeGraphic"), Qt::LeftButton);
        }
    };
    Click("BuildGraphic");
    // Cleared so that no later modal is answered by this handler.
    answerModal = nullptr;
    // Focus is returned to the main form before the menu action, as the export dialog's close may
    // still hold it.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(QFileInfo::exists(exported));
    ASSERT_TRUE(QFileInfo::exists(pictures.filePath(QStringLiteral("outline.svg"))));
    // From the menu: the accelerator has a test of its own, and the export dialog's close may still
    // be handing the keyboard back here.
    form->findChild<QAction*>(QStringLiteral("CheckPictureAction"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return window.isVisible(); }));
    // Enabled now, and it checks the PNG even though the SVG was saved after it.
    ASSERT_TRUE(Child<QPushButton>(window, "CheckExported")->isEnabled());
    Press(window, "CheckExported");
    ASSERT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
    EXPECT_EQ(Child<QLabel>(window, "PictureFile")->toolTip(), exported);
    // The exported UPC-E digits come back through ZXing-cpp, which shows that the checked file is
    // the export.
    EXPECT_EQ(Child<QLabel>(window, "ZxingReads")->text(), "UPC-E 04252614");
    // None of the steps raised an error box.
    EXPECT_TRUE(desktop.errors.empty());
}

// Save plot writes the plot grade --plot writes, through the save dialog and the atomic writer;
// it never replaces the picture, and a write that fails says why in the error box.
TEST_F(CheckPicture, SavePlotWritesThePlotAndNeverThePicture) {
    SavePicture(Clean(), PicturePath("clean.png"));
    // The picture's bytes before any save, to prove that a refused save leaves them untouched.
    const std::string picture = FileText(PicturePath("clean.png"));
    windows::CheckPictureWindow window(desktop);
    window.show();
    CheckAndWait(window, PicturePath("clean.png"));
    // "--plot -" writes the SVG to stdout, which serves as the reference content.
    const ProcessResult plotted =
        RunProcess(STRIPEWELL_CLI, {"grade", "--plot", "-", PicturePath("clean.png").string()});
    ASSERT_EQ(plotted.exitCode, 0);

    const QString saved = pictures.filePath(QStringLiteral("plot.svg"));
    // Four dialog answers, one per press: a good path, the picture itself, a path in a folder that
    // does not exist, and an empty answer that cancels.
    desktop.saveAnswers = {{saved, 1},
                           {QString::fromStdString(PicturePath("clean.png").string()), 1},
                           {pictures.filePath(QStringLiteral("no such folder/plot.svg")), 1},
                           {}};
    Press(window, "SavePlot");
    ASSERT_EQ(desktop.saveRequests.size(), 1u);
    EXPECT_EQ(desktop.saveRequests[0].filters, QStringList({"SVG picture (*.svg)"}));
    EXPECT_EQ(desktop.saveRequests[0].folder, pictures.path());
    // The saved file must be byte-for-byte the command line's plot.
    EXPECT_EQ(FileText(saved.toStdString()), plotted.out);
    EXPECT_TRUE(desktop.errors.empty());

    // Choosing the checked picture as the target is refused with an error box.
    Press(window, "SavePlot");
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0].text.toStdString(),
              "The plot would replace \"" + PicturePath("clean.png").string() +
                  "\", the picture it grades: choose another name.");
    // The picture's bytes are unchanged after the refusal.
    EXPECT_EQ(FileText(PicturePath("clean.png")), picture);

    // The write fails because the folder does not exist, and the system's reason appears in the
    // error box.
    Press(window, "SavePlot");
    ASSERT_EQ(desktop.errors.size(), 2u);
    EXPECT_EQ(desktop.errors[1].text.toStdString(),
              "Cannot write the profile plot to \"" +
                  pictures.filePath(QStringLiteral("no such folder/plot.svg")).toStdString() +
                  "\": No such file or directory.");

    // Cancelling writes nothing and raises no error.
    Press(window, "SavePlot"); // cancelled
    EXPECT_EQ(desktop.errors.size(), 2u);
    // Only the picture and the one good plot remain; neither the refused nor the failed save left
    // a file behind.
    EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files), QStringList({"clean.png", "plot.svg"}));
}

// The window's settings come from the settings file and go back to it at the close; a file from
// before them starts the window with grade's own.
TEST_F(CheckPicture, ItsSettingsAreKeptInTheSettingsFile) {
    // Every one of the window's keys is set to a value other than its default, so the test sees
    // that they are read.
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\nCheckLines=25\nCheckAperture=0.3\n"
                    "CheckReflectanceMin=2.5\nCheckReflectanceMax=88\nCheckFolder=" +
                    pictures.path().toStdString() + "\n[TipoftheDay]\nEnabled=0\n");
    // Starts the main form, which reads the settings file above.
    Start();
    form->findChild<QAction*>(QStringLiteral("CheckPictureAction"))->trigger();
    ASSERT_NE(form->CheckWindow(), nullptr);
    windows::CheckPictureWindow& window = *form->CheckWindow();
    EXPECT_EQ(Child<QSpinBox>(window, "ScanLines")->value(), 25);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(window, "Aperture")->value(), 0.3);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(window, "ReflectanceMin")->value(), 2.5);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(window, "ReflectanceMax")->value(), 88);
    desktop.openAnswers.push_back({});
    Press(window, "OpenPicture");
    ASSERT_EQ(desktop.openRequests.size(), 1u);
    // The open dialog starts in CheckFolder from the settings file.
    EXPECT_EQ(desktop.openRequests[0].folder, pictures.path());

    // An aperture of 0 is written back as an empty value, as the check on CheckAperture shows.
    SetSettings(window, 7, 0, 1, 99.5);
    // Closing the main form writes the settings back to the file.
    CloseWindow();
    auto file = Settings();
    // "?" is the default, which tells a missing key apart from an empty one.
    EXPECT_EQ(file.ReadString("Settings", "CheckLines", "?"), "7");
    EXPECT_EQ(file.ReadString("Settings", "CheckAperture", "?"), "");
    EXPECT_EQ(file.ReadString("Settings", "CheckReflectanceMin", "?"), "1");
    EXPECT_EQ(file.ReadString("Settings", "CheckReflectanceMax", "?"), "99.5");
    // The dialog was cancelled, so the folder is still the one read at start.
    EXPECT_EQ(file.ReadString("Settings", "CheckFolder", "?"), pictures.path().toStdString());

    // A file from before the window's keys, and a start that never opens the window.
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=0\n");
    Start();
    form->findChild<QAction*>(QStringLiteral("CheckPictureAction"))->trigger();
    windows::CheckPictureWindow& fresh = *form->CheckWindow();
    EXPECT_EQ(Child<QSpinBox>(fresh, "ScanLines")->value(), 10);
    EXPECT_EQ(Child<QDoubleSpinBox>(fresh, "Aperture")->text(), "GS1's 06");
    EXPECT_EQ(Child<QDoubleSpinBox>(fresh, "ReflectanceMin")->value(), 0);
    EXPECT_EQ(Child<QDoubleSpinBox>(fresh, "ReflectanceMax")->value(), 100);
    CloseWindow();
    // A key set in the file survives a start and close in which the window was never opened.
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\nCheckLines=40\n[TipoftheDay]\nEnabled=0\n");
    Start();
    CloseWindow();
    EXPECT_EQ(Settings().ReadString("Settings", "CheckLines", "?"), "40");
}

// The way in: the menu above the client area, by its title's letter or by the accelerator from
// whichever control has the focus; the client area keeps its size and every control its place.
TEST_F(CheckPicture, TheMenuBarOpensTheWindowFromEveryControl) {
    SetSettingsFile(
        "[Settings]\nCount=5\nInstDt=2612\nSupplemental=5 digit\n[TipoftheDay]\nEnabled=0\n");
    Start();
    auto* bar = Child<QMenuBar>(*form, "MenuBar");
    auto* clientArea = Child<QWidget>(*form, "ClientArea");
    // The menu bar spans the full 455-pixel width at the top, and the client area sits below it
    // with a 5-pixel margin: 5 + 445 + 5 = 455 wide and 5 + 379 + 5 = 389 tall, plus the bar.
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 455, bar->height()));
    EXPECT_GT(bar->height(), 0);
    EXPECT_EQ(clientArea->geometry(), QRect(5, bar->height() + 5, 445, 379));
    EXPECT_EQ(form->size(), QSize(455, 389 + bar->height()));
    auto* tools = Child<QMenu>(*form, "ToolsMenu");
    // The title's letter O is the Alt+O that opens the menu below.
    EXPECT_EQ(tools->title(), "T&ools");
    // Each window of the menu: its entry, its letter in the menu and its accelerator.
    const struct {
        const char* caption;
        Qt::Key letter;
        const char* shortcut;
        Qt::Key key;
        std::function<QWidget*()> window;
    } entries[] = {
        {"Check a &picture...", Qt::Key_P, "Ctrl+G", Qt::Key_G,
         [this] { return form->CheckWindow(); }},
        {"&Label sheets...", Qt::Key_L, "Ctrl+L", Qt::Key_L,
         [this] { return form->LabelSheetsWindow(); }},
        {"&Batch pictures...", Qt::Key_B, "Ctrl+B", Qt::Key_B,
         [this] { return form->BatchPicturesWindow(); }},
    };
    // The menu holds exactly these entries, in this order.
    ASSERT_EQ(tools->actions().size(), static_cast<qsizetype>(std::size(entries)));
    for (std::size_t i = 0; i < std::size(entries); ++i) {
        EXPECT_EQ(tools->actions()[static_cast<qsizetype>(i)]->text(),
                  QString::fromUtf8(entries[i].caption));
        EXPECT_EQ(tools->actions()[static_cast<qsizetype>(i)]->shortcut(),
                  QKeySequence(QString::fromLatin1(entries[i].shortcut)));
    }

    // No button's caption takes the menu's letter.
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
        // A button caption with &O would claim the Alt+O the menu uses.
        EXPECT_FALSE(button->text().contains(QStringLiteral("&O"), Qt::CaseInsensitive))
            << button->objectName().toStdString();
    }

    // A window counts as opened only once it exists and is visible.
    const auto opened = [](QWidget* window) { return window != nullptr && window->isVisible(); };
    for (const auto& entry : entries) {
        SCOPED_TRACE(entry.caption);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Alt+O opens the Tools menu, and the entry's letter then picks its window.
        QTest::keyClick(form.get(), Qt::Key_O, Qt::AltModifier);
        ASSERT_TRUE(WaitFor([&] { return tools->isVisible(); }));
        QTest::keyClick(tools, entry.letter);
        ASSERT_TRUE(WaitFor([&] { return opened(entry.window()); }));
        // Closed again so the next round sees a fresh opening.
        entry.window()->close();
    }

    std::vector<QWidget*> focusable;
    // Collects the controls a user can focus. A control with a focus proxy passes focus on, so
    // hasFocus would never become true on it.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus &&
            control->focusProxy() == nullptr) {
            focusable.push_back(control);
        }
    }
    // At least 20 controls, so the loop below covers the form and not just a few widgets.
    EXPECT_GE(focusable.size(), 20u);
    for (QWidget* control : focusable) {
        for (const auto& entry : entries) {
            SCOPED_TRACE(control->objectName().toStdString() + " " + entry.shortcut);
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            // Leaving the point size box puts the focus into the number box; from there it goes
            // where it is put.
            Child<QLineEdit>(*form, "BarTextInput")->setFocus();
            QCoreApplication::processEvents();
            control->setFocus();
            ASSERT_TRUE(WaitFor([&] { return control->hasFocus(); }));
            // Each accelerator is pressed with focus in each control, so no control can swallow
            // it.
            QTest::keyClick(control, entry.key, Qt::ControlModifier);
            EXPECT_TRUE(WaitFor([&] { return opened(entry.window()); }));
            entry.window()->close();
        }
    }
    // No step of the walk raised an error box.
    EXPECT_TRUE(desktop.errors.empty());
}

} // namespace
} // namespace stripewell::testing
