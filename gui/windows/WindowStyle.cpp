// SPDX-License-Identifier: MIT
#include "windows/WindowStyle.h"

#include <QProxyStyle>

namespace stripewell::windows {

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

} // namespace stripewell::windows
