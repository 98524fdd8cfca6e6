// bank_test.cpp -- byte buffers: little-endian access, bounds, resizing, loading (a block at a
// time, the size limit, the reason for each file refused) and saving (links, permissions, folders
// that take no new file, names planted in the folder, FIFOs and devices).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/files/bank.h"
#include "platform/loaderror.h"
#include "platform/signals.h"
#include "tests/support/peakmemory.h"
#include "tests/support/rungame.h"
#include "tests/support/tempdir.h"

TEST(Bank, PeeksAreLittleEndianAndSmallReadsUnsigned) {
  auto bank = TBank::Create(8);
  const uint8_t bytes[8] = {0xFF, 0xFE, 0x34, 0x12, 0x00, 0x00, 0x00, 0x80};
  for (int i = 0; i < 8; i++) bank->PokeByte(i, bytes[i]);
  EXPECT_EQ(bank->PeekByte(0), 255);
  EXPECT_EQ(bank->PeekShort(0), 0xFEFF);
  EXPECT_EQ(bank->PeekShort(2), 0x1234);
  EXPECT_EQ(bank->PeekInt(0), 0x1234FEFF);
  EXPECT_EQ(bank->PeekInt(4), INT32_MIN);
}

TEST(Bank, PokesStoreTheLowBits) {
  auto bank = TBank::Create(8);
  bank->PokeByte(0, 0x1FF);
  bank->PokeShort(1, 65586);  // 0x10032
  bank->PokeInt(4, -2);
  EXPECT_EQ(bank->PeekByte(0), 0xFF);
  EXPECT_EQ(bank->PeekShort(1), 50);
  EXPECT_EQ(bank->PeekInt(4), -2);
  EXPECT_EQ(bank->PeekByte(7), 0xFF);
}

TEST(Bank, AccessOutsideTheBufferReadsZeroAndWritesNothing) {
  auto bank = TBank::Create(4);
  for (int i = 0; i < 4; i++) bank->PokeByte(i, 0xAA);
  struct Case {
    int offset;
    int size;
  } cases[] = {{-1, 1}, {4, 1}, {3, 2}, {-1, 2}, {1, 4}, {4, 4}, {INT32_MAX, 4}, {INT32_MIN, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
    if (c.size == 1) {
      EXPECT_EQ(bank->PeekByte(c.offset), 0);
      bank->PokeByte(c.offset, 0);
    } else if (c.size == 2) {
      EXPECT_EQ(bank->PeekShort(c.offset), 0);
      bank->PokeShort(c.offset, 0);
    } else {
      EXPECT_EQ(bank->PeekInt(c.offset), 0);
      bank->PokeInt(c.offset, 0);
    }
  }
  EXPECT_EQ(static_cast<uint32_t>(bank->PeekInt(0)), 0xAAAAAAAAu);
}

TEST(Bank, ResizeKeepsTheBytesBelowTheSmallerSize) {
  auto bank = TBank::Create(4);
  bank->PokeInt(0, 0x04030201);
  ResizeBank(bank, 2);
  EXPECT_EQ(bank->Size(), 2);
  ResizeBank(bank, 6);
  EXPECT_EQ(bank->Size(), 6);
  EXPECT_EQ(bank->PeekShort(0), 0x0201);
  EXPECT_EQ(bank->PeekShort(2), 0);
}

TEST(Bank, LoadGivesEveryByteOrNull) {
  TempDir dir;
  std::string bytes("\x01\x00\xFF\x7F", 4);
  WriteFile("some.bin", bytes);
  auto bank = LoadBank("some.bin");
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->Size(), 4);
  EXPECT_EQ(bank->PeekInt(0), 0x7FFF0001);

  WriteFile("empty.bin", "");
  auto empty = LoadBank("empty.bin");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->Size(), 0);

  EXPECT_FALSE(LoadBank("missing.bin"));
  EXPECT_EQ(LoadError(), "file is missing");
  std::filesystem::create_directory("folder");
  EXPECT_FALSE(LoadBank("folder"));
}

TEST(Bank, LoadReadsAFileOfManyBlocksWhole) {
  TempDir dir;
  std::string bytes((5 << 20) / 2 + 3, '\0');
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char(i * 7 % 251);
  WriteFile("blocks.bin", bytes);
  auto bank = LoadBank("blocks.bin");
  ASSERT_TRUE(bank) << LoadError();
  ASSERT_EQ(bank->Size(), int(bytes.size()));
  EXPECT_EQ(std::memcmp(bank->Data(), bytes.data(), bytes.size()), 0);
}

// The file is read a block (1 MiB) at a time: sizes on both sides of a block's end, each byte
// the one its offset gives, so that a byte missed or read from the wrong place shows.
TEST(Bank, LoadGivesEveryByteOfAFileOfAnySizeAroundABlock) {
  TempDir dir;
  const size_t MIB = size_t(1) << 20;
  const auto pattern = [](size_t offset) { return uint8_t(offset % 251); };
  for (size_t size : {size_t(1), size_t(2), size_t(5), MIB - 1, MIB, MIB + 1, 2 * MIB, 2 * MIB + 1,
                      2 * MIB + 2}) {
    SCOPED_TRACE(testing::Message() << size << " bytes");
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; i++) bytes[i] = char(pattern(i));
    WriteFile("some.bin", bytes);
    auto bank = LoadBank("some.bin");
    ASSERT_TRUE(bank) << LoadError();
    EXPECT_EQ(bank->Size(), int(size));
    const size_t held = std::min(size, size_t(bank->Size()));
    size_t same = 0;
    while (same < held && bank->Data()[same] == pattern(same)) same++;
    EXPECT_EQ(same, held) << "bytes before the first that differs";
  }
}

// A load off the main thread with an exit signal pending gives up before its first block is read,
// having taken no more than a block of memory for the file: its buffer grows as it is read.
TEST(BankDeathTest, ALoadGivenUpForASignalHasNotFilledABufferOfTheFilesSize) {
  TempDir dir;
  WriteFile("big.bin", "x");
  ASSERT_EQ(truncate("big.bin", 256 << 20), 0);
  EXPECT_EXIT(
      {
        HoldTheDeadline();  // the load's own end is tested here, not the deadline's
        HandleSignals();
        raise(SIGTERM);
        ResetPeakMemory();
        const long long start = PeakMemorySinceReset();
        bool loaded = true;
        std::string why;
        std::thread([&] {
          loaded = bool(LoadBank("big.bin"));
          why = LoadError();
        }).join();
        [[maybe_unused]] const long long more = PeakMemorySinceReset() - start;
        std::fprintf(stderr, "%s\n", loaded ? "loaded" : why.c_str());
#ifndef __SANITIZE_ADDRESS__  // which keeps memory of its own
        if (start < 0 || more > (32LL << 20)) std::fprintf(stderr, "%lld bytes more\n", more);
#endif
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "^interrupted\n$");
}

TEST(Bank, SaveReplacesTheFileWithExactlyTheBuffer) {
  TempDir dir;
  WriteFile("level.map", std::string(100, 'x'));
  auto bank = TBank::Create(3);
  bank->PokeByte(0, 1);
  bank->PokeByte(2, 3);
  EXPECT_EQ(SaveBank(bank, "level.map"), 1);
  EXPECT_EQ(ReadFile("level.map"), std::string("\x01\x00\x03", 3));
  // No temporary file stays behind.
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(Bank, SaveIntoAMissingFolderGivesZeroAndWritesNothing) {
  TempDir dir;
  auto bank = TBank::Create(3);
  EXPECT_EQ(SaveBank(bank, "nowhere/level.map"), 0);
  EXPECT_FALSE(FileExists("nowhere"));
}

TEST(Bank, SaveOverAFileThatCannotBeWrittenGivesZeroAndKeepsIt) {
  TempDir dir;
  auto bank = TBank::Create(3);
  std::filesystem::create_directory("folder.map");
  EXPECT_EQ(SaveBank(bank, "folder.map"), 0);
  EXPECT_TRUE(std::filesystem::is_directory("folder.map"));
  if (geteuid() != 0) {  // root may write any file
    WriteFile("locked.map", "earlier");
    chmod("locked.map", 0400);
    EXPECT_EQ(SaveBank(bank, "locked.map"), 0);
    EXPECT_EQ(ReadFile("locked.map"), "earlier");
  }
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, geteuid() != 0 ? 1 : 0);
}

// A write that fails after the file was created: a file-size limit makes write() fail.
TEST(BankDeathTest, FailedWriteGivesMinusOneAndKeepsTheEarlierFile) {
  TempDir dir;
  WriteFile("level.map", "earlier");
  auto bank = TBank::Create(4096);
  EXPECT_EXIT(
      {
        LimitFileSize(1000);
        std::exit(SaveBank(bank, "level.map") == -1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "^$");
  EXPECT_EQ(ReadFile("level.map"), "earlier");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}

namespace {

std::shared_ptr<TBank> Bytes(const std::string& bytes) {
  auto bank = TBank::Create(static_cast<int>(bytes.size()));
  std::copy(bytes.begin(), bytes.end(), bank->Data());
  return bank;
}

int RegularFiles(const std::string& folder) {
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(folder))
    files += entry.is_regular_file() && !entry.is_symlink();
  return files;
}

mode_t Mode(const std::string& path) {
  struct stat info {};
  stat(path.c_str(), &info);
  return info.st_mode & 07777;
}

}  // namespace

TEST(Bank, SaveThroughALinkReplacesItsTargetAndKeepsTheLink) {
  TempDir dir;
  std::filesystem::create_directories("levels/real");
  WriteFile("levels/real/one.map", "old level");
  std::filesystem::create_symlink("real/one.map", "levels/relative.map");
  std::filesystem::create_symlink(dir.file("levels/real/one.map"), "absolute.map");
  std::filesystem::create_symlink("absolute.map", "chain.map");
  std::filesystem::create_symlink("levels/real/two.map", "dangling.map");
  for (const char* link : {"levels/relative.map", "absolute.map", "chain.map"}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(SaveBank(Bytes(link), link), 1);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile("levels/real/one.map"), link);
  }
  // A link whose file is not there yet: the file is made where the link points.
  EXPECT_EQ(SaveBank(Bytes("two"), "dangling.map"), 1);
  EXPECT_TRUE(std::filesystem::is_symlink("dangling.map"));
  EXPECT_EQ(ReadFile("levels/real/two.map"), "two");
  EXPECT_EQ(RegularFiles("levels/real"), 2);
  EXPECT_EQ(RegularFiles("."), 0);
}

TEST(Bank, SaveKeepsThePermissionBits) {
  TempDir dir;
  for (mode_t mode : {mode_t(0640), mode_t(0604), mode_t(0755)}) {
    SCOPED_TRACE(mode);
    WriteFile("level.map", "old");
    chmod("level.map", mode);
    EXPECT_EQ(SaveBank(Bytes("new"), "level.map"), 1);
    EXPECT_EQ(ReadFile("level.map"), "new");
    EXPECT_EQ(Mode("level.map"), mode);
  }
  // A new file takes the usual mode: everyone's read and write, less the umask.
  const mode_t mask = umask(022);
  EXPECT_EQ(SaveBank(Bytes("new"), "fresh.map"), 1);
  EXPECT_EQ(Mode("fresh.map"), mode_t(0644));
  umask(mask);
}

TEST(Bank, ALinkPlantedAtAGuessableNameChangesNothingElse) {
  TempDir dir;
  WriteFile("victim", "precious");
  WriteFile("level.map", "old");
  // Where a save that names its temporary file after the process would write.
  EXPECT_EXIT(
      {
        const std::string pid = std::to_string(getpid());
        for (const std::string& name : {"level.map.saving." + pid, std::string("level.map.tmp"),
                                        std::string(".level.map.tmp"), std::string("level.map~")})
          std::filesystem::create_symlink(dir.file("victim"), name);
        std::exit(SaveBank(Bytes("new"), "level.map") == 1 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(ReadFile("victim"), "precious");
  EXPECT_EQ(ReadFile("level.map"), "new");
}

TEST(BankDeathTest, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
  TempDir dir;
  struct Case {
    const char* what;
    bool immutable;
  } cases[] = {
      {"a folder we may not write (EACCES)", false},
      {"a folder marked immutable (EPERM)", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto lock = [&] {
      if (c.immutable) {
        RefuseNewFiles();
      } else {
        LockFolder(dir.path(), "maps");
      }
    };
    WriteFile("maps/level.map", std::string(50, 'x'));
    EXPECT_EXIT(
        {
          lock();
          std::exit(SaveBank(Bytes("new level"), "maps/level.map") == 1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile("maps/level.map"), "new level");
    EXPECT_EQ(RegularFiles("maps"), 1);
    // With no file there, nothing can be written at all.
    chmod("maps", 0700);
    std::filesystem::remove("maps/level.map");
    EXPECT_EXIT(
        {
          lock();
          std::exit(SaveBank(Bytes("new level"), "maps/level.map"));
        },
        testing::ExitedWithCode(0), "");
    chmod("maps", 0700);
    EXPECT_FALSE(FileExists("maps/level.map"));
  }
}

namespace {

// For a death test's child, as root: becomes nobody and saves over path.
void SaveAsNobody(const std::string& path) {
  if (setgid(65534) != 0 || setuid(65534) != 0) std::_Exit(91);
  std::exit(SaveBank(Bytes("new level"), path) == 1 ? 0 : 1);
}

}  // namespace

TEST(BankDeathTest, AStickyFolderThatKeepsAnotherUsersFileGetsItRewrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
  TempDir dir;
  ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(mkdir("shared", 0700), 0);
  ASSERT_EQ(chmod("shared", 01777), 0);
  struct Case {
    const char* what;
    mode_t mode;
    const char* after;  // what the file holds once nobody has saved
  } cases[] = {
      {"writable by everyone", 0666, "new level"},
      {"writable by its owner only", 0644, "another user's level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("shared/level.map", "another user's level");
    ASSERT_EQ(chown("shared/level.map", 4242, 4242), 0);
    ASSERT_EQ(chmod("shared/level.map", c.mode), 0);
    // The rename over it is refused; the file is written where it stands when it may be.
    const bool writable = (c.mode & 0002) != 0;
    EXPECT_EXIT(SaveAsNobody("shared/level.map"), testing::ExitedWithCode(writable ? 0 : 1), "");
    EXPECT_EQ(ReadFile("shared/level.map"), c.after);
    EXPECT_EQ(RegularFiles("shared"), 1);
    struct stat info {};
    ASSERT_EQ(stat("shared/level.map", &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    std::filesystem::remove("shared/level.map");
  }
}

TEST(Bank, SaveOverAFifoOrASocketGivesZeroAtOnce) {
  TempDir dir;
  ASSERT_EQ(mkfifo("fifo.map", 0600), 0);
  EXPECT_EQ(SaveBank(Bytes("new"), "fifo.map"), 0);
  std::filesystem::create_symlink("fifo.map", "link.map");
  EXPECT_EQ(SaveBank(Bytes("new"), "link.map"), 0);
  EXPECT_EQ(std::filesystem::status("fifo.map").type(), std::filesystem::file_type::fifo);
  EXPECT_EQ(RegularFiles("."), 0);
}

// A FIFO that a reader holds open takes a writer at once: what refuses it is its type, and it
// stays the FIFO it was, through a link as well.
TEST(Bank, SaveOverAFifoThatHasAReaderGivesZeroAndReplacesNothing) {
  TempDir dir;
  ASSERT_EQ(mkfifo("fifo.map", 0600), 0);
  std::filesystem::create_symlink("fifo.map", "link.map");
  const int reader = open("fifo.map", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(SaveBank(Bytes("new"), "fifo.map"), 0);
  EXPECT_EQ(SaveBank(Bytes("new"), "link.map"), 0);
  close(reader);
  EXPECT_EQ(std::filesystem::symlink_status("fifo.map").type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_symlink("link.map"));
  EXPECT_EQ(RegularFiles("."), 0);
}

// A character device takes a writer too. The null device is made here, in the test's folder,
// so that a save that went wrong could replace nothing outside it.
TEST(Bank, SaveOverACharacterDeviceGivesZeroAndReplacesNothing) {
  TempDir dir;
  if (mknod("null.map", S_IFCHR | 0600, makedev(1, 3)) != 0)
    GTEST_SKIP() << "device files cannot be made here";
  const int writer = open("null.map", O_WRONLY | O_NONBLOCK);
  if (writer < 0) GTEST_SKIP() << "the device cannot be opened here";
  close(writer);
  std::filesystem::create_symlink("null.map", "link.map");
  EXPECT_EQ(SaveBank(Bytes("new"), "null.map"), 0);
  EXPECT_EQ(SaveBank(Bytes("new"), "link.map"), 0);
  EXPECT_EQ(std::filesystem::symlink_status("null.map").type(),
            std::filesystem::file_type::character);
  EXPECT_TRUE(std::filesystem::is_symlink("link.map"));
  EXPECT_EQ(RegularFiles("."), 0);
}

// A file of exactly the limit loads; one byte more is refused by its size.
TEST(Bank, LoadTakesAFileOfExactlyItsLimit) {
  TempDir dir;
  struct Case {
    long long limit;
    size_t bytes;
    const char* why;  // "" when it loads
  } cases[] = {
      {100, 100, ""},
      {100, 101, "too large (101 bytes)"},
      {0, 0, ""},
      {0, 1, "too large (1 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.bytes << " bytes, limit " << c.limit);
    WriteFile("some.bin", std::string(c.bytes, 'b'));
    SetLoadError("");
    auto bank = LoadBank("some.bin", c.limit);
    EXPECT_EQ(LoadError(), c.why);
    EXPECT_EQ(bool(bank), *c.why == '\0');
    if (bank) {
      EXPECT_EQ(bank->Size(), static_cast<int>(c.bytes));
    }
  }
}

namespace {

// For a death test's child: loads path as an unprivileged user (as root, nobody, the folder top
// given to nobody so that it may pass through it) and ends with LoadError() on standard error.
void LoadAsUnprivileged(const std::string& top, const std::string& path) {
  if (geteuid() == 0 &&
      (chown(top.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
    std::_Exit(91);
  const bool loaded = bool(LoadBank(path));
  std::fprintf(stderr, "%s\n", LoadError().c_str());
  std::_Exit(loaded ? 1 : 0);
}

}  // namespace

TEST(BankDeathTest, EveryFileThatCannotBeLoadedSaysWhy) {
  TempDir dir;
  WriteFile("plain.bin", "bytes");
  WriteFile("secret.bin", "bytes");
  ASSERT_EQ(chmod("secret.bin", 0000), 0);
  WriteFile("closed/inside.bin", "bytes");
  ASSERT_EQ(chmod("closed", 0000), 0);
  ASSERT_EQ(mkfifo("fifo.bin", 0600), 0);
  std::filesystem::create_directory("folder");
  std::filesystem::create_symlink("folder", "folder-link");
  std::filesystem::create_symlink("fifo.bin", "fifo-link");
  std::filesystem::create_symlink("/dev/null", "device-link");
  std::filesystem::create_symlink("nothing.bin", "dangling-link");
  std::filesystem::create_symlink("loop-b", "loop-a");
  std::filesystem::create_symlink("loop-a", "loop-b");
  struct Case {
    const char* what;
    std::string path;
    const char* why;
    bool unprivileged;  // loaded by a user whom the permission bits bind
  } cases[] = {
      {"missing", "missing.bin", "file is missing", false},
      {"in a missing folder", "nowhere/missing.bin", "file is missing", false},
      {"a path through a regular file", "plain.bin/inside.bin", "file is missing", false},
      {"a link to nothing", "dangling-link", "file is missing", false},
      {"a FIFO", "fifo.bin", "not a regular file", false},
      {"a link to a FIFO", "fifo-link", "not a regular file", false},
      {"a folder", "folder", "not a regular file", false},
      {"a link to a folder", "folder-link", "not a regular file", false},
      {"a device", "/dev/null", "not a regular file", false},
      {"a link to a device", "device-link", "not a regular file", false},
      {"a loop of links", "loop-a", "cannot be opened", false},
      {"a name longer than any", std::string(300, 'n'), "cannot be opened", false},
      {"a file it may not read", "secret.bin", "cannot be opened", true},
      {"in a folder it may not enter", "closed/inside.bin", "cannot be opened", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.unprivileged) {
      EXPECT_EXIT(LoadAsUnprivileged(dir.path(), dir.file(c.path)), testing::ExitedWithCode(0),
                  std::string("^") + c.why + "\n$");
      continue;
    }
    SetLoadError("");
    EXPECT_FALSE(LoadBank(c.path));
    EXPECT_EQ(LoadError(), c.why);
  }
  EXPECT_EQ(std::filesystem::status("fifo.bin").type(), std::filesystem::file_type::fifo);
  chmod("closed", 0700);
}
