// bank_test.cpp -- byte buffers: little-endian access, bounds, resizing, loading and saving.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/bank.h"
#include "platform/loaderror.h"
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
TEST(BankDeathTest, FailedWriteEndsTheProgramAndKeepsTheEarlierFile) {
  TempDir dir;
  WriteFile("level.map", "earlier");
  auto bank = TBank::Create(4096);
  EXPECT_EXIT(
      {
        LimitFileSize(1000);
        SaveBank(bank, "level.map");
      },
      testing::ExitedWithCode(255), "^Error writing to stream$");
  EXPECT_EQ(ReadFile("level.map"), "earlier");
  int files = 0;
  for (auto& entry : std::filesystem::directory_iterator(".")) files += entry.is_regular_file();
  EXPECT_EQ(files, 1);
}
