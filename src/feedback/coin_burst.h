// CoinBurst: a purchase's coins. Each Send() throws its children (a fixed pool of coin images laid
// out in the scene) from a button to the money box in short, spread and staggered arcs; a coin
// hides as it lands. A burst sent while coins still fly takes the ones that are free. Listens to
// Send() calls (ButtonFeedback); raises nothing.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/ui_rect.h"
#include "platform/ui_screen_rect.h"

namespace regolith {

class Registry;

class CoinBurst : public Component {
  public:
    // `from` in screen pixels.
    void Send(const Rect& from);

    void onCreate() override;
    void onUpdate() override;

    int flying() const { return flying_; }

  private:
    friend void registerFeedback(Registry&);

    struct Flight {
        Vec2 from{0, 0};  // reference pixels from the burst's bottom-left corner
        Vec2 to{0, 0};
        Vec2 bend{0, 0};
        float delay = 0;
        float age = -1;  // below 0: free
    };

    void place(std::size_t coin, const Flight& flight, float progress);

    Ref<UiRect> _target;
    int coinsPerBurst = 7;
    float flightSeconds = 0.6f;
    float stagger = 0.05f;  // seconds between two coins of a burst
    float spread = 150;     // reference pixels a coin's arc bends out

    std::vector<Flight> flights_;
    int flying_ = 0;
};

}  // namespace regolith
