// The game's two faces, regular and bold, read from <assetDir>/fonts/ once at start.
#pragma once

#include "render/font.h"

#include <filesystem>

namespace regolith::render {

class FontSet {
  public:
    // Throws std::runtime_error naming the missing file.
    explicit FontSet(const std::filesystem::path& assetDir)
        : regular_(assetDir / "fonts" / "DejaVuSans.ttf"),
          bold_(assetDir / "fonts" / "DejaVuSans-Bold.ttf") {}

    const Font& face(bool bold) const { return bold ? bold_ : regular_; }
    // Tells the faces apart in the glyph atlas.
    static int faceId(bool bold) { return bold ? 1 : 0; }

  private:
    Font regular_;
    Font bold_;
};

}  // namespace regolith::render
