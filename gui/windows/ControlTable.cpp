// SPDX-License-Identifier: MIT
#include "windows/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

namespace stripewell::windows {

// The size is set in pixels rather than points, so captions keep the same size at any screen DPI
// and stay inside the controls' fixed pixel places.
QFont WindowFont(int pixelSize, bool bold) {
    // Where the classic dialog face is missing, an Arial-metric face keeps the captions
    // inside the fixed places of the controls.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    // Where none of the three families exists, the style hint lets font matching fall back to some
    // sans-serif face.
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void PaintWhite(QWidget& widget) {
    // Without auto-fill the widget does not paint its Window role, so the white would not show.
    widget.setAutoFillBackground(true);
    // Starts from the widget's current palette, so only the Window role changes and the other
    // roles, such as text, keep their colours.
    QPalette white = widget.palette();
    white.setColor(QPalette::Window, Qt::white);
    widget.setPalette(white);
}

namespace {

// Every widget is created with parent as its Qt parent, so the window owns it and deletes it. A
// null caption becomes an empty QString. The icon is looked up in the parent's style only when the
// row names a picture, since SP_CustomBase means none. Only Button and FlatButton use the icon.
QWidget* Make(const ControlSpec& spec, QWidget* parent) {
    const QString caption = spec.caption != nullptr ? QString::fromUtf8(spec.caption) : QString();
    const QIcon picture = spec.picture != QStyle::SP_CustomBase
                              ? parent->style()->standardIcon(spec.picture)
                              : QIcon();
    switch (spec.kind) {
    case ControlKind::Area:
        return new QWidget(parent);
    case ControlKind::WhiteArea: {
        auto* area = new QWidget(parent);
        PaintWhite(*area);
        return area;
    }
    case ControlKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return panel;
    }
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::BoldLabel: {
        auto* label = new QLabel(caption, parent);
        // BoldLabel is always 11 pixels bold, whatever face the window sets. A dialog that wants
        // another size must set it after building, as ClipboardNote does.
        label->setFont(WindowFont(11, true));
        return label;
    }
    case ControlKind::GroupBox:
        return new QGroupBox(caption, parent);
    case ControlKind::RadioButton:
        return new QRadioButton(caption, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(caption, parent);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        // Editable, so a value that is not among the items can be typed in. NoInsert keeps that
        // typed text from being added to the list on Enter.
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // typed text is taken as typed, one keystroke at a time
        return combo;
    }
    case ControlKind::EditBox: {
        auto* edit = new QLineEdit(parent);
        // EditBox text is 15 pixels, larger than the 10 to 11 pixel faces the dialogs set on
        // themselves.
        edit->setFont(WindowFont(15));
        return edit;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setIcon(picture);
        // No table button is default, so Enter presses nothing unless the dialog sets one
        // afterwards.
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case ControlKind::FlatButton: {
        auto* button = new QToolButton(parent);
        button->setIcon(picture);
        // A FlatButton has no caption, only the icon. Auto-raise draws it flat until the pointer
        // is over it.
        button->setAutoRaise(true);
        return button;
    }
    case ControlKind::RichBox: {
        auto* box = new QTextEdit(parent);
        box->setAcceptRichText(true);
        // Tab moves focus onward instead of inserting a tab character; TextArea does the same.
        box->setTabChangesFocus(true);
        return box;
    }
    case ControlKind::Field:
        return new QLineEdit(parent);
    case ControlKind::ChoiceBox:
        return new QComboBox(parent);
    case ControlKind::TextArea: {
        auto* area = new QPlainTextEdit(parent);
        area->setTabChangesFocus(true);
        area->setLineWrapMode(QPlainTextEdit::NoWrap);
        return area;
    }
    case ControlKind::List:
        return new QListWidget(parent);
    case ControlKind::NumberBox:
        return new QSpinBox(parent);
    case ControlKind::DecimalBox:
        return new QDoubleSpinBox(parent);
    case ControlKind::ProgressBar:
        return new QProgressBar(parent);
    case ControlKind::Table: {
        auto* table = new QTableWidget(parent);
        // The table is read-only, selects one whole row at a time, lets Tab leave the table rather
        // than step between cells, and hides the row numbers.
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setTabKeyNavigation(false);
        table->verticalHeader()->hide();
        return table;
    }
    case ControlKind::PictureBox: {
        auto* box = new QLabel(parent);
        PaintWhite(*box);
        box->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        box->setAlignment(Qt::AlignCenter);
        box->setWordWrap(true);
        return box;
    }
    }
    // Reached only for a ControlKind value that has no case above, such as one cast from an
    // integer outside the enum.
    throw std::logic_error("unknown control kind");
}

} // namespace

// An empty parent means the window itself. Any other parent is found by object name among the
// window's descendants, so it must be built by an earlier call; an unknown name throws from
// Control.
QWidget* BuildControl(QWidget& window, const ControlSpec& spec) {
    QWidget* parent = spec.parent[0] == '\0' ? &window : Control<QWidget>(window, spec.parent);
    QWidget* widget = Make(spec, parent);
    // The object name is what Control searches for later. Two rows with the same name would leave
    // findChild returning only one of them.
    widget->setObjectName(QLatin1String(spec.name));
    widget->setGeometry(spec.place);
    if (spec.hint != nullptr) {
        widget->setToolTip(QString::fromUtf8(spec.hint));
        // With HintMilliseconds at 6000, each hint stays up for six seconds.
        widget->setToolTipDuration(HintMilliseconds);
    }
    return widget;
}

// Rows are built strictly in order, so a row can name as its parent only a row above it. No
// pointers are kept; callers find the controls afterwards through Control.
void BuildControls(QWidget& window, std::span<const ControlSpec> table) {
    for (const ControlSpec& spec : table) {
        BuildControl(window, spec);
    }
}

} // namespace stripewell::windows
