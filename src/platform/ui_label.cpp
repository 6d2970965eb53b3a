#include "platform/ui_label.h"

namespace regolith {

void UiLabel::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    drawingChanged();
}

const std::vector<TextRun>& UiLabel::runs() const {
    // Compared rather than flagged: scene loads and scenario steps write text_ directly.
    if (text_ != parsedText_) {
        runs_ = parseRichText(text_);
        parsedText_ = text_;
    }
    return runs_;
}

}  // namespace regolith
