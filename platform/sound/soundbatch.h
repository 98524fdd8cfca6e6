// soundbatch.h -- sound files loaded side by side on worker threads.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/worker.h"

// One file for a SoundBatch: what to load, and what came of it.
struct SoundFile {
  std::string path;
  int flags = 0;
  std::shared_ptr<TSound> sound;  // null when the file could not be loaded,
  std::string why;                // and then why
};

// Sound files loading side by side, each as LoadSound loads it, on up to one worker thread per
// core. Made and finished on the main thread; LoadError is left as it was. Which file takes the
// sounds past their total (codec.h) is as when they load one after the other in order. Where
// fewer threads can be made, fewer load; where none, the files are loaded by the constructor.
class SoundBatch {
 public:
  // Starts the sound output unless it runs, and the loads; returns at once.
  explicit SoundBatch(std::vector<SoundFile> files);
  // Waits for every load (worker.h: taking an exit signal on the way).
  ~SoundBatch();
  SoundBatch(const SoundBatch&) = delete;
  SoundBatch& operator=(const SoundBatch&) = delete;

  // Waits for every load and gives the files in the order they were given, each with its sound
  // or why it has none. An exit signal gives the loads up within milliseconds (signals.h) and is
  // taken here, while they still run if they have not given up within about 100 ms (worker.h);
  // so is a display that has gone.
  std::vector<SoundFile>& Finish();

 private:
  std::vector<SoundFile> files_;
  std::vector<Worker> workers_;
  std::atomic<size_t> next_{0};
};
