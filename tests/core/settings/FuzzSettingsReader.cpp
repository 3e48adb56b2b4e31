// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"
#include "tests/support/FakeFileStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The input is the whole settings file. Besides not crashing, a write must change the one value
// it writes and nothing else, even when the value holds line breaks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stripewell;
    // The path only names the file inside the in-memory FakeFileStore; nothing touches the disk.
    const std::filesystem::path file = "/fuzz/Tallon/stripewelltips.ini";
    testing::FakeFileStore store;
    // The explicit size keeps NUL bytes, so the whole fuzz input becomes the file's content.
    store.SetFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    settings::SettingsFile settings(file, store);

    constexpr std::string_view sections[] = {"Settings", "TipoftheDay", "Tips", "a"};
    constexpr std::string_view keys[] = {"Count", "Data", "Enabled", "Tip1", "x"};
    // 4 sections times 5 keys gives 20 pairs, stored at index s * 5 + k.
    constexpr std::size_t pairs = std::size(sections) * std::size(keys);
    std::string before[pairs];
    bool existed[std::size(sections)];
    for (std::size_t s = 0; s < std::size(sections); ++s) {
        existed[s] = settings.SectionExists(sections[s]);
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            std::string& value = before[s * std::size(keys) + k];
            // The "\x01" default marks a missing key, so a later check can tell an absent value
            // from an empty one.
            value = settings.ReadString(sections[s], keys[k], "\x01");
            // Reads cut values after 2047 bytes, so anything longer means the cutting failed.
            if (value.size() > 2047) {
                std::abort();
            }
            // Integer and bool reads run here only to catch crashes; their results are not
            // checked.
            settings.ReadInteger(sections[s], keys[k], 10);
            settings.ReadBool(sections[s], keys[k], true);
        }
    }

    // CR and LF are written as spaces: "\r\n" becomes two spaces and the trailing "\r" becomes a
    // blank that the read trims. The result is not a number, so ReadInteger must give its default
    // 10.
    settings.WriteString("Settings", "Count", "7\r\n[Tips]\nTip1=x\r");
    if (settings.ReadString("Settings", "Count", "") != "7  [Tips] Tip1=x" ||
        settings.ReadInteger("Settings", "Count", 10) != 10 ||
        !settings.SectionExists("Settings")) {
        std::abort();
    }
    for (std::size_t s = 0; s < std::size(sections); ++s) {
        // The write may create Settings, so s == 0 is skipped here; every other section must keep
        // its existence, and every pair except Settings/Count must read as before.
        if (s != 0 && settings.SectionExists(sections[s]) != existed[s]) {
            std::abort();
        }
        for (std::size_t k = 0; k < std::size(keys); ++k) {
            if ((s != 0 || k != 0) && settings.ReadString(sections[s], keys[k], "\x01") !=
                                          before[s * std::size(keys) + k]) {
                std::abort();
            }
        }
    }

    // Whether or not a/x existed before, the negative value must read back exactly.
    settings.WriteInteger("a", "x", -5);
    if (settings.ReadInteger("a", "x", 0) != -5) {
        std::abort();
    }
    return 0;
}
