// soundbatch.cpp -- sound files loaded side by side, one worker per core at most.
#include "platform/sound/soundbatch.h"

#include <algorithm>
#include <thread>

#include "platform/loaderror.h"
#include "platform/signals.h"
#include "platform/sound/codec.h"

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
  for (size_t n = 0; n < std::min(cores, files_.size()); n++) {
    workers_.emplace_back(work);
    // One that ran here, for want of a thread, has loaded whatever was left.
    if (!workers_.back().OnThread()) break;
  }
}

SoundBatch::~SoundBatch() {
  Finish();
}

std::vector<SoundFile>& SoundBatch::Finish() {
  WaitForWorkers(workers_);
  workers_.clear();
  // Loads that gave up for an exit signal end the game here, not with their "interrupted".
  ExitIfSignalled();
  // Loads side by side reach the total of decoded sound in no set order. From the first that
  // did, the files are loaded again one after the other, so that the one refused is the one that
  // takes the sounds past the total in their order.
  const std::string over = SoundsTooMuch();
  auto first = std::find_if(files_.begin(), files_.end(),
                            [&over](const SoundFile& file) { return file.why == over; });
  if (first != files_.end()) {
    const std::string why = LoadError();
    for (auto file = first; file != files_.end(); ++file) file->sound = nullptr;
    for (auto file = first; file != files_.end(); ++file) {
      file->sound = ReadSound(file->path, file->flags);
      file->why = file->sound ? "" : LoadError();
    }
    SetLoadError(why);
  }
  return files_;
}
