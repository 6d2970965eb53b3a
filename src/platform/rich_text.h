// Rich-text colour tags in label text: <color=#RRGGBBAA>...</color> (or #RRGGBB) split the
// text into coloured runs. Anything that is not a well-formed colour tag is shown as written.
#pragma once

#include "platform/math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace regolith {

struct TextRun {
    std::string text;
    std::optional<Color> color;  // empty: the label's own colour applies

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// Nested tags take the innermost colour; an unclosed tag colours to the end. A malformed or
// unknown tag, and a closing tag with nothing open, is kept as literal text. Adjacent runs of
// the same colour are merged and empty runs dropped. Tag names ignore case.
std::vector<TextRun> parseRichText(std::string_view text);

// The text with its colour tags removed: what the label lays out.
std::string plainText(std::string_view text);

}  // namespace regolith
