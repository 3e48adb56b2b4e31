// SPDX-License-Identifier: MIT
#include "platform/BarCodeFonts.h"

#include "fonts/FontFiles.h"

#include <QFile>
#include <QFontDatabase>

namespace stripewell::platform {

// Counts only the files that Qt's font database accepted, that is, those given an id of 0 or more;
// a file it rejects is skipped without any message.
int LoadBarCodeFonts() {
    int loaded = 0;
    for (const std::filesystem::path& file : fonts::FontFiles()) {
        // decodeName turns the path's local 8-bit bytes into a QString, the form the font database
        // takes.
        if (QFontDatabase::addApplicationFont(QFile::decodeName(file.c_str())) >= 0) {
            ++loaded;
        }
    }
    return loaded;
}

} // namespace stripewell::platform
