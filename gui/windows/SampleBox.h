// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QTextEdit;

namespace stripewell::windows {

// The main window's sample: the made bar code in its own font, or an input error in plain
// Arial. Wraps the rich-text box the window's table builds.
class SampleBox {
public:
    // A rich-text box takes no larger size; the limit also keeps absurd typed sizes from the
    // renderer.
    static constexpr int LargestPointSize = 1638;
    static int LimitedPointSize(int pointSize);

    explicit SampleBox(QTextEdit& box);

    // The message in Arial 12.
    void ShowError(const QString& message);
    // The data string alone, in the bar code font.
    void ShowBarCode(const QString& data, const QString& family, int pointSize);
    // Gives the data string in the box a new font and size. When the user has typed over it,
    // the box shows the data string again, so that it holds what a copy copies.
    void Restyle(const QString& data, const QString& family, int pointSize);
    void Clear();

    QString Text() const;
    void SelectAll();

private:
    void SetText(const QString& text);
    void SetFont(const QString& family, int pointSize);

    QTextEdit& m_box;
};

} // namespace stripewell::windows
