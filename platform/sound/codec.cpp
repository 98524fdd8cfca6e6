// codec.cpp -- the refusals the sound decoders share.
#include "platform/sound/codec.h"

std::string SoundTooLong() {
  return "is longer than " + std::to_string(MAXSOUNDSECONDS / 60) + " minutes";
}
