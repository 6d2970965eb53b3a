// The contract under way and what the contracts finished before it are worth. A contract is one
// city built from the first building; signing a new one rebuilds the site, and every finished
// city makes each dug brick pay more, so that the next city comes sooner. The income bought with
// the income button (and its price) is not touched: the bonus multiplies what a brick pays.
#pragma once

#include <string_view>

namespace regolith {

class StoredSettings;

class ContractBonus {
  public:
    // The contract under way, 1 for the first; missing or below 1 reads as 1.
    static constexpr std::string_view kContractKey = "contract";
    // Each finished contract adds this share of a brick's income.
    static constexpr float kBonusPerContract = 0.5f;

    static int Contract(const StoredSettings& stored);
    static float IncomeFactor(int contract);
    static float IncomeFactor(const StoredSettings& stored) {
        return IncomeFactor(Contract(stored));
    }
};

}  // namespace regolith
