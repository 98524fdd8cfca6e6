// sdl_audio.h -- the SDL2 audio device that pulls the mixer's output.
#pragma once

class AudioSource;

// Starts SDL's audio subsystem when needed, opens the default device at 44100 Hz, 16-bit
// stereo, its callback pulling from source on SDL's audio thread, and starts it playing. False
// when the subsystem or the device does not start (then nothing pulls from source).
bool SdlOpenAudio(AudioSource* source);
// Stops and closes the device; once this returns the callback runs no more. Nothing when none.
void SdlCloseAudio();
