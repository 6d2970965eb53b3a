// The walkthrough docs/writing-a-component.md, followed to the letter: its two components, their
// registration, its scene and its tests are the code below, and the last test holds every code
// block of the walkthrough to this file, so that the page never shows code that does not build.
#include <gtest/gtest.h>

#include <string>

#include "platform/component.h"
#include "platform/engine.h"
#include "platform/engine_fixture.h"
#include "platform/event.h"
#include "platform/number_text.h"
#include "platform/ref.h"
#include "platform/registry.h"
#include "platform/scene_load_error.h"
#include "platform/scene_object.h"
#include "platform/ui_label.h"
#include "platform/ui_registration.h"

namespace regolith {
namespace {

// FuelGauge: a tank that burns `burnPerSecond` a second while it holds fuel and shows what is
// left on its label. When the tank runs dry it raises OnEmpty, once, and fills up again
// `refuelSeconds` of real time later. Listens to nothing; raises OnEmpty (per object).
class FuelGauge : public Component {
  public:
    Event<> OnEmpty;

    float fuel() const { return fuel_; }
    void Refuel();  // bound in the scene to a button, so the player can fill up at once

    void onCreate() override;
    void onUpdate() override;

  private:
    friend void registerFuel(Registry&);

    Routine RefuelLater();
    void show();

    float capacity = 10;  // set in the scene; the registration refuses a negative one
    float burnPerSecond = 1;
    double refuelSeconds = 2;
    Ref<UiLabel> label;  // may be left out: the gauge then shows nothing
    float fuel_ = 0;
};

void FuelGauge::onCreate() {
    fuel_ = capacity;
    show();
}

void FuelGauge::onUpdate() {
    if (fuel_ <= 0) return;
    fuel_ -= burnPerSecond * engine().time().deltaTime;
    if (fuel_ <= 0) {
        fuel_ = 0;
        OnEmpty.raise();
        startRoutine(RefuelLater());
    }
    show();
}

void FuelGauge::Refuel() {
    fuel_ = capacity;
    show();
}

Routine FuelGauge::RefuelLater() {
    co_await WaitForSeconds{refuelSeconds};
    Refuel();
}

void FuelGauge::show() {
    if (UiLabel* shown = label.get()) shown->setText(numberText(fuel_));
}

// FuelLamp: counts the times its gauge ran dry and lights its lamp at the first. Listens to
// FuelGauge::OnEmpty of `gauge` while active; raises nothing.
class FuelLamp : public Component {
  public:
    void onEnable() override;
    void onDisable() override;

  private:
    friend void registerFuel(Registry&);

    void FuelGauge_OnEmpty();

    Ref<FuelGauge> gauge;
    Ref<SceneObject> lamp;
    int warnings = 0;
};

void FuelLamp::onEnable() {
    if (FuelGauge* watched = gauge.get())
        watched->OnEmpty.subscribe(this, &FuelLamp::FuelGauge_OnEmpty);
}

void FuelLamp::onDisable() {
    if (FuelGauge* watched = gauge.get())
        watched->OnEmpty.unsubscribe(this, &FuelLamp::FuelGauge_OnEmpty);
}

void FuelLamp::FuelGauge_OnEmpty() {
    ++warnings;
    if (SceneObject* light = lamp.get()) light->setActive(true);
}

void registerFuel(Registry& registry) {
    registry.component<FuelGauge>("FuelGauge")
        .field("capacity", &FuelGauge::capacity, FieldLimits::atLeast(0))
        .field("burnPerSecond", &FuelGauge::burnPerSecond, FieldLimits::atLeast(0))
        .field("refuelSeconds", &FuelGauge::refuelSeconds, FieldLimits::atLeast(0))
        .field("label", &FuelGauge::label)
        .field("fuel", &FuelGauge::fuel_)
        .operation("Refuel", &FuelGauge::Refuel);
    registry.component<FuelLamp>("FuelLamp")
        .field("gauge", &FuelLamp::gauge)
        .field("lamp", &FuelLamp::lamp)
        .field("warnings", &FuelLamp::warnings);
}

const char* const kDepot = R"({"objects": [
  {"name": "Tank", "components": [
    {"type": "FuelGauge", "capacity": 3, "burnPerSecond": 1, "refuelSeconds": 2,
     "label": "Tank/Reading"}],
   "children": [{"name": "Reading", "components": [{"type": "UiLabel"}]}]},
  {"name": "Dashboard", "components": [
    {"type": "FuelLamp", "gauge": "Tank", "lamp": "Dashboard/Lamp"}],
   "children": [{"name": "Lamp", "active": false}]}
]})";

class FuelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerUi(test.registry);
        registerFuel(test.registry);
        test.loadJson("Depot", kDepot);
    }

    Json field(const char* path, const char* name) {
        SceneObject& object = test.find(path);
        return TestEngine::fieldValue(*object.components()[0], name);
    }

    TestEngine test;  // steps frames of 1/60 s on a virtual clock
};

TEST_F(FuelTest, TheTankBurnsRunsDryOnceAndFillsUpAgainLater) {
    test.step(60);  // one second
    EXPECT_NEAR(test.component<FuelGauge>("Tank").fuel(), 2, 1e-4);
    EXPECT_EQ(field("Dashboard", "warnings"), 0);

    test.step(150);  // past three seconds: dry
    EXPECT_EQ(test.component<FuelGauge>("Tank").fuel(), 0);
    EXPECT_EQ(test.component<UiLabel>("Tank/Reading").text(), "0");
    EXPECT_EQ(field("Dashboard", "warnings"), 1);
    EXPECT_TRUE(test.shown("Dashboard/Lamp"));

    test.step(60);  // the refuel waits two seconds of real time
    EXPECT_EQ(test.component<FuelGauge>("Tank").fuel(), 0);
    test.step(60);  // filled up, and burning again
    EXPECT_GT(test.component<FuelGauge>("Tank").fuel(), 2);
    EXPECT_EQ(field("Dashboard", "warnings"), 1);
}

TEST_F(FuelTest, ALampHearsNothingWhileInactiveAndAGoneGaugeIsNoFault) {
    test.find("Dashboard").setActive(false);
    test.step(200);
    EXPECT_EQ(field("Dashboard", "warnings"), 0);

    test.find("Dashboard").setActive(true);
    test.engine().destroy(test.find("Tank"));
    test.step(2);
    test.find("Dashboard").setActive(false);  // its gauge is gone: nothing to leave
    EXPECT_EQ(field("Dashboard", "gauge"), nullptr);
}

TEST_F(FuelTest, ASceneWithANegativeCapacityIsRefusedNamingTheField) {
    test.writeScene("Leaky", R"({"objects": [{"name": "Tank", "components": [
                                  {"type": "FuelGauge", "capacity": -1}]}]})");
    try {
        test.load("Leaky");
        FAIL() << "a negative capacity was taken";
    } catch (const SceneLoadError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("Leaky"), std::string::npos) << message;
        EXPECT_NE(message.find("Tank"), std::string::npos) << message;
        EXPECT_NE(message.find("FuelGauge.capacity"), std::string::npos) << message;
    }
}

// Every ```cpp and ```json block of the walkthrough stands in this file as it is on the page.
TEST(WritingAComponentTest, EveryCodeBlockOfThePageIsCodeOfThisFile) {
    const std::string page = readText(REGOLITH_TEST_DIR "/../docs/writing-a-component.md");
    const std::string source = readText(REGOLITH_TEST_DIR "/docs/writing_a_component_test.cpp");
    int blocks = 0;
    for (std::size_t at = page.find("\n```"); at != std::string::npos;
         at = page.find("\n```", at + 1)) {
        const std::size_t bodyStart = page.find('\n', at + 1) + 1;
        const std::string language = page.substr(at + 4, bodyStart - at - 5);
        const std::size_t bodyEnd = page.find("\n```", bodyStart - 1);
        ASSERT_NE(bodyEnd, std::string::npos) << "a code block is not closed";
        const std::string body = page.substr(bodyStart, bodyEnd - bodyStart);
        at = bodyEnd + 4;
        if (language != "cpp" && language != "json") continue;
        ++blocks;
        EXPECT_NE(source.find(body), std::string::npos) << "not in the test file:\n" << body;
    }
    EXPECT_GT(blocks, 0) << "the walkthrough shows no code";
}

}  // namespace
}  // namespace regolith
