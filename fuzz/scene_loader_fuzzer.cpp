// Loads each input as a scene file of the game's scene folder, with every game component
// registered and the shipped part files beside it, then runs a few frames of what was built.
// A refusal (SceneLoadError) is the loader doing its job; anything else that escapes, a crash,
// a hang or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "app/session.h"
#include "fuzz_folder.h"
#include "platform/scene_load_error.h"

namespace {

// The scene folder: the shipped parts, so that a scene naming them finds them, and the input.
const regolith::fuzz::FuzzFolder& sceneFolder() {
    static const regolith::fuzz::FuzzFolder folder("scene");
    static const bool partsCopied = [] {
        std::filesystem::copy(REGOLITH_ASSET_DIR "/scenes/parts", folder.path() / "parts",
                              std::filesystem::copy_options::recursive);
        return true;
    }();
    (void)partsCopied;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sceneFolder().write("Fuzz.json", data, size);
    regolith::SessionConfig config;
    config.sceneFolder = sceneFolder().path();
    config.echoLog = false;
    regolith::Session session(config);
    try {
        session.engine().start("Fuzz");
    } catch (const regolith::SceneLoadError&) {
        return 0;
    }
    constexpr float dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 3; ++frame)
        session.engine().runFrame(regolith::FrameInput{dt, frame * double(dt), {}});
    return 0;
}
