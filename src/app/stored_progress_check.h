// StoredProgressCheck: the stored entries of the player's progress held to what the game can
// play from, once, as the store opens and before any component reads them. An entry outside its
// range (not finite, negative where the game's rules count up from zero, an index past any site,
// a price below the lowest price) is treated as missing: it is set to 0, which every entry of
// the progress reads as its default, a copy of the file as it stood is kept aside and the player
// is told. One table, so that the rules stay in one place.
#pragma once

#include <string>
#include <vector>

namespace regolith {

class StoredSettings;

class StoredProgressCheck {
  public:
    struct Range {
        const char* key;
        bool integer;   // an integer entry; else a float one
        double lowest;  // the range, both ends allowed
        double highest;
        bool zeroIsMissing;  // 0 stands for "missing" even below `lowest` (a price raised to 500)
    };
    static const std::vector<Range>& ranges();

    static bool inRange(const Range& range, double value);
    // Puts right what is out of range and saves; returns the keys it put right, in table order.
    static std::vector<std::string> apply(StoredSettings& settings);
};

}  // namespace regolith
