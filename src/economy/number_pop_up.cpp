#include "economy/number_pop_up.h"

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/number_text.h"
#include "platform/scene_object.h"
#include "scenes/game_manager.h"

namespace regolith {

NumberPopUp* NumberPopUp::Create(Vec3 position, float numberAmount) {
    GameManager* manager = GameManager::Instance();
    SceneObject* popUpTemplate = manager ? manager->NumberPopUp().get() : nullptr;
    if (!popUpTemplate) return nullptr;
    SceneObject& clone = engine().clone(*popUpTemplate, position, rotation);
    auto* popUp = clone.getComponent<NumberPopUp>();
    if (popUp) popUp->SetUp(numberAmount);
    return popUp;
}

void NumberPopUp::SetUp(float score) {
    UiWorldLabel& label = *textMesh;
    label.setText("+" + numberText(score));
    textColor = label.color();
    dissapearTimer = kFullColourSeconds;
}

void NumberPopUp::onUpdate() {
    const float elapsed = engine().time().deltaTime;
    SceneObject& self = object();
    Vec3 position = self.position();
    position.y += kRiseSpeed * elapsed;
    self.setPosition(position);
    dissapearTimer -= elapsed;
    if (dissapearTimer >= 0) return;
    textColor.a -= elapsed;
    if (UiWorldLabel* label = textMesh.get()) label->setColor(textColor);
    if (textColor.a < 0) engine().destroy(self);
}

// Looks at the point whose coordinates are the vector from the camera to the pop-up: a point,
// not a direction, as the game has always done. The drawn text faces the camera in any case.
void NumberPopUp::onLateUpdate() {
    const Camera* camera = Camera::main(object().scene());
    if (!camera) return;
    SceneObject& self = object();
    lookingDirection = self.position() - camera->object().position();
    self.setRotation(lookAtPoint(self.position(), lookingDirection));
}

}  // namespace regolith
