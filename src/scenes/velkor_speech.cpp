/*
 * Runs the intro as a chain of events. Starting hands over the first line, the city-limit event
 * hands over the second, and the writer's finish event shows the contract. Both handlers
 * unsubscribe themselves, so each link fires once.
 */
#include "scenes/velkor_speech.h"

#include <string>

#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "scenes/following_object.h"
#include "scenes/loader_scene.h"
#include "scenes/text_writer.h"

namespace regolith {

namespace {
// The first line's 29 characters take at least 2.8 s, as the first one appears without a wait.
constexpr float kSecondsPerCharacter = 0.1f;
}  // namespace

void VelkorSpeech::onCreate() {
    sceneIndex = engine().settings().getInt("scene");
    engine().log().line("scene index" + std::to_string(sceneIndex));
    if (sceneIndex != 0) LoaderScene::Load(LoaderScene::Scene::SampleScene);
}

void VelkorSpeech::onStart() {
    contract->setActive(false);
    FirstSpeech();
    FollowingObject::OnCitylimited.subscribe(this, &VelkorSpeech::FollowingObject_OnCitylimited);
}

void VelkorSpeech::FirstSpeech() {
    textWriter->AddWriter(messageText, kFirstLine, kSecondsPerCharacter, true);
}

void VelkorSpeech::FollowingObject_OnCitylimited() {
    playerCamera->setActive(true);
    cityCamera->setActive(false);
    textWriter->AddWriter(messageText, kSecondLine, kSecondsPerCharacter, true);
    // The writer raises this event after the first line as well. Subscribing in onStart would let
    // the end of that line show the contract.
    TextWriter::SecondSpeechfinished.subscribe(this,
                                               &VelkorSpeech::TextWriter_SecondSpeechfinished);
    FollowingObject::OnCitylimited.unsubscribe(this, &VelkorSpeech::FollowingObject_OnCitylimited);
}

void VelkorSpeech::TextWriter_SecondSpeechfinished() {
    contract->setActive(true);
    TextWriter::SecondSpeechfinished.unsubscribe(this,
                                                 &VelkorSpeech::TextWriter_SecondSpeechfinished);
}

void VelkorSpeech::ChangeScene() {
    LoaderScene::Load(LoaderScene::Scene::SampleScene);
}

}  // namespace regolith
