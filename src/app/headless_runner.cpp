/*
 * Plays a scenario against the engine one frame at a time. run() applies the steps due at a frame,
 * which fill the shared touches and back button, and then runs one loop step with them. apply()
 * carries out a single step by its kind, using componentFor() to turn a target text into a
 * component. It calls FrameLoop::step() directly instead of advance(), so real time has no say in
 * how many steps run. The scenario's steps must be sorted by frame, because one index walks
 * through them, and the scene must be started beforehand, since run() does not do it.
 */
#include "app/headless_runner.h"

#include "app/frame_loop.h"
#include "app/state_dump.h"
#include "platform/load_context.h"

namespace regolith {

// Gives the prefix of error messages, such as "demo.json: step 3 (frame 121, Shop.Open)". The
// number is the step's place in the file, which may differ from its place after sorting.
std::string HeadlessRunner::describe(const ScenarioStep& step) const {
    const std::string source = run_.scenario && !run_.scenario->source.empty()
                                   ? run_.scenario->source + ": "
                                   : std::string();
    return source + "step " + std::to_string(step.number) + " (frame " +
           std::to_string(step.frame) + (step.target.empty() ? "" : ", " + step.target) + ")";
}

HeadlessResult HeadlessRunner::run() {
    Engine& engine = session_.engine();
    FrameLoop loop(session_, run_.dt);
    HeadlessResult result;
    // One input for every frame, so that its touches keep their room: a tap allocates nothing.
    FrameInput input;
    std::vector<Touch>& touches = input.touches;
    bool& back = input.back;
    // Stands in for the list when there is no scenario, so that steps can be a reference in both
    // cases and the scenario's list is not copied.
    const std::vector<ScenarioStep> none;
    const auto& steps = run_.scenario ? run_.scenario->steps : none;
    std::size_t next = 0;
    // Empties the input first, so touches and back last for one frame only, then applies every
    // step due by this frame in list order. Once the engine is quitting, the other steps of the
    // frame are passed over, but the index still moves on.
    auto applyStepsOf = [&](long frame) {
        touches.clear();
        back = false;
        while (next < steps.size() && steps[next].frame <= frame) {
            if (!engine.quitting()) apply(steps[next], touches, back);
            ++next;
        }
    };
    for (long frame = 1; frame <= run_.frames && !engine.quitting(); ++frame) {
        applyStepsOf(frame);
        // A quit among this frame's steps ends the run before the frame itself, so framesRun does
        // not count it.
        if (engine.quitting()) break;
        loop.step(input);
        result.framesRun = frame;
    }
    // Steps at the frame after the last one see the state after the whole run.
    if (!engine.quitting()) applyStepsOf(run_.frames + 1);
    // After a quit, steps that were not reached are no error; the check below is for runs that
    // used up their frames.
    result.quit = engine.quitting();
    // A step the run never reached (a dump at 5 s of a 1 s run) would be missed without a word.
    if (!result.quit && next < steps.size())
        throw ScenarioError(describe(steps[next]) + ": the run ends at frame " +
                            std::to_string(run_.frames) +
                            ", before this step: run longer or "
                            "move the step");
    return result;
}

// Splits the target at its last colon and the rest at its first dot: "World/Stall:Shop.Open" gives
// the path "World/Stall", the type "Shop" and the member "Open". With a path, the object may be
// inactive. Without one, the first object in scene order that is active in the hierarchy and has
// the component wins, so a path is needed to pick among several.
Component& HeadlessRunner::componentFor(const std::string& target, std::string& member) const {
    Engine& engine = session_.engine();
    std::string path, typeAndMember = target;
    if (auto colon = target.rfind(':'); colon != std::string::npos) {
        path = target.substr(0, colon);
        typeAndMember = target.substr(colon + 1);
    }
    auto dot = typeAndMember.find('.');
    if (dot == std::string::npos) throw ScenarioError("'" + target + "' names no Type.member");
    std::string typeName = typeAndMember.substr(0, dot);
    member = typeAndMember.substr(dot + 1);
    const ComponentType* type = engine.registry().find(typeName);
    if (!type) throw ScenarioError("'" + target + "': unknown component type '" + typeName + "'");
    if (!path.empty()) {
        SceneObject* object = engine.scene().find(path);
        if (!object) throw ScenarioError("'" + target + "': no object '" + path + "' in the scene");
        for (const auto& component : object->components())
            if (component->type() == type) return *component;
        throw ScenarioError("'" + target + "': '" + path + "' has no " + typeName);
    }
    for (const auto& object : engine.scene().objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& component : object->components())
            if (component->type() == type) return *component;
    }
    throw ScenarioError("'" + target + "': no active " + typeName + " in scene '" +
                        engine.scene().name() + "'");
}

void HeadlessRunner::apply(const ScenarioStep& step, std::vector<Touch>& touches, bool& back) {
    Engine& engine = session_.engine();
    try {
        switch (step.kind) {
            case ScenarioStep::Kind::Call: {
                std::string name;
                Component& component = componentFor(step.target, name);
                // The member is only looked up here; componentFor() checks the type and the object
                // but not whether the member exists.
                const OperationInfo* operation = component.type()->operation(name);
                if (!operation)
                    throw ScenarioError(component.typeName() + " has no bindable operation '" +
                                        name + "'");
                // As for a widget's binding: the game's failure is logged and the run goes on.
                try {
                    operation->invoke(component);
                } catch (const std::exception& error) {
                    engine.reportFailure(&component, name, error.what());
                }
                break;
            }
            case ScenarioStep::Kind::Set: {
                std::string name;
                Component& component = componentFor(step.target, name);
                const FieldInfo* field = component.type()->field(name);
                if (!field)
                    throw ScenarioError(component.typeName() + " has no field '" + name + "'");
                // The value goes through the field's own reader, with the context set to the
                // object's path and field name beforehand. A SceneLoadError from any of these
                // calls is caught below and names the scenario step.
                LoadContext context(engine.scene(), "scenario");
                context.at(Scene::pathOf(component.object()), name);
                field->read(component, step.value, context);
                context.resolveAll();
                break;
            }
            case ScenarioStep::Kind::Touches:
                // Added to the list, not put in its place, so two touch steps on one frame can
                // hold two fingers down together.
                touches.insert(touches.end(), step.touches.begin(), step.touches.end());
                break;
            case ScenarioStep::Kind::Widget: {
                SceneObject* object = engine.scene().find(step.target);
                if (!object) throw ScenarioError("no object '" + step.target + "' in the scene");
                const OperationInfo* operation = nullptr;
                Component* widget = nullptr;
                // Takes the first component whose type has an operation named after the event. The
                // condition also assigns operation, and the break keeps it paired with widget;
                // components without a type are skipped.
                for (const auto& component : object->components())
                    if (component->type() &&
                        (operation = component->type()->operation(step.event))) {
                        widget = component;
                        break;
                    }
                if (!widget) throw ScenarioError("'" + step.target + "' has no widget");
                operation->invoke(*widget);
                break;
            }
            case ScenarioStep::Kind::Back:
                back = true;
                break;
            case ScenarioStep::Kind::Pause:
                engine.pause(step.flag);
                break;
            case ScenarioStep::Kind::Away:
                // As a player leaves: the game pauses, time passes, the game comes back.
                engine.pause(true);
                // No frame runs between the two pause calls, so the step count stays the same.
                // Negative seconds turn the clock back.
                engine.setWallClock(engine.wallClock() + step.seconds);
                engine.pause(false);
                break;
            case ScenarioStep::Kind::Quit:
                session_.shutdown();
                break;
            case ScenarioStep::Kind::Dump:
                // Steps are applied before their frame runs, so a dump at frame 61 shows the state
                // after 60 frames.
                writeDump(engine, step.file);
                break;
            case ScenarioStep::Kind::Screenshot:
                if (!run_.screenshot)
                    throw ScenarioError("screenshot steps need a renderer: run with --screenshot");
                run_.screenshot(engine, step.file);
                break;
        }
    } catch (const ScenarioError& error) {
        // Adds the step's place to the message, since the throwing code knows only the target.
        // Exceptions of other types leave run() unchanged.
        throw ScenarioError(describe(step) + ": " + error.what());
    } catch (const SceneLoadError& error) {
        throw ScenarioError(describe(step) + ": " + error.what());
    }
}

}  // namespace regolith
