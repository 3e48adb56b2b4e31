// SPDX-License-Identifier: MIT
#include "config/BuildConfig.h"
#include "settings/DiskFileStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsModel.h"
#include "tests/support/Process.h"

#include <QDir>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace stripewell::testing {
namespace {

// The real program, started twice in a fresh home whose documents hold an empty Tallon folder.
TEST(Program, FirstStartSeedsTheSettingsAndTheNextStartCountsOn) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("Documents/Tallon"))));
    const std::string homePath = home.path().toStdString();
    const std::filesystem::path file = homePath + "/Documents/Tallon/stripewelltips.ini";
    const std::vector<std::string> env = {"HOME=" + homePath,
                                          "XDG_CONFIG_HOME=" + homePath + "/.config",
                                          "QT_QPA_PLATFORM=offscreen"};
    settings::DiskFileStore disk;
    settings::SettingsFile settings(file, disk);
    auto count = [&] { return settings.ReadString("Settings", "Count", ""); };
    auto stampOf = [](QDate date) {
        return std::to_string(settings::MonthStamp(date.year(), date.month()));
    };
    const QDate before = QDate::currentDate();

    ASSERT_TRUE(RunProcessUntil(
        STRIPEWELL_GUI, {}, env,
        [&] { return count() == "1" && settings.ReadString("Settings", "InstDt", "") != ""; },
        30000));
    const std::string seeded = disk.Read(file).value_or("");
    // The installation month is this month, whichever side of a month's end the start fell.
    const std::string installed = settings.ReadString("Settings", "InstDt", "");
    EXPECT_TRUE(installed == stampOf(before) || installed == stampOf(QDate::currentDate()))
        << installed;
    const std::string expectedStart = "[Settings]\nHintsOff=0\nCount=1\nLeft=";
    EXPECT_EQ(seeded.substr(0, expectedStart.size()), expectedStart);
    const auto rest = seeded.find("\nType=A");
    ASSERT_NE(rest, std::string::npos) << seeded;
    EXPECT_EQ(seeded.substr(rest),
              "\nType=A\nHR=1\nSupplemental=None\nFontSize=C\nPointSize=48\nResolution=600\n"
              "Format=bmp\nData=71234567890\nDataSupplemental=\nSimple=0\nLabelSize=4\n"
              "LabelExplain=1\nInstDt=" +
                  installed + "\n");

    ASSERT_TRUE(RunProcessUntil(
        STRIPEWELL_GUI, {}, env, [&] { return count() == "2"; }, 30000));
}

// A fresh home without the folder: the first start makes it from the installation and seeds it.
TEST(Program, FirstStartWithoutTheFolderSetsItUp) {
    QTemporaryDir home;
    const std::string homePath = home.path().toStdString();
    const std::filesystem::path folder = homePath + "/Documents/Tallon";
    const std::vector<std::string> env = {"HOME=" + homePath,
                                          "XDG_CONFIG_HOME=" + homePath + "/.config",
                                          "QT_QPA_PLATFORM=offscreen"};
    settings::DiskFileStore disk;
    settings::SettingsFile settings(folder / "stripewelltips.ini", disk);
    ASSERT_TRUE(RunProcessUntil(
        STRIPEWELL_GUI, {}, env,
        [&] {
            return settings.ReadString("Settings", "Count", "") == "1" &&
                   settings.ReadString("TipoftheDay", "Position", "") == "1";
        },
        30000));
    EXPECT_TRUE(settings.SectionExists("Tips"));
    EXPECT_TRUE(std::filesystem::exists(folder / "kv164.rtf"));
}

// The real program with each kind of argument, each in a fresh home: its own options are
// answered without a window, the toolkit's are the toolkit's, and anything else is refused
// before the window opens or the first start makes a folder.
TEST(Program, ArgumentsAreAnsweredRefusedOrLeftToTheToolkit) {
    const std::string usage = "Usage: stripewell [--help | --version]\n";
    const struct {
        std::vector<std::string> args;
        const char* platform; // QT_QPA_PLATFORM
        bool opens;           // the window opens (and is closed with SIGTERM)
        int exitCode;         // when it does not
        std::string out;      // a prefix of standard output
        std::string err;
    } cases[] = {
        {{}, "offscreen", true, 0, "", ""},
        {{"--help"}, "", false, 0, usage, ""},
        {{"-h"}, "", false, 0, usage, ""},
        {{"--version"}, "", false, 0, "stripewell " STRIPEWELL_VERSION "\n", ""},
        {{"--bogus", "--version"}, "", false, 0, "stripewell " STRIPEWELL_VERSION "\n", ""},
        {{"--bogus"},
         "offscreen",
         false,
         64,
         "",
         "stripewell: unknown argument '--bogus'\n" + usage},
        {{"file.txt"},
         "offscreen",
         false,
         64,
         "",
         "stripewell: unknown argument 'file.txt'\n" + usage},
        {{"-"}, "offscreen", false, 64, "", "stripewell: unknown argument '-'\n" + usage},
        {{"-style", "Fusion", "extra", "file.txt"},
         "offscreen",
         false,
         64,
         "",
         "stripewell: unknown argument 'extra'\n" + usage},
        // The command line's platform wins over the environment's, which has none by that name.
        {{"-platform", "offscreen"}, "no-such-platform", true, 0, "", ""},
        {{"-style", "Fusion", "-reverse"}, "offscreen", true, 0, "", ""},
    };
    for (const auto& c : cases) {
        std::string name;
        for (const std::string& arg : c.args) {
            name += arg + " ";
        }
        SCOPED_TRACE(name);
        QTemporaryDir home;
        QTemporaryDir runtime; // the toolkit's private folder, so that it has nothing to say
        const std::string homePath = home.path().toStdString();
        const std::filesystem::path folder = homePath + "/Documents/Tallon";
        settings::DiskFileStore disk;
        settings::SettingsFile settings(folder / "stripewelltips.ini", disk);
        const auto opened = [&] { return settings.ReadString("Settings", "Count", "") == "1"; };
        const ProcessResult run =
            RunProcessAndSignal(STRIPEWELL_GUI, c.args, SIGTERM, opened,
                                {"HOME=" + homePath, "XDG_CONFIG_HOME=" + homePath + "/.config",
                                 "XDG_RUNTIME_DIR=" + runtime.path().toStdString(),
                                 std::string("QT_QPA_PLATFORM=") + c.platform});
        if (c.opens) {
            EXPECT_TRUE(opened()) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(folder));
    }
}

} // namespace
} // namespace stripewell::testing
