// What the program's close costs on a real disk: the window's keys written one at a time (each
// a read, a temporary file, two fsyncs and a rename) against all of them in one write.
#include "app/settings/DiskFileStore.h"
#include "app/settings/SettingsModel.h"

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

void CloseOneKeyAtATime(benchmark::State& run) {
    Folder folder;
    settings::DiskFileStore store;
    settings::SettingsFile file(folder.path / "stripewelltips.ini", store);
    const auto writes = settings::CloseWrites(SomeState(), true);
    for (auto _ : run) {
        for (const settings::SettingWrite& write : writes) {
            file.WriteString(write.section, write.key, write.value);
        }
    }
    run.counters["writes"] = static_cast<double>(writes.size());
}

void CloseInOneWrite(benchmark::State& run) {
    Folder folder;
    settings::DiskFileStore store;
    settings::SettingsFile file(folder.path / "stripewelltips.ini", store);
    const auto writes = settings::CloseWrites(SomeState(), true);
    for (auto _ : run) {
        file.WriteAll(writes);
    }
    run.counters["writes"] = 1;
}

BENCHMARK(CloseOneKeyAtATime)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(CloseInOneWrite)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
