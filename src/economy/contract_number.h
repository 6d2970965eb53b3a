// The HUD's contract number: "Contract 2" while the second city is being built. Reads the
// contract under way on creation; a new contract reloads the game scene, so it never changes
// while shown. Listens to nothing, raises nothing.
#pragma once

#include <string>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui_label.h"

namespace regolith {

class Registry;

class ContractNumber : public Component {
  public:
    static std::string Text(int contract) { return "Contract " + std::to_string(contract); }

    void onCreate() override;

  private:
    friend void registerEconomy(Registry&);

    Ref<UiLabel> _label;
};

}  // namespace regolith
