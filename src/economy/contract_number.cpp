/*
 * Writes the stored contract number into a label once, on creation, if a label is set.
 */
#include "economy/contract_number.h"

#include "economy/contract_bonus.h"
#include "platform/engine.h"

namespace regolith {

void ContractNumber::onCreate() {
    if (UiLabel* label = _label.get())
        label->setText(Text(ContractBonus::Contract(engine().settings())));
}

}  // namespace regolith
