// sound_bench.cpp -- loading the nine sound files against oggdec on the same files, and the
// mixer's cost per second of output with three channels playing.
//
// Reads the game's own SFX/ folder when the build has made it; otherwise encodes nine files of
// about the same kind (eight short effects, a minute of stereo music) into a temporary folder.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/sound/mixer.h"
#include "platform/sound/sound.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

std::vector<std::string> SoundFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (int n = 1; n <= 8; n++) files.push_back(folder + "/fx" + std::to_string(n) + ".ogg");
  files.push_back(folder + "/music.ogg");
  return files;
}

bool AllPresent(const std::vector<std::string>& files) {
  return std::all_of(files.begin(), files.end(),
                     [](const std::string& f) { return std::filesystem::exists(f); });
}

void MakeFiles(const std::vector<std::string>& files) {
  for (int n = 0; n < 8; n++) {
    const int frames = 44100 * (2 + n) / 10;  // 0.2 s to 0.9 s
    const int channels = n % 2 + 1;
    WriteFile(files[size_t(n)],
              EncodeOgg(Tone(frames, channels, 44100, 220.0 * (n + 1), 9000), channels, 44100));
  }
  std::vector<int16_t> music = Tone(60 * 44100, 2, 44100, 110, 6000);
  const auto bright = Tone(60 * 44100, 2, 44100, 1375, 3000);
  for (size_t i = 0; i < music.size(); i++)
    music[i] = int16_t(music[i] + bright[i] * ((i / 22050) % 2));
  WriteFile(files[8], EncodeOgg(music, 2, 44100));
}

// Wall time of one run of oggdec decoding every file to /dev/null; negative when it fails.
double OggdecSeconds(const std::vector<std::string>& files) {
  std::vector<const char*> argv = {"oggdec", "-Q", "-R", "-o", "/dev/null"};
  for (const auto& f : files) argv.push_back(f.c_str());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    execvp("oggdec", const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  const double took = Seconds(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1;
}

}  // namespace

int main() {
  HeadlessBackend& backend = InstallHeadless();
  backend.audio_device = true;

  std::vector<std::string> files = SoundFiles(std::string(TILTBALL_GAME_DIR) + "/SFX");
  std::string source = "the game's SFX/";
  TempDir made(false);
  if (!AllPresent(files)) {
    files = SoundFiles(made.path());
    MakeFiles(files);
    source = "nine generated files";
  }

  uintmax_t bytes = 0;
  for (const auto& f : files) bytes += std::filesystem::file_size(f);

  const int runs = 7;
  double ours = 1e9, theirs = 1e9;
  double audio = 0;
  std::vector<std::shared_ptr<TSound>> sounds;
  for (int run = 0; run < runs; run++) {
    sounds.clear();
    const auto start = Clock::now();
    for (size_t i = 0; i < files.size(); i++) sounds.push_back(LoadSound(files[i], i == 8));
    ours = std::min(ours, Seconds(start));
    const double t = OggdecSeconds(files);
    if (t >= 0) theirs = std::min(theirs, t);
  }
  for (const auto& s : sounds) {
    if (!s) {
      std::fprintf(stderr, "sound_bench: a file did not load\n");
      return 1;
    }
    audio += double(s->Frames()) / MIXRATE;
  }

  // Three channels: the ball's sound cut and restarted every 6 frames of the game, the event
  // sound every second, the music beneath.
  auto ballc = AllocChannel(), bonusc = AllocChannel();
  SetChannelVolume(ballc, 0.15f);
  SetChannelVolume(bonusc, 0.3f);
  PlaySound(sounds[8]);
  const int buffer = 1024, seconds = 120;
  std::vector<int16_t> out(size_t(buffer) * 2);
  double mixing = 0;
  int64_t frames = 0;
  for (int i = 0; frames < int64_t(seconds) * MIXRATE; i++) {
    if (i % 4 == 0) PlaySound(sounds[size_t(2 + i / 4 % 4)], ballc);
    if (i % 43 == 0) PlaySound(sounds[size_t(i / 43 % 2 ? 6 : 7)], bonusc);
    const auto start = Clock::now();
    SoundMixer().Mix(out.data(), buffer);
    mixing += Seconds(start);
    frames += buffer;
  }
  const double per_second = mixing / (double(frames) / MIXRATE);
  StopSoundOutput();

  std::printf("sound (%s: %.0f KB, %.1f s of sound; best of %d runs)\n", source.c_str(),
              double(bytes) / 1024, audio, runs);
  std::printf("  %-40s %10s %12s\n", "measure", "value", "");
  std::printf("  %-40s %8.2f ms %9.0f x real time\n", "LoadSound, nine files", ours * 1e3,
              audio / ours);
  if (theirs < 1e9) {
    std::printf("  %-40s %8.2f ms %9.0f x real time\n", "oggdec -R -o /dev/null, same files",
                theirs * 1e3, audio / theirs);
    std::printf("  %-40s %8.2f\n", "LoadSound / oggdec", ours / theirs);
  } else {
    std::printf("  %-40s %10s\n", "oggdec", "not run");
  }
  std::printf("  %-40s %8.1f us %9.3f %% of a core\n", "mixer, 3 channels, per second of output",
              per_second * 1e6, per_second * 100);
  return 0;
}
