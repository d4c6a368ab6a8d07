#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include "child_process.h"

namespace korvanel::testing {

// Ends the whole test program should a test hang (SIGALRM's default action),
// so that a read that never returns fails the run instead of blocking it.
class HangGuardedTest : public ::testing::Test {
protected:
    void SetUp() override { ::alarm(kChildDeadlineSeconds); }
    void TearDown() override { ::alarm(0); }
};

}  // namespace korvanel::testing
