// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Desktop.h"

#include <QPoint>
#include <QString>

class QWidget;

namespace stripewell::windows {

// What the warning says when the desktop cannot open a file or web address: which one, and what
// kind of program would open it. A relative file is named in workingFolder.
QString CannotOpenText(const QString& target, const QString& workingFolder = {});

// Hands the file or web address to the desktop to open; when the desktop has no program to open
// it with, a warning with its top-left corner at topLeft says so (CannotOpenText).
void OpenOrWarn(platform::Desktop& desktop, QWidget* parent, QPoint topLeft, const QString& target,
                const QString& workingFolder = {});

} // namespace stripewell::windows
