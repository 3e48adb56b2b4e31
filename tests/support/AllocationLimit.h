// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace stripewell::testing {

// Counts the bytes taken through operator new while it lives, and refuses (std::bad_alloc, or
// null from the nothrow forms) what would take more of them at once than its limit. Linking it
// replaces operator new and delete for the whole test program; without a live limit they only
// count. What C libraries take with malloc is not counted.
class AllocationLimit {
public:
    explicit AllocationLimit(std::size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // The most bytes live at once since it began, beyond those live then.
    std::size_t Peak() const;
};

} // namespace stripewell::testing
