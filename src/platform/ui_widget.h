// A touchable UI element, hit in the rectangle of the UiRect on its object. The UiSystem turns
// touches into pointer events; dispatch() calls the operation bound to that event in the scene
// ("Object/Path:TypeName.Operation") while the widget is active and interactable.
#pragma once

#include "platform/binding.h"
#include "platform/component.h"

namespace regolith {

class Registry;

enum class PointerEvent { Down, Up, Click };

class UiWidget : public Component {
  public:
    // A bound operation that throws is reported against its component; the frame goes on.
    void dispatch(PointerEvent event);

    // Shown or hidden, it changes what the UI layout holds.
    void onEnable() override;
    void onDisable() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    const Binding& binding(PointerEvent event) const;

  private:
    friend void registerUi(Registry&);

    void pointerDown() { dispatch(PointerEvent::Down); }
    void pointerUp() { dispatch(PointerEvent::Up); }
    void click() { dispatch(PointerEvent::Click); }

    Binding onPointerDown_;
    Binding onPointerUp_;
    Binding onClick_;
    bool interactable_ = true;
};

}  // namespace regolith
