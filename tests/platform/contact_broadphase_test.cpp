// Trigger contacts: the exact shape tests against hand-worked cases, and the broadphase's
// begin/end stream against an all-pairs reference over a randomised scene with volumes
// disabled, removed, re-enabled and sent to non-finite positions along the way.
#include "platform/contact_broadphase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

namespace regolith {
namespace {

using VolumeId = ContactBroadphase::VolumeId;
using ContactEvent = ContactBroadphase::ContactEvent;

// Tests shape overlap against a table of worked cases, shape building from an object's transform,
// and the begin and end events of the broadphase. For the events, a fixture passes each change to
// both the broadphase and a plain all-pairs finder, and every step compares their events and pair
// counts. Ids come from the broadphase and are reused by the reference, so volumes must be added
// through the fixture. Short scenarios then pin down disabling, removal, non-finite and very
// distant shapes, and refused cell sizes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The axis has to be of unit length, because glm::angleAxis does not normalise it.
Quat turn(float degrees, Vec3 axis) {
    return glm::angleAxis(glm::radians(degrees), axis);
}

// The 1s are half extents, so the box is 2 wide and two of them touch when their centres are 2
// apart. The default rotation is the identity, written with w first.
ContactShape unitBox(Vec3 centre, Quat rotation = {1, 0, 0, 0}) {
    return ContactShape::box(centre, rotation, {1, 1, 1});
}

struct OverlapCase {
    const char* name;
    ContactShape a, b;
    bool overlap;
};

// A unit quaternion that lines the box up with no world axis, so rounding enters the edge
// directions.
const Quat kOddTurn{0.640481532f, 0.62875253f, 0.184295699f, -0.400610477f};
// Multiplying on the right turns about the box's own Z, here by 0.0001 radians.
const Quat kOddTurnNudged = kOddTurn * glm::angleAxis(1e-4f, Vec3{0, 0, 1});

const OverlapCase kOverlapCases[] = {
    {"spheres apart", ContactShape::sphere({0, 0, 0}, 1), ContactShape::sphere({2.1f, 0, 0}, 1),
     false},
    {"spheres touching", ContactShape::sphere({0, 0, 0}, 1), ContactShape::sphere({0, 3, 0}, 2),
     true},
    {"box faces touching", unitBox({0, 0, 0}), unitBox({2, 0, 0}), true},
    {"boxes a hair apart count as touching", unitBox({0, 0, 0}), unitBox({2.000001f, 0, 0}), true},
    {"box faces apart", unitBox({0, 0, 0}), unitBox({0, 0, 2.01f}), false},
    {"turned box reaches in with its edge", unitBox({0, 0, 0}),
     unitBox({2.3f, 0, 0}, turn(45, {0, 0, 1})), true},
    {"parallel diagonal sticks whose bounds overlap",
     ContactShape::box({0, 0, 0}, turn(45, {0, 0, 1}), {2, 0.1f, 0.1f}),
     ContactShape::box({1, -1, 0}, turn(45, {0, 0, 1}), {2, 0.1f, 0.1f}), false},
    // Only the cross product of the two ridges (X) separates these; no face normal does.
    {"crossed ridges apart", unitBox({0, 0, 0}, turn(45, {0, 0, 1})),
     unitBox({2.9f, 0, 0}, turn(45, {0, 1, 0})), false},
    {"crossed ridges meeting", unitBox({0, 0, 0}, turn(45, {0, 0, 1})),
     unitBox({2.75f, 0, 0}, turn(45, {0, 1, 0})), true},
    // Equal rotations make every edge pair parallel: rounding must not invent a separation.
    {"equally turned boxes overlapping", unitBox({5, 5, 5}, kOddTurn),
     unitBox(Vec3{5, 5, 5} + kOddTurn * Vec3{1.5f, 0.3f, -0.2f}, kOddTurn), true},
    {"equally turned boxes apart", unitBox({5, 5, 5}, kOddTurn),
     unitBox(Vec3{5, 5, 5} + kOddTurn * Vec3{2.01f, 0.3f, -0.2f}, kOddTurn), false},
    // Nearly parallel edges: their cross products are tiny axes that test rounding noise.
    {"nearly parallel boxes overlapping", unitBox({10, 20, 30}, kOddTurn),
     ContactShape::box(Vec3{10, 20, 30} + kOddTurn * Vec3{1.3499999f, 2.69999981f, 0},
                       kOddTurnNudged, {0.5f, 2, 0.25f}),
     true},
    // An unturned box against a turned one: the stick's end reaches in only when it is turned
    // the right way round.
    {"turned stick reaching an unturned box", unitBox({0, 0, 0}),
     ContactShape::box({3.2f, 1, 0}, turn(30, {0, 0, 1}), {3, 0.2f, 0.2f}), true},
    {"turned stick pointing past an unturned box", unitBox({0, 0, 0}),
     ContactShape::box({3.2f, 1, 0}, turn(-30, {0, 0, 1}), {3, 0.2f, 0.2f}), false},
    {"small box centred on a face", unitBox({5, 5, 5}, kOddTurn),
     ContactShape::box(Vec3{5, 5, 5} + kOddTurn * Vec3{1, 0.3f, -0.2f}, turn(20, {1, 0, 0}),
                       {0.1f, 0.1f, 0.1f}),
     true},
    {"sphere just reaching a box corner", unitBox({0, 0, 0}),
     ContactShape::sphere(Vec3{1} + Vec3{0.49f / std::sqrt(3.0f)}, 0.5f), true},
    {"sphere just short of a box corner", unitBox({0, 0, 0}),
     ContactShape::sphere(Vec3{1} + Vec3{0.51f / std::sqrt(3.0f)}, 0.5f), false},
    {"sphere touching a box face", unitBox({0, 0, 0}), ContactShape::sphere({0, -1.5f, 0}, 0.5f),
     true},
    {"sphere meeting a turned box's edge", unitBox({0, 0, 0}, turn(45, {0, 0, 1})),
     ContactShape::sphere({1.6f, 0, 0}, 0.2f), true},
    {"sphere beside a turned box's face", unitBox({0, 0, 0}, turn(45, {0, 0, 1})),
     ContactShape::sphere({1.2f, 1.2f, 0}, 0.2f), false},
    {"sphere with a NaN centre", ContactShape::sphere({kNaN, 0, 0}, 1),
     ContactShape::sphere({0, 0, 0}, 1), false},
    {"sphere with an infinite radius", ContactShape::sphere({0, 0, 0}, kInfinity),
     unitBox({0, 0, 0}), false},
    {"box with an infinite half extent",
     ContactShape::box({0, 0, 0}, {1, 0, 0, 0}, {kInfinity, 1, 1}), unitBox({0, 0, 0}), false},
    {"box with a NaN rotation", unitBox({0, 0, 0}, Quat{kNaN, 0, 0, 0}), unitBox({0, 0, 0}), false},
};

TEST(ContactShape, OverlapsMatchTheWorkedCasesEitherWayRound) {
    for (const OverlapCase& c : kOverlapCases) {
        SCOPED_TRACE(c.name);
        // Both orders are tried because the test of a box against a sphere must not depend on
        // which comes first.
        EXPECT_EQ(overlaps(c.a, c.b), c.overlap);
        EXPECT_EQ(overlaps(c.b, c.a), c.overlap);
        // The broadphase skips pairs whose bounds miss; they must never miss an overlap.
        if (c.overlap) {
            EXPECT_TRUE(c.a.bounds().overlaps(c.b.bounds()));
        }
    }
}

void expectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ContactShape, FromLocalFollowsTheObjectsPlaceTurnAndScale) {
    const Quat quarterTurn = turn(90, {0, 1, 0});  // local +X onto world -Z
    // Scale is applied first, then the turn, then the move.
    const Mat4 world = trs({10, 0, 0}, quarterTurn, {2, 1, 3});
    const ContactShape box =
        ContactShape::fromLocal(ContactShapeKind::Box, {1, 0, 0}, {1, 2, 1}, world);
    EXPECT_EQ(box.kind, ContactShapeKind::Box);
    // The local centre {1, 0, 0} is scaled to {2, 0, 0}, turned onto {0, 0, -2} and moved by 10
    // along X.
    expectNear(box.centre, {10, 0, -2});
    // The size passed in is a full size: {1, 2, 1} halved and scaled by {2, 1, 3} gives {1, 1,
    // 1.5}.
    expectNear(box.halfExtents, {1, 1, 1.5f});
    expectNear(box.rotation * Vec3{1, 0, 0}, {0, 0, -1});

    // For a sphere the first size component is the radius and the 9s must have no effect. The
    // radius grows with the largest absolute scale: 0.5 * 3 = 1.5.
    const ContactShape sphere = ContactShape::fromLocal(
        ContactShapeKind::Sphere, {0, 1, 0}, {0.5f, 9, 9}, trs({0, 0, 0}, quarterTurn, {1, -3, 2}));
    // The negative scale still mirrors the centre, from 1 to -3; the turn about Y leaves it there.
    expectNear(sphere.centre, {0, -3, 0});
    EXPECT_FLOAT_EQ(sphere.radius, 1.5f);
}

TEST(ContactShape, FromLocalKeepsABoxUnderMirroredOrFlattenedScale) {
    const Quat quarterTurn = turn(90, {0, 1, 0});
    // One mirrored axis, then a flat Y, then a flat Z. A zero scale leaves a matrix column with no
    // direction to take the rotation from.
    for (Vec3 scale : {Vec3{-2, 1, 1}, Vec3{2, 0, 1}, Vec3{2, 1, 0}}) {
        // Packs the scale into one number to tell the cases apart: -189, 210 and 201.
        SCOPED_TRACE(scale.x * 100 + scale.y * 10 + scale.z);
        const ContactShape box = ContactShape::fromLocal(
            ContactShapeKind::Box, {0, 0, 0}, {1, 1, 1}, trs({0, 0, 0}, quarterTurn, scale));
        // Stops here on failure, since the comparisons below mean nothing for a shape that is not
        // finite.
        ASSERT_TRUE(box.isFinite());
        // Half extents stay positive under mirroring and become 0 on a flattened axis.
        expectNear(box.halfExtents, glm::abs(scale) * 0.5f);
        // The long local X axis still lies along world Z, whatever became of the other axes.
        EXPECT_NEAR(std::abs((box.rotation * Vec3{1, 0, 0}).z), 1.0f, 1e-5f);
        // The long axis has half extent 1 and lies along world Z, so a tiny sphere at 0.95 is
        // inside. Along world X the box reaches 0.5 at most, so the same sphere there misses.
        EXPECT_TRUE(overlaps(box, ContactShape::sphere({0, 0, 0.95f}, 0.01f)));
        EXPECT_FALSE(overlaps(box, ContactShape::sphere({0.95f, 0, 0}, 0.01f)));
    }
}

// The simplest correct contact finder: every pair of enabled volumes, every step.
class AllPairsReference {
  public:
    // A new volume starts enabled.
    void add(VolumeId id, const ContactShape& shape) {
        shapes_[id] = shape;
        enabled_.insert(id);
    }
    // Changes only the stored shape, for disabled volumes as well; pairs are worked out again in
    // findContacts.
    void move(VolumeId id, const ContactShape& shape) { shapes_[id] = shape; }
    // Disabling drops the volume's pairs at once, so the next findContacts sees nothing that ended
    // and reports no end event. Enabling leaves the pairs alone, and an overlap then counts as a
    // new begin.
    void setEnabled(VolumeId id, bool enabled) {
        if (enabled) {
            enabled_.insert(id);
        } else {
            enabled_.erase(id);
            forgetPairsOf(id);
        }
    }
    void remove(VolumeId id) {
        setEnabled(id, false);
        shapes_.erase(id);
    }
    // Compares the overlaps of this step with those of the last: a pair found only now begins, a
    // pair found only before ends, and a pair in both gives no event.
    std::vector<ContactEvent> findContacts() {
        std::set<std::pair<VolumeId, VolumeId>> now;
        // The set is in rising order and b starts after a, so each pair is tested once and its
        // lower id comes first.
        for (auto a = enabled_.begin(); a != enabled_.end(); ++a)
            for (auto b = std::next(a); b != enabled_.end(); ++b)
                if (overlaps(shapes_.at(*a), shapes_.at(*b))) now.insert({*a, *b});
        // Gathering begins and ends in one ordered set sorts the events by pair, with both kinds
        // mixed. The broadphase is held to this order too.
        std::set<std::pair<VolumeId, VolumeId>> changed;
        for (const auto& pair : now)
            if (!pairs_.count(pair)) changed.insert(pair);
        for (const auto& pair : pairs_)
            if (!now.count(pair)) changed.insert(pair);
        std::vector<ContactEvent> events;
        for (const auto& [first, second] : changed)
            events.push_back({first, second, now.count({first, second}) > 0});
        // Comes last because the events above still look pairs up in the new set, which is moved
        // from here.
        pairs_ = std::move(now);
        return events;
    }
    std::size_t pairCount() const { return pairs_.size(); }

  private:
    void forgetPairsOf(VolumeId id) {
        std::erase_if(pairs_,
                      [id](const auto& pair) { return pair.first == id || pair.second == id; });
    }

    std::map<VolumeId, ContactShape> shapes_;
    std::set<VolumeId> enabled_;
    // The overlaps of the last step, less those dropped by disabling or removal since; the next
    // events are the difference from it.
    std::set<std::pair<VolumeId, VolumeId>> pairs_;
};

// Drives the broadphase and the reference with the same calls.
class ContactStreamTest : public testing::Test {
  protected:
    // The broadphase hands out the id and the reference files the same shape under it, which lets
    // their events be compared directly.
    VolumeId add(const ContactShape& shape) {
        const VolumeId id = broadphase_.add(shape);
        reference_.add(id, shape);
        return id;
    }
    void move(VolumeId id, const ContactShape& shape) {
        broadphase_.move(id, shape);
        reference_.move(id, shape);
    }
    void setEnabled(VolumeId id, bool enabled) {
        broadphase_.setEnabled(id, enabled);
        reference_.setEnabled(id, enabled);
    }
    void remove(VolumeId id) {
        broadphase_.remove(id);
        reference_.remove(id);
    }
    // Returns the step's events after checking them against the reference.
    std::vector<ContactEvent> step() {
        std::vector<ContactEvent> events;
        broadphase_.findContacts(events);
        // Compares whole vectors, so a different order fails as much as a missing event.
        EXPECT_EQ(events, reference_.findContacts());
        EXPECT_EQ(broadphase_.pairCount(), reference_.pairCount());
        return events;
    }

    ContactBroadphase broadphase_{1.0f};  // small cells: most volumes span several
    AllPairsReference reference_;
};

TEST_F(ContactStreamTest, MatchesAllPairsOverARandomisedRun) {
    // A fixed seed makes the run repeatable with a given standard library; the generator's
    // sequence is standardised, but the results of the distributions are not.
    std::mt19937 random(20240611);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    auto chance = [&](float probability) { return uniform(0, 1) < probability; };
    auto randomTurn = [&] {
        // Normalised because four random components do not form a unit quaternion.
        return glm::normalize(Quat{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
    };
    auto randomShape = [&](Vec3 centre, float largest) {
        if (chance(0.3f)) return ContactShape::sphere(centre, uniform(0.1f, largest));
        return ContactShape::box(
            centre, randomTurn(),
            {uniform(0.1f, largest), uniform(0.1f, largest), uniform(0.1f, largest)});
    };
    auto randomPlace = [&] { return Vec3{uniform(-10, 10), uniform(0, 4), uniform(-10, 10)}; };

    std::vector<VolumeId> statics;
    for (int i = 0; i < 300; ++i) statics.push_back(add(randomShape(randomPlace(), 1.2f)));
    // Too many cells to file: kept aside and tested against every mover.
    statics.push_back(add(ContactShape::box({0, -0.5f, 0}, {1, 0, 0, 0}, {15, 0.6f, 15})));

    struct Mover {
        VolumeId id;
        ContactShape shape;
        Vec3 velocity;
        // Counts down the frames in which the mover is shown at a non-finite height; 0 means it is
        // shown where it is.
        int nonFiniteFrames = 0;
    };
    std::vector<Mover> movers;
    for (int i = 0; i < 10; ++i) {
        const float size = i == 0 ? 5.0f : 1.5f;  // the first spans too many cells when it moves
        const ContactShape shape = randomShape(randomPlace(), size);
        movers.push_back(
            {add(shape), shape, {uniform(-1, 1), uniform(-0.3f, 0.3f), uniform(-1, 1)}});
    }

    // Mirrors which ids are switched off, so that picking one again switches it back on.
    std::set<VolumeId> disabled;
    std::size_t begins = 0, ends = 0;
    for (int frame = 0; frame < 300; ++frame) {
        SCOPED_TRACE(frame);
        for (Mover& mover : movers) {
            mover.shape.centre += mover.velocity * 0.3f;
            // Normalised every frame, since rounding would otherwise build up over 300
            // multiplications.
            mover.shape.rotation = glm::normalize(mover.shape.rotation * turn(7, {0, 1, 0}));
            // The step back is as long as the step out, so a mover past the limit returns inside
            // on the next frame and does not keep flipping.
            if (std::abs(mover.shape.centre.x) > 11) mover.velocity.x = -mover.velocity.x;
            if (std::abs(mover.shape.centre.z) > 11) mover.velocity.z = -mover.velocity.z;
            if (mover.shape.centre.y < -1 || mover.shape.centre.y > 5)
                mover.velocity.y = -mover.velocity.y;
            if (mover.nonFiniteFrames == 0 && chance(0.01f)) mover.nonFiniteFrames = 5;
            // Only this copy is spoiled. The mover's own shape stays finite and keeps moving, so
            // it reappears further along its path.
            ContactShape shown = mover.shape;
            if (mover.nonFiniteFrames > 0) {
                --mover.nonFiniteFrames;
                // The count has already been lowered, so five frames run through 4, 3, 2, 1, 0 and
                // alternate infinity, NaN, infinity, NaN, infinity.
                shown.centre.y = mover.nonFiniteFrames % 2 ? kNaN : kInfinity;
            }
            move(mover.id, shown);
        }
        if (chance(0.3f)) {  // disable something, or enable something disabled
            const VolumeId id = chance(0.5f) ? movers[random() % movers.size()].id
                                             : statics[random() % statics.size()];
            const bool enable = disabled.count(id) > 0;
            setEnabled(id, enable);
            if (enable)
                disabled.erase(id);
            else
                disabled.insert(id);
        }
        if (chance(0.05f)) {  // a static volume goes; another appears
            const std::size_t index = random() % (statics.size() - 1);  // the slab stays
            remove(statics[index]);
            // The old id is gone and its replacement starts enabled, so the entry has to go;
            // otherwise the set would hold an id that is no longer in use.
            disabled.erase(statics[index]);
            statics[index] = add(randomShape(randomPlace(), 1.2f));
        }
        // The volume picked may be disabled at the time, which also exercises moves that must make
        // no contact.
        if (chance(0.05f))
            move(statics[random() % statics.size()], randomShape(randomPlace(), 1.2f));
        for (const ContactEvent& event : step()) {
            // Each event names its lower id first.
            ASSERT_LT(event.first, event.second);
            (event.began ? begins : ends) += 1;
        }
    }
    // The run must have exercised the stream, not compared two empty ones.
    EXPECT_GT(begins, 300u);
    EXPECT_GT(ends, 300u);
}

TEST_F(ContactStreamTest, DisablingEndsPairsSilentlyAndEnablingBeginsThemAgain) {
    const VolumeId a = add(unitBox({0, 0, 0}));
    const VolumeId b = add(ContactShape::sphere({1.5f, 0, 0}, 1));
    // The sphere reaches in to x 0.5, past the box face at 1.
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{a, b, true}}));
    setEnabled(b, false);
    // The pair is gone as soon as the volume is disabled, before another step, and that step then
    // reports no end.
    EXPECT_EQ(broadphase_.pairCount(), 0u);
    EXPECT_TRUE(step().empty());
    move(b, ContactShape::sphere({1.2f, 0, 0}, 1));  // moving while disabled makes no contact
    move(a, unitBox({0.1f, 0, 0}));
    EXPECT_TRUE(step().empty());
    setEnabled(b, true);
    // The overlap is reported as a fresh begin, although the shapes would have touched throughout.
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{a, b, true}}));
}

TEST_F(ContactStreamTest, RemovingEndsPairsSilentlyAndForgetsTheId) {
    const VolumeId a = add(unitBox({0, 0, 0}));
    const VolumeId b = add(unitBox({1, 0, 0}));
    const VolumeId c = add(unitBox({-1, 0, 0}));
    // Box a overlaps both others, and b and c share a face at x 0, which makes three pairs.
    EXPECT_EQ(step().size(), 3u);
    remove(a);
    EXPECT_EQ(broadphase_.pairCount(), 1u);  // b and c touch
    EXPECT_TRUE(step().empty());
    // Leaves b spanning 0.5 to 2.5, clear of c, which ends at 0. Neither was removed, so this
    // ending is reported.
    move(b, unitBox({1.5f, 0, 0}));
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{b, c, false}}));
    // A removed id is refused by each of these calls, as is c + 1, which has not been handed out.
    EXPECT_THROW(broadphase_.move(a, unitBox({0, 0, 0})), std::out_of_range);
    EXPECT_THROW(broadphase_.setEnabled(a, true), std::out_of_range);
    EXPECT_THROW(broadphase_.remove(a), std::out_of_range);
    EXPECT_THROW(broadphase_.remove(c + 1), std::out_of_range);
    EXPECT_GT(add(unitBox({0, 0, 0})), c);  // ids are not reused
}

TEST_F(ContactStreamTest, ANonFinitePositionEndsPairsUntilItIsFiniteAgain) {
    const VolumeId a = add(ContactShape::sphere({0, 0, 0}, 1));
    const VolumeId b = add(unitBox({1, 0, 0}));
    const VolumeId lost = add(ContactShape::sphere({kNaN, 0, 0}, 1));  // never makes contacts
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{a, b, true}}));
    // Unlike disabling, a move to a non-finite place reports the end of the pair.
    move(a, ContactShape::sphere({kInfinity, 0, 0}, 1));
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{a, b, false}}));
    // Going from infinity to NaN changes nothing: the pair has already ended and must not end
    // twice.
    move(a, ContactShape::sphere({kNaN, kNaN, kNaN}, 1));
    EXPECT_TRUE(step().empty());
    move(a, ContactShape::sphere({0.5f, 0, 0}, 1));
    move(lost, ContactShape::sphere({kNaN, 0, 0}, 1));
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{a, b, true}}));
}

// A volume that keeps moving is kept out of the grid and goes back once it has stood still; a
// moving search remembers cells it found empty. Neither may hide a volume from a search.
TEST_F(ContactStreamTest, MovedVolumesMeetWhereverTheyAreKept) {
    const VolumeId parked = add(unitBox({0, 0, 0}));
    for (int i = 1; i <= 5; ++i) move(parked, unitBox({0.1f * i, 0, 0}));
    EXPECT_TRUE(step().empty());
    for (int i = 0; i < 40; ++i) EXPECT_TRUE(step().empty());  // stood still long enough to settle

    // Crawls along an empty road in steps too small to change its cells: its search finds the
    // same empty cells every step, until a new volume is filed beside the road.
    const VolumeId crawler = add(ContactShape::sphere({20, 0, 0}, 0.3f));
    for (int i = 0; i < 5; ++i) {
        move(crawler, ContactShape::sphere({20.01f + 0.01f * i, 0, 0}, 0.3f));
        EXPECT_TRUE(step().empty());
    }
    const VolumeId roadside = add(unitBox({21.6f, 0, 0}));
    EXPECT_TRUE(step().empty());
    move(crawler, ContactShape::sphere({20.4f, 0, 0}, 0.3f));
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{crawler, roadside, true}}));

    // Out to the settled box, then a convoy along Z turns the moving volumes' sort to Z while
    // the crawler and the settled box still meet along X.
    move(crawler, ContactShape::sphere({1.5f, 0, 0}, 0.3f));
    EXPECT_EQ(step(),
              (std::vector<ContactEvent>{{parked, crawler, true}, {crawler, roadside, false}}));
    std::vector<VolumeId> convoy;
    for (int i = 0; i < 6; ++i) convoy.push_back(add(unitBox({-5, 0, 10.0f * i})));
    step();
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 6; ++i) move(convoy[i], unitBox({-5, 0, 10.0f * i + frame}));
        move(parked, unitBox({0.5f - 0.1f * frame, 0, 0}));
        move(crawler, ContactShape::sphere({1.6f + 0.4f * frame, 0, 0}, 0.3f));
        step();
    }
    EXPECT_EQ(broadphase_.pairCount(), 0u);  // the crawler has left the box along X
}

// At 1e30 and a cell size of 1, a cell number does not fit in an integer type, yet the two volumes
// share a centre and have to be found. The third, at the origin, must not join them.
TEST_F(ContactStreamTest, FarButFiniteVolumesStillMeet) {
    const VolumeId a = add(ContactShape::sphere({1e30f, -1e30f, 0}, 1));
    const VolumeId b = add(ContactShape::sphere({1e30f, -1e30f, 0}, 2));
    add(ContactShape::sphere({0, 0, 0}, 1));
    EXPECT_EQ(step(), (std::vector<ContactEvent>{{a, b, true}}));
}

TEST(ContactBroadphase, RefusesACellSizeThatCannotFileAnything) {
    // 1e-40 is positive and finite, but its reciprocal is beyond the largest float.
    for (float cellSize : {0.0f, -1.0f, kNaN, kInfinity, 1e-40f})
        EXPECT_THROW(ContactBroadphase{cellSize}, std::invalid_argument) << cellSize;
}

}  // namespace
}  // namespace regolith
