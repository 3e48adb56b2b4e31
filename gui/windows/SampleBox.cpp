// SPDX-License-Identifier: MIT
#include "windows/SampleBox.h"

#include "windows/ControlTable.h"

#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>

namespace stripewell::windows {

int SampleBox::LimitedPointSize(int pointSize) {
    return std::clamp(pointSize, 1, LargestPointSize);
}

SampleBox::SampleBox(QTextEdit& box)
    : m_box(box) {
    // A bar code must never break across lines; a wide one scrolls instead.
    m_box.setLineWrapMode(QTextEdit::NoWrap);
    m_box.setFont(WindowFont(10));
}

void SampleBox::ShowError(const QString& message) {
    SetFont(QStringLiteral("Arial"), 12);
    SetText(message);
}

void SampleBox::ShowBarCode(const QString& data, const QString& family, int pointSize) {
    SetFont(family, pointSize);
    SetText(data);
}

void SampleBox::Restyle(const QString& data, const QString& family, int pointSize) {
    const qsizetype at = m_box.toPlainText().indexOf(data, 0, Qt::CaseSensitive);
    if (at < 0 || data.isEmpty()) {
        ShowBarCode(data, family, pointSize);
        return;
    }
    // The new style goes onto the data string through a cursor of its own, so the box shows
    // no selection afterwards.
    QTextCursor restyled(m_box.document());
    restyled.setPosition(static_cast<int>(at));
    restyled.setPosition(static_cast<int>(at + data.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontPointSize(LimitedPointSize(pointSize));
    format.setFontFamilies({family});
    restyled.mergeCharFormat(format);
    QTextCursor caret = m_box.textCursor();
    caret.clearSelection();
    m_box.setTextCursor(caret);
    SetFont(family, pointSize);
}

void SampleBox::Clear() {
    SetText({});
}

QString SampleBox::Text() const {
    return m_box.toPlainText();
}

void SampleBox::SelectAll() {
    m_box.selectAll();
}

// Keeps the box's character format while its whole text is replaced.
void SampleBox::SetText(const QString& text) {
    const QTextCharFormat format = m_box.currentCharFormat();
    m_box.clear();
    m_box.setCurrentCharFormat(format);
    m_box.insertPlainText(text);
}

void SampleBox::SetFont(const QString& family, int pointSize) {
    QTextCharFormat format = m_box.currentCharFormat();
    format.setFontFamilies({family});
    // The bar code fonts carry no hinting; the toolkit's own would move the bars' edges.
    format.setFontHintingPreference(QFont::PreferNoHinting);
    format.setFontPointSize(LimitedPointSize(pointSize));
    m_box.setCurrentCharFormat(format);
}

} // namespace stripewell::windows
