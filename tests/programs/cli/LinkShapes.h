// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace stripewell::testing {

struct LinkShape {
    std::string shape;
    std::filesystem::path path;
};

// The names that lead to the file target (a path under folder, there or not yet written) made in
// folder: the name itself and by another path, a symbolic link, a chain of two, a hard link when
// the file is there, and a relative link from the folder other/. The links to a file not yet
// written lead nowhere until it is.
inline std::vector<LinkShape> LinkShapes(const std::filesystem::path& folder,
                                         const std::string& target) {
    namespace fs = std::filesystem;
    const fs::path file = folder / target;
    const std::string name = file.filename().string();
    const bool there = fs::exists(file);
    const std::string nowhere = there ? "" : ", leading nowhere yet";
    fs::create_directories(folder / "other");
    std::vector<LinkShape> shapes = {
        {"the name itself", file},
        {"the name by another path", folder / "other" / ".." / target},
        {"a symbolic link" + nowhere, folder / ("link-" + name)},
        {"a chain of links" + nowhere, folder / ("chain-" + name)},
        {"a relative link from another folder" + nowhere, folder / "other" / ("relative-" + name)},
    };
    fs::create_symlink(file, shapes[2].path);
    fs::create_symlink(shapes[2].path.filename(), shapes[3].path);
    fs::create_symlink(fs::path("..") / target, shapes[4].path);
    if (there) {
        shapes.push_back({"a hard link", folder / ("hard-" + name)});
        fs::create_hard_link(file, shapes.back().path);
    }
    return shapes;
}

} // namespace stripewell::testing
