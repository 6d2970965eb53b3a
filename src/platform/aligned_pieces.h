// Pieces of raw room of one size, cut from ever larger blocks: a pool or table that grows a piece
// at a time asks the heap once every few pieces (a scene load made hundreds of small blocks, and
// each allocation walked the heap's free lists). Pieces cut one after another from a block lie
// side by side; none moves or is freed before the whole.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/aligned_bytes.h"

namespace regolith {

class AlignedPieces {
  public:
    // A block holds as many pieces as were taken before it (so blocks double), at least one,
    // and up to `mostBytesPerBlock`.
    AlignedPieces(std::size_t pieceBytes, std::size_t alignment, std::size_t mostBytesPerBlock)
        : pieceBytes_(pieceBytes),
          alignment_(alignment),
          mostPerBlock_(std::max<std::size_t>(1, mostBytesPerBlock / pieceBytes)) {}

    // Room for one more piece, at the alignment asked for; throws with nothing changed if the
    // heap has none.
    std::byte* take() {
        if (spare_ == 0) addBlock();
        std::byte* piece = next_;
        next_ += pieceBytes_;
        --spare_;
        ++taken_;
        return piece;
    }

  private:
    void addBlock() {
        const std::size_t count = std::clamp<std::size_t>(taken_, 1, mostPerBlock_);
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back(makeAlignedBytes(count * pieceBytes_, alignment_));
        next_ = blocks_.back().get();
        spare_ = count;
    }

    std::size_t pieceBytes_;
    std::size_t alignment_;
    std::size_t mostPerBlock_;
    std::vector<AlignedBytes> blocks_;
    std::byte* next_ = nullptr;
    std::size_t spare_ = 0;  // pieces left in the last block
    std::size_t taken_ = 0;
};

}  // namespace regolith
