#include "scenes/loading.h"

#include "platform/scene_load.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "scenes/loader_scene.h"

namespace regolith {

namespace {

// "/home/.../scenes/SampleScene.json: object ..." reads "SampleScene.json: object ...": the
// player needs the file's name, not where the game is installed.
std::string withoutFolders(const std::string& reason) {
    const std::size_t fileEnd = reason.find(": ");
    const std::size_t lastSlash = reason.rfind('/', fileEnd);
    return lastSlash == std::string::npos ? reason : reason.substr(lastSlash + 1);
}

}  // namespace

void Loading::onStart() {
    earlierLoad_ = LoaderScene::operation;
    startRoutine(LoadingDots());
}

void Loading::onUpdate() {
    const std::shared_ptr<SceneLoad>& load = LoaderScene::operation;
    if (failureShown_ || !load || load == earlierLoad_ || !load->failed()) return;
    failureShown_ = true;
    showFailure(*load);
}

void Loading::showFailure(const SceneLoad& load) {
    stopRoutines();
    showCaption("");
    if (errorText)
        errorText->setText("\"" + load.sceneName() + "\" could not be loaded.\n" +
                           withoutFolders(load.failure()));
    if (errorPanel) errorPanel->setActive(true);
}

void Loading::BackToIntro() {
    LoaderScene::Load(LoaderScene::Scene::Velkor);
}

// One routine that loops, rather than one that starts a fresh copy of itself and waits for it:
// the captions and their timing are the same, and a long loading screen does not pile up a chain
// of waiting routines.
Routine Loading::LoadingDots() {
    for (;;) {
        co_await WaitForSeconds{0.5};
        showCaption("LOADING");
        co_await WaitForSeconds{0.5};
        showCaption("LOADING.");
        co_await WaitForSeconds{0.5};
        showCaption("LOADING..");
        co_await WaitForSeconds{0.5};
        showCaption("LOADING...");
    }
}

void Loading::showCaption(std::string caption) {
    if (textMesh) textMesh->setText(std::move(caption));
}

}  // namespace regolith
