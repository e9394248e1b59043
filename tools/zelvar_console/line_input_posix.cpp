// The prompt on Linux: libedit's readline interface, with its history.
#include <editline/readline.h>

#include <clocale>
#include <cstdlib>

#include "line_input.h"

namespace zc {

namespace {
class EditLine : public LineInput {
 public:
  EditLine() {
    // libedit reads multibyte characters (Cyrillic names) by the character
    // type of the locale; the console takes the user's, numbers stay "C".
    std::setlocale(LC_CTYPE, "");
    rl_readline_name = "zelvar_console";
    using_history();
  }
  bool next(const std::string& prompt, std::string& line) override {
    char* text = readline(prompt.c_str());
    if (!text) return false;  // Ctrl-D on an empty line, or the end of input
    line = text;
    std::free(text);
    return true;
  }
  void remember(const std::string& line) override { add_history(line.c_str()); }
};
}  // namespace

std::unique_ptr<LineInput> terminalInput() { return std::unique_ptr<LineInput>(new EditLine()); }

}  // namespace zc
