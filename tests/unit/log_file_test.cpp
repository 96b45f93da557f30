// The log file: a write that fails (a full disk) is reported once on stderr, not silently dropped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include <fmt/format.h>

#include "platform/core/log.h"

namespace vh {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A file line's time is written by hand: it must read exactly as "{:.3f}" writes it, ties (an exact
// binary half of a millisecond) rounded to even, and decline what it does not cover.
TEST(LogFileTest, ALineTimeReadsAsTheFormatterWritesIt) {
  auto mine = [](double t) {
    char out[32];
    const char* end = detail::FormatLogTime(out, t);
    return end ? std::string(static_cast<const char*>(out), end) : std::string("(declined)");
  };
  for (double t : {0.0, 0.0005, 0.0625, 0.1875, 0.3125, 2.0625, 1.0 / 60.0, 0.9995, 0.99949999999999994, 59.9999,
                   123456.0625, 5e-324, 1e-300, 999999999999999.875, 4503599627370495.5 / 8.0})
    EXPECT_EQ(mine(t), fmt::format("{:.3f}", t)) << t;
  for (double t : {-0.0, -1.0, 1e15, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_EQ(mine(t), "(declined)") << t;
  // Game clocks (sums of frame times), every exact half-millisecond tie, and random binary values.
  double clock = 0.0;
  std::mt19937_64 random(7);
  for (int i = 0; i < 200000; ++i) {
    clock += 1.0 / 60.0;
    const double tie = (2.0 * i + 1.0) / 16.0;  // t * 1000 = k + 1/2 exactly: the odd sixteenths
    const double any = std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 100) + 30);
    for (double t : {clock, tie, std::nextafter(tie, 0.0), any}) {
      if (t >= 1e15) continue;
      ASSERT_EQ(mine(t), fmt::format("{:.3f}", t)) << t;
    }
  }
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
