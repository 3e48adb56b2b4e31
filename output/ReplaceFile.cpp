#include "output/ReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace stripewell::output {

namespace {

// mkstemp makes the file 0600; a picture should get the permissions any new file gets. The mask
// is read, not set and restored, because umask() would change it for other threads meanwhile.
mode_t NewFileMode() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "Umask:") {
            std::string octal;
            status >> octal;
            return static_cast<mode_t>(0666 & ~std::strtoul(octal.c_str(), nullptr, 8));
        }
        status.ignore(1 << 16, '\n');
    }
    return 0644;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int descriptor, const std::vector<unsigned char>& bytes,
                         const WriteCall& write) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write ? write(descriptor, bytes.data() + done, bytes.size() - done)
                                : ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return LastError();
        }
        done += static_cast<std::size_t>(n);
    }
    return {};
}

} // namespace

std::error_code ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                            const WriteCall& write) {
    const std::filesystem::path target(path);
    // A hidden name in the target's own folder: rename() cannot cross file systems.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (target.parent_path() / name).string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return LastError();
    }
    std::error_code error = WriteAll(descriptor, bytes, write);
    if (!error && fchmod(descriptor, NewFileMode()) != 0) {
        error = LastError();
    }
    // A full disk may only show when the data reaches it.
    if (!error && fsync(descriptor) != 0) {
        error = LastError();
    }
    if (close(descriptor) != 0 && !error) {
        error = LastError();
    }
    if (!error && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = LastError();
    }
    if (error) {
        unlink(temporary.c_str());
    }
    return error;
}

} // namespace stripewell::output
