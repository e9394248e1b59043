/*
 * Reads lines from a caller's stream, ignoring the prompt and dropping one carriage return left by
 * CRLF line ends.
 */
#include "line_input.h"

namespace zc {

namespace {
class StreamInput : public LineInput {
 public:
  explicit StreamInput(std::istream& in) : in(in) {}
  bool next(const std::string&, std::string& line) override {
    if (!std::getline(in, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  }

 private:
  // Held by reference, so the stream must outlive this object.
  std::istream& in;
};
}  // namespace

std::unique_ptr<LineInput> streamInput(std::istream& in) { return std::unique_ptr<LineInput>(new StreamInput(in)); }

}  // namespace zc
