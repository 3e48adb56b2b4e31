// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <QStyle>
#include <QWidget>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace stripewell::windows {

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
    RichBox,     // a rich-text box
    NumberBox,   // a whole number with arrows to step it
    DecimalBox,  // a number with decimals and arrows to step it
    ProgressBar, // how far a long piece of work has come
    Table,       // rows and columns of text, read-only
    PictureBox,  // a picture shown on a white ground, framed
    Field,       // one line of text in the window's face
    ChoiceBox,   // a combo box of fixed choices
    TextArea,    // plain text of many lines
    List,        // a list of lines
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

// Builds one control inside the window and gives it back.
QWidget* BuildControl(QWidget& window, const ControlSpec& spec);

// Builds every control of the table inside the window, in table order.
void BuildControls(QWidget& window, std::span<const ControlSpec> table);

// A row of a window's table that also says where the window's code keeps the control: a typed
// pointer of the window's struct of controls, Into<&Controls::member>, or nothing.
template <typename Controls> struct BoundControl {
    ControlSpec spec;
    void (*into)(Controls&, QWidget&) = nullptr;
};

namespace detail {
template <typename Member> struct MemberOf;
template <typename Controls, typename Widget> struct MemberOf<Widget * Controls::*> {
    using Struct = Controls;
    using Type = Widget;
};
} // namespace detail

// Keeps a built control in a typed pointer of the struct of controls; a control of another
// kind than the pointer's is a programming error.
template <auto Member>
void Into(typename detail::MemberOf<decltype(Member)>::Struct& controls, QWidget& control) {
    using Widget = typename detail::MemberOf<decltype(Member)>::Type;
    auto* typed = qobject_cast<Widget*>(&control);
    if (typed == nullptr) {
        throw std::logic_error("control " + control.objectName().toStdString() + " is not a " +
                               Widget::staticMetaObject.className());
    }
    controls.*Member = typed;
}

// Builds every control of the table inside the window, in table order, and gives back the
// struct of the controls the rows keep.
template <typename Controls, std::size_t Rows>
Controls BuildControls(QWidget& window, const BoundControl<Controls> (&table)[Rows]) {
    Controls controls;
    for (const BoundControl<Controls>& row : table) {
        QWidget* control = BuildControl(window, row.spec);
        if (row.into != nullptr) {
            row.into(controls, *control);
        }
    }
    return controls;
}

// The window's control of that name; a missing name is a programming error.
template <typename Widget> Widget* Control(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    if (widget == nullptr) {
        throw std::logic_error(std::string("no control ") + name);
    }
    return widget;
}

} // namespace stripewell::windows
