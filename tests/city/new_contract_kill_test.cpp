// A new contract is one transaction of the store: a child process finishes a city and signs the
// next contract in a loop (tests/helpers/contract_signer_main.cpp) and is killed with SIGKILL at
// random moments; after every kill the store holds either a finished city or a contract just
// begun, whole, never some entries of each, and the fleet is always whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>

#include "economy/contract_bonus.h"
#include "platform/stored_settings.h"
#include "support/test_files.h"

namespace regolith {
namespace {

namespace fs = std::filesystem;

constexpr const char* kResetFloats[] = {"score", "popup",      "moneyScore", "level",
                                        "speed", "carrySpeed", "speedScore", "speedLevel"};

pid_t startSigner(const fs::path& folder) {
    const std::string program = REGOLITH_CONTRACT_SIGNER;
    const std::string folderText = folder.string();
    char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(folderText.c_str()),
                          nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    return child;
}

// "finished" when the store holds contract c's finished city, "begun" when it holds contract c
// just signed, otherwise what is mixed.
std::string stateOf(const StoredSettings& stored) {
    const int contract = ContractBonus::Contract(stored);
    const float mark = static_cast<float>(contract * 10 + 1);
    int finished = 0;
    int begun = 0;
    auto tally = [&](bool isFinished, bool isBegun) {
        finished += isFinished ? 1 : 0;
        begun += isBegun ? 1 : 0;
    };
    for (const char* key : kResetFloats)
        tally(stored.getFloat(key) == mark, stored.getFloat(key) == 0);
    tally(stored.getInt("ParentLayerIndex") == contract * 10 + 1,
          stored.getInt("ParentLayerIndex") == 0);
    tally(stored.getInt("cityPanelClosed") == 1, stored.getInt("cityPanelClosed") == 0);
    tally(stored.getInt("generalIndex") == 52, stored.getInt("generalIndex") == 0);
    constexpr int kEntries = static_cast<int>(std::size(kResetFloats)) + 3;
    if (finished == kEntries) return "finished";
    if (begun == kEntries) return "begun";
    return "mixed in contract " + std::to_string(contract) + ": " + std::to_string(finished) +
           " entries of the finished city, " + std::to_string(begun) + " of the new contract";
}

TEST(NewContractKillTest, AKillLeavesTheFinishedCityOrTheNewContractNeverAMix) {
    const fs::path folder = test_files::freshTestFolder();
    const char* kills = std::getenv("REGOLITH_STORE_KILLS");
    const int kKills = kills != nullptr ? std::atoi(kills) : 30;
    std::mt19937 random(20270103);
    std::uniform_int_distribution<int> delayMs(1, 40);
    int lastContract = 0;
    int finishedSeen = 0;
    int begunSeen = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = startSigner(folder);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the signer exited by itself, status " << status;

        std::vector<std::string> warnings;
        auto stored = StoredSettings::open(
            folder, [&](const std::string& message) { warnings.push_back(message); });
        ASSERT_TRUE(warnings.empty()) << warnings[0];
        if (stored->getInt("truckCount") == 0) {
            // Killed before its first save reached the file: nothing at all is stored.
            EXPECT_EQ(stored->getInt("contract"), 0) << "after kill " << kill;
            EXPECT_EQ(stored->getInt("generalIndex"), 0) << "after kill " << kill;
            continue;
        }
        EXPECT_EQ(stored->getInt("Truck"), 5);
        EXPECT_EQ(stored->getInt("Buldozer"), 2);
        EXPECT_EQ(stored->getFloat("rentCar"), 3500);
        const std::string state = stateOf(*stored);
        ASSERT_TRUE(state == "finished" || state == "begun") << state << " after kill " << kill;
        (state == "finished" ? finishedSeen : begunSeen) += 1;
        const int contract = ContractBonus::Contract(*stored);
        ASSERT_GE(contract, lastContract) << "a signed contract was lost at kill " << kill;
        lastContract = contract;
    }
    fs::remove_all(folder);
    EXPECT_GT(lastContract, 1) << "the signer never signed a contract";
    RecordProperty("contracts", lastContract);
    RecordProperty("killsAtAFinishedCity", finishedSeen);
    RecordProperty("killsAtABegunContract", begunSeen);
}

}  // namespace
}  // namespace regolith
