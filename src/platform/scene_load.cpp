/*
 * Starts a read, counts frames until the load is due, then hands over the parsed source. Being due
 * depends on frames alone, so take() blocks while the read is unfinished.
 */
#include "platform/scene_load.h"

#include <algorithm>

namespace regolith {

namespace {

// A browser page without shared memory has no threads: there the file is read on the frame
// that takes it.
#ifdef __EMSCRIPTEN__
constexpr std::launch kReadPolicy = std::launch::deferred;
#else
constexpr std::launch kReadPolicy = std::launch::async;
#endif

}  // namespace

std::shared_ptr<SceneLoad> SceneLoad::begin(std::string sceneName, std::filesystem::path file,
                                            int frames) {
    std::shared_ptr<SceneLoad> load(new SceneLoad());
    load->sceneName_ = std::move(sceneName);
    load->file_ = file;
    // At least one, because progress() divides by it.
    load->framesNeeded_ = std::max(1, frames);
    load->document_ = std::async(kReadPolicy, [file] { return SceneLoader::readFile(file); });
    return load;
}

SceneLoad::~SceneLoad() {
    // Once take() has run, the future is no longer valid and there is nothing to wait for.
    if (document_.valid()) document_.wait();
}

std::shared_ptr<SceneLoad> SceneLoad::fake(float progress, bool done) {
    std::shared_ptr<SceneLoad> load(new SceneLoad());
    load->fixedProgress_ = progress;
    load->done_ = done;
    return load;
}

float SceneLoad::progress() const {
    if (fixedProgress_ >= 0) return fixedProgress_;
    if (done_) return 1.0f;
    // With 3 frames needed, one elapsed gives 0.3; the last tenth waits for done_.
    return 0.9f * static_cast<float>(framesElapsed_) / static_cast<float>(framesNeeded_);
}

bool SceneLoad::advanceFrame() {
    if (done_) return false;
    framesElapsed_ = std::min(framesElapsed_ + 1, framesNeeded_);
    return framesElapsed_ >= framesNeeded_;
}

SceneSource SceneLoad::take() {
    // Works once: get() empties the future, and rethrows here whatever readFile() threw.
    return document_.get();
}

}  // namespace regolith
