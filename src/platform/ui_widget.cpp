/*
 * Passes a pointer event to the operation bound to it, and turns an exception from that operation
 * into a failure report so that it does not reach the caller's touch loop.
 */
#include "platform/ui_widget.h"

#include <exception>
#include <string>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui_part.h"

namespace regolith {

const Binding& UiWidget::binding(PointerEvent event) const {
    if (event == PointerEvent::Down) return onPointerDown_;
    if (event == PointerEvent::Up) return onPointerUp_;
    // Any event other than Down and Up gets the click binding.
    return onClick_;
}

void UiWidget::onEnable() {
    UiPart::shownOrHiddenAt(object());
}

void UiWidget::onDisable() {
    UiPart::shownOrHiddenAt(object());
}

void UiWidget::dispatch(PointerEvent event) {
    // Tested at each event, so a widget disabled while a finger holds it gets no Up.
    if (!interactable_ || !object().activeInHierarchy()) return;
    const Binding& bound = binding(event);
    // Pointer events arrive at frame step 1, outside the engine's guarded component steps.
    auto report = [&](const char* what) {
        const char* field = event == PointerEvent::Down ? "onPointerDown"
                            : event == PointerEvent::Up ? "onPointerUp"
                                                        : "onClick";
        // The failure is reported against the binding's target, with the widget's path in the text
        // to tell which binding failed.
        engine().reportFailure(bound.target.get(),
                               std::string(field) + " of widget '" + Scene::pathOf(object()) + "'",
                               what);
    };
    try {
        bound.invoke();
    } catch (const std::exception& error) {
        report(error.what());
    } catch (...) {
        // A thrown value that is not a std::exception carries no message to read, so a fixed text
        // stands in.
        report("unknown exception");
    }
}

}  // namespace regolith
