// Directs the intro: skips to the game scene when the stored "scene" is non-zero, else hands the
// patron's two lines to the typewriter and shows the contract once the story ends; signing it
// (ChangeScene) loads the game scene through the loader.
// Listens to FollowingObject::OnCitylimited (once) and TextWriter::SecondSpeechfinished (once,
// from the second line on); raises nothing.
#pragma once

#include "platform/component.h"
#include "platform/ref.h"

namespace regolith {

class Registry;
class SceneObject;
class TextWriter;
class UiLabel;

class VelkorSpeech : public Component {
  public:
    static constexpr const char* kFirstLine = "Hello, show me your project! ";
    static constexpr const char* kSecondLine =
        "I loved your project. We will build a new city on Mars with you. I trust you on this "
        "matter. I Hope you don't embarrass me. Let's sign the contract!";

    void onCreate() override;
    void onStart() override;

    void ChangeScene();
    void FirstSpeech();
    void FollowingObject_OnCitylimited();
    void TextWriter_SecondSpeechfinished();

  private:
    friend void registerScenes(Registry&);

    Ref<SceneObject> contract;
    Ref<SceneObject> cityCamera;
    Ref<SceneObject> playerCamera;
    Ref<TextWriter> textWriter;
    Ref<UiLabel> messageText;
    int sceneIndex = 0;
};

}  // namespace regolith
