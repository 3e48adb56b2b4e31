// SPDX-License-Identifier: MIT
#include "windows/ProductInfo.h"

#include "config/BuildConfig.h"

namespace stripewell::windows {

// Each function wraps a build-configuration macro in a QString, so the values are fixed when the
// program is compiled.
QString VersionText() {
    return QStringLiteral(STRIPEWELL_VERSION);
}
QString ProductSite() {
    return QStringLiteral(STRIPEWELL_PRODUCT_SITE);
}
QString ProductPageUrl() {
    return QStringLiteral(STRIPEWELL_PRODUCT_PAGE_URL);
}
QString VersionCheckUrl() {
    return QStringLiteral(STRIPEWELL_VERSION_CHECK_URL);
}
QString UpdatePageUrl() {
    return QStringLiteral(STRIPEWELL_UPDATE_PAGE_URL);
}
QString NoticeLine(int year) {
    return QStringLiteral("\u00a9 %1 The Stripewell developers").arg(year);
}

} // namespace stripewell::windows
