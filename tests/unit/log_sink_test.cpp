// The debug log's sinks: the memory ring keeps the newest lines under their numbers, the file
// rotates once at its cap (bench/log_bench.cpp measures the cost of a line and its allocations).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "../support/test_content.h"

namespace vh::test {
namespace {

// Exercises the process-wide log sink that LogSink::Get() returns: what its memory ring holds and
// how its file rotates. Tests take NextIndex() as a mark and read lines back relative to it,
// because numbering carries on from whatever was logged earlier. As the sink outlives each test,
// SetUp saves the ring's capacity, and TearDown puts it back along with the default file limit and
// no file.
class LogSinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    saved_ = log.capacity();
  }
  void TearDown() override {
    log.SetFile({});
    log.SetCapacity(saved_);
    log.SetFileLimit(LogSink::kDefaultFileLimit);
  }
  std::vector<std::string> Held(std::uint64_t from) const {
    std::vector<std::string> out;
    log.ForEachSince(from, [&](const LogLine& l) { out.push_back(l.text); });
    return out;
  }
  LogSink& log = LogSink::Get();

 private:
  std::size_t saved_ = 0;
};

TEST_F(LogSinkTest, RingKeepsTheNewestLinesUnderTheirNumbers) {
  log.SetCapacity(3);
  std::uint64_t mark = log.NextIndex();
  for (int i = 0; i < 5; ++i) log.Write(LogLevel::Info, "line " + std::to_string(i));
  EXPECT_EQ(log.NextIndex(), mark + 5);
  // Five lines went into three slots, so the two oldest, mark and mark + 1, were pushed out.
  EXPECT_EQ(log.FirstIndex(), mark + 2);
  EXPECT_EQ(Held(mark), (std::vector<std::string>{"line 2", "line 3", "line 4"}));
  // Line i has number mark + i, so reading from mark + 4 gives the last one alone.
  EXPECT_EQ(Held(mark + 4), (std::vector<std::string>{"line 4"}));
  EXPECT_EQ(log.At(mark + 3).text, "line 3");
  // Growing keeps what is held; shrinking keeps the newest.
  log.SetCapacity(5);
  log.Write(LogLevel::Warning, "line 5");
  EXPECT_EQ(Held(mark), (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5"}));
  log.SetCapacity(2);
  EXPECT_EQ(Held(mark), (std::vector<std::string>{"line 4", "line 5"}));
  log.Write(LogLevel::Error, "line 6");
  EXPECT_EQ(Held(mark), (std::vector<std::string>{"line 5", "line 6"}));
  EXPECT_EQ(log.At(mark + 6).level, LogLevel::Error);
}

TEST_F(LogSinkTest, FileRotatesOnceAtItsCap) {
  TempDir dir;
  auto file = dir.path() / "hearts.log";
  // The cap is far below the 22 KB written, so the file fills several times over and the check for
  // ".2" means something.
  log.SetFileLimit(4096);
  log.SetFile(file);
  const std::string text(100, 'x');
  for (int i = 0; i < 200; ++i) log.Write(LogLevel::Info, text);  // about 22 KB in all
  log.SetFile({});
  ASSERT_TRUE(std::filesystem::exists(file));
  auto rotated = file;
  rotated += ".1";
  ASSERT_TRUE(std::filesystem::exists(rotated));
  EXPECT_LE(std::filesystem::file_size(file), 4096u);
  EXPECT_LE(std::filesystem::file_size(rotated), 4096u);
  // At roughly 110 bytes a line, 3500 leaves room for only about five more lines under the cap.
  EXPECT_GT(std::filesystem::file_size(rotated), 3500u) << "the file is filled before it rotates";
  auto older = file;
  older += ".2";
  EXPECT_FALSE(std::filesystem::exists(older)) << "one rotation only";
}


std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Lines of mixed lengths (some longer than a line's share of the text area, one longer than the
// whole area) pass through a small ring: what is held is always the newest lines, each whole.
TEST_F(LogSinkTest, RingHoldsWholeLinesOfAnyLengthAfterManyTurns) {
  log.SetCapacity(8);  // its text area is the 4096-byte minimum
  const std::uint64_t mark = log.NextIndex();
  const std::size_t lengths[] = {1, 700, 15, 2500, 0, 90, 4000, 33, 1800, 6000, 2, 128, 3000};
  std::vector<std::string> written;
  for (int turn = 0; turn < 40; ++turn)
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
      std::string text(lengths[i], static_cast<char>('a' + (turn * 13 + static_cast<int>(i)) % 26));
      text += std::to_string(written.size());
      log.Write(LogLevel::Info, text);
      written.push_back(text);
    }
  ASSERT_EQ(log.NextIndex(), mark + written.size());
  const std::vector<std::string> held = Held(mark);
  ASSERT_FALSE(held.empty());
  ASSERT_LE(held.size(), 8u);
  const std::vector<std::string> newest(written.end() - static_cast<std::ptrdiff_t>(held.size()), written.end());
  EXPECT_EQ(held, newest);
  EXPECT_EQ(log.TextAt(log.NextIndex() - 1), written.back());
}

// The file is written in frames: by the end of a frame its lines are in the file, and a warning or
// an error is there as soon as it is written.
TEST_F(LogSinkTest, FileHasAFramesLinesByItsEndAndAWarningAtOnce) {
  TempDir dir;
  auto file = dir.path() / "hearts.log";
  log.SetFile(file);
  Runtime rt{RuntimeConfig{}};
  log.Write(LogLevel::Warning, "the warning");
  EXPECT_NE(ReadAll(file).find("W the warning"), std::string::npos);
  log.Write(LogLevel::Info, "an ordinary line");
  rt.Step(1.0 / 60.0);
  EXPECT_NE(ReadAll(file).find("I an ordinary line"), std::string::npos);
  log.Write(LogLevel::Info, "before the pause");
  rt.SendApplicationPause(true);
  EXPECT_NE(ReadAll(file).find("I before the pause"), std::string::npos);
}

// Where the file cannot be moved aside (FILE.1 is a folder that is not empty), the live file keeps
// every line and grows past its limit; one warning says so.
TEST_F(LogSinkTest, FileThatCannotRotateKeepsItsLinesAndWarnsOnce) {
  TempDir dir;
  auto file = dir.path() / "hearts.log";
  auto rotated = file;
  rotated += ".1";
  std::filesystem::create_directories(rotated / "in-the-way");
  log.SetFileLimit(4096);
  log.SetFile(file);
  testing::internal::CaptureStderr();
  const std::string text(100, 'x');
  for (int i = 0; i < 100; ++i) log.Write(LogLevel::Info, text + std::to_string(i));
  log.SetFile({});
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string kept = ReadAll(file);
  EXPECT_NE(kept.find(text + "0\n"), std::string::npos) << "the first line was cut away";
  EXPECT_NE(kept.find(text + "99\n"), std::string::npos);
  std::size_t warnings = 0;
  for (auto at = err.find("cannot be moved"); at != std::string::npos; at = err.find("cannot be moved", at + 1)) ++warnings;
  EXPECT_EQ(warnings, 1u) << err;
}

}  // namespace
}  // namespace vh::test
