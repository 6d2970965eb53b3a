// The speed rules both truck kinds share: following bought speeds up to a limit, and touch boosts
// taken back one by one or all at once when the truck is deactivated.
#include "vehicles/truck_speed.h"

#include <gtest/gtest.h>

#include <vector>

namespace regolith {
namespace {

constexpr TruckSpeed::Rules kCarrying{30, 3, 0.5};

TEST(TruckSpeed, FollowsPurchasesUntilOneFindsItAtTheLimit) {
    struct Case {
        float speed, bought;
        bool takes;
    };
    for (const Case c : {Case{7, 7.05f, true}, Case{29.9f, 31, true}, Case{30, 31, false},
                         Case{33, 7.05f, false}}) {
        SCOPED_TRACE(c.speed);
        TruckSpeed rules(kCarrying);
        float speed = c.speed;
        EXPECT_EQ(rules.followPurchase(speed, c.bought), c.takes);
        EXPECT_EQ(speed, c.takes ? c.bought : c.speed);
        EXPECT_EQ(rules.followsPurchases(), c.takes);
    }
}

TEST(TruckSpeed, BoostsEndOneByOneOrAllAtOnceOnDeactivation) {
    TruckSpeed rules(kCarrying);
    float speed = 7;
    rules.startBoost(speed);
    rules.startBoost(speed);
    EXPECT_EQ(speed, 13);
    rules.endBoost(speed);
    EXPECT_EQ(speed, 10);
    rules.startBoost(speed);
    rules.dropBoosts(speed);  // both running boosts' routines were stopped
    EXPECT_EQ(speed, 7);
    rules.dropBoosts(speed);
    EXPECT_EQ(speed, 7) << "nothing left to take back";
    EXPECT_EQ(rules.boostSeconds(), 0.5);
}

TEST(TruckSpeed, APurchaseDuringABoostIsTakenAndTheBoostStillEnds) {
    TruckSpeed rules({20, 1, 0.3});
    float speed = 5;
    rules.startBoost(speed);
    ASSERT_TRUE(rules.followPurchase(speed, 5.05f));
    rules.endBoost(speed);
    EXPECT_FLOAT_EQ(speed,
                    4.05f);  // as the trucks always did: the boost is taken from the new speed
}

}  // namespace
}  // namespace regolith
