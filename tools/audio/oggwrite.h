// oggwrite.h -- encoding samples into Ogg Vorbis with libvorbisenc: the content tools write the
// game's sounds with it, and the tests make their sound files with it.
#pragma once

#include <string>
#include <vector>

// The bytes of an Ogg Vorbis stream of interleaved float samples (-1 to 1) of channels channels
// at rate Hz, encoded at the VBR quality given (-0.1 to 1); empty when the encoder refuses the
// format.
std::string encodeogg(const std::vector<float>& samples, int channels, int rate, float quality);

// The same at 44100 Hz, written to the file at path; false when it cannot be encoded or written.
bool writeogg(const std::string& path, const std::vector<float>& samples, int channels,
              float quality);
