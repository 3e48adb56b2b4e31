#pragma once

#include <QRect>
#include <QStyle>
#include <QWidget>
#include <span>
#include <stdexcept>
#include <string_view>

namespace stripewell::app {

// The kinds of control our windows are made of.
enum class ControlKind {
    Area,        // a plain widget that only holds others
    WhiteArea,   // the same on a white ground
    Panel,       // a raised panel
    Label,       // static text in the window's face
    BoldLabel,   // the same, bold
    GroupBox,    // a titled frame
    RadioButton, // one of a group
    CheckBox,
    ComboBox, // a combo box that accepts typing
    EditBox,  // one line of text, in a larger face
    Button,   // a push button with a picture
    FlatButton,
    RichBox, // a rich-text box
};

// One control of a window's fixed layout: the place is in pixels inside its parent, which is
// named by an earlier row or, when empty, the window itself.
struct ControlSpec {
    ControlKind kind;
    const char* name;
    const char* parent;
    QRect place;
    const char* caption = nullptr;
    const char* hint = nullptr;
    QStyle::StandardPixmap picture = QStyle::SP_CustomBase; // SP_CustomBase: none
};

// A text of our own (tables, encoding results, all UTF-8) as the toolkit's string.
inline QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The hint delay every window uses.
inline constexpr int HintMilliseconds = 6000;

// The window face of our windows, at a pixel size.
QFont WindowFont(int pixelSize, bool bold = false);

// Gives the widget a white ground.
void PaintWhite(QWidget& widget);

// Builds every control of the table inside the window, in table order.
void BuildControls(QWidget& window, std::span<const ControlSpec> table);

// The window's control of that name; a missing name is a programming error.
template <typename Widget> Widget* Control(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    if (widget == nullptr) {
        throw std::logic_error(std::string("no control ") + name);
    }
    return widget;
}

} // namespace stripewell::app
