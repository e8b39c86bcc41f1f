// Pixel comparison whose failures explain themselves: on a mismatch the actual, expected and
// difference images are written as PNG files and the first bad pixel is named.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "platform/display/DisplayBackend.h"

namespace bingo::test {

// Where mismatch images go: $BINGO_TEST_OUTPUT, else /tmp/bingo-test-output.
std::string FailureDirectory();

// Every channel of every pixel within `tolerance`; sizes must agree. On failure writes
// <dir>/<name>.actual.png, .expected.png and .diff.png (differing pixels red on a faded copy).
::testing::AssertionResult ImagesMatch(
    const std::string& name, plat::display::PixelView actual, plat::display::PixelView expected, int tolerance = 0);

}  // namespace bingo::test
