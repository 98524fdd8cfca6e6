// codec.cpp -- the refusals the sound decoders share.
#include "platform/sound/codec.h"

std::string SoundTooLong() {
  return "is longer than " + std::to_string(MAXSOUNDSECONDS / 60) + " minutes";
}

std::string FormatFault(long channels, long rate) {
  if (channels != 1 && channels != 2) return "is neither mono nor stereo";
  if (rate <= 0 || rate > MAXSOUNDRATE) return "has an unusable sample rate";
  return "";
}
