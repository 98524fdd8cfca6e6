// soundwatch.cpp -- the one watcher of play requests.
#include "platform/sound/soundwatch.h"

namespace {

SoundWatcher* watcher = nullptr;

}  // namespace

SoundWatcher::~SoundWatcher() {
  if (watcher == this) watcher = nullptr;
}

void WatchSounds(SoundWatcher* w) {
  watcher = w;
}

void TellSoundWatcher(const TSound* sound, const TChannel* channel) {
  if (watcher) watcher->SoundRequested(sound, channel);
}
