// Name equality word by word: every length, from empty past several words, with a difference at
// each place (the words overlap, and a place missed by both would pass unseen).
#include "platform/same_name.h"

#include <gtest/gtest.h>

#include <string>

namespace regolith {
namespace {

TEST(SameName, SeesADifferenceAtEveryPlaceOfEveryLength) {
    for (std::size_t size = 0; size <= 40; ++size) {
        std::string name;
        for (std::size_t i = 0; i < size; ++i) name += static_cast<char>('a' + i % 26);
        const std::string copy = name;  // another buffer, the same text
        EXPECT_TRUE(sameName(name, copy)) << name;
        EXPECT_FALSE(sameName(name, copy + "x")) << name;
        EXPECT_FALSE(sameName(name + "x", copy)) << name;
        for (std::size_t at = 0; at < size; ++at) {
            std::string other = name;
            other[at] = 'Z';
            EXPECT_FALSE(sameName(name, other)) << other;
            EXPECT_FALSE(sameName(other, name)) << other;
        }
    }
}

}  // namespace
}  // namespace regolith
