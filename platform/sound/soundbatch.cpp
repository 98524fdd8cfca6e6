// soundbatch.cpp -- sound files loaded side by side, one worker per core at most.
#include "platform/sound/soundbatch.h"

#include <algorithm>

#include "platform/loaderror.h"
#include "platform/signals.h"

SoundBatch::SoundBatch(std::vector<SoundFile> files) : files_(std::move(files)) {
  StartSoundOutput();
  // Each worker takes the next file until none is left.
  auto work = [this] {
    for (size_t i = next_++; i < files_.size(); i = next_++) {
      SoundFile& file = files_[i];
      file.sound = ReadSound(file.path, file.flags);
      file.why = file.sound ? "" : LoadError();
    }
  };
  const size_t cores = std::max(1u, std::thread::hardware_concurrency());
  for (size_t n = 0; n < std::min(cores, files_.size()); n++) workers_.emplace_back(work);
}

SoundBatch::~SoundBatch() {
  Finish();
}

std::vector<SoundFile>& SoundBatch::Finish() {
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  // Loads that gave up for an exit signal end the game here, not with their "interrupted".
  TakeSignal();
  return files_;
}
