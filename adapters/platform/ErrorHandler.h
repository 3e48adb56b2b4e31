// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <exception>

class QWidget;

namespace stripewell::platform {

class Desktop;

// The caption of the general error box and the program's title.
inline const QString ApplicationTitle = QStringLiteral("Build Stripewell");

// The error box's text: the message with a full stop appended, unless it already ends in
// a full stop or in any character whose code lies below it.
QString ErrorBoxText(const QString& message);

// The general error box: error icon, the program's title as caption, the message as its text.
void ShowErrorBox(Desktop& desktop, QWidget* parent, const QString& message);

// Runs one action of a window. An exception that the action does not handle ends it there and
// is shown in the general error box; the program goes on. Exceptions never reach the event loop.
template <typename Action> void RunAction(Desktop& desktop, QWidget* parent, Action&& action) {
    try {
        action();
    } catch (const std::exception& error) {
        ShowErrorBox(desktop, parent, QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorBox(desktop, parent, QStringLiteral("Unexpected error"));
    }
}

} // namespace stripewell::platform
