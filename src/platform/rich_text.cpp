// A single pass over the text with a stack of open colours; a '<' that does not start a
// well-formed tag is an ordinary character.
#include "platform/rich_text.h"

#include <algorithm>
#include <cctype>

namespace regolith {
namespace {

constexpr std::string_view kOpenPrefix = "<color=";
constexpr std::string_view kClose = "</color>";

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // Cast first, because std::tolower is undefined for a negative char, which a byte
               // of non-ASCII text can be.
               return std::tolower(static_cast<unsigned char>(a)) ==
                      std::tolower(static_cast<unsigned char>(b));
           });
}

struct OpenTag {
    Color color;
    // Counted from the '<' to the '>', both included.
    std::size_t length;
};

// Expects text to start at the '<'. In "<color=#FF0000>" the '>' is at index 14, so the 7
// characters before it go to fromHex() and the length is 15.
std::optional<OpenTag> readOpenTag(std::string_view text) {
    if (!startsWithIgnoringCase(text, kOpenPrefix)) return std::nullopt;
    std::size_t end = text.find('>', kOpenPrefix.size());
    if (end == std::string_view::npos) return std::nullopt;
    auto color = Color::fromHex(text.substr(kOpenPrefix.size(), end - kOpenPrefix.size()));
    if (!color) return std::nullopt;
    return OpenTag{*color, end + 1};
}

// Appends text in the innermost open colour, merging it into the last run when that has the
// same colour.
void appendRun(std::vector<TextRun>& runs, std::string& pending, const std::vector<Color>& open) {
    // Tags with no text between them therefore leave no empty run.
    if (pending.empty()) return;
    std::optional<Color> color;
    if (!open.empty()) color = open.back();
    if (!runs.empty() && runs.back().color == color) {
        runs.back().text += pending;
    } else {
        runs.push_back({pending, color});
    }
    pending.clear();
}

}  // namespace

std::vector<TextRun> parseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<Color> open;
    std::string pending;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i);
            if (auto tag = readOpenTag(rest)) {
                // The text so far is flushed before the stack changes, so it keeps the colour that
                // was open around it.
                appendRun(runs, pending, open);
                open.push_back(tag->color);
                i += tag->length;
                continue;
            }
            // With nothing open, a closing tag falls through and is kept as text.
            if (!open.empty() && startsWithIgnoringCase(rest, kClose)) {
                appendRun(runs, pending, open);
                open.pop_back();
                i += kClose.size();
                continue;
            }
        }
        // Only one character is taken, so a tag further on is still found: "<<color=#FF0000>"
        // gives a literal '<' and then opens a colour.
        pending += text[i];
        ++i;
    }
    appendRun(runs, pending, open);
    return runs;
}

std::string plainText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : parseRichText(text)) plain += run.text;
    return plain;
}

}  // namespace regolith
