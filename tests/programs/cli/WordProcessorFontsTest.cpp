// SPDX-License-Identifier: MIT
#include "tests/support/Decoders.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace stripewell {
namespace {

using testing::RunProcess;

constexpr const char* Families[] = {"UPCA a Ferrule", "UPCA a Plain Ferrule", "UPCE a Ferrule",
                                    "UPCA b Ferrule", "UPCA b Plain Ferrule", "UPCE b Ferrule",
                                    "UPCA c Ferrule", "UPCA c Plain Ferrule", "UPCE c Ferrule",
                                    "UPCA d Ferrule", "UPCA d Plain Ferrule", "UPCE d Ferrule",
                                    "UPCA e Ferrule", "UPCA e Plain Ferrule", "UPCE e Ferrule"};

// The families fontconfig lists in the environment, among ours.
std::vector<std::string> FerruleFamiliesListed(const std::vector<std::string>& environment) {
    const auto listed = RunProcess("/usr/bin/fc-list", {":", "family"}, environment);
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<std::string> lines;
    std::istringstream in(listed.out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    std::vector<std::string> found;
    for (const char* family : Families) {
        if (std::find(lines.begin(), lines.end(), family) != lines.end()) {
            found.emplace_back(family);
        }
    }
    return found;
}

// A user's fontconfig that searches the system's own font folder and the user's, as a
// distribution's does, but not /usr/local, so that the fonts of an installation there cannot
// hide what the set-up does; it keeps its cache in the user's home.
void WriteFontconfig(const std::filesystem::path& file) {
    std::ofstream(file) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <cachedir prefix="xdg">fontconfig</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
)";
}

// An installation under a prefix fontconfig does not search: its setup-user makes the fonts known
// to the user's fontconfig, so LibreOffice sets the copied bar code in our font, embeds it in the
// PDF it exports, and the printed bar code scans.
TEST(WordProcessorFonts, SetupUserMakesAnInstallationsFontsUsableInLibreOffice) {
    if (!std::filesystem::exists(testing::Soffice)) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const testing::TempDir scratch;
    const std::filesystem::path prefix = scratch.path() / "opt" / "stripewell";
    const std::filesystem::path home = scratch.path() / "home";
    std::filesystem::create_directories(home);
    WriteFontconfig(scratch.path() / "fonts.conf");
    const std::vector<std::string> environment = {
        "HOME=" + home.string(),
        "XDG_DATA_HOME=" + (home / ".local" / "share").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(),
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "FONTCONFIG_FILE=" + (scratch.path() / "fonts.conf").string(),
    };

    const auto installed =
        RunProcess(CMAKE_COMMAND, {"--install", STRIPEWELL_BUILD_DIR, "--prefix", prefix.string()},
                   environment);
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    ASSERT_TRUE(FerruleFamiliesListed(environment).empty());

    const std::filesystem::path cli = prefix / "bin" / "stripewell-cli";
    const auto setUp = RunProcess(cli, {"setup-user"}, environment);
    ASSERT_EQ(setUp.exitCode, 0) << setUp.err;
    const std::filesystem::path link = home / ".local" / "share" / "fonts" / "stripewell";
    EXPECT_NE(setUp.out.find("\n" + link.string() + "\n"), std::string::npos) << setUp.out;
    EXPECT_EQ(setUp.err, "");
    std::error_code noLink;
    EXPECT_EQ(std::filesystem::read_symlink(link, noLink),
              prefix / "share" / "fonts" / "stripewell");
    EXPECT_EQ(FerruleFamiliesListed(environment),
              std::vector<std::string>(std::begin(Families), std::end(Families)));

    // Known now, so a second run leaves the link and writes nothing.
    const auto again = RunProcess(cli, {"setup-user"}, environment);
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, "");

    const auto encoded = RunProcess(cli, {"encode", "--rtf", "--sup5", "54495", "71234567890"});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    const std::filesystem::path rtf = scratch.path() / "paste.rtf";
    std::ofstream(rtf, std::ios::binary) << encoded.out;
    const testing::OfficeRun converted = testing::ConvertWithLibreOffice(
        home, "pdf", scratch.path(), {rtf}, std::chrono::seconds(90), environment);
    ASSERT_TRUE(converted) << converted.output;
    const std::filesystem::path pdf = scratch.path() / "paste.pdf";

    // pdffonts: name, type, encoding, then "yes" when the font is embedded.
    const auto fonts = RunProcess("/usr/bin/pdffonts", {pdf.string()});
    ASSERT_EQ(fonts.exitCode, 0) << fonts.err;
    const std::size_t at = fonts.out.find("+UPCAdFerrule ");
    ASSERT_NE(at, std::string::npos) << fonts.out;
    const std::string row = fonts.out.substr(at, fonts.out.find('\n', at) - at);
    std::istringstream fields(row);
    std::string name, type, encoding, embedded;
    fields >> name >> type >> encoding >> embedded;
    EXPECT_EQ(embedded, "yes") << row;

    const auto rendered = RunProcess(PDFTOPPM, {"-r", "300", "-png", "-singlefile", pdf.string(),
                                                (scratch.path() / "page").string()});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_TRUE(testing::BothDecodersRead(testing::ReadPictureFile(scratch.path() / "page.png"),
                                          "UPC-A", "712345678904", "54495"));
}

// The processes whose command line names the folder.
std::vector<std::string> ProcessesNaming(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        const std::string command((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (command.find(folder.string()) != std::string::npos) {
            found.push_back(entry.path().filename().string() + ": " + command);
        }
    }
    return found;
}

// A conversion that takes too long is ended with every process it started, so a hung word
// processor fails its test instead of outliving it. The word processor's stand-in never ends on
// its own: it starts a helper of its own in the background, then waits for ever.
TEST(WordProcessorFonts, ARunOutOfTimeLeavesNoProcessBehind) {
    const testing::TempDir scratch;
    const std::filesystem::path waiter = scratch.path() / "waits-for-ever.sh";
    const std::filesystem::path started = scratch.path() / "helper-started";
    std::ofstream(waiter) << "while :; do sleep 1000; done\n";
    const std::filesystem::path office = scratch.path() / "office.sh";
    std::ofstream(office) << "/bin/sh " << waiter << " &\n"
                          << "echo started > " << started << "\n"
                          << "exec /bin/sh " << waiter << "\n";
    const testing::OfficeRun run =
        testing::RunInOwnGroup({"/bin/sh", office.string()}, {"PATH=/usr/bin:/bin"},
                               scratch.path() / "office.log", std::chrono::seconds(5));
    EXPECT_TRUE(run.timedOut);
    EXPECT_FALSE(run);
    EXPECT_NE(run.output.find("(killed after 5 s)"), std::string::npos) << run.output;
    ASSERT_TRUE(std::filesystem::exists(started)) << "the stand-in never started its helper";
    // A killed process may take a moment to be gone from /proc.
    std::vector<std::string> left;
    for (int i = 0; i < 600 && !(left = ProcessesNaming(waiter)).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(left, std::vector<std::string>{});
}

} // namespace
} // namespace stripewell
