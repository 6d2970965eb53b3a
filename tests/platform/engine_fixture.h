// A headless engine for tests (support/headless_engine.h) with a registry holding the test
// components below (add your own before load()), scenes written into a temporary folder, and frames
// stepped at 1/60 s on a virtual clock (frame k starts at (k-1)/60 s, as in headless runs).
//   TestEngine t;  t.loadJson("Main", R"({"objects": [{"name": "A"}]})");  t.step(3);
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine.h"
#include "platform/registry.h"
#include "support/headless_engine.h"
#include "support/test_files.h"

namespace regolith {

// A folder of its own under the system's temp directory, removed with the object.
class TempFolder {
  public:
    explicit TempFolder(const std::string& tag) {
        static int made = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("regolith-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++made));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& fileName, std::string_view text) const {
        std::filesystem::path file = path_ / fileName;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

  private:
    std::filesystem::path path_;
};

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using ProgramRun = test_files::CommandRun;

// Runs build/regolith with the given arguments (quote paths for the shell).
inline ProgramRun runRegolith(const std::string& arguments) {
    return test_files::runCommand(std::string(REGOLITH_BINARY) + " " + arguments);
}

// The steps Probes took, as "<label>.<step>", in calling order. Added to every test engine as a
// frame stage, so that a probe finds it through its engine.
class CallLog : public FrameStage {
  public:
    std::vector<std::string> calls;
    void clear() { calls.clear(); }
    // The calls whose text starts with `prefix` (a label, or "" for all), in order.
    std::vector<std::string> of(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& call : calls)
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        return found;
    }
};

// Counts the live test components, so that a test can see nothing of a refused scene survives.
class CountedComponent : public Component {
  public:
    CountedComponent() { ++live; }
    ~CountedComponent() override { --live; }
    static inline int live = 0;
};

enum class ProbeMode { Idle, Busy };

template <>
struct EnumNames<ProbeMode> {
    static constexpr std::array<std::pair<ProbeMode, const char*>, 2> names{
        {{ProbeMode::Idle, "Idle"}, {ProbeMode::Busy, "Busy"}}};
};

// Records every step into the engine's CallLog and throws in the step named by `throwIn`; its
// fields cover every kind of field a scene file can set. Bump is its bindable operation.
class Probe : public CountedComponent {
  public:
    std::string label;  // empty: the object's name
    std::string throwIn;
    int count = 0;    // 0..10
    float speed = 0;  // at least 0
    bool flag = false;
    Color tint{1, 1, 1, 1};
    Vec3 offset{0, 0, 0};
    ProbeMode mode = ProbeMode::Idle;
    Ref<SceneObject> target;
    Ref<Probe> partner;
    std::vector<Ref<SceneObject>> targets;

    void onCreate() override { step("onCreate"); }
    void onEnable() override { step("onEnable"); }
    void onStart() override { step("onStart"); }
    void onUpdate() override { step("onUpdate"); }
    void onLateUpdate() override { step("onLateUpdate"); }
    void onDisable() override { step("onDisable"); }
    void onPause(bool paused) override { step(paused ? "onPause(true)" : "onPause(false)"); }
    void onQuit() override { step("onQuit"); }
    void Bump() {
        ++count;
        step("Bump");
    }

    std::string name() const { return label.empty() ? object().name() : label; }
    void record(const std::string& what) {
        if (auto* log = engine().findStage<CallLog>()) log->calls.push_back(name() + "." + what);
    }

  private:
    void step(const char* what) {
        record(what);
        if (throwIn == what) throw std::runtime_error("probe failed on purpose");
    }
};

inline void registerTestComponents(Registry& registry) {
    registry.component<Probe>("Probe")
        .field("label", &Probe::label)
        .field("throwIn", &Probe::throwIn)
        .field("count", &Probe::count, FieldLimits::between(0, 10))
        .field("speed", &Probe::speed, FieldLimits::atLeast(0))
        .field("flag", &Probe::flag)
        .field("tint", &Probe::tint)
        .field("offset", &Probe::offset)
        .field("mode", &Probe::mode)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("targets", &Probe::targets)
        .operation("Bump", &Probe::Bump);
}

class TestEngine : public HeadlessEngine {
  public:
    TestEngine() : folder_("scenes") { registerTestComponents(registry); }
    ~TestEngine() override { destroyEngine(); }

    CallLog calls;
    std::vector<FrameStage*> stages;  // added to every engine built, after the CallLog

    // Scene files go into the folder; an engine sees those written before it was built.
    void writeScene(const std::string& name, std::string_view text) {
        folder_.write(name + ".json", text);
    }
    // tests/platform/fixtures/<name>.json into the folder.
    void copyFixture(const std::string& name) {
        writeScene(name, readText(REGOLITH_TEST_DIR "/platform/fixtures/" + name + ".json"));
    }
    // Builds a fresh engine over the folder and starts `name` (throws as Engine::start does).
    void load(const std::string& name) {
        std::vector<FrameStage*> all{&calls};
        all.insert(all.end(), stages.begin(), stages.end());
        build(folder_.path(), all).start(name);
    }
    void loadJson(const std::string& name, std::string_view text) {
        writeScene(name, text);
        load(name);
    }
    void loadFixture(const std::string& name) {
        copyFixture(name);
        load(name);
    }

    template <class T = Probe>
    T& component(std::string_view path) const {
        return HeadlessEngine::component<T>(path);
    }
    // The log lines holding `text`.
    std::vector<std::string> logged(std::string_view text) const {
        std::vector<std::string> found;
        for (const auto& line : log().lines())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
    const std::filesystem::path& folder() const { return folder_.path(); }

  private:
    TempFolder folder_;
};

// The gtest fixture: TEST_F(EngineTest, ...) { loadJson(...); step(); ... }
class EngineTest : public ::testing::Test, public TestEngine {};

}  // namespace regolith
