// system_test.cpp -- chance, sine in degrees, trace output and the clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>

#include "platform/headless/headless.h"
#include "platform/system.h"

// Rand's bounds are inclusive. With 4000 draws over only four values, a value that is never drawn
// points to a bound being left out. The call with its bounds reversed is only checked to land
// between them.
TEST(Rand, StaysWithinInclusiveBoundsAndReachesBoth) {
  SeedRnd(1234);
  std::set<int> seen;
  for (int i = 0; i < 4000; i++) {
    int r = Rand(2, 5);
    ASSERT_GE(r, 2);
    ASSERT_LE(r, 5);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
  EXPECT_EQ(Rand(7, 7), 7);
  int swapped = Rand(5, 2);
  EXPECT_TRUE(swapped >= 2 && swapped <= 5);
}

TEST(Rand, TheFullSpanOfAnIntReachesBothEnds) {
  // A span computed in 32 bits overflows to 0 or 1 and pins every draw near the low end.
  SeedRnd(5);
  // These count the draws in the lowest and highest quarters of the int range. Uniform draws put
  // about 50 of the 200 in each quarter, so a floor of 20 still catches draws pinned near one end.
  int low = 0, high = 0;
  for (int i = 0; i < 200; i++) {
    const int r = Rand(INT32_MIN, INT32_MAX);
    low += r < INT32_MIN / 2;
    high += r > INT32_MAX / 2;
  }
  EXPECT_GT(low, 20);
  EXPECT_GT(high, 20);
}

TEST(Rand, TheSameSeedGivesTheSameSequence) {
  SeedRnd(99);
  std::vector<int> first;
  for (int i = 0; i < 20; i++) first.push_back(Rand(0, 1000));
  SeedRnd(99);
  for (int i = 0; i < 20; i++) EXPECT_EQ(Rand(0, 1000), first[i]);
  // A different seed only has to change at least one of the 20 draws.
  SeedRnd(100);
  int differ = 0;
  for (int i = 0; i < 20; i++) differ += Rand(0, 1000) != first[i];
  EXPECT_GT(differ, 0);
}

// Sin's argument is in degrees. EXPECT_DOUBLE_EQ allows a few units in the last place, and the
// other two checks use a tolerance instead.
TEST(Sin, TakesDegrees) {
  EXPECT_DOUBLE_EQ(Sin(90.0), 1.0);
  EXPECT_DOUBLE_EQ(Sin(45.0), std::sqrt(0.5));
  EXPECT_NEAR(Sin(30.0), 0.5, 1e-15);
  EXPECT_NEAR(Sin(-90.0), -1.0, 1e-15);
}

TEST(Print, EndsEachLineWithCarriageReturnAndLineFeed) {
  testing::internal::CaptureStdout();
  Print("Collided LEFT");
  Print("");
  // Even an empty line gets its carriage return and line feed.
  std::string lines = "Collided LEFT\r\n\r\n";
  std::string longline(1000, 'x');
  // A 1000-character line must come out whole, not cut to a buffer's size.
  Print(longline);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), lines + longline + "\r\n");
}

// The headless backend's clock moves only through Delay, so Delay(50) adds exactly 50 and a
// negative delay adds nothing. MilliSecs reads that same counter, shown by its value matching
// clock_ms.
TEST(Clock, MilliSecsAndDelayUseTheBackendsClock) {
  HeadlessBackend& backend = InstallHeadless();
  int start = MilliSecs();
  Delay(50);
  EXPECT_EQ(MilliSecs() - start, 50);
  Delay(-5);
  EXPECT_EQ(MilliSecs() - start, 50);
  EXPECT_EQ(static_cast<uint32_t>(MilliSecs()), backend.clock_ms);
}
