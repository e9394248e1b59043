#pragma once
// Records and prints each call the test host makes and whether its answer was right.
#include <cstdio>
#include <string>

namespace th {

class Checks {
 public:
  explicit Checks(bool verbose) : verbose(verbose) {}
  // Prints the call and its answer; counts it as passed when ok.
  bool expect(bool ok, const std::string& call, const std::string& answer) {
    (ok ? passed : failed)++;
    if (verbose || !ok)
      std::printf("%s %-58s -> %s\n", ok ? "ok  " : "FAIL", call.c_str(), answer.c_str());
    return ok;
  }
  void section(const std::string& title) {
    if (verbose) std::printf("\n== %s\n", title.c_str());
  }
  int finish() {
    std::printf("\n%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
  }

 private:
  bool verbose;
  int passed = 0;
  int failed = 0;
};

inline std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// How often a text occurs in another.
inline int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

}  // namespace th
