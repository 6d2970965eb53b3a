// Trigger contacts: a uniform grid files the enabled, finite volumes that stand still, a short
// list sorted along one axis holds those that keep moving (a flat sort and a scan of its neighbours
// cost less than taking a volume out of its cells and putting it back at every step), and each step
// tests the moved volumes against both and diffs the overlaps found against each moved volume's
// sorted list of partners. A pair of two moved volumes is tested and reported by the one with
// the smaller id only. Which candidates a search reaches never changes what it finds: the
// events are the same whichever way a volume is kept.
#include "platform/contact_broadphase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace regolith {
namespace {

using VolumeId = ContactBroadphase::VolumeId;
using ContactEvent = ContactBroadphase::ContactEvent;

// A volume spanning more cells than this (a ground slab, a long wall) would cost more to file
// and to search than testing it against every moving volume, which is what is done instead.
constexpr std::uint64_t kMaxCellsPerVolume = 64;
// Room a new partner list is made with: most volumes never have more partners at once.
constexpr std::size_t kFirstPartnerRoom = 4;
// Steps a roaming volume stands still before it is filed in the grid again: a truck waiting at a
// loader moves on soon, a brick laid in a wall stays.
constexpr std::uint64_t kStillStepsToSettle = 30;
// In roaming_ for a volume that left it since the last step.
constexpr VolumeId kGone = std::numeric_limits<VolumeId>::max();
// How much wider the roaming volumes must spread along another axis before the sweep turns to
// it: trucks on a road along Z overlap along X, and the sweep must not flap between two axes.
constexpr float kSweepTurnRatio = 1.5f;

float along(const Vec3& v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

void insertSorted(std::vector<VolumeId>& ids, VolumeId id) {
    ids.insert(std::lower_bound(ids.begin(), ids.end(), id), id);
}

void eraseSorted(std::vector<VolumeId>& ids, VolumeId id) {
    auto found = std::lower_bound(ids.begin(), ids.end(), id);
    if (found != ids.end() && *found == id) ids.erase(found);
}

ContactEvent eventOf(VolumeId a, VolumeId b, bool began) {
    return {std::min(a, b), std::max(a, b), began};
}

}  // namespace

ContactBroadphase::ContactBroadphase(float cellSize) : grid_(cellSize) {
    static_assert(sizeof(Volume) <= 80, "every dig brick of a quarry has a Volume");
}

ContactBroadphase::VolumeId ContactBroadphase::add(const ContactShape& shape) {
    if (volumes_.size() >= std::numeric_limits<VolumeId>::max())
        throw std::length_error("contact volume ids are used up: make a new ContactBroadphase");
    const auto id = static_cast<VolumeId>(volumes_.size());
    volumes_.emplace_back().shape = shape;
    candidates_.emplace_back();
    markMoved(id);
    return id;
}

ContactBroadphase::Volume& ContactBroadphase::existing(VolumeId id) {
    if (id >= volumes_.size() || !volumes_[id].alive)
        throw std::out_of_range("contact volume " + std::to_string(id) +
                                " does not exist: it was never added or has been removed");
    return volumes_[id];
}

void ContactBroadphase::move(VolumeId id, const ContactShape& shape) {
    existing(id).shape = shape;
    markMoved(id);
}

void ContactBroadphase::setEnabled(VolumeId id, bool enabled) {
    Volume& volume = existing(id);
    if (volume.enabled == enabled) return;
    volume.enabled = enabled;
    if (enabled) {
        markMoved(id);
        return;
    }
    endPairsSilently(id);
    unfile(id);
}

void ContactBroadphase::remove(VolumeId id) {
    Volume& volume = existing(id);
    endPairsSilently(id);
    unfile(id);
    volume.alive = false;
    volume.enabled = false;
}

void ContactBroadphase::findContacts(std::vector<ContactEvent>& out) {
    events_.clear();
    ++step_;
    auto takesPart = [this](VolumeId id) { return volumes_[id].alive && volumes_[id].enabled; };
    // Every moved volume is filed at its new place before any is searched, so that two moved
    // volumes see each other where they are now.
    for (VolumeId id : moved_)
        if (takesPart(id)) fileAgain(id);
    settleAndSortRoaming();
    for (VolumeId id : moved_)
        if (takesPart(id)) updatePairs(id);
    for (VolumeId id : moved_) candidates_[id].moved = false;
    moved_.clear();
    std::sort(events_.begin(), events_.end(), [](const ContactEvent& a, const ContactEvent& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    out.insert(out.end(), events_.begin(), events_.end());
}

void ContactBroadphase::markMoved(VolumeId id) {
    Candidate& volume = candidates_[id];
    if (volume.moved) return;
    volume.moved = true;
    moved_.push_back(id);
}

ContactGrid::CellRange ContactBroadphase::filedCells(VolumeId id) const {
    return grid_.cellsOf(candidates_[id].bounds);
}

// An added or enabled volume goes into the grid; one that moves while filed roams until it has
// stood still for a while.
void ContactBroadphase::fileAgain(VolumeId id) {
    Volume& volume = volumes_[id];
    if (!volume.shape.isFinite()) {
        unfile(id);
        return;
    }
    if (!volume.filed) {
        candidates_[id].bounds = volume.shape.bounds();
        fileInGrid(id);
        return;
    }
    if (!volume.roaming) {
        unfile(id);  // reads the cells of the bounds it was filed with
        volume.filed = true;
        volume.roaming = true;
        volume.roamingSlot = static_cast<std::uint32_t>(roaming_.size());
        roaming_.emplace_back().id = id;
    }
    Roaming& roaming = roaming_[volume.roamingSlot];
    roaming.axes = axesOf(volume.shape);
    const ContactBounds bounds = volume.shape.bounds(roaming.axes);
    candidates_[id].bounds = bounds;
    roaming.lastMoved = step_;
}

void ContactBroadphase::fileInGrid(VolumeId id) {
    Volume& volume = volumes_[id];
    const ContactBounds& bounds = candidates_[id].bounds;
    const ContactGrid::CellRange cells = grid_.cellsOf(bounds);
    volume.filed = true;
    volume.roaming = false;
    volume.oversized = cells.count() > kMaxCellsPerVolume;
    if (volume.oversized) {
        oversized_.push_back(id);
        return;
    }
    grid_.insert(id, cells);
    if (gridCount_++ == 0) {
        gridReach_ = bounds;
    } else {
        gridReach_.min = glm::min(gridReach_.min, bounds.min);
        gridReach_.max = glm::max(gridReach_.max, bounds.max);
    }
}

void ContactBroadphase::unfile(VolumeId id) {
    Volume& volume = volumes_[id];
    if (!volume.filed) return;
    if (volume.roaming) {
        roaming_[volume.roamingSlot].id = kGone;
    } else if (volume.oversized) {
        auto found = std::find(oversized_.begin(), oversized_.end(), id);
        *found = oversized_.back();
        oversized_.pop_back();
    } else {
        grid_.erase(id, filedCells(id));
        --gridCount_;
    }
    volume.filed = false;
    volume.oversized = false;
    volume.roaming = false;
}

// Run once a step, after the moved volumes are filed: the gone leave, those that stood still
// long enough go back into the grid, and the rest are sorted along the sweep axis, which after a
// step of small moves takes an insertion sort a few swaps.
void ContactBroadphase::settleAndSortRoaming() {
    std::size_t kept = 0;
    for (const Roaming& roaming : roaming_) {
        if (roaming.id == kGone) continue;
        if (step_ - roaming.lastMoved >= kStillStepsToSettle) {
            fileInGrid(roaming.id);
            continue;
        }
        roaming_[kept++] = roaming;
    }
    roaming_.resize(kept);
    const bool turned = chooseSweepAxis();
    for (Roaming& roaming : roaming_) {
        const ContactBounds& bounds = candidates_[roaming.id].bounds;
        roaming.low = along(bounds.min, sweepAxis_);
        roaming.high = along(bounds.max, sweepAxis_);
    }
    if (turned)
        std::sort(roaming_.begin(), roaming_.end(),
                  [](const Roaming& a, const Roaming& b) { return a.low < b.low; });
    for (std::size_t i = 1; i < roaming_.size(); ++i) {
        if (!(roaming_[i].low < roaming_[i - 1].low)) continue;
        const Roaming moving = roaming_[i];
        std::size_t place = i;
        for (; place > 0 && moving.low < roaming_[place - 1].low; --place)
            roaming_[place] = roaming_[place - 1];
        roaming_[place] = moving;
    }
    float reach = -std::numeric_limits<float>::infinity();
    for (std::size_t slot = 0; slot < roaming_.size(); ++slot) {
        Roaming& roaming = roaming_[slot];
        reach = std::max(reach, roaming.high);
        roaming.reach = reach;
        volumes_[roaming.id].roamingSlot = static_cast<std::uint32_t>(slot);
    }
}

// The axis along which the roaming volumes spread widest, so that a search's window holds few.
bool ContactBroadphase::chooseSweepAxis() {
    if (roaming_.size() < 2) return false;
    Vec3 lowest{std::numeric_limits<float>::infinity()};
    Vec3 highest{-std::numeric_limits<float>::infinity()};
    for (const Roaming& roaming : roaming_) {
        const Vec3 low = candidates_[roaming.id].bounds.min;
        lowest = glm::min(lowest, low);
        highest = glm::max(highest, low);
    }
    const Vec3 spread = highest - lowest;
    int widest = 0;
    if (spread.y > along(spread, widest)) widest = 1;
    if (spread.z > along(spread, widest)) widest = 2;
    if (!(along(spread, widest) > kSweepTurnRatio * along(spread, sweepAxis_))) return false;
    sweepAxis_ = widest;
    return true;
}

void ContactBroadphase::endPairsSilently(VolumeId id) {
    Volume& volume = volumes_[id];
    for (VolumeId partner : volume.partners) eraseSorted(volumes_[partner].partners, id);
    pairCount_ -= volume.partners.size();
    volume.partners.clear();
    if (volume.partners.capacity() > 0) spareLists_.push_back(std::move(volume.partners));
}

std::vector<VolumeId>& ContactBroadphase::partnersToFill(VolumeId id) {
    std::vector<VolumeId>& partners = volumes_[id].partners;
    if (partners.capacity() > 0) return partners;
    if (spareLists_.empty()) {
        partners.reserve(kFirstPartnerRoom);
    } else {
        partners.swap(spareLists_.back());
        spareLists_.pop_back();
    }
    return partners;
}

void ContactBroadphase::addPartner(VolumeId id, VolumeId partner) {
    insertSorted(partnersToFill(id), partner);
}

bool ContactBroadphase::handledByOther(VolumeId id, VolumeId other) const {
    return other < id && candidates_[other].moved;
}

void ContactBroadphase::findOverlaps(VolumeId id) {
    hits_.clear();
    const Volume& volume = volumes_[id];
    if (!volume.filed) return;
    const ContactBounds bounds = candidates_[id].bounds;
    const glm::mat3 axes = volume.roaming ? roamingAxes(id) : axesOf(volume.shape);
    auto consider = [&](VolumeId other) {
        if (!candidates_[other].bounds.overlaps(bounds) || other == id || handledByOther(id, other))
            return;
        const Volume& candidate = volumes_[other];
        // Always the older volume first: rounding may differ between the two orders. Filed
        // volumes are finite.
        const glm::mat3 candidateAxes =
            candidate.roaming ? roamingAxes(other) : axesOf(candidate.shape);
        const bool overlapping =
            other < id ? finiteShapesOverlap(candidate.shape, candidateAxes, volume.shape, axes)
                       : finiteShapesOverlap(volume.shape, axes, candidate.shape, candidateAxes);
        if (overlapping) hits_.push_back(other);
    };
    Roaming* roaming = volume.roaming ? &roaming_[volume.roamingSlot] : nullptr;
    const bool knownEmpty = roaming && roaming->emptyAtGridVersion == grid_.version() &&
                            grid_.holds(roaming->emptyCells, bounds);
    if (gridCount_ > 0 && !knownEmpty && bounds.overlaps(gridReach_)) {
        const ContactGrid::CellRange cells = grid_.cellsOf(bounds);
        if (cells.count() > kMaxCellsPerVolume) {
            for (VolumeId other = 0; other < volumes_.size(); ++other)
                if (volumes_[other].filed) consider(other);
            std::sort(hits_.begin(), hits_.end());
            return;
        }
        const std::uint32_t stamp = nextVisitStamp();
        bool reachedAny = false;
        grid_.forEachIn(cells, [&](VolumeId other) {
            reachedAny = true;
            std::uint32_t& visited = candidates_[other].visitStamp;
            if (visited == stamp) return;  // reached through another shared cell
            visited = stamp;
            consider(other);
        });
        if (roaming && !reachedAny) {
            roaming->emptyCells = cells;
            roaming->emptyAtGridVersion = grid_.version();
        }
    }
    for (VolumeId other : oversized_) consider(other);
    // Sorted by low ends, with the largest high end so far: the first that may reach this far.
    const float low = along(bounds.min, sweepAxis_), high = along(bounds.max, sweepAxis_);
    auto other = std::partition_point(roaming_.begin(), roaming_.end(),
                                      [low](const Roaming& r) { return r.reach < low; });
    for (; other != roaming_.end() && other->low <= high; ++other)
        if (other->high >= low) consider(other->id);
    std::sort(hits_.begin(), hits_.end());
}

void ContactBroadphase::updatePairs(VolumeId id) {
    findOverlaps(id);
    keptPartners_.clear();
    const std::vector<VolumeId>& partners = volumes_[id].partners;
    auto partner = partners.begin();
    auto hit = hits_.begin();
    while (partner != partners.end() || hit != hits_.end()) {
        if (hit == hits_.end() || (partner != partners.end() && *partner < *hit)) {
            if (handledByOther(id, *partner)) {
                keptPartners_.push_back(*partner);
            } else {
                events_.push_back(eventOf(id, *partner, false));
                eraseSorted(volumes_[*partner].partners, id);
                --pairCount_;
            }
            ++partner;
        } else if (partner == partners.end() || *hit < *partner) {
            events_.push_back(eventOf(id, *hit, true));
            addPartner(*hit, id);
            ++pairCount_;
            keptPartners_.push_back(*hit++);
        } else {
            keptPartners_.push_back(*partner++);
            ++hit;
        }
    }
    if (keptPartners_.empty() && volumes_[id].partners.empty()) return;
    partnersToFill(id).assign(keptPartners_.begin(), keptPartners_.end());
}

std::uint32_t ContactBroadphase::nextVisitStamp() {
    if (++visitStamp_ == 0) {  // wrapped after four billion searches: forget the old stamps
        for (Candidate& candidate : candidates_) candidate.visitStamp = 0;
        visitStamp_ = 1;
    }
    return visitStamp_;
}

}  // namespace regolith
