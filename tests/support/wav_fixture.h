// wav_fixture.h -- WAV files made by tests from 16-bit samples, in several encodings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class WavEncoding { PCM8, PCM16, PCM24, FLOAT32 };

// The bytes of a WAV file holding the interleaved samples (any number of channels) at rate Hz.
std::string WAVFile(const std::vector<int16_t>& samples, int channels, int rate,
                    WavEncoding encoding = WavEncoding::PCM16);

// The bytes of a WAV file of floating-point samples (bits 32 or 64) holding these samples as they
// are: 1.0 is full scale, and nothing is clipped on the way in.
std::string FloatWAVFile(const std::vector<double>& samples, int channels, int rate, int bits = 32);

// The header of a 16-bit PCM WAV file whose data chunk claims databytes bytes: the data is for
// the caller to add (or to leave to a sparse file's hole).
std::string WAVHeader(int channels, int rate, uint32_t databytes, int bits = 16);

// Writes at path a 16-bit PCM WAV file of seconds of silence at rate Hz, its data left to a
// sparse file's hole: a load of a good while that takes no room on disk. False when it cannot.
bool WriteSilentWAV(const std::string& path, int channels, int rate, int seconds);

// The bytes of an RF64 file (the 64-bit form of WAV: its sizes in a ds64 chunk, its RIFF and data
// sizes all ones) holding the interleaved samples as 16-bit PCM at rate Hz.
std::string RF64File(const std::vector<int16_t>& samples, int channels, int rate);
