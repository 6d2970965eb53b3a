#include "app/autoplay.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>

#include "app/balance_timeline.h"
#include "app/frame_loop.h"
#include "app/process_memory.h"
#include "app/scene_reader.h"
#include "app/state_dump.h"
#include "city/city_building_controller.h"
#include "economy/away_earnings.h"
#include "economy/contract_bonus.h"
#include "platform/ui_system.h"
#include "progress/player_progress.h"

namespace regolith {

namespace {

constexpr const char* kIntroScene = "Velkor";
constexpr const char* kSignButton = "Canvas/Contract/Paper/SignButton";
constexpr const char* kNewContractButton = "CityComplete/Panel/NewContract";
constexpr const char* kCollectButton = "HUD/AwayPanel/Shade/Card/Collect";

struct UpgradeButton {
    const char* name;
    const char* path;
};

// In the order a tie of prices is broken: the leftmost button first.
constexpr UpgradeButton kUpgrades[] = {
    {"income", "HUD/Buttons/IncomeButton"},
    {"speed", "HUD/Buttons/SpeedButton"},
    {"rent", "HUD/Buttons/RentButton"},
};

// The button's touchable part, when the player can touch it now.
UiWidget* touchable(const SceneReader& reader, const std::string& path) {
    SceneObject* object = reader.find(path);
    if (!object || !object->activeInHierarchy()) return nullptr;
    UiWidget* widget = object->getComponent<UiWidget>();
    return widget && widget->interactable() ? widget : nullptr;
}

}  // namespace

Autoplay::Autoplay(AutoplayRun run) : run_(std::move(run)), dice_(run_.session.seed) {
    totalFrames_ = static_cast<long>(std::llround(run_.seconds / run_.dt));
    const AutoplayProfile& profile = run_.profile;
    nextBuy_ = profile.buys ? draw(profile.buyEvery) : std::numeric_limits<double>::infinity();
    nextTap_ = profile.tapEvery.base > 0 ? draw(profile.tapEvery)
                                         : std::numeric_limits<double>::infinity();
    nextRestart_ = profile.restartEvery.base > 0 ? draw(profile.restartEvery)
                                                 : std::numeric_limits<double>::infinity();
}

double Autoplay::draw(const AutoplayInterval& interval) {
    // Drawn from the raw bits, so that the same seed gives the same waits with any library.
    const double unit = static_cast<double>(dice_() >> 11) * 0x1.0p-53;
    return interval.base + interval.spread * (2 * unit - 1);
}

AutoplayResult Autoplay::play() {
    std::ofstream csv;
    std::unique_ptr<BalanceTimeline> timeline;
    if (!run_.csv.empty()) {
        csv.open(run_.csv, std::ios::binary | std::ios::trunc);
        if (!csv) throw std::runtime_error("cannot write the timeline to " + run_.csv.string());
        timeline = std::make_unique<BalanceTimeline>(csv);
    }
    std::ofstream starts;
    if (!run_.startsLog.empty()) {
        starts.open(run_.startsLog, std::ios::binary | std::ios::trunc);
        if (!starts) throw std::runtime_error("cannot write " + run_.startsLog.string());
        starts << "time,scene,objects,resident_kb,peak_resident_kb,unreadable_settings\n";
    }
    while (frame_ < totalFrames_) {
        if (timeline) timeline->beginSession();
        Session session(run_.session);
        Engine& engine = session.engine();
        engine.setWallClock(Engine::kVirtualWallClockStart + result_.restarts * run_.awaySeconds);
        // Each session's registry starts the static events empty.
        AwayEarnings::OnCollected.subscribe(this, &Autoplay::AwayEarnings_OnCollected);
        if (auto* ui = engine.findStage<UiSystem>())
            ui->setScreenSize(
                Vec2(static_cast<float>(run_.width), static_cast<float>(run_.height)));
        engine.start(kIntroScene);
        playSession(session, timeline.get());
        if (starts) logStart(starts, engine);  // before the dump, which holds a copy of it all
        if (frame_ >= totalFrames_) {
            if (timeline) timeline->record(engine, now(), "end");
            if (!run_.dump.empty()) writeDump(engine, run_.dump);
        } else {
            if (timeline) timeline->record(engine, now(), "restart");
            ++result_.restarts;
            nextRestart_ = now() + draw(run_.profile.restartEvery);
        }
        session.shutdown();  // the quit steps save the progress
        AwayEarnings::OnCollected.unsubscribe(this, &Autoplay::AwayEarnings_OnCollected);
        if (const std::string& why = session.settings().unsavedAtClose(); !why.empty())
            throw std::runtime_error("the progress of a session could not be saved (" + why + ")");
    }
    // Closed and checked whatever became of them on the way: a write that failed mid-run leaves
    // the stream failed, and that is an error too.
    if (!run_.startsLog.empty() && (starts.close(), starts.fail()))
        throw std::runtime_error("cannot write " + run_.startsLog.string());
    if (!run_.csv.empty() && (csv.close(), csv.fail()))
        throw std::runtime_error("cannot write the timeline to " + run_.csv.string());
    result_.frames = frame_;
    return result_;
}

void Autoplay::playSession(Session& session, BalanceTimeline* timeline) {
    Engine& engine = session.engine();
    FrameLoop loop(session, run_.dt);
    // One input for every frame, so that its touches keep their room: a tap allocates nothing.
    FrameInput input;
    std::vector<Touch>& touches = input.touches;
    pressed_ = nullptr;
    fingerDown_ = false;
    while (frame_ < totalFrames_ && !engine.quitting()) {
        if (now() >= nextRestart_ && !pressed_ && !fingerDown_) return;
        touches.clear();
        purchase_ = nullptr;
        act(engine, touches);
        loop.step(input);
        ++frame_;
        if (purchase_ && timeline) timeline->record(engine, now(), purchase_);
        if (now() < nextSample_) continue;
        nextSample_ += run_.sampleEvery;
        if (run_.untilComplete && cityComplete(engine) &&
            ContractBonus::Contract(engine.settings()) >= run_.contracts)
            totalFrames_ = frame_;
        if (timeline && frame_ < totalFrames_)
            timeline->record(engine, now(), "");  // the end has a row
    }
}

bool Autoplay::cityComplete(const Engine& engine) {
    const CityBuildingController* city = CityBuildingController::Instance();
    if (!city || !engine.hasScene() || engine.scene().name() != BalanceTimeline::kGameScene)
        return false;
    const PlayerProgress* progress = PlayerProgress::findIn(engine);
    return progress && progress->building >= static_cast<int>(city->Child().size());
}

// What a long run must keep flat from one start to the next: the scene's objects and the
// process's memory; and no stored settings set aside as unreadable at any start.
void Autoplay::logStart(std::ostream& log, const Engine& engine) const {
    long unreadable = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(run_.session.dataDir, error))
        if (entry.path().filename().string().rfind("settings.db.unreadable", 0) == 0) ++unreadable;
    const ProcessMemory memory = ProcessMemory::now();
    char clock[32];
    std::snprintf(clock, sizeof clock, "%.3f", now());
    log << clock << ',' << (engine.hasScene() ? engine.scene().name() : "") << ','
        << (engine.hasScene() ? engine.scene().objects().size() : 0) << ','
        << memory.residentKilobytes << ',' << memory.peakResidentKilobytes << ',' << unreadable
        << '\n';
    log.flush();
}

void Autoplay::AwayEarnings_OnCollected(float money) {
    ++result_.awayCollections;
    result_.awayCollected += money;
}

void Autoplay::press(UiWidget* widget) {
    widget->dispatch(PointerEvent::Down);
    pressed_ = widget;
}

// Widget events and touches of the coming frame, given before its input step as a window gives
// them: a press is released (and clicks) in the next frame, a tap lifts in the next frame.
void Autoplay::act(Engine& engine, std::vector<Touch>& touches) {
    const Vec2 middle(static_cast<float>(run_.width) / 2, static_cast<float>(run_.height) / 2);
    if (UiWidget* released = pressed_.get()) {
        released->dispatch(PointerEvent::Up);
        if (pressed_) released->dispatch(PointerEvent::Click);
        pressed_ = nullptr;
        return;
    }
    if (fingerDown_) {
        touches.push_back({0, TouchPhase::Ended, middle, Vec2(0, 0)});
        fingerDown_ = false;
    }
    if (!engine.hasScene()) return;
    SceneReader reader(engine);
    if (engine.scene().name() == kIntroScene) {
        // A person signs the contract once the story has shown it.
        if (UiWidget* sign = touchable(reader, kSignButton)) press(sign);
        return;
    }
    if (engine.scene().name() != BalanceTimeline::kGameScene) return;
    // Back from time away, a person collects before anything else: the panel holds the screen.
    if (UiWidget* collect = touchable(reader, kCollectButton)) {
        press(collect);
        return;
    }
    if (signContract(reader, engine)) return;
    const AutoplayProfile& profile = run_.profile;
    const double time = now();
    if (profile.buys && time >= nextBuy_) {
        if (buyCheapest(engine) || profile.buyEvery.base > 0)
            nextBuy_ = time + draw(profile.buyEvery);
        if (pressed_) return;
    }
    if (time >= nextTap_ && touches.empty()) {
        touches.push_back({0, TouchPhase::Began, middle, Vec2(0, 0)});
        fingerDown_ = true;
        ++result_.taps;
        nextTap_ = time + draw(profile.tapEvery);
    }
}

// A player who has a next city to build signs its contract as soon as the city is complete.
bool Autoplay::signContract(const SceneReader& reader, const Engine& engine) {
    if (ContractBonus::Contract(engine.settings()) >= run_.contracts || !cityComplete(engine))
        return false;
    UiWidget* sign = touchable(reader, kNewContractButton);
    if (!sign) return false;
    press(sign);
    purchase_ = "contract";
    return true;
}

// The cheapest upgrade whose button the player can touch, by the price its label shows.
bool Autoplay::buyCheapest(Engine& engine) {
    SceneReader reader(engine);
    UiWidget* cheapest = nullptr;
    double lowest = std::numeric_limits<double>::infinity();
    for (const UpgradeButton& button : kUpgrades) {
        UiWidget* widget = touchable(reader, std::string(button.path) + "/Controller");
        if (!widget) continue;
        double price =
            reader.labelNumber(reader.find(std::string(button.path) + "/NotPressed/Face/Price"));
        if (std::isnan(price) || price >= lowest) continue;
        lowest = price;
        cheapest = widget;
        purchase_ = button.name;
    }
    if (!cheapest) return false;
    press(cheapest);
    ++result_.purchases;
    return true;
}

}  // namespace regolith
