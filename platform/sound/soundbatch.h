// soundbatch.h -- sound files loaded side by side on worker threads.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/sound/sound.h"

// One file for LoadSounds: what to load, and what came of it.
struct SoundFile {
  std::string path;
  int flags = 0;
  std::shared_ptr<TSound> sound;  // null when the file could not be loaded,
  std::string why;                // and then why
};

// Sound files loading side by side, each as LoadSound loads it, on up to one worker thread per
// core. Made and finished on the main thread; LoadError is left as it was. Which file takes the
// sounds past their total (codec.h) is as when they load one after the other in order.
class SoundBatch {
 public:
  // Starts the sound output unless it runs, and the loads; returns at once.
  explicit SoundBatch(std::vector<SoundFile> files);
  // Waits for every load.
  ~SoundBatch();
  SoundBatch(const SoundBatch&) = delete;
  SoundBatch& operator=(const SoundBatch&) = delete;

  // Waits for every load and gives the files in the order they were given, each with its sound
  // or why it has none. An exit signal gives the loads up within milliseconds (signals.h) and is
  // taken here.
  std::vector<SoundFile>& Finish();

 private:
  std::vector<SoundFile> files_;
  std::vector<std::thread> workers_;
  std::atomic<size_t> next_{0};
};
