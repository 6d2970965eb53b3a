// The UI part of a frame build: the screen canvases' images and labels as the frame's kept UI
// items (RenderFrame::ui, uiKept, uiRevision), in draw order. It reads the UiSystem's kept
// layout and follows it: a steady frame leaves the items and their revision alone; a node whose
// part changed rewrites its own items in place; a new shape of the layout (or another frame)
// lists every item again.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui_layout.h"
#include "render/render_frame.h"

namespace regolith {
class Scene;
class UiSystem;
struct UiElement;
}  // namespace regolith

namespace regolith::render {

class UiFrameList {
  public:
    void build(const Scene& scene, const UiSystem& ui, RenderFrame& frame);

    // The items one element of UiSystem::forEachElement draws, as the kept list holds them.
    static void appendItems(const UiElement& element, std::vector<UiItem>& items);

    // What the last build did: listed every item, or rewrote only these nodes'.
    bool listedAll() const { return listedAll_; }
    std::size_t nodesRewritten() const { return rewritten_; }

  private:
    struct Items {
        std::uint32_t first = 0;  // in frame.ui
        std::uint8_t count = 0;   // an image's, then a label's
    };

    void listAll(const UiLayout& layout, RenderFrame& frame);
    bool rewrite(const UiLayout& layout, std::uint32_t node, RenderFrame& frame);

    const RenderFrame* frame_ = nullptr;
    std::uint64_t shape_ = 0;
    std::uint64_t seen_ = 0;     // the layout's revision, when last read
    std::uint64_t written_ = 0;  // the frame's uiRevision, as last given
    std::vector<Items> items_;   // by node
    bool listedAll_ = false;
    std::size_t rewritten_ = 0;
};

}  // namespace regolith::render
