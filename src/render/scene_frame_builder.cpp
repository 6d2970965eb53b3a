#include "render/scene_frame_builder.h"

#include "platform/camera.h"
#include "platform/environment.h"
#include "platform/light.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_effect.h"
#include "platform/scene.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_system.h"
#include "platform/ui_world_label.h"

namespace regolith::render {

namespace {

HorizontalAlign horizontalOf(UiAlignment alignment) {
    switch (alignment) {
        case UiAlignment::TopLeft:
        case UiAlignment::Left:
        case UiAlignment::BottomLeft:
            return HorizontalAlign::Left;
        case UiAlignment::TopRight:
        case UiAlignment::Right:
        case UiAlignment::BottomRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Center;
    }
}

VerticalAlign verticalOf(UiAlignment alignment) {
    switch (alignment) {
        case UiAlignment::TopLeft:
        case UiAlignment::Top:
        case UiAlignment::TopRight:
            return VerticalAlign::Top;
        case UiAlignment::BottomLeft:
        case UiAlignment::Bottom:
        case UiAlignment::BottomRight:
            return VerticalAlign::Bottom;
        default:
            return VerticalAlign::Middle;
    }
}

}  // namespace

void SceneFrameBuilder::build(const Scene& scene, const UiSystem& ui, glm::ivec2 screenSize,
                              RenderFrame& frame) {
    frame.clearLists();
    frame.screenWidth = screenSize.x;
    frame.screenHeight = screenSize.y;

    static const SceneEnvironment defaults;  // the look of a scene that sets none
    const SceneEnvironment* environment = SceneEnvironment::find(scene);
    if (!environment) environment = &defaults;
    frame.skyColor = environment->skyColor;
    frame.fogColor = environment->fogColor;
    frame.fogStart = environment->fogStart;
    frame.fogEnd = environment->fogEnd;
    frame.ambientColor = environment->ambientColor;
    if (const regolith::DirectionalLight* sun = regolith::DirectionalLight::find(scene)) {
        frame.light.direction = sun->direction();
        frame.light.color = sun->color;
        frame.light.intensity = sun->intensity;
    }

    float aspect = static_cast<float>(screenSize.x) / static_cast<float>(std::max(1, screenSize.y));
    Camera::active(scene, cameras_);
    for (const Camera* camera : cameras_) {
        CameraView view;
        view.view = camera->view();
        view.projection = camera->projection(aspect);
        view.depth = camera->depth;
        view.clear = camera->clearSky ? CameraClear::SkyColor : CameraClear::DepthOnly;
        frame.cameras.push_back(view);
    }

    // Only the drawable components, from their pools: standing objects without one cost nothing.
    for (const MeshRenderer& renderer : scene.each<MeshRenderer>()) {
        const SceneObject& object = renderer.object();
        if (!object.activeInHierarchy()) continue;
        frame.meshes.push_back(MeshInstance{static_cast<render::MeshKind>(renderer.mesh),
                                            Material{renderer.color, renderer.emissive},
                                            object.worldMatrix()});
    }
    for (const ParticleEffect& effect : scene.each<ParticleEffect>()) {
        if (effect.particles().empty() || !effect.object().activeInHierarchy()) continue;
        for (const regolith::Particle& particle : effect.particles())
            frame.particles.push_back(render::Particle{
                effect.worldPosition(particle), particle.size, particle.color, effect.additive});
    }
    for (const UiWorldLabel& label : scene.each<UiWorldLabel>()) {
        const SceneObject& object = label.object();
        if (!object.activeInHierarchy()) continue;
        WorldLabel drawn;
        drawn.position = object.position();
        drawn.text = label.text();
        drawn.size = label.fontSize();
        drawn.color = label.color();
        drawn.outlineColor = Color{0.15f, 0.08f, 0.04f, 0.7f * label.color().a};
        frame.labels.push_back(std::move(drawn));
    }

    ui.forEachElement(scene, [&](const UiElement& element) { addElement(element, frame); });
}

void SceneFrameBuilder::addElement(const UiElement& element, RenderFrame& frame) const {
    const Rect& rect = element.rect;
    if (const UiImage* image = element.image) {
        UiRect drawn;
        drawn.x = rect.min.x;
        drawn.y = rect.min.y;
        drawn.width = rect.size.x;
        drawn.height = rect.size.y;
        drawn.color = image->color();
        drawn.cornerRadius = image->cornerRadius() * element.scale;
        drawn.fill = image->fillMethod() == UiFillMethod::None ? 1.0f : image->fillAmount();
        drawn.fillMode =
            image->fillMethod() == UiFillMethod::Radial ? FillMode::Radial : FillMode::Horizontal;
        drawn.outlineWidth = image->outlineWidth() * element.scale;
        drawn.outlineColor = image->outlineColor();
        frame.ui.emplace_back(drawn);
    }
    if (const UiLabel* label = element.label) {
        if (label->text().empty()) return;
        UiText drawn;
        drawn.x = rect.min.x;
        drawn.y = rect.min.y;
        drawn.width = rect.size.x;
        drawn.height = rect.size.y;
        drawn.runs = label->runs();
        drawn.color = label->color();
        drawn.pixelSize = label->fontSize() * element.scale * element.textScale;
        if (element.textScale > 1) drawn.grownFrom = label->fontSize() * element.scale;
        drawn.align = horizontalOf(label->alignment());
        drawn.verticalAlign = verticalOf(label->alignment());
        drawn.wrap = label->wrap();
        drawn.bold = label->bold();
        drawn.shrinkToFit = label->shrinkToFit();
        frame.ui.emplace_back(std::move(drawn));
    }
}

}  // namespace regolith::render
