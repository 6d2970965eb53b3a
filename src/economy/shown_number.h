// What a HUD number label last showed: the number, the label and the text written. The label is
// re-formatted only when one of them changed (a new number, another label set in the ref, or its
// text written by someone else), so the thirteen HUD labels cost a compare per frame, and the
// texts stay exactly what the number-text rule gives. Private to economy/.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/number_text.h"
#include "platform/ref.h"
#include "platform/ui_label.h"

namespace regolith {

class ShownNumber {
  public:
    // Prefix followed by the number (" 500", " Lvl 2"); one ShownNumber serves one label with
    // one prefix. Takes floats and the money (a double) alike: a float's text is the same as
    // that of the double holding it.
    void write(const Ref<UiLabel>& label, std::string_view prefix, double value) {
        UiLabel* target = label.get();
        if (!target) return;
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
        if (target == label_ && bits == bits_ && target->text() == text_) return;
        std::string text(prefix);
        text += numberText(value);
        if (target->text() != text) target->setText(text);
        label_ = target;
        bits_ = bits;
        text_ = std::move(text);
    }

  private:
    const UiLabel* label_ = nullptr;
    std::uint64_t bits_ = 0;
    std::string text_;
};

}  // namespace regolith
