// SPDX-License-Identifier: MIT
#include "tests/gui/windows/WindowFixture.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"
#include "windows/BatchWindow.h"
#include "windows/ControlTable.h"
#include "windows/SheetWindow.h"
#include "windows/WindowStyle.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTableWidget>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace stripewell::testing {
namespace {

std::string Name(const QWidget& widget) {
    return widget.objectName().toStdString();
}

std::string Text(QSize size) {
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

std::string Text(const QRect& rect) {
    return "(" + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + ", " +
           std::to_string(rect.width()) + ", " + std::to_string(rect.height()) + ")";
}

// A push button's caption and picture with the style's frame and margins around them. The
// option carries no caption, which leaves out the style's preferred width for captioned
// buttons: a wish of the style, not a need of the caption.
QSize PushButtonNeeds(const QPushButton& button) {
    QStyleOptionButton option;
    option.initFrom(&button);
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.isFlat()) {
        option.features |= QStyleOptionButton::Flat;
    }
    if (button.autoDefault()) {
        option.features |= QStyleOptionButton::AutoDefaultButton;
    }
    QSize contents = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (!option.icon.isNull()) {
        constexpr int PictureGap = 4; // the toolkit's gap between a button's picture and caption
        contents = QSize(contents.width() + option.iconSize.width() + PictureGap,
                         std::max(contents.height(), option.iconSize.height()));
    }
    option.rect.setSize(contents);
    return button.style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, &button);
}

// A check box or radio button: its width as the style measures it (indicator, gap, caption and
// the caption's focus margins); its height that of the taller of the indicator and the caption,
// since the style centres both in the row and its hint adds air that the rows do not keep.
QSize IndicatorButtonNeeds(const QAbstractButton& button) {
    const bool radio = qobject_cast<const QRadioButton*>(&button) != nullptr;
    const int indicator = button.style()->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, &button);
    return {button.sizeHint().width(), std::max(button.fontMetrics().height(), indicator)};
}

QStyleOptionGroupBox GroupOption(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.textAlignment = group.alignment();
    option.lineWidth = 1;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    return option;
}

QRect GroupTitle(const QGroupBox& group) {
    const QStyleOptionGroupBox option = GroupOption(group);
    return group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel,
                                         &group);
}

// A group box's title, where the style puts it.
QSize GroupTitleNeeds(const QGroupBox& group) {
    const QRect title = GroupTitle(group);
    return {title.x() +
                std::max(title.width(), group.fontMetrics().horizontalAdvance(group.title())),
            title.y() + std::max(title.height(), group.fontMetrics().height())};
}

// The size a control's caption needs to be drawn whole; nothing for a control without one.
std::optional<QSize> CaptionNeeds(const QWidget& control) {
    if (const auto* button = qobject_cast<const QPushButton*>(&control)) {
        return button->text().isEmpty() ? std::nullopt : std::optional(PushButtonNeeds(*button));
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return button->text().isEmpty() ? std::nullopt
                                        : std::optional(IndicatorButtonNeeds(*button));
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        if (label->text().isEmpty()) {
            return std::nullopt;
        }
        if (label->wordWrap()) {
            return QSize(label->width(), label->heightForWidth(label->width()));
        }
        return label->sizeHint();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return group->title().isEmpty() ? std::nullopt : std::optional(GroupTitleNeeds(*group));
    }
    return std::nullopt;
}

// Windows, plain areas, panels and group boxes hold controls; other widgets are controls whose
// insides are the toolkit's.
bool HoldsControls(const QWidget& widget) {
    const char* kind = widget.metaObject()->className();
    return widget.isWindow() || qobject_cast<const QGroupBox*>(&widget) != nullptr ||
           qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0;
}

// The inside of a group box's frame as the style draws it, found in a drawing of the frame
// alone: from the middle of the box outwards, the first pixels that differ from the middle are
// the frame's lines (with any light or shadow line beside them). The style's contents rectangle
// is no guide here: with a small face the frame's top line lies below the top of the contents.
QRect InsideFrameLines(const QGroupBox& group) {
    const qreal ratio = group.devicePixelRatioF();
    QImage drawn(group.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QStyleOptionGroupBox option = GroupOption(group);
    option.text.clear();
    option.subControls = QStyle::SC_GroupBoxFrame;
    {
        QPainter painter(&drawn);
        group.style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, &group);
    }
    const int middleX = drawn.width() / 2;
    const int middleY = drawn.height() * 3 / 4; // below any title, above the bottom line
    const QRgb inside = drawn.pixel(middleX, middleY);
    int top = middleY;
    while (top > 0 && drawn.pixel(middleX, top - 1) == inside) {
        --top;
    }
    int bottom = middleY;
    while (bottom + 1 < drawn.height() && drawn.pixel(middleX, bottom + 1) == inside) {
        ++bottom;
    }
    int left = middleX;
    while (left > 0 && drawn.pixel(left - 1, middleY) == inside) {
        --left;
    }
    int right = middleX;
    while (right + 1 < drawn.width() && drawn.pixel(right + 1, middleY) == inside) {
        ++right;
    }
    // From device pixels to the logical pixels wholly inside.
    const auto first = [ratio](int device) { return static_cast<int>(std::ceil(device / ratio)); };
    const auto last = [ratio](int device) {
        return static_cast<int>(std::floor((device + 1) / ratio)) - 1;
    };
    return QRect(QPoint(first(left), first(top)), QPoint(last(right), last(bottom)));
}

// Where a holder's controls may lie, in the holder's coordinates: inside its contents and, for
// a group box, inside the frame's lines and below the title.
QRect ControlArea(const QWidget& holder) {
    QRect area = holder.contentsRect();
    if (const auto* group = qobject_cast<const QGroupBox*>(&holder)) {
        area &= InsideFrameLines(*group);
        if (!group->title().isEmpty()) {
            area.setTop(std::max(area.top(), GroupTitle(*group).bottom() + 1));
        }
    }
    return area;
}

// Every fault of a window's fixed layout among the controls it shows: a caption that does not
// fit its control, a control outside its holder's area (over a frame line or a title), and two
// controls of one holder that overlap. A control may lie over a holder beneath it, as the label
// dialog's size buttons lie over their frame or the About box's lines over its white area, only
// wholly inside that holder's area.
void CollectLayoutFaults(const QWidget& holder, std::vector<std::string>& faults) {
    std::vector<const QWidget*> controls;
    for (const QObject* child : holder.children()) {
        const auto* control = qobject_cast<const QWidget*>(child);
        if (control != nullptr && !control->isWindow() && control->isVisibleTo(&holder)) {
            controls.push_back(control);
        }
    }
    const QRect area = ControlArea(holder);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget& control = *controls[i];
        if (const std::optional<QSize> needs = CaptionNeeds(control);
            needs && (needs->width() > control.width() || needs->height() > control.height())) {
            faults.push_back(Name(control) + ": the caption needs " + Text(*needs) +
                             ", the control is " + Text(control.size()));
        }
        if (!area.contains(control.geometry())) {
            faults.push_back(Name(control) + " at " + Text(control.geometry()) +
                             " leaves the area " + Text(area) + " of " + Name(holder));
        }
        for (std::size_t below = 0; below < i; ++below) {
            const QWidget& under = *controls[below];
            const bool laidOver =
                HoldsControls(under) &&
                ControlArea(under).translated(under.pos()).contains(control.geometry());
            if (control.geometry().intersects(under.geometry()) && !laidOver) {
                faults.push_back(Name(control) + " at " + Text(control.geometry()) + " overlaps " +
                                 Name(under) + " at " + Text(under.geometry()));
            }
        }
        if (HoldsControls(control)) {
            CollectLayoutFaults(control, faults);
        }
    }
}

std::vector<std::string> LayoutFaults(const QWidget& window) {
    std::vector<std::string> faults;
    CollectLayoutFaults(window, faults);
    return faults;
}

QWidget* WindowNamed(const char* name) {
    QWidget* found = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(name)) {
            EXPECT_EQ(found, nullptr) << "two windows " << name;
            found = window;
        }
    }
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The windows in the style the program gives them.
class WindowLayout : public WindowFixture {
protected:
    static void SetUpTestSuite() {
        WindowFixture::SetUpTestSuite();
        s_toolkitStyle = QApplication::style()->name();
        QApplication::setStyle(windows::NewWindowStyle());
    }
    static void TearDownTestSuite() { QApplication::setStyle(s_toolkitStyle); }

    static inline QString s_toolkitStyle;
};

// The check itself, on a window made to break each rule once beside controls that keep them.
TEST_F(WindowLayout, TheCheckFindsEachKindOfFault) {
    using K = windows::ControlKind;
    // clang-format off
    const windows::ControlSpec table[] = {
        {K::WhiteArea, "Ground", "", {0, 0, 300, 60}},
        {K::Label, "OnTheGround", "", {10, 10, 120, 16}, "Laid over a white area"},
        {K::Button, "Narrow", "", {10, 30, 40, 25}, "A caption too long"},
        {K::GroupBox, "Frame", "", {0, 70, 300, 80}, "Frame "},
        {K::RadioButton, "OverTheFrame", "", {10, 110, 100, 17}, "Laid over"},
        {K::RadioButton, "OnTheLine", "Frame", {10, 10, 100, 17}, "On the line"},
        {K::RadioButton, "Inside", "Frame", {10, 40, 100, 17}, "Inside"},
        {K::CheckBox, "Overlapping", "Frame", {100, 45, 100, 17}, "Overlapping"},
        {K::Label, "Astride", "", {200, 50, 80, 30}, "Half on"},
    };
    // clang-format on
    QWidget window;
    window.setFont(windows::WindowFont(11));
    window.setFixedSize(300, 160);
    windows::BuildControls(window, table);
    window.show();
    const std::vector<std::string> faults = LayoutFaults(window);
    const std::string expectedStarts[] = {
        "Narrow: the caption needs ",
        "OnTheLine at (10, 10, 100, 17) leaves the area (3, ",
        "Overlapping at (100, 45, 100, 17) overlaps Inside at (10, 40, 100, 17)",
        "Astride at (200, 50, 80, 30) overlaps Ground at (0, 0, 300, 60)",
        "Astride at (200, 50, 80, 30) overlaps Frame at (0, 70, 300, 80)",
    };
    ASSERT_EQ(faults.size(), std::size(expectedStarts)) << ::testing::PrintToString(faults);
    for (std::size_t i = 0; i < faults.size(); ++i) {
        EXPECT_EQ(faults[i].substr(0, expectedStarts[i].size()), expectedStarts[i]);
    }
}

TEST_F(WindowLayout, EveryWindowShowsItsControlsWholeAndApart) {
    SetSettingsFile(
        "[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=0\nPosition=11\nMaximum=11\n"
        "[Tips]\n0=a tip\n1=b\n2=c\n3=d\n4=e\n5=f\n6=g\n7=h\n8=i\n9=j\n10=k\n11=l\n");
    Start();
    // A scale asked for in the environment is the one the windows are drawn at, so that the run
    // at twice the density cannot pass at the plain one.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    ASSERT_EQ(form->devicePixelRatioF(), scale);
    const ModalWatcher shownHere([](QWidget&) {}); // the windows stay open while they are looked at
    const TempDir pictures;
    const std::filesystem::path picture = pictures.path() / "checked.png";
    ASSERT_EQ(
        RunProcess(STRIPEWELL_CLI, {"export", "-o", picture.string(), "71234567890"}).exitCode, 0);
    const struct {
        const char* window;
        const char* state;
        std::function<void()> prepare; // brings the window into that state
    } cases[] = {
        {"Form1", "as started", [] {}},
        {"Form1", "UPC-E with a supplement",
         [this] {
             Click("UPCEButton");
             Click("Sup2DigButton");
         }},
        {"Form1", "Simple", [this] { Click("Simple"); }},
        {"WarningBox", "", [] {}},
        {"Form3", "", [] {}},
        {"Convert", "", [] {}},
        {"TTip", "at the twelfth of twelve tips", [] {}},
        {"TForm2", "", [] {}},
        {"TForm4", "", [] {}},
        {"CheckPicture", "before a check",
         [this] { form->findChild<QAction*>(QStringLiteral("CheckPictureAction"))->trigger(); }},
        {"CheckPicture", "showing a check",
         [this, &picture] {
             windows::CheckPictureWindow& window = *form->CheckWindow();
             window.Check(QString::fromStdString(picture.string()));
             ASSERT_TRUE(WaitFor([&] { return !window.Checking(); }, 60000));
             ASSERT_GT(Child<QTableWidget>(window, "ParameterTable")->rowCount(), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.state);
        c.prepare();
        QWidget* window = WindowNamed(c.window);
        ASSERT_NE(window, nullptr);
        window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(LayoutFaults(*window), std::vector<std::string>{});
        if (window != form.get()) {
            window->hide();
        }
    }
}

// The windows opened from the main window's menu, in each state that shows other controls.
TEST_F(WindowLayout, TheSheetAndBatchWindowsShowTheirControlsWholeAndApart) {
    FakeDesktop quiet;
    windows::SheetWindow sheets(quiet, [] { return MakeInputs{}; });
    windows::BatchWindow batch(quiet);
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    for (QWidget* window : {static_cast<QWidget*>(&sheets), static_cast<QWidget*>(&batch)}) {
        SCOPED_TRACE(Name(*window));
        window->show();
        QCoreApplication::processEvents();
        ASSERT_EQ(window->devicePixelRatioF(), scale);
        EXPECT_EQ(LayoutFaults(*window), std::vector<std::string>{});
        window->hide();
    }
}

} // namespace
} // namespace stripewell::testing
