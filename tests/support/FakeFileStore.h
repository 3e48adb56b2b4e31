// SPDX-License-Identifier: MIT
#pragma once

#include "settings/FileStore.h"

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::testing {

// Files in memory. Records every write it accepts and can refuse writes, at once or after a
// number of accepted ones, as a read-only file or a full disk would.
class FakeFileStore final : public settings::FileStore {
public:
    struct Write {
        std::filesystem::path file;
        std::string content;
    };

    std::optional<std::string> Read(const std::filesystem::path& file) override {
        ++m_reads;
        const auto found = m_files.find(file);
        if (found == m_files.end()) {
            return std::nullopt;
        }
        return found->second;
    }

    using settings::FileStore::WriteAtomically;
    // A refused write is refused as a read-only file system refuses it.
    bool WriteAtomically(const std::filesystem::path& file, std::string_view content,
                         std::error_code& why) override {
        if (m_writesLeft == 0) {
            ++m_refused;
            why = {EROFS, std::generic_category()};
            return false;
        }
        if (m_writesLeft > 0) {
            --m_writesLeft;
        }
        m_files[file] = std::string(content);
        m_writes.push_back({file, std::string(content)});
        return true;
    }

    void SetFile(const std::filesystem::path& file, std::string_view content) {
        m_files[file] = std::string(content);
    }
    void RemoveFile(const std::filesystem::path& file) { m_files.erase(file); }
    std::optional<std::string> File(const std::filesystem::path& file) const {
        const auto found = m_files.find(file);
        return found == m_files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }

    // Accepts this many more writes, then refuses every one; 0 refuses from now on.
    void RefuseWritesAfter(int accepted) { m_writesLeft = accepted; }
    void RefuseWrites() { m_writesLeft = 0; }
    void AcceptWrites() { m_writesLeft = -1; }

    const std::vector<Write>& Writes() const { return m_writes; }
    int RefusedWrites() const { return m_refused; }
    int Reads() const { return m_reads; }

private:
    std::map<std::filesystem::path, std::string> m_files;
    std::vector<Write> m_writes;
    int m_writesLeft = -1; // negative: no limit
    int m_refused = 0;
    int m_reads = 0;
};

} // namespace stripewell::testing
