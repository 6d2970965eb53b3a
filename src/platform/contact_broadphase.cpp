// Trigger contacts: a uniform grid files the enabled, finite volumes; each step re-files only
// the moved ones, tests them against the volumes their cells hold, and diffs the overlaps found
// against each moved volume's sorted list of partners. A pair of two moved volumes is tested
// and reported by the one with the smaller id only.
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

ContactBroadphase::ContactBroadphase(float cellSize) : grid_(cellSize) {}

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
    auto takesPart = [this](VolumeId id) { return volumes_[id].alive && volumes_[id].enabled; };
    // Every moved volume is filed at its new place before any is searched, so that two moved
    // volumes see each other where they are now.
    for (VolumeId id : moved_)
        if (takesPart(id)) fileAgain(id);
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

void ContactBroadphase::fileAgain(VolumeId id) {
    Volume& volume = volumes_[id];
    if (!volume.shape.isFinite()) {
        unfile(id);
        return;
    }
    const ContactBounds bounds = volume.shape.bounds();
    const ContactGrid::CellRange cells = grid_.cellsOf(bounds);
    const bool oversized = cells.count() > kMaxCellsPerVolume;
    if (volume.filed && volume.oversized == oversized && (oversized || filedCells(id) == cells)) {
        candidates_[id].bounds = bounds;
        return;
    }
    unfile(id);  // reads the cells of the bounds it was filed with
    candidates_[id].bounds = bounds;
    volume.filed = true;
    volume.oversized = oversized;
    if (oversized)
        oversized_.push_back(id);
    else
        grid_.insert(id, cells);
}

void ContactBroadphase::unfile(VolumeId id) {
    Volume& volume = volumes_[id];
    if (!volume.filed) return;
    if (volume.oversized) {
        auto found = std::find(oversized_.begin(), oversized_.end(), id);
        *found = oversized_.back();
        oversized_.pop_back();
    } else {
        grid_.erase(id, filedCells(id));
    }
    volume.filed = false;
    volume.oversized = false;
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
    const std::uint32_t stamp = nextVisitStamp();
    const ContactBounds bounds = candidates_[id].bounds;
    const glm::mat3 axes = axesOf(volume.shape);
    auto consider = [&](VolumeId other) {
        Candidate& reached = candidates_[other];
        if (reached.visitStamp == stamp) return;  // reached through another shared cell
        reached.visitStamp = stamp;
        if (!reached.bounds.overlaps(bounds) || other == id || handledByOther(id, other)) return;
        const Volume& candidate = volumes_[other];
        // Always the older volume first: rounding may differ between the two orders. Filed
        // volumes are finite.
        const glm::mat3 candidateAxes = axesOf(candidate.shape);
        const bool overlapping =
            other < id ? finiteShapesOverlap(candidate.shape, candidateAxes, volume.shape, axes)
                       : finiteShapesOverlap(volume.shape, axes, candidate.shape, candidateAxes);
        if (overlapping) hits_.push_back(other);
    };
    if (volume.oversized) {
        for (VolumeId other = 0; other < volumes_.size(); ++other)
            if (volumes_[other].filed) consider(other);
    } else {
        grid_.forEachIn(filedCells(id), consider);
        for (VolumeId other : oversized_) consider(other);
    }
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
