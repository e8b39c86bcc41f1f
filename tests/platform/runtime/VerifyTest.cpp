// A failed check says where it is, what was checked and what that means, with the values.

#include <gtest/gtest.h>

#include <string>

#include "platform/runtime/Verify.h"

namespace bingo::test {
namespace {

constexpr int kCheckLine = __LINE__ + 4;  // the line of the check in BreakABand

void BreakABand(int bottom, int height)
{
    PLAT_VERIFY(bottom <= height, "band to row %d in a surface of %d rows", bottom, height);
}

TEST(VerifyDeathTest, AFailedCheckNamesFileLineConditionAndMeaning)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The file as named from the tree's root, the line, the condition as written, the meaning.
    const std::string expected = "^\\./tests/platform/runtime/VerifyTest\\.cpp:" + std::to_string(kCheckLine)
        + ": check failed: bottom <= height: band to row 7 in a surface of 5 rows\n$";
    EXPECT_DEATH(BreakABand(7, 5), expected);
}

TEST(Verify, AHoldingCheckEvaluatesItsConditionOnce)
{
    int evaluated = 0;
    PLAT_VERIFY(++evaluated > 0, "counted");
    EXPECT_EQ(evaluated, 1);
    BreakABand(5, 5);  // equal is in bounds
}

}  // namespace
}  // namespace bingo::test
