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

// Runs `work` (one repetition per call) for `rounds` rounds of at least
// `roundSeconds` each; the median seconds of one repetition. `between` runs
// after each round, outside the timed part.
template <typename Work, typename Between>
double medianSeconds(Work work, Between between, int rounds, double roundSeconds) {
  std::vector<double> perRep;
  for (int r = 0; r < rounds; ++r) {
    long reps = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
      work();
      ++reps;
      elapsed = secondsSince(start);
    } while (elapsed < roundSeconds);
    perRep.push_back(elapsed / reps);
    between();
  }
  std::sort(perRep.begin(), perRep.end());
  return perRep[perRep.size() / 2];
}

}  // namespace bench
