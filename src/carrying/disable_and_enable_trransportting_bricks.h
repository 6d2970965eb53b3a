// The bricks on a carrying truck's bed: all shown when the truck touches an object tagged
// "EndSideDigBrick" in the quarry, hidden one by one while it unloads, all hidden when it starts
// or its building runs out of brick positions. Of the bed parent's n children, n - 1 entries of
// the list are used. Listens to contact begins; raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"

namespace regolith {

class DisableAndEnableTrransporttingBricks : public Component {
  public:
    static constexpr const char* kLoadingTag = "EndSideDigBrick";

    void GetBricks();
    void DisableeAllBricks();
    void DisableTransPortingBricksBricksOneByOne();

    void onContactBegin(SceneObject& other) override;

    Ref<SceneObject> transportBricksParent;
    std::vector<Ref<SceneObject>> _transformBricksChilds;
    int index = 0;  // the entry hidden next

  private:
    int usedEntries() const;
    void setShown(bool shown);
};

}  // namespace regolith
