// sounds.cpp -- the sound effects, their channels and the music.
#include "shell/sounds.h"

#include <string>

#include "level/assets.h"
#include "platform/app.h"
#include "platform/display.h"
#include "platform/loaderror.h"
#include "platform/sound.h"

namespace {

// The sound at path; the game needs every one of them.
std::shared_ptr<TSound> loadorend(const std::string& path, int flags) {
  std::shared_ptr<TSound> sound = LoadSound(path, flags);
  if (!sound) RuntimeError(path + ": " + LoadError() + "\n");
  return sound;
}

}  // namespace

void loadsounds() {
  for (auto& slot : fx) slot = nullptr;
  for (int n = 0; n < FXCOUNT; n++) fx[n] = loadorend("SFX/fx" + std::to_string(n + 1) + ".ogg", 0);
  ballc = AllocChannel();
  bonusc = AllocChannel();
  SetChannelVolume(ballc, 0.15f);
  SetChannelVolume(bonusc, 0.3f);
  HideMouse();
  PlaySound(loadorend("SFX/music.ogg", SOUND_LOOP), nullptr);
}
