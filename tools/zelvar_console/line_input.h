#pragma once
// Where typed lines come from: a terminal with line editing and history
// (libedit on Linux, the console's own line input on Windows), or a stream.
#include <istream>
#include <memory>
#include <string>

namespace zc {

class LineInput {
 public:
  virtual ~LineInput() = default;
  // The next line, without its end; false at the end of the input (Ctrl-D at
  // a terminal, Ctrl-Z on Windows). The prompt is shown only at a terminal.
  virtual bool next(const std::string& prompt, std::string& line) = 0;
  // Keeps a line in the history (a terminal's Up arrow brings it back).
  virtual void remember(const std::string&) {}
};

std::unique_ptr<LineInput> terminalInput();
std::unique_ptr<LineInput> streamInput(std::istream& in);

}  // namespace zc
