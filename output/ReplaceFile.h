#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace stripewell::output {

// Writes bytes to an open file as ::write does: the count written, or -1 with errno set.
using WriteCall = std::function<ssize_t(int descriptor, const void* data, std::size_t size)>;

// Puts the bytes in a temporary file beside path and renames it over path, so a reader sees the
// old file or the new one, never a part. On failure the old file is untouched, the temporary
// file is gone and the error says why. An empty write uses ::write.
std::error_code ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                            const WriteCall& write = {});

} // namespace stripewell::output
