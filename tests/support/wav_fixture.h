// wav_fixture.h -- WAV files made by tests from 16-bit samples, in several encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class WavEncoding { PCM8, PCM16, PCM24, FLOAT32 };

// The bytes of a WAV file holding the interleaved samples (any number of channels) at rate Hz.
std::string WAVFile(const std::vector<int16_t>& samples, int channels, int rate,
                    WavEncoding encoding = WavEncoding::PCM16);

// The header of a 16-bit PCM WAV file whose data chunk claims databytes bytes: the data is for
// the caller to add (or to leave to a sparse file's hole).
std::string WAVHeader(int channels, int rate, uint32_t databytes, int bits = 16);
