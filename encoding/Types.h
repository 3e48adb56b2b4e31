#pragma once

namespace stripewell {

enum class SymbolType { UpcA, UpcE };

enum class SupplementKind { None, TwoDigit, FiveDigit };

// From the lowest bars relative to their width (A) through the standard height (D) to the tallest.
enum class BarHeight { A, B, C, D, E };

} // namespace stripewell
