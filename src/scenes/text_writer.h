// The typewriter: reveals a line in a label one character per due frame, the unrevealed rest laid
// out in a transparent colour tag, then plays the camera change (speaker view to the city view,
// the city animation, the moving object shown) and raises SecondSpeechfinished.
// A player in a hurry (Hurry(), from a tap) gets the rest of the line at once, and a second tap
// cuts the reading pause before the camera change short.
// Listens to AddWriter() and Hurry(); raises TextWriter::SecondSpeechfinished (static).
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
    // While a line is being revealed: shows all of it now. In the pause after a complete line:
    // goes on to the city view now. Otherwise nothing.
    void Hurry();

    void onStart() override;
    void onUpdate() override;

  private:
    friend void registerScenes(Registry&);

    Routine ChangeCamera();
    Routine ShowCity();  // the camera change after its reading pause
    std::string revealedText() const;
    void finishLine();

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
    bool pausing_ = false;  // the camera change waits for the player to read the line
};

}  // namespace regolith
