// The log file: a write that fails (a full disk) is reported once on stderr, not silently dropped.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

namespace vh {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(LogFileTest, AFailedWriteWarnsOnceOnStderrAndTheLogGoesOnInMemory) {
  LogSink& sink = LogSink::Get();
  sink.SetEchoToStderr(false);
  testing::internal::CaptureStderr();
  sink.SetFile("/dev/full");  // opens, but every write fails with ENOSPC
  const std::uint64_t mark = sink.NextIndex();
  Debug::Log("first line");
  Debug::Log("second line");
  sink.SetFile("/dev/null/logs/hearts.log");  // below a file that is not a folder: cannot be opened
  Debug::Log("third line");
  sink.SetFile({});
  const std::string err = testing::internal::GetCapturedStderr();
  sink.SetEchoToStderr(true);
  EXPECT_EQ(Count(err, "the log file /dev/full cannot be written"), 1u) << err;
  EXPECT_EQ(Count(err, "hearts.log cannot be opened"), 1u) << err;
  std::size_t held = 0;
  sink.ForEachSince(mark, [&](const LogLine&) { ++held; });
  EXPECT_EQ(held, 3u);
}

}  // namespace
}  // namespace vh
