// SPDX-License-Identifier: MIT
#pragma once

class QStyle;

namespace stripewell::windows {

// The style our windows are drawn in: the toolkit's own, with check boxes and radio buttons
// close to their captions. The caller owns it.
QStyle* NewWindowStyle();

} // namespace stripewell::windows
