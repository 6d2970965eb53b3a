/*
 * Declares the scene flow's components to the registry, along with a check on loaded scenes and
 * hooks on static state. The names given in registerScenes are the ones kRequired looks up by
 * text, so the two must change together. checkSceneFlow visits the objects that hold the flow's
 * components and reports faults through the load context. The static readers work out their values
 * when called, and the reset hook clears statics that would otherwise carry over into the next
 * run.
 */
#include "scenes/scenes_registration.h"

#include <initializer_list>
#include <string>

#include "platform/animator.h"
#include "platform/registry.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "scenes/following_object.h"
#include "scenes/game_manager.h"
#include "scenes/loader_call_back.h"
#include "scenes/loader_scene.h"
#include "scenes/loading.h"
#include "scenes/loading_progress_bar.h"
#include "scenes/story_tap.h"
#include "scenes/text_writer.h"
#include "scenes/velkor_speech.h"

namespace regolith {

namespace {

// Both members are matched by text: type against a registered component name, fields against that
// component's registered field names. Only references belong in fields, since the test is for a
// JSON null.
struct RequiredReferences {
    const char* type;
    std::initializer_list<const char*> fields;
};

// The story and the loading screen have no sensible behaviour without these, so a scene that
// leaves one out is refused at load rather than stalling half-way through.
constexpr RequiredReferences kRequired[] = {
    {"VelkorSpeech", {"contract", "cityCamera", "playerCamera", "textWriter", "messageText"}},
    {"TextWriter", {"cityCamera", "humanCamera", "movingObject", "cityAnimator"}},
    {"Loading", {"textMesh"}},
    {"GameManager", {"uIScript", "numberPopUp"}},
};

// Writes each listed field out as JSON and tests it for null, so an unset reference is found
// without naming the C++ member. A component whose type() is null is passed over, and one with no
// row in kRequired matches nothing. The result of field(name) is dereferenced unchecked, so a name
// listed in kRequired must be registered for that type in registerScenes.
void checkReferences(const Component& component, LoadContext& context) {
    const ComponentType* type = component.type();
    if (!type) return;
    for (const RequiredReferences& required : kRequired) {
        if (type->name != required.type) continue;
        for (const char* name : required.fields) {
            if (!type->field(name)->write(component).is_null()) continue;
            context.at(component.object(), type->name + "." + name);
            context.fail("must refer to an object of the scene; it is missing or null");
        }
    }
}

// A type added to kRequired must also join the forEachObjectWith list, because checkReferences
// runs just for the objects visited here.
void checkSceneFlow(Scene&, LoadContext& context) {
    // The objects holding the kRequired types or those checked below: others pass unlooked at.
    context.forEachObjectWith<VelkorSpeech, TextWriter, Loading, GameManager, LoadingProgressBar,
                              FollowingObject>([&](SceneObject& object) {
        for (const auto& component : object.components()) checkReferences(*component, context);
        if (object.getComponent<LoadingProgressBar>() && !object.getComponent<UiImage>()) {
            context.at(object, "LoadingProgressBar");
            context.fail("draws into a UiImage on the same object; add one there");
        }
        // Written as a negated less-than so that a NaN is refused too: 0.5 passes, while 0.55
        // itself and 0.6 fail. Templates are exempt from the limit.
        if (object.getComponent<FollowingObject>() && !object.isTemplate() &&
            !(object.position().x < 0.55f)) {
            context.at(object, "FollowingObject");
            context.fail("must start at an x below 0.55, the limit it moves up to; it is at " +
                         describeJson(object.position().x));
        }
    });
}

// No load gives a JSON null, which a reader can tell apart from a load still at progress 0.
Json describeLoad(const std::shared_ptr<SceneLoad>& load) {
    if (!load) return nullptr;
    return Json{
        {"scene", load->sceneName()}, {"progress", load->progress()}, {"isDone", load->isDone()}};
}

}  // namespace

// The private members can be named here because classes such as Loading and TextWriter make this
// very function their friend; a helper taking over part of the table would not have that access.
void registerScenes(Registry& registry) {
    registry.component<LoaderScene::LoadingComponent>("LoadingComponent");
    registry.component<LoaderCallBack>("LoaderCallBack")
        .field("isFirstUpdate", &LoaderCallBack::isFirstUpdate);
    // onCreate fills image from the bar's own object, which is why checkSceneFlow looks for a
    // UiImage component there instead of listing this field in kRequired.
    registry.component<LoadingProgressBar>("LoadingProgressBar")
        .field("image", &LoadingProgressBar::image);
    // Of the three references only textMesh is in kRequired, so a scene may load with errorPanel
    // or errorText unset.
    registry.component<Loading>("Loading")
        .field("textMesh", &Loading::textMesh)
        .field("errorPanel", &Loading::errorPanel)
        .field("errorText", &Loading::errorText)
        .operation("BackToIntro", &Loading::BackToIntro);

    registry.component<VelkorSpeech>("VelkorSpeech")
        .field("contract", &VelkorSpeech::contract)
        .field("cityCamera", &VelkorSpeech::cityCamera)
        .field("playerCamera", &VelkorSpeech::playerCamera)
        .field("textWriter", &VelkorSpeech::textWriter)
        .field("messageText", &VelkorSpeech::messageText)
        .field("sceneIndex", &VelkorSpeech::sceneIndex)
        .operation("ChangeScene", &VelkorSpeech::ChangeScene);
    // characterIndex has a floor of 0 because revealedText casts it to an unsigned size. Its upper
    // end depends on the text, so onUpdate clamps it instead: an index of 50 on a 10-character
    // line becomes 10 and completes the line.
    registry.component<TextWriter>("TextWriter")
        .field("cityCamera", &TextWriter::cityCamera)
        .field("humanCamera", &TextWriter::humanCamera)
        .field("movingObject", &TextWriter::movingObject)
        .field("cityAnimator", &TextWriter::cityAnimator)
        .field("uiText", &TextWriter::uiText)
        .field("textToWrite", &TextWriter::textToWrite)
        .field("characterIndex", &TextWriter::characterIndex, FieldLimits::atLeast(0))
        .field("timePerCharacter", &TextWriter::timePerCharacter)
        .field("invisibleCharacters", &TextWriter::invisibleCharacters)
        .field("timer", &TextWriter::timer)
        .operation("Hurry", &TextWriter::Hurry);
    // textWriter is not in kRequired: while it is empty, StoryTap::onUpdate returns at once.
    registry.component<StoryTap>("StoryTap").field("textWriter", &StoryTap::textWriter);
    registry.component<FollowingObject>("FollowingObject")
        .field("movingPosition", &FollowingObject::movingPosition);
    registry.component<GameManager>("GameManager")
        .field("uIScript", &GameManager::uIScript)
        .field("numberPopUp", &GameManager::numberPopUp)
        .field("hasWon", &GameManager::hasWon);
    registry.sceneCheck(checkSceneFlow);

    registry.staticReader("LoaderScene.operation",
                          [] { return describeLoad(LoaderScene::operation); });
    // The return type is spelled out because the two returns differ, a null pointer and a string,
    // and the compiler could not deduce one type from them.
    registry.staticReader("LoaderScene.onLoaderCallBack", []() -> Json {
        if (!LoaderScene::onLoaderCallBack) return nullptr;
        return std::string(LoaderScene::nameOf(LoaderScene::onLoaderCallBack->scene));
    });
    registry.staticReader("TextWriter.SecondSpeechfinished", [] {
        return Json{{"subscribers", TextWriter::SecondSpeechfinished.subscriberCount()}};
    });
    registry.staticReader("FollowingObject.OnCitylimited", [] {
        return Json{{"subscribers", FollowingObject::OnCitylimited.subscriberCount()}};
    });
    registry.staticReader("GameManager.Instance", []() -> Json {
        GameManager* manager = GameManager::Instance();
        return manager ? Json(Scene::pathOf(manager->object())) : Json(nullptr);
    });
    // Statics outlive the scene's objects, so the manager pointer, the load and the subscribers
    // must be dropped by hand. Resetting operation gives up this share only: a Loading that holds
    // the same load in earlierLoad_ still keeps it alive.
    registry.onReset([] {
        GameManager::instance_ = nullptr;
        LoaderScene::operation.reset();
        LoaderScene::onLoaderCallBack.reset();
        TextWriter::SecondSpeechfinished.clear();
        FollowingObject::OnCitylimited.clear();
    });
}

}  // namespace regolith
