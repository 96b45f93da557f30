// Seeded picks: the same seed draws the same values under every standard library, so scripts and
// recordings replay on the phone and browser builds as on the desktop.
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/random.h"

namespace vh {
namespace {

// Values drawn on the desktop build before the mapping was written out; a change here changes which
// date a seeded script picks.
TEST(RandomTest, IntegerRangeDrawsThePinnedSequenceForASeed) {
  struct Case {
    std::uint64_t seed;
    int min, max;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {1, 0, 10, {1, 1, 4, 0, 3, 9, 4, 0}},
      {1, 0, 3, {0, 0, 1, 0, 1, 2, 1, 0}},
      {42, -5, 5, {2, 1, 2, -4, 4, -5, 0, -2}},
      {7, 0, 1000000, {754385, 949301, 117414, 891913, 141271, 55093, 832522, 900710}},
      {12345, INT_MIN, INT_MAX,
       {-611475685, -427595705, 813395152, 256562321, 319765872, -1255459628, -2024378293, 811424453}},
      {99, 0, 2, {0, 1, 1, 0, 1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    Random r(c.seed);
    std::vector<int> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(r.Range(c.min, c.max));
    EXPECT_EQ(got, c.expected) << "seed " << c.seed << " range [" << c.min << ", " << c.max << ")";
  }
}

TEST(RandomTest, FloatRangeDrawsThePinnedSequenceForASeed) {
  struct Case {
    std::uint64_t seed;
    float min, max;
    std::vector<float> expected;
  };
  const Case cases[] = {
      {1, 0.0f, 1.0f, {0x1.122deap-3f, 0x1.175c92p-3f, 0x1.ce0b48p-2f, 0x1.587602p-6f, 0x1.6751d6p-2f, 0x1.d29d86p-1f}},
      {42, -2.5f, 7.5f, {0x1.434caep+2f, 0x1.f1f5dp+1f, 0x1.415f78p+2f, -0x1.232456p+0f, 0x1.a21798p+2f, -0x1.8f2f64p+0f}},
      {3, 0.5f, 1.5f, {0x1.0f0b4ap+0f, 0x1.643b26p-1f, 0x1.171a0cp+0f, 0x1.b15744p-1f, 0x1.0f4ec4p+0f, 0x1.b8fcacp-1f}},
  };
  for (const Case& c : cases) {
    Random r(c.seed);
    std::vector<float> got;
    for (std::size_t i = 0; i < c.expected.size(); ++i) got.push_back(r.Range(c.min, c.max));
    EXPECT_EQ(got, c.expected) << "seed " << c.seed;
  }
}

// Spans whose rejection sliver is large (just over half of 2^32 and of 2^64 / 3) and the edges.
TEST(RandomTest, IntegerRangeStaysInsideAndEmptyRangesGiveTheMinimum) {
  Random r(2024);
  const std::pair<int, int> ranges[] = {{0, 1}, {-3, -2}, {INT_MIN, INT_MIN + 1}, {INT_MAX - 1, INT_MAX},
                                        {0, (1 << 30) + 1}, {INT_MIN, INT_MAX}, {-7, 11}};
  for (auto [lo, hi] : ranges) {
    for (int i = 0; i < 200; ++i) {
      const int v = r.Range(lo, hi);
      ASSERT_GE(v, lo);
      ASSERT_LT(v, hi);
    }
  }
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, -5), 5);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

#if defined(__GLIBCXX__)
// On the GNU library the written-out mapping matches the library's own, draw for draw, so nothing
// recorded before it changes. (Other libraries differ, which is why it is written out.)
TEST(RandomTest, MatchesTheGnuLibraryDistributionsDrawForDraw) {
  const std::pair<int, int> ranges[] = {{0, 2}, {0, 7}, {-100, 100}, {0, 1 << 30}, {INT_MIN, INT_MAX}};
  for (auto [lo, hi] : ranges) {
    Random ours(77);
    std::mt19937_64 engine(77);
    std::uniform_int_distribution<int> theirs(lo, hi - 1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.Range(lo, hi), theirs(engine)) << lo << ".." << hi << " #" << i;
  }
  Random ours(78);
  std::mt19937_64 engine(78);
  std::uniform_real_distribution<float> theirs(-3.0f, 9.0f);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(ours.Range(-3.0f, 9.0f), theirs(engine)) << "#" << i;
}
#endif

}  // namespace
}  // namespace vh
