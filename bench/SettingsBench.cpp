// SPDX-License-Identifier: MIT
// What the program's close costs on a real disk: the window's keys written one at a time (each
// a read, a temporary file, two fsyncs and a rename) against all of them in one write.
#include "settings/DiskFileStore.h"
#include "settings/SettingsModel.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>

namespace {

using namespace stripewell;

struct Folder {
    Folder() {
        std::string name = (std::filesystem::temp_directory_path() / "sw-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) {
            path = name;
        }
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

settings::StoredSettings SomeState() {
    settings::StoredSettings state;
    state.pointSize = "48";
    state.data = "71234567890";
    return state;
}

void Close(benchmark::State& run, bool oneWrite) {
    Folder folder;
    settings::DiskFileStore store;
    settings::SettingsFile file(folder.path / "stripewelltips.ini", store);
    const auto writes = settings::CloseWrites(SomeState(), true);
    for (auto _ : run) {
        if (oneWrite) {
            file.WriteAll(writes);
            continue;
        }
        for (const settings::SettingWrite& write : writes) {
            file.WriteString(write.section, write.key, write.value);
        }
    }
    run.counters["writes"] = oneWrite ? 1.0 : static_cast<double>(writes.size());
}

BENCHMARK_CAPTURE(Close, one_key_at_a_time, false)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK_CAPTURE(Close, in_one_write, true)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
