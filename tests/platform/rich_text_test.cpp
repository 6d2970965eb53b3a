// Colour tags into runs, and malformed tags kept as the text the player sees.
#include "platform/rich_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

namespace regolith {
namespace {

// Checks that a string with colour tags is cut into runs, each with its text and an optional
// colour, and that whatever is not a well-formed tag stays as literal text. One parameterised test
// serves both tables, the well-formed inputs and the malformed ones, while describe and PrintTo
// shape its failure messages. The last test covers plainText, which drops the tags that count and
// keeps everything else.
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kClear{0, 0, 0, 0};

std::string describe(const std::vector<TextRun>& runs) {
    std::ostringstream out;
    for (const TextRun& run : runs) {
        out << " \"" << run.text << '"';
        // No parentheses means the run has no colour at all, which differs from an explicit colour
        // such as kClear.
        if (run.color) {
            out << "(" << run.color->r << "," << run.color->g << "," << run.color->b << ","
                << run.color->a << ")";
        }
    }
    return out.str();
}

struct RichTextCase {
    const char* text;
    std::vector<TextRun> runs;
};

void PrintTo(const RichTextCase& c, std::ostream* out) {
    *out << c.text;
}

class ParseRichTextTest : public ::testing::TestWithParam<RichTextCase> {};

TEST_P(ParseRichTextTest, SplitsIntoColouredRuns) {
    std::vector<TextRun> runs = parseRichText(GetParam().text);
    EXPECT_EQ(runs, GetParam().runs) << "got" << describe(runs);
}

// Tags nest like a stack: closing the inner green returns to red, so "c" is red and "d" has no
// colour. Empty runs vanish and neighbours of equal colour merge, so an empty tag pair between "a"
// and "b" leaves the single run "ab". An unclosed tag lasts to the end of the text.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, ParseRichTextTest,
    ::testing::Values(
        RichTextCase{"", {}}, RichTextCase{"plain", {{"plain", {}}}},
        RichTextCase{"Hello<color=#00000000> world</color>", {{"Hello", {}}, {" world", kClear}}},
        RichTextCase{"<color=#FF0000>red</color> and <color=#00ff00ff>green</color>",
                     {{"red", kRed}, {" and ", {}}, {"green", kGreen}}},
        RichTextCase{"<color=#FF0000>a<color=#00FF00>b</color>c</color>d",
                     {{"a", kRed}, {"b", kGreen}, {"c", kRed}, {"d", {}}}},
        RichTextCase{"x<color=#FF0000>to the end", {{"x", {}}, {"to the end", kRed}}},
        RichTextCase{"<color=#FF0000>a<color=#00FF00>b", {{"a", kRed}, {"b", kGreen}}},
        RichTextCase{"a<color=#FF0000></color>b", {{"ab", {}}}},
        RichTextCase{"<color=#FF0000>a</color><color=#ff0000>b</color>", {{"ab", kRed}}},
        RichTextCase{"<COLOR=#FF0000>r</Color>", {{"r", kRed}}}));

// Seven digits or a missing '#' spoil a tag, and a closing tag counts only while a colour is open.
// In the last row the broken opening must not swallow the valid tag inside it: "<color=#FF" stays
// as text and "g" is green.
INSTANTIATE_TEST_SUITE_P(
    MalformedKeptAsText, ParseRichTextTest,
    ::testing::Values(
        RichTextCase{"<color=#zz>x", {{"<color=#zz>x", {}}}},
        RichTextCase{"<color", {{"<color", {}}}}, RichTextCase{"<", {{"<", {}}}},
        RichTextCase{"a<color=#FF0000", {{"a<color=#FF0000", {}}}},
        RichTextCase{"<color=>x", {{"<color=>x", {}}}},
        RichTextCase{"<color=#FF00001>x", {{"<color=#FF00001>x", {}}}},
        RichTextCase{"<color=FF0000>x", {{"<color=FF0000>x", {}}}},
        RichTextCase{"</color>", {{"</color>", {}}}},
        RichTextCase{"<b>bold</b>", {{"<b>bold</b>", {}}}},
        RichTextCase{"<color=#FF0000>a</color></color>", {{"a", kRed}, {"</color>", {}}}},
        RichTextCase{"<color=#FF0000>a</colo", {{"a</colo", kRed}}},
        RichTextCase{"<color=#FF<color=#00FF00>g", {{"<color=#FF", {}}, {"g", kGreen}}}));

TEST(PlainText, StripsOnlyWellFormedColourTags) {
    EXPECT_EQ(plainText("Hello<color=#00000000> world</color>"), "Hello world");
    // One opening and two closing tags: the first closing tag is removed, the second has nothing
    // to close and stays.
    EXPECT_EQ(plainText("<color=#FF0000>a<b>c</b></color></color>"), "a<b>c</b></color>");
    EXPECT_EQ(plainText(""), "");
}

}  // namespace
}  // namespace regolith
