/*
 * Reads the contract number and turns it into an income multiplier.
 */
#include "economy/contract_bonus.h"

#include <algorithm>

#include "platform/stored_settings.h"

namespace regolith {

int ContractBonus::Contract(const StoredSettings& stored) {
    return std::max(1, stored.getInt(kContractKey));
}

float ContractBonus::IncomeFactor(int contract) {
    // Contract 3 gives 1 + 0.5 * 2 = 2.
    return 1.0f + kBonusPerContract * static_cast<float>(std::max(0, contract - 1));
}

}  // namespace regolith
