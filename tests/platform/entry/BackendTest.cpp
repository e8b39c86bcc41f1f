// The entries' one choice of backend: by name, with the headless clock where it was asked to
// start, and no silent fallback for a name that is not a backend.

#include <gtest/gtest.h>

#include "platform/entry/Backend.h"
#include "platform/headless/HeadlessBackend.h"

namespace bingo::test {
namespace {

TEST(EntryBackend, ChosenByNameOnly)
{
    auto headless = plat::entry::CreateBackend("headless", {.startTick = 4242});
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->Name(), "headless");
    EXPECT_EQ(dynamic_cast<plat::headless::HeadlessBackend&>(*headless).Now(), 4242u);
    headless.reset();
    std::string error;
    EXPECT_EQ(plat::entry::CreateBackend("dummy", {}, &error), nullptr);
    EXPECT_NE(error.find("dummy"), std::string::npos);
}

}  // namespace
}  // namespace bingo::test
