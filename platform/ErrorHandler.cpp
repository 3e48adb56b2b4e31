#include "platform/ErrorHandler.h"

#include "platform/Desktop.h"

#include <exception>

namespace stripewell::platform {

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() <= 46) {
        return message;
    }
    return message + QLatin1Char('.');
}

void RunAction(Desktop& desktop, QWidget* parent, const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& error) {
        desktop.Error(parent, ApplicationTitle, ErrorBoxText(QString::fromUtf8(error.what())));
    } catch (...) {
        desktop.Error(parent, ApplicationTitle, ErrorBoxText(QStringLiteral("Unexpected error")));
    }
}

} // namespace stripewell::platform
