// SPDX-License-Identifier: MIT
#include "tests/support/AllocationLimit.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace stripewell::testing {

namespace {

// Each block starts with its size, so that a delete knows what it gives back.
constexpr std::size_t Header = alignof(std::max_align_t);

// Live holds the bytes currently taken through these operators by every thread, limit or no limit;
// Base is its value when a limit began, so the limit and Peak count only what was taken since
// then.
std::atomic<long long> Live{0};
std::atomic<bool> Limited{false};
std::atomic<long long> Base{0};
std::atomic<long long> Limit{0};
std::atomic<long long> Highest{0};

// The size is added to Live before the check, and a refused request takes it back. For example,
// with Base 1000, Limit 500 and Live 1400, a 200-byte request makes Live 1600; used is then 600,
// above 500, so it returns null and Live goes back to 1400.
void* Take(std::size_t size) {
    const auto bytes = static_cast<long long>(size);
    const long long live = Live.fetch_add(bytes) + bytes;
    if (Limited) {
        const long long used = live - Base;
        if (used > Limit) {
            Live -= bytes;
            return nullptr;
        }
        // This raises Highest only while used is larger. A failed exchange reloads highest, so a
        // larger value stored by another thread ends the loop.
        for (long long highest = Highest;
             used > highest && !Highest.compare_exchange_weak(highest, used);) {
        }
    }
    // The Header bytes in front hold the size and keep the returned pointer aligned for any type.
    void* block = std::malloc(size + Header);
    if (block == nullptr) {
        Live -= bytes;
        return nullptr;
    }
    *static_cast<std::size_t*>(block) = size;
    return static_cast<char*>(block) + Header;
}

// The size comes from the header that Take wrote, so the pointer must have come from Take.
void Give(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    void* block = static_cast<char*>(pointer) - Header;
    Live -= static_cast<long long>(*static_cast<std::size_t*>(block));
    std::free(block);
}

void* TakeOrThrow(std::size_t size) {
    if (void* pointer = Take(size)) {
        return pointer;
    }
    throw std::bad_alloc();
}

} // namespace

// Limited is set last, after Base, Limit and Highest. The values are shared globals, so a second
// live limit replaces the first's, and either destructor ends limiting.
AllocationLimit::AllocationLimit(std::size_t bytes) {
    Base = Live.load();
    Limit = static_cast<long long>(bytes);
    Highest = 0;
    Limited = true;
}

AllocationLimit::~AllocationLimit() {
    Limited = false;
}

std::size_t AllocationLimit::Peak() const {
    return static_cast<std::size_t>(Highest.load());
}

} // namespace stripewell::testing

// Every form that a sanitizer's runtime also defines, so that no block is freed by another.
void* operator new(std::size_t size) {
    // The plain forms turn a refusal into std::bad_alloc; the nothrow forms below return null.
    return stripewell::testing::TakeOrThrow(size);
}
void* operator new[](std::size_t size) {
    return stripewell::testing::TakeOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return stripewell::testing::Take(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return stripewell::testing::Take(size);
}
void operator delete(void* pointer) noexcept {
    stripewell::testing::Give(pointer);
}
void operator delete[](void* pointer) noexcept {
    stripewell::testing::Give(pointer);
}
// The sized forms ignore the size they are given and use the one in the header.
void operator delete(void* pointer, std::size_t) noexcept {
    stripewell::testing::Give(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    stripewell::testing::Give(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    stripewell::testing::Give(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    stripewell::testing::Give(pointer);
}
