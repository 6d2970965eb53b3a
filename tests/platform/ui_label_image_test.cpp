// Label runs follow the text however it is written; image fill stays within 0..1; both show
// their current values through the registered fields that dumps read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene_load_error.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "ui_test_engine.h"

namespace regolith {
namespace {

// Checks that labels and images keep their values right whether a setter or a registered field
// writes them. Tests take components from a fixture scene, change them and compare the result with
// what the field writes out. Fields are looked up by name, and an unknown name throws, so a
// misspelt one fails its test instead of dereferencing null.
const FieldInfo& fieldOf(const Component& component, std::string_view name) {
    const FieldInfo* field = component.type()->field(name);
    if (!field) throw std::out_of_range("no field " + std::string(name));
    return *field;
}

TEST(UiLabelTest, RunsFollowTheTextHoweverItIsWritten) {
    UiTestEngine test;
    test.loadFixture("ui_widgets");
    auto& label = test.component<UiLabel>("Canvas/Panel/Button/Caption");
    const Color yellow{1, 1, 0, 1};
    // A run without a colour of its own holds nullopt.
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"Rent ", std::nullopt}, {"500", yellow}}));

    label.setText("Hello<color=#00000000> world</color>");
    EXPECT_EQ(label.runs(),
              (std::vector<TextRun>{{"Hello", std::nullopt}, {" world", Color{0, 0, 0, 0}}}));
    // The field gives back the source text with its tags, not the joined runs.
    EXPECT_EQ(fieldOf(label, "text").write(label), "Hello<color=#00000000> world</color>");

    // A scenario step writes the field directly, bypassing setText.
    LoadContext context(test.engine().scene(), "scenario");
    fieldOf(label, "text").read(label, "Bye", context);
    EXPECT_EQ(label.text(), "Bye");
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"Bye", std::nullopt}}));
}

TEST(UiImageTest, FillAmountStaysWithinZeroAndOne) {
    UiImage image;
    // NaN compares false with everything, so a plain clamp could let it through; it must become 0.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {1.0f, 1.0f}};
    for (auto [given, kept] : cases) {
        image.setFillAmount(given);
        EXPECT_EQ(image.fillAmount(), kept) << "given " << given;
    }
}

TEST(UiImageTest, SceneValuesOutsideZeroAndOneAreRefused) {
    UiTestEngine test;
    test.loadFixture("ui_widgets");
    auto& image = test.component<UiImage>("Canvas/Panel/Button");
    image.setFillAmount(0.75f);
    EXPECT_EQ(fieldOf(image, "fillAmount").write(image), 0.75f);

    LoadContext context(test.engine().scene(), "bar.json");
    // Sets the place that the error message names.
    context.at("Canvas/Panel/Button", "UiImage.fillAmount");
    try {
        // The setter pulls 1.5 down to 1, but loading refuses 1.2 outright.
        fieldOf(image, "fillAmount").read(image, 1.2, context);
        FAIL() << "a fill amount of 1.2 was accepted";
    } catch (const SceneLoadError& error) {
        EXPECT_NE(std::string(error.what()).find("field 'UiImage.fillAmount'"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace regolith
