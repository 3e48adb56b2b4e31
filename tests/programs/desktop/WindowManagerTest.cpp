// SPDX-License-Identifier: MIT
// The real program under a real X server with a window manager that frames its windows: where
// the windows open is measured from outside, as a user sees it.
#include "settings/DiskFileStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsModel.h"
#include "tests/support/BackgroundProcess.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QDate>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

namespace stripewell::testing {
namespace {

// How long a window may take to appear or a program to end: far beyond what either needs, so
// that only a fault reaches it. Every wait polls; none is the proof.
constexpr int Patience = 60000;
constexpr int ScreenWidth = 1280;
constexpr int ScreenHeight = 1024;

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
    Point operator+(const Point& other) const { return {x + other.x, y + other.y}; }
};

void PrintTo(const Point& point, std::ostream* out) {
    *out << "(" << point.x << ", " << point.y << ")";
}

// A window as the server and the window manager have it: its frame (title bar and border)
// and its inside.
struct Placement {
    Point frame;
    int frameWidth = 0;
    int frameHeight = 0;
    Point inside;
    int insideHeight = 0;
};

bool WaitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Patience);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

int FieldOf(const std::string& text, const std::string& label) {
    const std::regex field(label + ":\\s*(-?\\d+)");
    std::smatch match;
    return std::regex_search(text, match, field) ? std::stoi(match[1]) : 0;
}

// An X server of its own (on the first free display) with openbox managing its windows, and
// the X tools that look at them and act as a user would.
class XSession {
public:
    // Empty when it is running; otherwise why not.
    std::string Start(const std::filesystem::path& folder) {
        const std::string server = FindProgram("Xvfb");
        for (const char* tool : {"openbox", "xdotool", "xwininfo", "xprop"}) {
            m_tools[tool] = FindProgram(tool);
            if (m_tools[tool].empty()) {
                return std::string(tool) + " is not installed (scripts/install-deps.sh)";
            }
        }
        m_server = std::make_unique<BackgroundProcess>(
            server,
            std::vector<std::string>{"-displayfd", "1", "-nolisten", "tcp", "-screen", "0",
                                     std::to_string(ScreenWidth) + "x" +
                                         std::to_string(ScreenHeight) + "x24"},
            std::vector<std::string>{}, folder / "xvfb.log");
        const std::optional<std::string> number = m_server->ReadLine(Patience);
        if (!number || number->empty()) {
            return "Xvfb did not start (" + (folder / "xvfb.log").string() + ")";
        }
        m_display = ":" + *number;

        // A key binding of our own, whatever the machine's openbox configuration says.
        const std::filesystem::path config = folder / "openbox-rc.xml";
        std::ofstream(config) << R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard><keybind key="A-F4"><action name="Close"/></keybind></keyboard>
</openbox_config>
)";
        m_windowManager = std::make_unique<BackgroundProcess>(
            m_tools["openbox"], std::vector<std::string>{"--config-file", config.string()},
            std::vector<std::string>{"DISPLAY=" + m_display, "HOME=" + folder.string()},
            folder / "openbox.log");
        const bool managing = WaitUntil([this] {
            return Tool("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
                   std::string::npos;
        });
        return managing ? "" : "openbox did not start managing " + m_display;
    }

    const std::string& Display() const { return m_display; }

    std::string Tool(const std::string& tool, const std::vector<std::string>& args) const {
        return RunProcess(m_tools.at(tool), args, {"DISPLAY=" + m_display}).out;
    }

    // The shown window with exactly this title, once the window manager has framed it.
    std::optional<std::string> Shown(const std::string& title) const {
        std::istringstream ids(
            Tool("xdotool", {"search", "--onlyvisible", "--name", "^" + title + "$"}));
        std::string id;
        while (ids >> id) {
            if (PlacementOf(id)) {
                return id;
            }
        }
        return std::nullopt;
    }

    std::string WaitForWindow(const std::string& title) const {
        std::string found;
        EXPECT_TRUE(WaitUntil([&] {
            const std::optional<std::string> id = Shown(title);
            found = id.value_or("");
            return id.has_value();
        })) << "no window \""
            << title << "\"";
        return found;
    }

    void WaitUntilGone(const std::string& title) const {
        EXPECT_TRUE(WaitUntil([&] { return !Shown(title); }))
            << "the window \"" << title << "\" stays";
    }

    std::optional<Placement> PlacementOf(const std::string& id) const {
        const std::string info = Tool("xwininfo", {"-id", id});
        const std::string extents = Tool("xprop", {"-id", id, "-notype", "_NET_FRAME_EXTENTS"});
        std::smatch match;
        const std::regex sides("= (\\d+), (\\d+), (\\d+), (\\d+)");
        if (info.find("IsViewable") == std::string::npos ||
            !std::regex_search(extents, match, sides)) {
            return std::nullopt;
        }
        const int left = std::stoi(match[1]);
        const int right = std::stoi(match[2]);
        const int top = std::stoi(match[3]);
        const int bottom = std::stoi(match[4]);
        Placement placement;
        placement.inside = {FieldOf(info, "Absolute upper-left X"),
                            FieldOf(info, "Absolute upper-left Y")};
        placement.frame = {placement.inside.x - left, placement.inside.y - top};
        placement.frameWidth = FieldOf(info, "Width") + left + right;
        placement.insideHeight = FieldOf(info, "Height");
        placement.frameHeight = placement.insideHeight + top + bottom;
        return placement;
    }

    Placement WaitForPlacement(const std::string& title) const {
        return PlacementOf(WaitForWindow(title)).value_or(Placement{});
    }

    // Gives the window the keyboard, as a click on it would, and waits until it has it.
    void Activate(const std::string& id) const {
        EXPECT_TRUE(WaitUntil([&] {
            Tool("xdotool", {"windowactivate", id});
            return Tool("xdotool", {"getactivewindow"}) == id + "\n";
        })) << "window "
            << id << " never became active";
    }

    void Keys(const std::string& id, const std::string& keys) const {
        Activate(id);
        Tool("xdotool", {"key", "--clearmodifiers", keys});
    }

    void Click(Point at) const {
        Tool("xdotool", {"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"});
    }

    // Drags the window by its title bar, as a user moves it.
    void DragTitleBar(const Placement& window, Point by) const {
        const Point grip = window.frame + Point{window.frameWidth / 2, 8};
        Tool("xdotool",
             {"mousemove", std::to_string(grip.x), std::to_string(grip.y), "mousedown", "1"});
        for (int step = 1; step <= 4; ++step) {
            Tool("xdotool", {"mousemove", std::to_string(grip.x + by.x * step / 4),
                             std::to_string(grip.y + by.y * step / 4)});
        }
        Tool("xdotool", {"mouseup", "1"});
    }

private:
    std::map<std::string, std::string> m_tools;
    std::unique_ptr<BackgroundProcess> m_server;
    std::unique_ptr<BackgroundProcess> m_windowManager;
    std::string m_display;
};

constexpr const char* MainTitle = "Stripewell";
constexpr const char* TipTitle = "Tip of the Day";

class WindowManager : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (FindProgram("Xvfb").empty()) {
            return;
        }
        s_folder = std::make_unique<TempDir>();
        s_session = std::make_unique<XSession>();
        s_problem = s_session->Start(s_folder->path());
    }

    static void TearDownTestSuite() {
        s_session.reset();
        s_folder.reset();
    }

    void SetUp() override {
        if (!s_session) {
            GTEST_SKIP() << "Xvfb is not installed: no X server to test on";
        }
        ASSERT_EQ(s_problem, "");
    }

    const XSession& X() const { return *s_session; }

    std::filesystem::path SettingsPath() const {
        return m_home.path() / "Documents" / "Tallon" / "stripewelltips.ini";
    }
    settings::SettingsFile Settings() { return settings::SettingsFile(SettingsPath(), m_disk); }
    Point StoredPlace() {
        auto file = Settings();
        return {file.ReadInteger("Settings", "Left", -99999),
                file.ReadInteger("Settings", "Top", -99999)};
    }
    void StorePlace(Point place) {
        auto file = Settings();
        file.WriteInteger("Settings", "Left", place.x);
        file.WriteInteger("Settings", "Top", place.y);
    }

    // Starts the program in this test's home and waits for the window its start-up ends with.
    // Returns the main window's id.
    std::string Start(const std::string& lastWindow) {
        const std::filesystem::path runtime = m_home.path() / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        m_program = std::make_unique<BackgroundProcess>(
            STRIPEWELL_GUI, std::vector<std::string>{},
            std::vector<std::string>{
                "DISPLAY=" + X().Display(), "QT_QPA_PLATFORM=xcb", "HOME=" + m_home.path().string(),
                "XDG_CONFIG_HOME=" + (m_home.path() / ".config").string(),
                "XDG_RUNTIME_DIR=" + runtime.string(), "LSAN_OPTIONS=suppressions=" X11_LEAKS},
            m_home.path() / "stripewell.log");
        const std::string main = X().WaitForWindow(MainTitle);
        // The start-up moves the main window before it opens its last window, and the window
        // manager handles the two requests in that order.
        X().WaitForWindow(lastWindow);
        return main;
    }

    // Closes a secondary window with Escape, as a user would.
    void Dismiss(const std::string& title) {
        X().Keys(X().WaitForWindow(title), "Escape");
        X().WaitUntilGone(title);
    }

    // Closes the main window through the window manager and waits for the program to end.
    void Close(const std::string& main) {
        X().Keys(main, "alt+F4");
        EXPECT_EQ(m_program->WaitForExit(Patience), std::optional<int>(0));
        m_program.reset();
    }

    // A fresh home's first start, which makes the user's folder; the next starts load it.
    void FirstStart() {
        const std::string main = Start(TipTitle);
        Dismiss(TipTitle);
        Close(main);
    }

    TempDir m_home;
    settings::DiskFileStore m_disk;
    std::unique_ptr<BackgroundProcess> m_program;

    static inline std::unique_ptr<TempDir> s_folder;
    static inline std::unique_ptr<XSession> s_session;
    static inline std::string s_problem;
};

TEST_F(WindowManager, TheMainWindowReopensWhereItWasClosed) {
    FirstStart();

    // Started again and again, the window neither creeps nor lets the stored place creep.
    const Point stored{200, 150};
    StorePlace(stored);
    for (int start = 1; start <= 4; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        const std::string main = Start(TipTitle);
        EXPECT_EQ(X().PlacementOf(main).value_or(Placement{}).frame, stored);
        Dismiss(TipTitle);
        Close(main);
        EXPECT_EQ(StoredPlace(), stored);
    }

    // Moved by its title bar, it comes back where the user left it.
    std::string main = Start(TipTitle);
    Dismiss(TipTitle);
    X().DragTitleBar(X().PlacementOf(main).value_or(Placement{}), {-120, 90});
    Point moved;
    EXPECT_TRUE(WaitUntil([&] {
        moved = X().PlacementOf(main).value_or(Placement{}).frame;
        return !(moved == stored);
    }));
    Close(main);
    EXPECT_EQ(StoredPlace(), moved);
    main = Start(TipTitle);
    EXPECT_EQ(X().PlacementOf(main).value_or(Placement{}).frame, moved);
    Dismiss(TipTitle);
    Close(main);
}

// A place that would hide the window (a screen since taken away, an edited file) opens it whole
// on the screen, title bar included, and the next start keeps it there.
TEST_F(WindowManager, AStoredPlaceOffTheScreenOpensTheWholeWindowOnIt) {
    FirstStart();
    const std::string main = Start(TipTitle);
    const Placement size = X().PlacementOf(main).value_or(Placement{});
    Dismiss(TipTitle);
    Close(main);
    const Point farCorner{ScreenWidth - size.frameWidth, ScreenHeight - size.frameHeight};

    const struct {
        Point stored;
        Point opened;
    } cases[] = {
        {{-5000, -5000}, {0, 0}},
        {{-5000, 300}, {0, 300}},
        {{400, -30}, {400, 0}},
        {{5000, 5000}, farCorner},
        {{ScreenWidth - 100, 200}, {farCorner.x, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored (" + std::to_string(c.stored.x) + ", " + std::to_string(c.stored.y) +
                     ")");
        StorePlace(c.stored);
        const std::string id = Start(TipTitle);
        const Placement opened = X().PlacementOf(id).value_or(Placement{});
        EXPECT_EQ(opened.frame, c.opened);
        EXPECT_GE(opened.frame.x, 0);
        EXPECT_GE(opened.frame.y, 0);
        EXPECT_LE(opened.frame.x + opened.frameWidth, ScreenWidth);
        EXPECT_LE(opened.frame.y + opened.frameHeight, ScreenHeight);
        Dismiss(TipTitle);
        Close(id);
        EXPECT_EQ(StoredPlace(), c.opened);
    }
}

// Each window's frame at its offset from the main window's frame, wherever that stands, at every
// showing.
TEST_F(WindowManager, EverySecondaryWindowOpensAtItsPlaceBesideTheMainWindow) {
    FirstStart();
    const Point stored{200, 150};
    StorePlace(stored);
    Settings().WriteString("Settings", "Data", "71234567890");
    // The custom label, which has no template yet, and no clipboard note before the first copy.
    Settings().WriteInteger("Settings", "LabelSize", 9);
    Settings().WriteBool("Settings", "ClipWarningOff", true);

    std::string id = Start(TipTitle);
    const Placement main = X().PlacementOf(id).value_or(Placement{});
    EXPECT_EQ(main.frame, stored);
    // The About button: 344,25 in the top panel, which sits inside a 5-pixel border below the
    // menu bar; the border and the client area are 389 pixels high.
    const int menuBar = main.insideHeight - 389;
    EXPECT_GT(menuBar, 0);
    const Point aboutButton = main.inside + Point{5 + 344 + 14, menuBar + 5 + 25 + 14};
    const struct {
        const char* title;
        std::function<void()> open;
        Point offset;
    } windows[] = {
        {TipTitle, [] {}, {80, 100}}, // opened by the start-up
        {TipTitle, [&] { X().Keys(id, "alt+t"); }, {80, 100}},
        {"About", [&] { X().Click(aboutButton); }, {144, 109}},
        {"About", [&] { X().Click(aboutButton); }, {144, 109}},
        {"Convert to bmp, gif, jpg, or png",
         [&] {
             X().Keys(id, "alt+m");
             X().Keys(id, "alt+e");
         },
         {70, 106}},
        {"Convert to bmp, gif, jpg, or png", [&] { X().Keys(id, "alt+e"); }, {70, 106}},
        {"Label Printing", [&] { X().Keys(id, "alt+l"); }, {86, 25}},
        {"Label Printing", [&] { X().Keys(id, "alt+l"); }, {86, 25}},
        // The menu bar's windows, by their accelerators.
        {"Check a picture", [&] { X().Keys(id, "ctrl+g"); }, {60, 40}},
        {"Check a picture", [&] { X().Keys(id, "ctrl+g"); }, {60, 40}},
        {"Label Sheets", [&] { X().Keys(id, "ctrl+l"); }, {80, 60}},
        {"Label Sheets", [&] { X().Keys(id, "ctrl+l"); }, {80, 60}},
        {"Batch Pictures", [&] { X().Keys(id, "ctrl+b"); }, {100, 80}},
        {"Batch Pictures", [&] { X().Keys(id, "ctrl+b"); }, {100, 80}},
        // Print Labels without a template: a warning over the label dialog, which then closes.
        {"Warning",
         [&] {
             X().Keys(id, "alt+l");
             X().Keys(X().WaitForWindow("Label Printing"), "alt+p");
         },
         {100, 100}},
    };
    for (const auto& window : windows) {
        SCOPED_TRACE(window.title);
        window.open();
        EXPECT_EQ(X().WaitForPlacement(window.title).frame, main.frame + window.offset);
        Dismiss(window.title);
    }
    Close(id);

    // The update reminder, due a year after the installation month.
    Settings().WriteInteger("Settings", "InstDt", 1001);
    id = Start("Update");
    EXPECT_EQ(X().WaitForPlacement("Update").frame,
              X().PlacementOf(id).value_or(Placement{}).frame + Point({80, 65}));
    Dismiss("Update");
    Close(id);

    // A warning box: the settings file holds no tips.
    std::ofstream(SettingsPath()) << "[Settings]\nCount=5\nLeft=200\nTop=150\nInstDt="
                                  << settings::MonthStamp(QDate::currentDate().year(),
                                                          QDate::currentDate().month())
                                  << "\n";
    id = Start("Warning");
    EXPECT_EQ(X().WaitForPlacement("Warning").frame,
              X().PlacementOf(id).value_or(Placement{}).frame + Point({100, 100}));
    Dismiss("Warning");
    Close(id);
}

} // namespace
} // namespace stripewell::testing
