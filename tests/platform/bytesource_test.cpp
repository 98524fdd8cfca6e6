// bytesource_test.cpp -- a byte source gives nothing more once a read of it has failed or it was
// failed from outside, whatever is asked of it, and keeps the first reason; a file is read
// through its buffer without taking memory.
#include "platform/files/bytesource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "tests/support/tempdir.h"

namespace {

// Allocations made on this thread while counting is set: the global operator new is replaced for
// this test executable.
thread_local bool counting = false;
thread_local int allocations = 0;

}  // namespace

void* operator new(size_t size) {
  if (counting) allocations++;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
// GCC takes the free of what this operator new gave for a mismatch once it inlines them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
  std::free(block);
}
void operator delete(void* block, size_t) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop

namespace {

// Sixteen bytes in memory whose fetch numbered failing (from 1) fails with why; every other
// fetch gives its bytes.
class FailsOnceSource : public ByteSource {
 public:
  FailsOnceSource(int failing, const std::string& why)
      : ByteSource(16), failing_(failing), why_(why) {
    for (int i = 0; i < 16; i++) bytes_[i] = uint8_t(0xA0 + i);
  }

 protected:
  bool Fetch(long long offset, uint8_t* to, size_t n, std::string& why) override {
    if (++fetches_ == failing_) {
      why = why_;
      return false;
    }
    std::memcpy(to, bytes_ + offset, n);
    return true;
  }

 private:
  uint8_t bytes_[16];
  int failing_, fetches_ = 0;
  std::string why_;
};

// Reads from a source that has failed: each gives nothing and leaves its buffer as it was.
void ExpectNothingMore(ByteSource& source) {
  struct Case {
    const char* what;
    long long offset;
    size_t n;
  } cases[] = {
      {"bytes given before", 0, 4},    {"the bytes whose read failed", 4, 4},
      {"bytes never asked for", 8, 4}, {"the last byte", 15, 1},
      {"all of them", 0, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> to(c.n, 0xEE);
    EXPECT_EQ(source.Read(c.offset, to.data(), c.n), 0u);
    EXPECT_EQ(to, std::vector<uint8_t>(c.n, 0xEE));
  }
  // A decoder's stream over it ends where it stands.
  SourceStream stream(source);
  uint8_t byte = 0xEE;
  EXPECT_EQ(stream.Read(&byte, 1), 0u);
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_EQ(byte, 0xEE);
}

TEST(ByteSource, AFailedReadLeavesASourceThatGivesNothingMore) {
  FailsOnceSource source(2, "cannot be read");
  uint8_t first[4] = {};
  ASSERT_EQ(source.Read(0, first, 4), 4u);
  EXPECT_EQ(first[3], 0xA3);
  EXPECT_FALSE(source.Failed());
  uint8_t failed[4];
  EXPECT_EQ(source.Read(4, failed, 4), 0u);
  EXPECT_TRUE(source.Failed());
  ExpectNothingMore(source);
  EXPECT_TRUE(source.Failed());
  EXPECT_EQ(source.Why(), "cannot be read");
  // A later failure does not replace the first reason.
  source.Fail("interrupted");
  EXPECT_EQ(source.Why(), "cannot be read");
}

TEST(ByteSource, AFetchThatGivesNoReasonFailsAsUnreadable) {
  FailsOnceSource source(1, "");
  uint8_t byte;
  EXPECT_EQ(source.Read(0, &byte, 1), 0u);
  EXPECT_TRUE(source.Failed());
  EXPECT_EQ(source.Why(), "cannot be read");
}

TEST(ByteSource, ASourceFailedFromOutsideGivesNothingMore) {
  uint8_t bytes[16];
  for (int i = 0; i < 16; i++) bytes[i] = uint8_t(i);
  MemorySource source(bytes, sizeof bytes);
  source.Fail("interrupted");
  ExpectNothingMore(source);
  EXPECT_EQ(source.Why(), "interrupted");
  source.Fail("cannot be read");
  EXPECT_EQ(source.Why(), "interrupted");
}

TEST(ByteSource, AFileIsReadThroughItsBufferWithoutTakingMemory) {
  // A decoder's C callback reads the source: memory taken there could throw through C code.
  TempDir dir;
  std::string bytes(size_t(200) << 10, '\0');
  for (size_t i = 0; i < bytes.size(); i++) bytes[i] = char(i * 7 + i / 251);
  WriteFile("bytes", bytes);
  std::unique_ptr<FileReader> file = FileReader::Open("bytes");
  ASSERT_TRUE(file);
  FileSource source(*file);
  struct Read {
    long long offset;
    size_t n;
  } reads[] = {{0, 7},           {70000, 16}, {3, 4},       {65530, 12},
               {140000, 100000}, {10, 70000}, {204790, 20}, {131072, 1}};
  std::vector<uint8_t> got(100000);
  for (const Read& r : reads) {
    SCOPED_TRACE(r.offset);
    counting = true;
    const size_t n = source.Read(r.offset, got.data(), r.n);
    counting = false;
    EXPECT_EQ(allocations, 0);
    const size_t want = size_t(std::min<long long>(r.n, (long long)bytes.size() - r.offset));
    ASSERT_EQ(n, want);
    EXPECT_EQ(std::memcmp(got.data(), bytes.data() + r.offset, n), 0);
  }
}

}  // namespace
