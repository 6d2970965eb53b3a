// Where the two faces are read from: the data folder's own copies, Debian's package for a data
// folder that carries none, and the missing folder named when there is neither.
#include "render/font_set.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace regolith::render {
namespace {

namespace fs = std::filesystem;

TEST(FontSetTest, OwnCopiesFirstThenTheSystemsForADataFolderWithoutFonts) {
    const fs::path root = test_files::freshTestFolder();
    const fs::path own = root / "own", bare = root / "bare";
    fs::create_directories(own / "fonts");
    fs::create_directories(bare / "scenes");

    EXPECT_EQ(FontSet::locate(own, "DejaVuSans.ttf"), own / "fonts" / "DejaVuSans.ttf");
    EXPECT_EQ(FontSet::locate(bare, "DejaVuSans-Bold.ttf"),
              fs::path(FontSet::kSystemFolder) / "DejaVuSans-Bold.ttf");
    EXPECT_EQ(FontSet::locate(root / "gone", "DejaVuSans.ttf"),
              root / "gone" / "fonts" / "DejaVuSans.ttf");

    if (!fs::exists(fs::path(FontSet::kSystemFolder) / "DejaVuSans.ttf"))
        GTEST_SKIP() << "fonts-dejavu-core is not installed (scripts/setup installs it)";
    const FontSet fonts(bare);  // the .deb's layout reads and measures as the game's own copies
    const FontSet copies(REGOLITH_ASSET_DIR);
    EXPECT_EQ(fonts.face(true).ascent(), copies.face(true).ascent());
}

}  // namespace
}  // namespace regolith::render
