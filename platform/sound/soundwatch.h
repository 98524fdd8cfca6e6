// soundwatch.h -- an observer told of every PlaySound request, heard or not (tests record them).
#pragma once

struct TSound;
struct TChannel;

class SoundWatcher {
 public:
  SoundWatcher() = default;
  SoundWatcher(const SoundWatcher&) = delete;
  SoundWatcher& operator=(const SoundWatcher&) = delete;
  // A watcher being destroyed stops watching.
  virtual ~SoundWatcher();

  // Main thread: PlaySound was asked to play sound (null: only stop) on channel.
  virtual void SoundRequested(const TSound* sound, const TChannel* channel) = 0;
};

// Makes watcher the one told of each request, in place of any earlier one; null for none, as at
// the start.
void WatchSounds(SoundWatcher* watcher);

// PlaySound's notice: tells the watcher, if there is one.
void TellSoundWatcher(const TSound* sound, const TChannel* channel);
