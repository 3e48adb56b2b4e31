#include "desktop/Application.h"

#include "platform/Desktop.h"
#include "platform/ErrorHandler.h"

#include <QProxyStyle>
#include <exception>

namespace stripewell::app {

namespace {

// The controls' places were laid out for check boxes and radio buttons that sit close to their
// captions; the toolkit's default gap would clip short captions such as "HR".
class CompactStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override {
        if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing) {
            return 2;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

QStyle* NewWindowStyle() {
    return new CompactStyle;
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    setStyle(NewWindowStyle());
}

bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (m_desktop == nullptr) {
        return QApplication::notify(receiver, event);
    }
    platform::RunAction(*m_desktop, activeWindow(),
                        [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace stripewell::app
