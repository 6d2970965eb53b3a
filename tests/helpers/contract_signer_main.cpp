// Child process of the new contract's kill test: opens the store in the folder given as its
// first argument, with saves on the writer thread as the window makes them, and until killed
// finishes a city and signs the next contract in turn. A finished city of contract c is stored
// as the game stores it (every entry a new contract resets holds c * 10 + 1, the building index
// the building count); the signing is NewContract::Sign. The fleet's entries never change.
#include <cstdio>
#include <string>

#include "city/new_contract.h"
#include "economy/contract_bonus.h"
#include "helpers/kill_test_store.h"

using namespace regolith;

constexpr int kBuildings = 52;

int main(int argc, char** argv) {
    int exitCode = 0;
    auto settings = openKillTestStore(argc, argv, exitCode);
    if (!settings) return exitCode;
    StoredSettings& stored = *settings;
    stored.setInt("truckCount", 7);
    stored.setInt("Truck", 5);
    stored.setInt("Buldozer", 2);
    stored.setFloat("rentCar", 3500);
    for (;;) {
        const int contract = ContractBonus::Contract(stored);
        const float mark = static_cast<float>(contract * 10 + 1);
        {
            auto batch = stored.batchSaves();
            for (const char* key : {"score", "popup", "moneyScore", "level", "speed", "carrySpeed",
                                    "speedScore", "speedLevel"})
                stored.setFloat(key, mark);
            stored.setInt("ParentLayerIndex", contract * 10 + 1);
            stored.setInt("cityPanelClosed", 1);
            stored.setInt("generalIndex", kBuildings);
            stored.save();
        }
        if (!NewContract::Sign(stored, kBuildings)) return 1;
    }
}
