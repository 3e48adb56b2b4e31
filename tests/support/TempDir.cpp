// SPDX-License-Identifier: MIT
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace stripewell::testing {

// mkdtemp rewrites the XXXXXX in the pattern's own buffer, so afterwards the pattern names the
// folder it made.
TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "stripewell-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    m_path = pattern;
}

// The error_code overload keeps the destructor from throwing; a folder that cannot be removed is
// left behind.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace stripewell::testing
