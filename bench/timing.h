#pragma once
// Wall-clock timing for the figures: a piece of work repeated in rounds of
// at least a given time, reported as the median time of one repetition.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds of one repetition of `work` in one round of at least `roundSeconds`.
template <typename Work>
double roundSeconds(Work work, double atLeast) {
  long reps = 0;
  const auto start = Clock::now();
  double elapsed = 0;
  do {
    work();
    ++reps;
    elapsed = secondsSince(start);
  } while (elapsed < atLeast);
  return elapsed / reps;
}

struct Pair {
  double first = 0;   // median seconds of one repetition of the first work
  double second = 0;  // the same of the second
  double ratio = 0;   // median of second / first over the rounds
  double lowest = 0;  // the lowest and highest of those ratios
  double highest = 0;
};

// The two works in alternating rounds, so that both see the same load of the
// machine; `between` runs after every round, outside the timed part.
template <typename First, typename Second, typename Between>
Pair alternating(First first, Second second, Between between, int rounds, double atLeast) {
  std::vector<double> a, b, ratio;
  for (int r = 0; r < rounds; ++r) {
    a.push_back(roundSeconds(first, atLeast));
    between();
    b.push_back(roundSeconds(second, atLeast));
    between();
    ratio.push_back(b.back() / a.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  const auto [low, high] = std::minmax_element(ratio.begin(), ratio.end());
  return {median(a), median(b), median(ratio), *low, *high};
}

}  // namespace bench
