// The window's events reach the frames so that a quick tap or drag that arrives whole in one slow
// frame is still seen as a press, movement and a release, in their order.
#include "app/input_pacer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace regolith {
namespace {

using render::InputEvent;
using render::InputKind;

InputEvent pointer(InputKind kind, int finger) {
    InputEvent event;
    event.kind = kind;
    event.finger = finger;
    return event;
}

// The frames' events as letters: d, m, u (pointer down, move, up) with the finger, k for a key.
std::vector<std::string> frames(const std::vector<InputEvent>& arriving) {
    InputPacer pacer;
    pacer.push(arriving);
    std::vector<std::string> out;
    std::vector<InputEvent> frame;
    while (pacer.waiting()) {
        pacer.take(frame);
        std::string letters;
        for (const InputEvent& event : frame) {
            switch (event.kind) {
                case InputKind::PointerDown:
                    letters += 'd';
                    break;
                case InputKind::PointerMove:
                    letters += 'm';
                    break;
                case InputKind::PointerUp:
                    letters += 'u';
                    break;
                default:
                    letters += 'k';
                    continue;
            }
            letters += std::to_string(event.finger);
        }
        out.push_back(letters);
    }
    return out;
}

TEST(InputPacer, SpreadsWhatOneSlowFrameGotOverFramesTheGameCanSee) {
    const InputEvent d0 = pointer(InputKind::PointerDown, 0),
                     m0 = pointer(InputKind::PointerMove, 0), u0 = pointer(InputKind::PointerUp, 0),
                     d1 = pointer(InputKind::PointerDown, 1),
                     m1 = pointer(InputKind::PointerMove, 1), key = pointer(InputKind::Key, 0);
    struct Case {
        const char* what;
        std::vector<InputEvent> arriving;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"a tap", {d0, u0}, {"d0", "u0"}},
        {"a drag", {d0, m0, m0, m0, u0}, {"d0", "m0m0m0", "u0"}},
        {"moves of a held finger, then its release", {m0, m0, u0}, {"m0m0", "u0"}},
        {"two taps", {d0, u0, d0, u0}, {"d0", "u0", "d0", "u0"}},
        {"a second finger waits behind the first", {d0, d1, m0, m1}, {"d0d1", "m0m1"}},
        {"a key keeps its place behind a held event", {d0, u0, key}, {"d0", "u0k"}},
        {"keys alone all at once", {key, key}, {"kk"}},
    };
    for (const Case& c : cases) EXPECT_EQ(frames(c.arriving), c.expected) << c.what;
}

}  // namespace
}  // namespace regolith
