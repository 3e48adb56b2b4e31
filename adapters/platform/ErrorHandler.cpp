// SPDX-License-Identifier: MIT
#include "platform/ErrorHandler.h"

#include "platform/Desktop.h"

namespace stripewell::platform {

// Code 46 is the full stop, so a message ending in '!', ',', '-' or a space is kept as it is,
// while one ending in '?' (63) gets a dot: "Disk full" becomes "Disk full.", "Done!" stays, and an
// empty message becomes ".".
QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() <= 46) {
        return message;
    }
    return message + QLatin1Char('.');
}

void ShowErrorBox(Desktop& desktop, QWidget* parent, const QString& message) {
    // The caption is always the program's title, whatever the message.
    desktop.Error(parent, ApplicationTitle, ErrorBoxText(message));
}

} // namespace stripewell::platform
