// Equality of the short names that lookups compare by the thousand (a sibling's, a field's).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace regolith {

namespace sameNameDetail {
template <class Word>
inline Word wordAt(const char* at) {
    Word word;
    std::memcpy(&word, at, sizeof word);
    return word;
}
}  // namespace sameNameDetail

// In place, a word at a time, the end first, and no call (a caller's loop stays a leaf that keeps
// its values in registers): a call of memcmp costs more than the whole comparison of such a name,
// and names that differ mostly differ near the end (Vehicle12, Vehicle13). Words may overlap:
// two cover any length from one word to two.
inline bool sameName(std::string_view a, std::string_view b) {
    using sameNameDetail::wordAt;
    const std::size_t size = a.size();
    if (size != b.size()) return false;
    const char* x = a.data();
    const char* y = b.data();
    if (size >= 8) {
        if (wordAt<std::uint64_t>(x + size - 8) != wordAt<std::uint64_t>(y + size - 8))
            return false;
        for (std::size_t at = 0; at + 8 < size; at += 8)
            if (wordAt<std::uint64_t>(x + at) != wordAt<std::uint64_t>(y + at)) return false;
        return true;
    }
    if (size >= 4)
        return wordAt<std::uint32_t>(x + size - 4) == wordAt<std::uint32_t>(y + size - 4) &&
               wordAt<std::uint32_t>(x) == wordAt<std::uint32_t>(y);
    for (std::size_t i = 0; i < size; ++i)
        if (x[i] != y[i]) return false;
    return true;
}

}  // namespace regolith
