/*
 * Turns the nodes of a UI layout into the flat list of rects and texts that a frame draws. build()
 * chooses between leaving the list alone, rewriting changed nodes and listing everything. items_
 * ties each node to its range in frame.ui: listAll() records the ranges and rewrite() relies on
 * them. Both go through Drawing and writeItems(), as does appendItems(), so an element gives the
 * same items in the same order on each path.
 */
#include "render/ui_frame_list.h"

#include "platform/ui_element.h"
#include "platform/ui_image.h"
#include "platform/ui_label.h"
#include "platform/ui_system.h"

namespace regolith::render {

namespace {

// Alignments on neither the left nor the right edge centre the text; verticalOf() does the same
// with the middle.
HorizontalAlign horizontalOf(UiAlignment alignment) {
    switch (alignment) {
        case UiAlignment::TopLeft:
        case UiAlignment::Left:
        case UiAlignment::BottomLeft:
            return HorizontalAlign::Left;
        case UiAlignment::TopRight:
        case UiAlignment::Right:
        case UiAlignment::BottomRight:
            return HorizontalAlign::Right;
        default:
            return HorizontalAlign::Center;
    }
}

VerticalAlign verticalOf(UiAlignment alignment) {
    switch (alignment) {
        case UiAlignment::TopLeft:
        case UiAlignment::Top:
        case UiAlignment::TopRight:
            return VerticalAlign::Top;
        case UiAlignment::BottomLeft:
        case UiAlignment::Bottom:
        case UiAlignment::BottomRight:
            return VerticalAlign::Bottom;
        default:
            return VerticalAlign::Middle;
    }
}

// What one element draws: an image, then a label with text.
struct Drawing {
    // Borrowed from the node or element, so a Drawing must not outlive it.
    const Rect& rect;
    float scale;
    const UiImage* image;
    const UiLabel* label;
    float textScale;

    static Drawing of(const UiLayout::Node& node, float textScale) {
        return {node.rect, node.scale, node.image, node.label, textScale};
    }
    // From 0 to 2, and it must agree with what writeItems() writes, because ranges are sized by
    // it. A label with empty text counts as nothing.
    std::uint8_t itemCount() const {
        return static_cast<std::uint8_t>((image ? 1 : 0) +
                                         (label && !label->text().empty() ? 1 : 0));
    }
};

// The drawing must have an image. Radius and outline are multiplied by the scale here, while the
// rect is taken as it is.
UiRect rectOf(const Drawing& drawing) {
    const UiImage& image = *drawing.image;
    const Rect& rect = drawing.rect;
    UiRect drawn;
    drawn.x = rect.min.x;
    drawn.y = rect.min.y;
    drawn.width = rect.size.x;
    drawn.height = rect.size.y;
    drawn.color = image.color();
    drawn.cornerRadius = image.cornerRadius() * drawing.scale;
    // Without a fill method the rect is drawn full, whatever its fill amount says.
    drawn.fill = image.fillMethod() == UiFillMethod::None ? 1.0f : image.fillAmount();
    drawn.fillMode =
        image.fillMethod() == UiFillMethod::Radial ? FillMode::Radial : FillMode::Horizontal;
    drawn.outlineWidth = image.outlineWidth() * drawing.scale;
    drawn.outlineColor = image.outlineColor();
    return drawn;
}

// Written over `drawn`, whose runs keep their room: the money's text changes several times a
// second.
void writeText(const Drawing& drawing, UiText& drawn) {
    const UiLabel& label = *drawing.label;
    const Rect& rect = drawing.rect;
    const float textScale = drawing.textScale;
    drawn.x = rect.min.x;
    drawn.y = rect.min.y;
    drawn.width = rect.size.x;
    drawn.height = rect.size.y;
    drawn.runs = label.runs();
    drawn.color = label.color();
    drawn.pixelSize = label.fontSize() * drawing.scale * textScale;
    // Lets TextLayout::drawnPixelSize() fall back when the enlarged text overflows. Font size 20
    // at scale 1.5 and text scale 1.2 asks for 36 with 30 as the lower end; without enlargement 0
    // switches the fallback off.
    drawn.grownFrom = textScale > 1 ? label.fontSize() * drawing.scale : 0.0f;
    drawn.align = horizontalOf(label.alignment());
    drawn.verticalAlign = verticalOf(label.alignment());
    drawn.wrap = label.wrap();
    drawn.bold = label.bold();
    drawn.shrinkToFit = label.shrinkToFit();
}

// Over the drawing's itemCount() items from `at`.
void writeItems(const Drawing& drawing, UiItem* at) {
    if (drawing.image) *at++ = rectOf(drawing);
    if (!drawing.label || drawing.label->text().empty()) return;
    // A text already there is kept so that its storage is reused. A rect has to be replaced first,
    // or std::get would throw.
    if (!std::holds_alternative<UiText>(*at)) *at = UiText{};
    writeText(drawing, std::get<UiText>(*at));
}

}  // namespace

void UiFrameList::build(const Scene& scene, const UiSystem& ui, RenderFrame& frame) {
    const UiLayout& layout = ui.laidOut(scene);
    listedAll_ = false;
    rewritten_ = 0;
    // The recorded ranges hold only for the same frame and layout shape, and only if nobody else
    // has changed the list. Items appended after the kept ones and still there also make the sizes
    // differ and lead to a full listing.
    if (&frame != frame_ || layout.shape() != shape_ || frame.uiRevision != written_ ||
        frame.ui.size() != frame.uiKept)
        return listAll(layout, frame);
    if (layout.revision() == seen_) return;
    bool whole = false;
    // Once a node fails, the rest are skipped. The full listing waits until the walk is over and
    // overwrites whatever was already rewritten.
    layout.forEachChangedSince(
        seen_, [&](std::uint32_t node) { whole = whole || !rewrite(layout, node, frame); });
    if (whole) return listAll(layout, frame);
    seen_ = layout.revision();
    // A changed node that draws nothing leaves the revision as it was, so UiPass::prepare() can
    // keep its quads.
    if (rewritten_ > 0) frame.uiRevision = written_ = RenderFrame::uiRevisions();
}

void UiFrameList::appendItems(const UiElement& element, std::vector<UiItem>& items) {
    const Drawing drawing{element.rect, element.scale, element.image, element.label,
                          element.textScale};
    const std::size_t first = items.size();
    items.resize(first + drawing.itemCount());
    // With nothing added, items[first] would lie past the end.
    if (items.size() > first) writeItems(drawing, &items[first]);
}

void UiFrameList::listAll(const UiLayout& layout, RenderFrame& frame) {
    frame_ = &frame;
    shape_ = layout.shape();
    seen_ = layout.revision();
    listedAll_ = true;
    const auto& nodes = layout.nodes();
    items_.resize(nodes.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // Ranges are laid down before anything is written, since the list must have its final size
        // first. Counts of 1, 0 and 2 give firsts of 0, 1 and 1 and a total of 3.
        items_[i] = {static_cast<std::uint32_t>(count),
                     Drawing::of(nodes[i], layout.textScale()).itemCount()};
        count += items_[i].count;
    }
    // Resized rather than cleared, so that the texts already there keep their room.
    frame.ui.resize(count);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (items_[i].count > 0)
            writeItems(Drawing::of(nodes[i], layout.textScale()), &frame.ui[items_[i].first]);
    frame.uiKept = count;
    frame.uiRevision = written_ = RenderFrame::uiRevisions();
}

// False when the node now draws another number of items: the list is made again.
bool UiFrameList::rewrite(const UiLayout& layout, std::uint32_t node, RenderFrame& frame) {
    const Drawing drawing = Drawing::of(layout.nodes()[node], layout.textScale());
    const Items items = items_[node];
    // An equal count is enough: if an image gave way to a label, writeItems() changes the item's
    // type in place.
    if (drawing.itemCount() != items.count) return false;
    // The range of a node without items may start at the end of the list, so it must not be
    // indexed.
    if (items.count == 0) return true;
    writeItems(drawing, &frame.ui[items.first]);
    ++rewritten_;
    return true;
}

}  // namespace regolith::render
