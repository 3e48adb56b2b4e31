// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace stripewell::windows {

// Facts of the build: the version and the three web addresses of the product.
QString VersionText();        // "8.0"
QString ProductSite();        // the site's address as the main window shows it
QString ProductPageUrl();     // the product's page
QString VersionCheckUrl();    // the version-check page; the version text is appended
QString UpdatePageUrl();      // the page about updates
QString NoticeLine(int year); // the About box's rights notice

} // namespace stripewell::windows
