// soundwatch_test.cpp -- the headless backend records play requests while it is the backend, and
// one that has gone is told of nothing more.
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/headless.h"
#include "platform/sound/sound.h"

namespace {

TEST(SoundWatcher, OnlyTheLatestHeadlessBackendRecordsAndAGoneOneIsForgotten) {
  InstallHeadless();
  HeadlessBackend& second = InstallHeadless();  // the first is destroyed
  StopSoundOutput();
  auto sound = CreateSound({1}, 1, 44100);
  auto channel = PlaySound(sound);
  ASSERT_EQ(second.sounds.size(), 1u);
  EXPECT_EQ(second.sounds[0].sound, sound.get());
  EXPECT_EQ(second.sounds[0].channel, channel.get());

  InstallBackend(nullptr);  // the second goes too: a request reaching it would use freed memory
  EXPECT_TRUE(PlaySound(sound));
  HeadlessBackend& third = InstallHeadless();
  EXPECT_TRUE(third.sounds.empty());
}

}  // namespace
