// SPDX-License-Identifier: MIT
#include "drawing/FontFaces.h"

#include "fonts/FontFiles.h"

#include <map>
#include <memory>

namespace stripewell::drawing {

namespace {

// Hands a library back to FreeType when the unique_ptr that owns it is destroyed.
struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
// Closes a face when the map entry that owns it is destroyed or erased.
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Faces are declared after the library, so they are done with before it.
struct Faces {
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
    std::map<std::string, std::unique_ptr<FT_FaceRec_, FaceDeleter>, std::less<>> byFamily;
};

} // namespace

FT_Face BarCodeFace(const std::string& family, formats::OutputError& error) {
    // thread_local gives each thread its own library and map, so no lock guards them, and a face
    // found here is only ever used by the thread that opened it.
    thread_local Faces faces;
    if (const auto found = faces.byFamily.find(family); found != faces.byFamily.end()) {
        return found->second.get();
    }
    const std::filesystem::path fontFile = fonts::FontFilePath(family);
    if (fontFile.empty()) {
        error = formats::OutputError(
            "Cannot find the bar code font \"" + family +
            "\": the fonts belong in share/fonts/stripewell beside the program's folder");
        return nullptr;
    }
    // The library is started only once a font file has been found; a failed start leaves it null,
    // so the next call tries again.
    if (!faces.library) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            error = formats::OutputError("Cannot start the font renderer");
            return nullptr;
        }
        faces.library.reset(library);
    }
    FT_Face face = nullptr;
    if (FT_New_Face(faces.library.get(), fontFile.c_str(), 0, &face) != 0) {
        error = formats::OutputError("Cannot read the bar code font " + fontFile.string());
        return nullptr;
    }
    // Only a face that opened is stored, so after a failure a later call for the same family
    // searches for the file again; from here the map owns the face.
    faces.byFamily.emplace(family, face);
    return face;
}

} // namespace stripewell::drawing
