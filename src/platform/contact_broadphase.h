// Trigger contacts between volumes: reports, once per step, which pairs of enabled volumes began
// or stopped overlapping. Only volumes that moved (or were added or enabled) since the last step
// are tested, so a step costs in proportion to the moving volumes, not to the static ones. A
// volume that keeps moving leaves the grid for a short list sorted along the axis the moving
// volumes spread widest on, and goes back into the grid once it has stood still for a while: a
// moving volume is not refiled cell by cell at every step. Knows nothing of scene objects; the
// engine feeds it world-space shapes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/contact_grid.h"
#include "platform/contact_shape.h"

namespace regolith {

class ContactBroadphase {
  public:
    // Assigned in increasing order and never reused, so sorting by id sorts by age.
    using VolumeId = std::uint32_t;

    struct ContactEvent {
        VolumeId first, second;  // first < second
        bool began;              // false: the pair stopped overlapping
        bool operator==(const ContactEvent&) const = default;
    };

    static constexpr float kDefaultCellSize = 2.0f;  // world units; bricks are about 1

    // cellSize: about the size of a typical volume. Larger volumes span several cells; one
    // spanning very many (a ground slab) is kept aside and tested against every moving volume,
    // and against every volume when it moves itself.
    explicit ContactBroadphase(float cellSize = kDefaultCellSize);

    VolumeId add(const ContactShape& shape);  // enters enabled, tested at the next step
    // The only way a volume changes; it is tested again at the next step.
    void move(VolumeId id, const ContactShape& shape);
    // Disabling ends the volume's pairs at once without end events; enabling tests it again at
    // the next step (so a pair still overlapping begins anew).
    void setEnabled(VolumeId id, bool enabled);
    void remove(VolumeId id);  // ends its pairs without end events
    // move, setEnabled and remove throw std::out_of_range for an id that was never added or has
    // been removed.

    // Appends this step's begins and ends, sorted by (first, second). A volume whose shape is
    // not finite makes no contacts; as it is still enabled, its pairs end with end events.
    void findContacts(std::vector<ContactEvent>& out);
    std::size_t pairCount() const { return pairCount_; }

  private:
    // Every dig brick of a quarry has one, dug or not, so it is kept small: the cells it is
    // filed in follow from its candidate's bounds, and a box's axes are worked out for the few
    // candidates whose bounds overlap.
    struct Volume {
        ContactShape shape;
        std::vector<VolumeId> partners;  // overlapping volumes, sorted
        std::uint32_t roamingSlot = 0;   // its index in roaming_, while roaming
        // Bits, so that the slot costs a dig brick nothing: 80 bytes, as before it.
        bool alive : 1 = true;
        bool enabled : 1 = true;
        bool filed : 1 = false;      // in the grid, among the oversized or roaming
        bool oversized : 1 = false;  // spans too many cells: kept in oversized_
        bool roaming : 1 = false;    // moved since it was filed: kept in roaming_
    };
    // What a search reads of every candidate it reaches, kept apart and small: a truck in the
    // quarry reaches a hundred bricks a frame, nearly all of them only to be passed over.
    struct Candidate {
        ContactBounds bounds;          // of the shape, when filed
        std::uint32_t visitStamp = 0;  // last candidate search that reached it
        bool moved = false;
    };
    // A volume that moved while filed, in roaming_, sorted by its bounds' low end along the sweep
    // axis at every step. Its axes are worked out once per move, for its bounds and for every
    // test it takes part in.
    struct Roaming {
        float low = 0, high = 0;  // its bounds along the sweep axis
        float reach = 0;          // the largest high of this one and those before it
        VolumeId id = 0;
        std::uint64_t lastMoved = 0;  // the step it last moved in
        glm::mat3 axes{1.0f};
        // Cells its last search found empty, while the grid is as it was then (a truck on the
        // road beside the quarry looks at the same empty cells for several steps).
        ContactGrid::CellRange emptyCells;
        std::uint64_t emptyAtGridVersion = 0;  // never a version of the grid
    };

    Volume& existing(VolumeId id);
    ContactGrid::CellRange filedCells(VolumeId id) const;  // of a filed, not oversized volume
    void markMoved(VolumeId id);
    void fileAgain(VolumeId id);
    void fileInGrid(VolumeId id);  // by the bounds in candidates_
    void unfile(VolumeId id);
    void settleAndSortRoaming();
    bool chooseSweepAxis();  // true when it turned to another axis
    void endPairsSilently(VolumeId id);
    void addPartner(VolumeId id, VolumeId partner);
    std::vector<VolumeId>& partnersToFill(VolumeId id);
    const glm::mat3& roamingAxes(VolumeId id) const {
        return roaming_[volumes_[id].roamingSlot].axes;
    }
    void findOverlaps(VolumeId id);  // fills hits_
    void updatePairs(VolumeId id);
    bool handledByOther(VolumeId id, VolumeId other) const;
    std::uint32_t nextVisitStamp();

    ContactGrid grid_;
    std::vector<Volume> volumes_;        // indexed by id; a removed volume leaves a small tombstone
    std::vector<Candidate> candidates_;  // indexed by id
    std::vector<VolumeId> oversized_;
    std::vector<Roaming> roaming_;  // a removed one leaves kGone until the next step
    int sweepAxis_ = 0;             // 0, 1, 2: X, Y, Z
    // Holds the bounds of everything filed in the grid since it was last empty: a search whose
    // bounds miss it has no cells to look at.
    ContactBounds gridReach_;
    std::size_t gridCount_ = 0;
    std::vector<VolumeId> moved_;
    std::vector<VolumeId> hits_;  // scratch, reused every step
    std::vector<VolumeId> keptPartners_;
    // Partner lists of disabled and removed volumes, kept with their capacity for the next
    // volume's first partner: the digging truck touches every brick of the quarry once, and a
    // dug brick is disabled.
    std::vector<std::vector<VolumeId>> spareLists_;
    std::vector<ContactEvent> events_;
    std::uint32_t visitStamp_ = 0;
    std::uint64_t step_ = 0;
    std::size_t pairCount_ = 0;
};

}  // namespace regolith
