#pragma once
// The game's class-wide values outlive a world: tests put them back to their launch values.
#include <gtest/gtest.h>

void resetLaunchValues();

// A game test: launch values, a store in memory past the first run with sound effects on, every
// scene and template registered, and no sound recorded yet.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};
