/*
 * Tells the registry which UI components exist, which of their fields scene data can write and
 * within what limits. registerUi hands over pointers to private members, which it may name as a
 * friend, so loaded values bypass the setters. For the types derived from UiPart, followWrites
 * then wraps each field's reader so that a write also reaches the layout listing the part.
 * checkCanvases goes in as a scene check and reports a reference resolution with a side of 0 or
 * less.
 */
#include "platform/ui_registration.h"

#include "platform/component_type.h"
#include "platform/registry.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_modal.h"
#include "platform/ui_rect.h"
#include "platform/ui_widget.h"
#include "platform/ui_world_label.h"

namespace regolith {

namespace {

// Field limits cannot state "both parts positive" for a Vec2; the scale divides by them.
void checkCanvases(Scene&, LoadContext& context) {
    context.forEachObjectWith<UiCanvas>([&](SceneObject& object) {
        const auto* canvas = object.getComponent<UiCanvas>();
        Vec2 reference = canvas->referenceResolution();
        // Leaves the visit to this one object. Both sides must pass: [1080, 0] goes on to the
        // failure below, since 0 > 0 is false.
        if (reference.x > 0 && reference.y > 0) return;
        context.at(object, "UiCanvas.referenceResolution");
        context.fail("must be a width and height above 0, such as [1080, 1920]; got [" +
                     describeJson(reference.x) + ", " + describeJson(reference.y) + "]");
    });
}

// A scene load or a scenario step writes a part's fields in place, past its setters: the part
// tells its layout all the same. The registry lends its types out as const; this one was made
// just above, from the registry in hand.
void followWrites(Registry& registry, const char* typeName, void (UiPart::*changed)() const) {
    // The result of find is dereferenced at once, so the type must already be registered under
    // this name.
    auto& type = const_cast<ComponentType&>(*registry.find(typeName));
    // Wraps the fields present now; one added to the type afterwards would keep its plain reader.
    for (FieldInfo& field : type.fields)
        field.read = [read = std::move(field.read), changed](
                         Component& component, const SceneValue& value, LoadContext& context) {
            // The value goes in first, so the layout hears of a change already made. Unlike the
            // setters, nothing is compared: writing an equal value notifies too.
            read(component, value, context);
            (static_cast<const UiPart&>(component).*changed)();
        };
}

}  // namespace

void registerUi(Registry& registry) {
    const FieldLimits unit = FieldLimits::between(0, 1);
    // 0 itself passes: an image's corner radius and outline width default to it.
    const FieldLimits positive = FieldLimits::atLeast(0);

    registry.component<UiCanvas>("UiCanvas")
        .field("referenceResolution", &UiCanvas::referenceResolution_)
        .field("matchWidthOrHeight", &UiCanvas::matchWidthOrHeight_, unit)
        .field("screenMatchMode", &UiCanvas::screenMatchMode_);
    // Queues the canvas's node; the next update places everything inside it again, because the
    // nodes below inherit its scale.
    followWrites(registry, "UiCanvas", &UiPart::placeChanged);
    registry.sceneCheck(checkCanvases);

    registry.component<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin_)
        .field("anchorMax", &UiRect::anchorMax_)
        .field("pivot", &UiRect::pivot_)
        .field("anchoredPosition", &UiRect::anchoredPosition_)
        .field("sizeDelta", &UiRect::sizeDelta_)
        .field("scale", &UiRect::scale_, positive);
    followWrites(registry, "UiRect", &UiPart::placeChanged);

    registry.component<UiLabel>("UiLabel")
        .field("text", &UiLabel::text_)
        .field("fontSize", &UiLabel::fontSize_, positive)
        .field("color", &UiLabel::color_)
        .field("alignment", &UiLabel::alignment_)
        .field("bold", &UiLabel::bold_)
        .field("wrap", &UiLabel::wrap_)
        .field("shrinkToFit", &UiLabel::shrinkToFit_);
    // A label's fields leave its rectangle alone, so only its own node is stamped.
    followWrites(registry, "UiLabel", &UiPart::drawingChanged);

    registry.component<UiImage>("UiImage")
        .field("color", &UiImage::color_)
        .field("cornerRadius", &UiImage::cornerRadius_, positive)
        .field("fillAmount", &UiImage::fillAmount_, unit)
        .field("fillMethod", &UiImage::fillMethod_)
        .field("outlineColor", &UiImage::outlineColor_)
        .field("outlineWidth", &UiImage::outlineWidth_, positive);
    followWrites(registry, "UiImage", &UiPart::drawingChanged);

    // The operations let a scenario (or another binding) press a widget as a touch would.
    registry.component<UiWidget>("UiWidget")
        .field("onPointerDown", &UiWidget::onPointerDown_)
        .field("onPointerUp", &UiWidget::onPointerUp_)
        .field("onClick", &UiWidget::onClick_)
        .field("interactable", &UiWidget::interactable_)
        .operation("pointerDown", &UiWidget::pointerDown)
        .operation("pointerUp", &UiWidget::pointerUp)
        .operation("click", &UiWidget::click);

    registry.component<UiModal>("UiModal");
    registry.component<UiWorldLabel>("UiWorldLabel")
        .field("text", &UiWorldLabel::text_)
        .field("color", &UiWorldLabel::color_)
        .field("fontSize", &UiWorldLabel::fontSize_, positive);
}

}  // namespace regolith
