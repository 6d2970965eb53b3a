/*
 * Ties the feedback components and their members to the names the registry knows them by, with
 * limits on the numbers that have them. The name and the member are separate, so popLeft stands
 * for popLeft_ and a member can be renamed without changing its registered name. It also hooks the
 * registry's reset, because one count here outlives the components that use it.
 */
#include "feedback/feedback_registration.h"

#include "city/enabling_bricks.h"
#include "feedback/building_celebration.h"
#include "feedback/button_feedback.h"
#include "feedback/coin_burst.h"
#include "feedback/construction_line.h"
#include "feedback/haze_by_zoom.h"
#include "feedback/pop_up_placement.h"
#include "feedback/progress_notice.h"
#include "feedback/zoom_readable.h"
#include "platform/registry.h"

namespace regolith {

// Several of these members are private, so their classes name this function a friend; a new
// component with private members needs the same line to compile.
void registerFeedback(Registry& registry) {
    const FieldLimits seconds = FieldLimits::atLeast(0);
    registry.component<ButtonFeedback>("ButtonFeedback")
        .field("upgrade", &ButtonFeedback::upgrade)
        .field("_looks", &ButtonFeedback::_looks)
        .field("_disabledPrice", &ButtonFeedback::_disabledPrice)
        .field("_coins", &ButtonFeedback::_coins)
        .field("popSeconds", &ButtonFeedback::popSeconds, seconds)
        .field("popGrowth", &ButtonFeedback::popGrowth, FieldLimits::between(0, 1))
        .field("shakeSeconds", &ButtonFeedback::shakeSeconds, seconds)
        .field("shakeDistance", &ButtonFeedback::shakeDistance, FieldLimits::atLeast(0))
        .field("dimPrice", &ButtonFeedback::dimPrice)
        .field("popLeft", &ButtonFeedback::popLeft_)
        .field("shakeLeft", &ButtonFeedback::shakeLeft_)
        .operation("Refused", &ButtonFeedback::Refused);
    registry.component<CoinBurst>("CoinBurst")
        .field("_target", &CoinBurst::_target)
        .field("coinsPerBurst", &CoinBurst::coinsPerBurst, FieldLimits::atLeast(0))
        .field("flightSeconds", &CoinBurst::flightSeconds, seconds)
        .field("stagger", &CoinBurst::stagger, seconds)
        .field("spread", &CoinBurst::spread)
        .field("flying", &CoinBurst::flying_);
    registry.component<BuildingCelebration>("BuildingCelebration")
        .field("_banner", &BuildingCelebration::_banner)
        .field("_name", &BuildingCelebration::_name)
        .field("bannerSeconds", &BuildingCelebration::bannerSeconds, seconds)
        .field("springSeconds", &BuildingCelebration::springSeconds, seconds)
        .field("shownLeft", &BuildingCelebration::shownLeft_);
    // A refreshSeconds of 0 is allowed: untilRefresh_ then never stays above 0, and the bricks are
    // counted every frame.
    registry.component<ConstructionLine>("ConstructionLine")
        .field("_name", &ConstructionLine::_name)
        .field("_bar", &ConstructionLine::_bar)
        .field("_count", &ConstructionLine::_count)
        .field("refreshSeconds", &ConstructionLine::refreshSeconds, seconds);
    // The height divides the camera's height, hence the lower limit of 1. At 90, a camera 180 high
    // doubles the fog distances.
    registry.component<HazeByZoom>("HazeByZoom")
        .field("referenceHeight", &HazeByZoom::referenceHeight, FieldLimits::atLeast(1));
    // A highest of 0 still leaves one try, at the lifted position; 40 gives 41, since both ends
    // are tried.
    registry.component<PopUpPlacement>("PopUpPlacement")
        .field("lift", &PopUpPlacement::lift)
        .field("highest", &PopUpPlacement::highest, FieldLimits::atLeast(0))
        .field("margin", &PopUpPlacement::margin, FieldLimits::atLeast(0));
    // A nearDistance of 0 switches the scaling off.
    registry.component<ZoomReadable>("ZoomReadable")
        .field("_parts", &ZoomReadable::_parts)
        .field("nearDistance", &ZoomReadable::nearDistance, FieldLimits::atLeast(0))
        .field("largest", &ZoomReadable::largest, FieldLimits::atLeast(1))
        .field("shownScale", &ZoomReadable::shownScale_);
    registry.component<ProgressNotice>("ProgressNotice")
        .field("_text", &ProgressNotice::_text)
        .operation("Dismiss", &ProgressNotice::Dismiss);
    // The count is static and survives its components; left as it was, the next run would skip
    // that many notices.
    registry.onReset([] { ProgressNotice::shownThisRun_ = 0; });
}

}  // namespace regolith
