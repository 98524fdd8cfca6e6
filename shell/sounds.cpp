// sounds.cpp -- the sound effects, their channels and the music.
#include "shell/sounds.h"

#include <memory>
#include <string>
#include <vector>

#include "level/assets.h"
#include "platform/display.h"
#include "platform/loaderror.h"
#include "platform/sound/sound.h"
#include "platform/sound/soundbatch.h"

namespace {

// The nine files, loading since startsounds; taken by loadsounds.
std::unique_ptr<SoundBatch> batch;

// The sound of a loaded file; the game needs every one of them.
std::shared_ptr<TSound> orend(const SoundFile& file) {
  if (!file.sound) LoadFailed(file.path, file.why);
  return file.sound;
}

}  // namespace

void startsounds() {
  if (batch) return;
  std::vector<SoundFile> files(FXCOUNT + 1);
  for (int n = 0; n < FXCOUNT; n++) files[n].path = "SFX/fx" + std::to_string(n + 1) + ".ogg";
  files[FXCOUNT].path = "SFX/music.ogg";
  files[FXCOUNT].flags = SOUNDLOOP;
  batch = std::make_unique<SoundBatch>(std::move(files));
}

void loadsounds() {
  startsounds();
  // What came of each file is taken in the order below, so the first faulty file in that order
  // is the one reported, whichever finished first.
  std::unique_ptr<SoundBatch> loaded = std::move(batch);
  std::vector<SoundFile>& files = loaded->Finish();
  for (auto& slot : fx) slot = nullptr;
  for (int n = 0; n < FXCOUNT; n++) fx[n] = orend(files[n]);
  ballc = AllocChannel();
  bonusc = AllocChannel();
  SetChannelVolume(ballc, 0.15f);
  SetChannelVolume(bonusc, 0.3f);
  HideMouse();
  PlaySound(orend(files[FXCOUNT]), nullptr);
}
