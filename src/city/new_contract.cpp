#include "city/new_contract.h"

#include <string_view>

#include "city/city_building_controller.h"
#include "city/city_complete_panel.h"
#include "city/city_point_parent.h"
#include "economy/contract_bonus.h"
#include "platform/engine.h"
#include "scenes/loader_scene.h"

namespace regolith {

namespace {

constexpr std::string_view kBuildingKey = "generalIndex";

// What a new contract starts again: the money, the three buttons' prices and levels, the income
// per brick, the speeds, the quarry's layer and the city's building, and the offer's closed
// mark. A missing entry reads as 0, which every reader takes as its first-start default.
// The garage's counts ("truckCount", "Buldozer", "Truck") and the rent price and level that go
// with them are kept: the fleet stays, and its price follows the vehicles already rented.
constexpr std::string_view kIntEntriesReset[] = {"ParentLayerIndex", kBuildingKey,
                                                 CityCompletePanel::kClosedKey};
constexpr std::string_view kFloatEntriesReset[] = {
    "score", "popup", "moneyScore", "level", "speed", "carrySpeed", "speedScore", "speedLevel"};

}  // namespace

bool NewContract::Sign(StoredSettings& stored, int buildingCount) {
    if (stored.getInt(kBuildingKey) < buildingCount) return false;
    const int next = ContractBonus::Contract(stored) + 1;
    {
        auto batch = stored.batchSaves();
        for (std::string_view key : kIntEntriesReset) stored.setInt(key, 0);
        for (std::string_view key : kFloatEntriesReset) stored.setFloat(key, 0);
        stored.setInt(ContractBonus::kContractKey, next);
        stored.save();
    }
    return true;
}

void NewContract::SignNewContract() {
    if (signedNow_) return;
    const CityPointParent* city = cityPointParent.get();
    if (!city || !city->CityComplete()) return;
    StoredSettings& stored = engine().settings();
    if (!Sign(stored, city->BuildingCount())) return;
    signedNow_ = true;
    signedContract_ = ContractBonus::Contract(stored);
    LoaderScene::Load(LoaderScene::Scene::SampleScene);
}

void NewContract::onDisable() {
    // The scene goes at the end of the signing frame; whatever a component of the old city
    // stored after the signing in that frame is put back to the new contract's start here.
    if (!signedNow_) return;
    signedNow_ = false;
    StoredSettings& stored = engine().settings();
    bool stale = stored.getInt(kBuildingKey) != 0;
    for (std::string_view key : kFloatEntriesReset) stale = stale || stored.getFloat(key) != 0;
    if (!stale) return;
    auto batch = stored.batchSaves();
    for (std::string_view key : kIntEntriesReset) stored.setInt(key, 0);
    for (std::string_view key : kFloatEntriesReset) stored.setFloat(key, 0);
    stored.setInt(ContractBonus::kContractKey, signedContract_);
    stored.save();
}

}  // namespace regolith
