#include "windows/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace stripewell::windows {

QFont WindowFont(int pixelSize, bool bold) {
    // Where the classic dialog face is missing, an Arial-metric face keeps the captions
    // inside the fixed places of the controls.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void PaintWhite(QWidget& widget) {
    widget.setAutoFillBackground(true);
    QPalette white = widget.palette();
    white.setColor(QPalette::Window, Qt::white);
    widget.setPalette(white);
}

namespace {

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
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr); // typed text is taken as typed, one keystroke at a time
        return combo;
    }
    case ControlKind::EditBox: {
        auto* edit = new QLineEdit(parent);
        edit->setFont(WindowFont(15));
        return edit;
    }
    case ControlKind::Button: {
        auto* button = new QPushButton(caption, parent);
        button->setIcon(picture);
        button->setAutoDefault(false);
        button->setDefault(false);
        return button;
    }
    case ControlKind::FlatButton: {
        auto* button = new QToolButton(parent);
        button->setIcon(picture);
        button->setAutoRaise(true);
        return button;
    }
    case ControlKind::RichBox: {
        auto* box = new QTextEdit(parent);
        box->setAcceptRichText(true);
        box->setTabChangesFocus(true);
        return box;
    }
    }
    throw std::logic_error("unknown control kind");
}

} // namespace

QWidget* BuildControl(QWidget& window, const ControlSpec& spec) {
    QWidget* parent = spec.parent[0] == '\0' ? &window : Control<QWidget>(window, spec.parent);
    QWidget* widget = Make(spec, parent);
    widget->setObjectName(QLatin1String(spec.name));
    widget->setGeometry(spec.place);
    if (spec.hint != nullptr) {
        widget->setToolTip(QString::fromUtf8(spec.hint));
        widget->setToolTipDuration(HintMilliseconds);
    }
    return widget;
}

void BuildControls(QWidget& window, std::span<const ControlSpec> table) {
    for (const ControlSpec& spec : table) {
        BuildControl(window, spec);
    }
}

} // namespace stripewell::windows
