// The typewriter: reveals a line in a label one character per due frame, the unrevealed rest laid
// out in a transparent colour tag, then plays the camera change (speaker view to the city view,
// the city animation, the moving object shown) and raises SecondSpeechfinished.
// Listens to AddWriter(); raises TextWriter::SecondSpeechfinished (static).
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ref.h"

namespace regolith {

class Animator;
class Registry;
class SceneObject;
class UiLabel;

class TextWriter : public Component {
  public:
    static Event<> SecondSpeechfinished;
    static constexpr const char* PLAY_CITY_ANIMATION = "PlayCityAnimation";

    void AddWriter(Ref<UiLabel> uiText, std::string textToWrite, float timePerCharacter,
                   bool invisibleCharacters);

    void onStart() override;
    void onUpdate() override;

  private:
    friend void registerScenes(Registry&);

    Routine ChangeCamera();
    std::string revealedText() const;

    Ref<SceneObject> cityCamera;
    Ref<SceneObject> humanCamera;
    Ref<SceneObject> movingObject;
    Ref<Animator> cityAnimator;

    Ref<UiLabel> uiText;  // empty while idle
    std::string textToWrite;
    int characterIndex = 0;
    float timePerCharacter = 0;
    bool invisibleCharacters = false;
    float timer = 0;
};

}  // namespace regolith
