// Fires the loader's pending action on the loading scene's first frame, and only then.
// Listens to nothing; raises nothing.
#pragma once

#include "platform/component.h"

namespace regolith {

class Registry;

class LoaderCallBack : public Component {
  public:
    void onUpdate() override;

  private:
    friend void registerScenes(Registry&);

    bool isFirstUpdate = true;
};

}  // namespace regolith
