/*
 * Writes a JSON document by hand as the session goes on, so nothing has to be kept in memory until
 * the end. begin() writes the head and leaves the list of steps open, step() and pause() add
 * entries to it, and finish() closes the list and the file. The calls must come in that order, or
 * the text is not valid JSON. The shared anyStep_ tells whether an entry needs a comma before it.
 */
#include "app/input_recorder.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/touch_phase_name.h"
#include "platform/stored_settings.h"

namespace regolith {

// Opening with trunc empties an existing file at once, before anything is recorded.
InputRecorder::InputRecorder(std::filesystem::path file, std::uint64_t seed)
    : file_(std::move(file)), out_(file_, std::ios::binary | std::ios::trunc), seed_(seed) {
    if (!out_) throw std::runtime_error("cannot write the input recording to " + file_.string());
}

void InputRecorder::begin(std::string_view scene, double step, const StoredSettings& settings) {
    step_ = step;
    nlohmann::json ints = nlohmann::json::object(), floats = nlohmann::json::object();
    for (const auto& [key, value] : settings.ints()) ints[key] = value;
    // A float widened to a double prints as the digits that read back to the same float.
    for (const auto& [key, value] : settings.floats()) floats[key] = static_cast<double>(value);
    char dt[64];
    // Seventeen significant digits read back to the same double, so a replay steps by exactly the
    // same time.
    std::snprintf(dt, sizeof dt, "%.17g", step);
    out_ << "{\n  \"scene\": " << nlohmann::json(std::string(scene)).dump() << ",\n  \"dt\": " << dt
         << ",\n  \"seed\": " << seed_
         << ",\n  \"settings\": " << nlohmann::json{{"ints", ints}, {"floats", floats}}.dump()
         << ",\n  \"steps\": [";
}

void InputRecorder::startStep(long frame) {
    out_ << (anyStep_ ? ",\n    {\"frame\": " : "\n    {\"frame\": ") << frame;
    anyStep_ = true;
}

void InputRecorder::step(long frame, const FrameInput& input) {
    // Back and touches become two entries with the same frame number, because a scenario step may
    // hold just one action.
    if (input.back) {
        startStep(frame);
        out_ << ", \"back\": true}";
    }
    // A step without input leaves no entry; the gaps between frame numbers stand for such steps.
    if (input.touches.empty()) return;
    startStep(frame);
    out_ << ", \"touches\": [";
    char text[192];
    for (std::size_t i = 0; i < input.touches.size(); ++i) {
        const Touch& touch = input.touches[i];
        // Nine significant digits read back to the same float.
        std::snprintf(text, sizeof text,
                      "%s{\"id\": %d, \"phase\": \"%s\", \"x\": %.9g, \"y\": %.9g, \"dx\": %.9g, "
                      "\"dy\": %.9g}",
                      i ? ", " : "", touch.fingerId, touchPhaseName(touch.phase),
                      static_cast<double>(touch.position.x), static_cast<double>(touch.position.y),
                      static_cast<double>(touch.deltaPosition.x),
                      static_cast<double>(touch.deltaPosition.y));
        out_ << text;
    }
    out_ << "]}";
}

void InputRecorder::pause(long frame, bool paused) {
    startStep(frame);
    out_ << ", \"pause\": " << (paused ? "true" : "false") << "}";
}

void InputRecorder::finish(long steps) {
    if (finished_) return;
    finished_ = true;
    out_ << (anyStep_ ? "\n  ]" : "]");
    // The run lasts the session's steps; a session that ran none has nothing to replay.
    if (steps > 0) {
        char seconds[64];
        // 600 steps of 1/60 s are written as about 10 seconds.
        std::snprintf(seconds, sizeof seconds, "%.17g", static_cast<double>(steps) * step_);
        out_ << ",\n  \"seconds\": " << seconds;
    }
    out_ << "\n}\n";
    // Closing flushes what is still buffered, so the check after it also catches a disk that
    // filled up late, as well as failures of earlier writes.
    out_.close();
    if (!out_) throw std::runtime_error("cannot write the input recording to " + file_.string());
}

}  // namespace regolith
