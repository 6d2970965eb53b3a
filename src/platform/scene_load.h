// Handle of a background scene load: a reader thread reads and parses the file while frames go
// on; the engine builds the scene on the main thread on a frame fixed in advance, so a headless
// run is deterministic. Progress rises to 0.9 while loading and is 1 once done. A load that
// fails is done too, with the reason kept for the loading screen to show.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "platform/scene_loader.h"

namespace regolith {

class SceneLoad {
  public:
    static std::shared_ptr<SceneLoad> begin(std::string sceneName, std::filesystem::path file,
                                            int frames);
    ~SceneLoad();

    float progress() const;
    bool isDone() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    const std::string& sceneName() const { return sceneName_; }
    const std::filesystem::path& file() const { return file_; }

    // Engine side: counts a frame; true once the load is due to complete (the document is ready).
    bool advanceFrame();
    SceneSource take();
    void markDone() { done_ = true; }
    void markFailed(std::string reason) {
        failure_ = reason.empty() ? "unknown error" : std::move(reason);
        done_ = true;
    }

    // For tests of code that polls a handle.
    static std::shared_ptr<SceneLoad> fake(float progress, bool done);

  private:
    SceneLoad() = default;

    std::string sceneName_;
    std::filesystem::path file_;
    std::future<SceneSource> document_;
    int framesNeeded_ = 1;
    int framesElapsed_ = 0;
    float fixedProgress_ = -1;
    bool done_ = false;
    std::string failure_;
};

}  // namespace regolith
