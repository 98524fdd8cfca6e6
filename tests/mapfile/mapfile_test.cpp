// mapfile_test.cpp -- the map file: layout, loading, saving, round trips and bad files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "level/level.h"
#include "mapfile/mapfile.h"
#include "platform/files/bank.h"
#include "tests/support/freshlevel.h"
#include "tests/support/tempdir.h"

namespace {

const char* MAPPATH = "maps/1/map1.map";

void Put16(std::string& s, size_t at, int v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& s, size_t at, int v) {
  for (int i = 0; i < 4; i++)
    s[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

// A map file of w x h cells as the writer lays it out, with the spare byte. Cell [x, z] holds
// map 1000 + 16x + z, height x + z, front 2000 + x, blocked z & 1.
std::string MapBytes(int w, int h, char filler = 0) {
  long long cells = w > 0 && h > 0 ? 1LL * w * h : 0;
  std::string s(static_cast<size_t>(1024 + 6 * cells + 1), filler);
  Put32(s, 0, w);
  Put32(s, 4, h);
  size_t tiles = 1024, heights = tiles + 2 * cells, fronts = heights + cells,
         props = fronts + 2 * cells;
  for (int x = 0; x < w; x++) {
    for (int z = 0; z < h; z++) {
      size_t i = static_cast<size_t>(x) * h + z;
      Put16(s, tiles + 2 * i, 1000 + 16 * x + z);
      s[heights + i] = static_cast<char>(x + z);
      Put16(s, fronts + 2 * i, 2000 + x);
      s[props + i] = static_cast<char>(z & 1);
    }
  }
  return s;
}

class MapFile : public testing::Test {
 protected:
  void SetUp() override {
    freshlevel();
    std::filesystem::create_directories("maps/1");
  }
  TempDir dir;
};

}  // namespace

TEST_F(MapFile, PathIsBuiltFromWorldAndStage) {
  EXPECT_EQ(mappath(), "maps/1/map1.map");
  world = 12;
  stage = 3;
  EXPECT_EQ(mappath(), "maps/12/map3.map");
  world = stage = 1;
}

TEST_F(MapFile, LoadsAFullLevelColumnByColumn) {
  std::string bytes = MapBytes(200, 12);
  ASSERT_EQ(bytes.size(), 15425u);
  Put16(bytes, 1024 + 2 * 5, 65535);        // map[0][5]
  bytes[1024 + 2 * 2400 + 13] = char(255);  // height[1][1]
  WriteFile(MAPPATH, bytes);
  map[200][0] = 77;
  state[3][3] = 1;
  timer[3][3] = 8;
  loadmap();
  EXPECT_EQ(MAPWIDTH, 200);
  EXPECT_EQ(MAPHEIGHT, 12);
  EXPECT_EQ(map[0][0], 1000);
  EXPECT_EQ(map[0][1], 1001);
  EXPECT_EQ(map[1][0], 1016);
  EXPECT_EQ(map[0][5], 65535);
  EXPECT_EQ(height[1][1], 255);
  EXPECT_EQ(height[199][11], (199 + 11) & 0xFF);
  EXPECT_EQ(front[150][3], 2150);
  EXPECT_EQ(blocked[7][3], 1);
  EXPECT_EQ(blocked[7][4], 0);
  EXPECT_EQ(map[200][0], 77);  // beyond the level: untouched
  EXPECT_EQ(state[3][3], 1);   // run-time grids: untouched
  EXPECT_EQ(timer[3][3], 8);
}

TEST_F(MapFile, RowsBeyondTheHeaderHeightKeepTheirValues) {
  map[0][11] = 5;
  height[3][11] = 6;
  WriteFile(MAPPATH, MapBytes(4, 11));
  loadmap();
  EXPECT_EQ(MAPHEIGHT, 11);
  EXPECT_EQ(map[1][0], 1016);  // column 1 starts 11 values in
  EXPECT_EQ(map[3][10], 1000 + 48 + 10);
  EXPECT_EQ(map[0][11], 5);
  EXPECT_EQ(height[3][11], 6);
}

TEST_F(MapFile, ReservedAndSpareBytesHaveNoMeaning) {
  std::string zeros = MapBytes(10, 12, 0);
  std::string noise = MapBytes(10, 12, 'Z');
  WriteFile(MAPPATH, noise.substr(0, noise.size() - 1));  // without the spare byte
  loadmap();
  auto first = std::string(reinterpret_cast<const char*>(map), sizeof map);
  creategrids();
  WriteFile(MAPPATH, zeros + "trailing bytes");
  loadmap();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(map), sizeof map), first);
  EXPECT_EQ(MAPWIDTH, 10);
}

TEST_F(MapFile, ExtentsOfZeroOrLessReadNoCells) {
  for (auto wh : {std::pair{0, 12}, std::pair{200, 0}, std::pair{-3, -4}, std::pair{-5, 12}}) {
    SCOPED_TRACE(testing::Message() << wh.first << " x " << wh.second);
    map[0][0] = 9;
    WriteFile(MAPPATH, MapBytes(wh.first, wh.second));
    loadmap();
    EXPECT_EQ(MAPWIDTH, wh.first);
    EXPECT_EQ(MAPHEIGHT, wh.second);
    EXPECT_EQ(map[0][0], 9);
  }
  auto bank = TBank::Create(1024);
  EXPECT_EQ(readtiles(bank, 1024), 1024);
  EXPECT_EQ(readprops(bank, 1024), 1024);
}

TEST_F(MapFile, BlockReadersReturnTheOffsetAfterTheirBlock) {
  WriteFile(MAPPATH, MapBytes(200, 12));
  auto bank = LoadBank(MAPPATH);
  MAPWIDTH = 200;  // the file's extent, which the offsets below are for
  MAPHEIGHT = 12;
  EXPECT_EQ(readtiles(bank, 1024), 5824);
  EXPECT_EQ(readheights(bank, 5824), 8224);
  EXPECT_EQ(readfronts(bank, 8224), 13024);
  EXPECT_EQ(readprops(bank, 13024), 15424);
}

TEST_F(MapFile, FaultsAreFoundBeforeAnythingIsRead) {
  struct Case {
    std::string bytes;
    std::string fault;
  } cases[] = {
      {"", "too short for the map header: 0 bytes"},
      {MapBytes(3, 2).substr(0, 4), "too short for the map header: 4 bytes"},
      {MapBytes(3, 2).substr(0, 7), "too short for the map header: 7 bytes"},
      {MapBytes(200, 12).substr(0, 15423), "too short: 15423 bytes, a 200 x 12 level needs 15424"},
      {MapBytes(251, 12), "width 251 is above 250"},
      {MapBytes(10, 13), "height 13 is above 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    auto bank = TBank::Create(static_cast<int>(c.bytes.size()));
    std::copy(c.bytes.begin(), c.bytes.end(), bank->Data());
    EXPECT_EQ(mapfault(bank), c.fault);
  }
  // A header claiming the largest extents needs 1024 + 6 * 250 * 12 bytes.
  std::string big(1024, 0);
  Put32(big, 0, 250);
  Put32(big, 4, 12);
  auto bank = TBank::Create(1024);
  std::copy(big.begin(), big.end(), bank->Data());
  EXPECT_EQ(mapfault(bank), "too short: 1024 bytes, a 250 x 12 level needs 19024");
}

TEST_F(MapFile, ABadFileEndsTheProgramNamingTheFile) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    const char* message;
  } cases[] = {
      {"missing", "", "^maps/1/map1.map: file is missing\n$"},
      {"only its width", MapBytes(3, 2).substr(0, 4),
       "^maps/1/map1.map: too short for the map header: 4 bytes\n$"},
      {"a byte short of its header", MapBytes(3, 2).substr(0, 7),
       "^maps/1/map1.map: too short for the map header: 7 bytes\n$"},
      {"truncated", MapBytes(200, 12).substr(0, 5000), "^maps/1/map1.map: too short: 5000 bytes"},
      {"too wide", MapBytes(300, 1), "^maps/1/map1.map: width 300 is above 250\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(MAPPATH);
    if (!c.bytes.empty()) WriteFile(MAPPATH, c.bytes);
    EXPECT_EXIT(loadmap(), testing::ExitedWithCode(255), c.message);
  }
  std::filesystem::remove(MAPPATH);
  std::filesystem::create_directory(MAPPATH);  // there, but no file to read
  EXPECT_EXIT(loadmap(), testing::ExitedWithCode(255), "^maps/1/map1.map: not a regular file\n$");
}

TEST_F(MapFile, SavesTheLayoutByteForByte) {
  MAPWIDTH = 200;  // the extent the offsets below are for
  MAPHEIGHT = 12;
  map[0][0] = 300;
  map[1][0] = 513;
  height[0][1] = 2;
  front[199][11] = 65535;
  blocked[2][3] = 1;
  savemap();
  std::string s = ReadFile(MAPPATH);
  ASSERT_EQ(s.size(), 15425u);
  EXPECT_EQ(s.substr(0, 8), std::string("\xC8\0\0\0\x0C\0\0\0", 8));
  EXPECT_EQ(s.substr(1024, 2), "\x2C\x01");
  EXPECT_EQ(s.substr(1024 + 24, 2), "\x01\x02");
  EXPECT_EQ(s[5824 + 1], 2);
  EXPECT_EQ(s.substr(13022, 2), "\xFF\xFF");
  EXPECT_EQ(s[13024 + 2 * 12 + 3], 1);

  MAPWIDTH = 250;
  savemap();
  EXPECT_EQ(ReadFile(MAPPATH).size(), 19025u);
  for (auto wh : {std::pair{0, 12}, std::pair{200, 0}, std::pair{-1, -1}}) {
    MAPWIDTH = wh.first;
    MAPHEIGHT = wh.second;
    savemap();
    EXPECT_EQ(ReadFile(MAPPATH).size(), 1025u);
  }
}

TEST_F(MapFile, SaveThenLoadGivesBackEveryCellInside) {
  WriteFile(MAPPATH, MapBytes(37, 9));
  loadmap();
  std::string original = ReadFile(MAPPATH);
  // What lies outside the extent, and the run-time grids, never reach the file.
  map[37][0] = 1;
  map[0][9] = 1;
  height[100][11] = 4;
  state[0][0] = 2;
  timer[0][0] = 50;
  savemap();
  EXPECT_EQ(ReadFile(MAPPATH), original);
  creategrids();
  loadmap();
  EXPECT_EQ(MAPWIDTH, 37);
  EXPECT_EQ(MAPHEIGHT, 9);
  EXPECT_EQ(map[36][8], 1000 + 16 * 36 + 8);
  EXPECT_EQ(front[20][4], 2020);
}

TEST_F(MapFile, SavingOverALongerFileLeavesExactlyTheNewOne) {
  WriteFile(MAPPATH, std::string(30000, 'x'));
  MAPWIDTH = 3;
  MAPHEIGHT = 2;
  savemap();
  EXPECT_EQ(ReadFile(MAPPATH).size(), 1024u + 36 + 1);
}

// A save that fails tells its line on standard error, with a line end, gives it, and ends
// nothing: the child goes on to exit 0 when savemap gave that line.
void SaveAndGoOn(const char* line) {
  std::exit(savemap() == line ? 0 : 1);
}

TEST_F(MapFile, AMissingFolderIsToldAndNoFileIsCreated) {
  std::filesystem::remove_all("maps");
  EXPECT_EXIT(SaveAndGoOn("Couldn't write the map!"), testing::ExitedWithCode(0),
              "^Couldn't write the map!\n$");
  EXPECT_FALSE(FileExists("maps"));
}

TEST_F(MapFile, AFolderThatCannotBeWrittenIsTold) {
  if (geteuid() == 0) {
    // root writes anywhere: a path below a plain file cannot be created by anyone.
    std::filesystem::remove_all("maps");
    WriteFile("maps", "a file, not a folder");
  } else {
    chmod("maps/1", 0500);
  }
  EXPECT_EXIT(SaveAndGoOn("Couldn't write the map!"), testing::ExitedWithCode(0),
              "^Couldn't write the map!\n$");
  chmod("maps/1", 0700);
}

TEST_F(MapFile, AFailedWriteIsToldAndKeepsTheEarlierLevel) {
  WriteFile(MAPPATH, MapBytes(5, 5));
  std::string earlier = ReadFile(MAPPATH);
  EXPECT_EXIT(
      {
        LimitFileSize(4000);
        SaveAndGoOn("Error writing to stream");
      },
      testing::ExitedWithCode(0), "^Error writing to stream\n$");
  EXPECT_EQ(ReadFile(MAPPATH), earlier);
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator("maps/1"))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

// A folder that takes no new file gets the level rewritten where it stands; a write that fails
// there is a failed write, not a file that could not be made, and leaves the file cut short.
TEST_F(MapFile, AFailedWriteInPlaceIsToldAsAFailedWrite) {
  WriteFile(MAPPATH, MapBytes(5, 5));
  EXPECT_EXIT(
      {
        LockFolder(dir.path(), "maps/1");
        LimitFileSize(1000);
        SaveAndGoOn("Error writing to stream");
      },
      testing::ExitedWithCode(0), "^Error writing to stream\n$");
  chmod("maps/1", 0700);
  EXPECT_EQ(ReadFile(MAPPATH).size(), 1000u);
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator("maps/1"))
    files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}
