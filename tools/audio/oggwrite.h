// oggwrite.h -- encoding samples into an Ogg Vorbis file with libvorbisenc.
#pragma once

#include <string>
#include <vector>

// Encodes interleaved float samples (-1 to 1) of channels channels at 44100 Hz with the VBR
// quality given (-0.1 to 1) into the file at path; false when it cannot be written.
bool writeogg(const std::string& path, const std::vector<float>& samples, int channels,
              float quality);
