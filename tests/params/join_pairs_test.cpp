/*
 * Checks the pairs of slots that joined outputs share; the distance between partners varies, from
 * 1 for slot 9 to 60 for slot 39.
 */
#include "params/join_pairs.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(JoinPairs, MirrorOutputGroupZeroOntoGroupOne) {
    const auto pairs = JoinPairs();
    ASSERT_EQ(pairs.size(), 75U);
    EXPECT_EQ(pairs.front().source, 9);
    EXPECT_EQ(pairs.front().partner, 10);
    EXPECT_EQ(JoinedPartner(12), 14);
    EXPECT_EQ(JoinedPartner(15), 19);
    EXPECT_EQ(JoinedPartner(30), 38);
    EXPECT_EQ(JoinedPartner(39), 99);
    // The lookup also works backwards, from group one to group zero.
    EXPECT_EQ(JoinedPartner(158), 98);
    EXPECT_EQ(JoinedPartner(7), std::nullopt);
    EXPECT_EQ(JoinedPartner(159), std::nullopt);
}

}  // namespace
}  // namespace qv
