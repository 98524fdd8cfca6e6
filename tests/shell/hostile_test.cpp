// hostile_test.cpp -- every file start-up loads, replaced by what a file must not be: a FIFO, a
// folder, a socket, a device, links to each, an empty, truncated or 3 GB sparse file, another
// format under its name. Each ends the program at once with one line naming the file and the
// fault and exit status 255; what the game can read, under whatever name, loads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/headless/headless.h"
#include "platform/input.h"
#include "shell/screens.h"
#include "shell/sounds.h"
#include "shell/tiles.h"
#include "tests/support/game_folder.h"
#include "tests/support/ogg_fixture.h"
#include "tests/support/picture_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/support/wav_fixture.h"

namespace {

constexpr long long SPARSEBYTES = 3000000000LL;

// A start-up step and the file it loads.
struct Loader {
  const char* name;
  const char* path;
  std::function<void()> step;
  std::string empty;             // the fault of an empty file
  size_t cut;                    // bytes left of the file cut short
  std::string truncated;         // and their fault
  std::string wrong_format;      // bytes of another kind under its name
  std::string wrong_format_why;  // and their fault
  std::string renamed;           // a format the game reads, under this name ("" none)
  bool sparse_loads = false;     // a 3 GB file that begins as a good one loads
};

std::string Escaped(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (std::string("\\.()[]{}*+?^$|").find(c) != std::string::npos) out += '\\';
    out += c;
  }
  return out;
}

void MakeSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  std::copy(path.begin(), path.end(), address.sun_path);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);
}

void MakeSparse(const std::string& path, const std::string& start) {
  WriteFile(path, start);
  ASSERT_EQ(truncate(path.c_str(), SPARSEBYTES), 0);
}

std::vector<uint8_t> Solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; i++) rgba.insert(rgba.end(), {r, g, b, 255});
  return rgba;
}

class Hostile : public testing::Test {
 protected:
  GameFolder folder;

  // Runs the step in a child process, which exits 0 when the step returns; any hang is cut
  // short by an alarm.
  void Expect(const Loader& loader, int status, const std::string& message) {
    EXPECT_EXIT(
        {
          alarm(30);
          HeadlessBackend& backend = InstallHeadless();
          backend.KeyTap(1, KEYSPACE);
          loader.step();
          std::exit(0);
        },
        testing::ExitedWithCode(status), message);
  }
  void ExpectFault(const Loader& loader, const std::string& why) {
    Expect(loader, 255, "^" + Escaped(std::string(loader.path) + ": " + why) + "\n$");
  }
  void ExpectLoads(const Loader& loader) { Expect(loader, 0, "^$"); }
};

TEST_F(Hostile, EveryLoaderRefusesWhatIsNotItsFileAndReadsWhatIs) {
  const std::string tone = WAVFile(Tone(4410, 1, 22050, 440, 8000), 1, 22050);
  const std::string png = RGBPNG(4, 4, std::vector<uint8_t>(48, 90));
  const std::string sheet_tga = TGAFile(1024, 1024, Solid(1024, 1024, 10, 200, 30), 24, 0);
  const std::string map = FlatMapFile(20, 12, 1);
  const Loader loaders[] = {
      {"the first intro", "Graphics/intro.png", [] { showintros(); },
       "not a picture this game can read", 60, "damaged PNG picture (file ends early)", tone,
       "not a picture this game can read", JPEGFile(8, 6, Solid(8, 6, 200, 30, 30))},
      {"the tile sheet", "graphics/tileset2.png", [] { loadtiles(); },
       "not a picture this game can read", 2000, "damaged PNG picture (file ends early)", tone,
       "not a picture this game can read", sheet_tga},
      {"an effect", "SFX/fx3.ogg", [] { loadsounds(); }, "not a sound this game can read", 200,
       "cannot be decoded", png, "not a sound this game can read", tone},
      {"the music", "SFX/music.ogg", [] { loadsounds(); }, "not a sound this game can read", 200,
       "cannot be decoded", png, "not a sound this game can read", tone},
      {"the map", "maps/1/map1.map",
       [] {
         creategrids();
         loadmap();
       },
       "too short for the map header: 0 bytes", 2000,
       "too short: 2000 bytes, a 20 x 12 level needs 2464", png, "width 1196314761 is above 250",
       "", true},
  };
  for (const Loader& loader : loaders) {
    SCOPED_TRACE(loader.name);
    const std::string path = folder.file(loader.path);
    const std::string good = ReadFile(path);
    const std::string aside = folder.file("aside");
    const auto restore = [&] {
      std::filesystem::remove_all(path);
      std::filesystem::remove_all(aside);
      WriteFile(path, good);
    };
    const auto replace = [&](const std::function<void()>& make) {
      std::filesystem::remove_all(path);
      std::filesystem::remove_all(aside);
      make();
    };
    // A link at the path to something made beside it.
    const auto linked = [&](const std::function<void(const std::string&)>& make) {
      replace([&] {
        make(aside);
        std::filesystem::create_symlink(aside, path);
      });
    };

    {
      SCOPED_TRACE("the file itself");
      ExpectLoads(loader);
    }
    {
      SCOPED_TRACE("a link to it");
      linked([&](const std::string& to) { WriteFile(to, good); });
      ExpectLoads(loader);
    }
    const struct {
      const char* name;
      std::function<void(const std::string&)> make;
    } others[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"a socket", [](const std::string& p) { MakeSocket(p); }},
    };
    for (const auto& other : others) {
      {
        SCOPED_TRACE(other.name);
        replace([&] { other.make(path); });
        ExpectFault(loader, "not a regular file");
      }
      {
        SCOPED_TRACE(std::string("a link to ") + other.name);
        linked(other.make);
        ExpectFault(loader, "not a regular file");
      }
    }
    {
      SCOPED_TRACE("a link to a device");
      replace([&] { std::filesystem::create_symlink("/dev/zero", path); });
      ExpectFault(loader, "not a regular file");
    }
    {
      SCOPED_TRACE("a link to nothing");
      replace([&] { std::filesystem::create_symlink(aside, path); });
      ExpectFault(loader, "file is missing");
    }
    {
      SCOPED_TRACE("empty");
      replace([&] { WriteFile(path, ""); });
      ExpectFault(loader, loader.empty);
    }
    {
      SCOPED_TRACE("truncated");
      ASSERT_LT(loader.cut, good.size());
      replace([&] { WriteFile(path, good.substr(0, loader.cut)); });
      ExpectFault(loader, loader.truncated);
    }
    {
      SCOPED_TRACE("3 GB, sparse");
      replace([&] { MakeSparse(path, good); });
      if (loader.sparse_loads)
        ExpectLoads(loader);  // only the header and its blocks are read
      else
        ExpectFault(loader, "too large (" + std::to_string(SPARSEBYTES) + " bytes)");
    }
    {
      SCOPED_TRACE("another format under its name");
      replace([&] { WriteFile(path, loader.wrong_format); });
      ExpectFault(loader, loader.wrong_format_why);
    }
    if (!loader.renamed.empty()) {
      SCOPED_TRACE("a format it reads, under this name");
      replace([&] { WriteFile(path, loader.renamed); });
      ExpectLoads(loader);
    }
    restore();
  }
}

}  // namespace
