// The game's two faces, regular and bold, read once at start: from <assetDir>/fonts/ where the
// game carries its own copies (the source tree, the browser, the .tar.gz), else, for a data
// folder without fonts/ (the .deb's), from Debian's fonts-dejavu-core, which the .deb depends on
// instead of carrying the same files again.
#pragma once

#include "render/font.h"

#include <filesystem>
#include <system_error>

namespace regolith::render {

class FontSet {
  public:
    static constexpr const char* kSystemFolder = "/usr/share/fonts/truetype/dejavu";

    // Throws std::runtime_error naming the missing file.
    explicit FontSet(const std::filesystem::path& assetDir)
        : regular_(locate(assetDir, "DejaVuSans.ttf")),
          bold_(locate(assetDir, "DejaVuSans-Bold.ttf")) {}

    const Font& face(bool bold) const { return bold ? bold_ : regular_; }
    // Tells the faces apart in the glyph atlas.
    static int faceId(bool bold) { return bold ? 1 : 0; }

    // The game's own copy when the data folder has fonts/; the system's when the folder has
    // none; the game's path for a folder that is not there, so that the error names it.
    static std::filesystem::path locate(const std::filesystem::path& assetDir, const char* name) {
        std::error_code error;
        const bool useSystem = std::filesystem::is_directory(assetDir, error) &&
                               !std::filesystem::exists(assetDir / "fonts", error);
        return useSystem ? std::filesystem::path(kSystemFolder) / name : assetDir / "fonts" / name;
    }

  private:
    Font regular_;
    Font bold_;
};

}  // namespace regolith::render
