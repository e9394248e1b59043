// The prompt on Windows: the console's own line input (cooked mode), which
// edits the line and keeps the history (Up arrow, F7). Ctrl-Z, and Ctrl-D as
// a Unix terminal under Wine sends it, end the prompt at once.
#include <windows.h>

#include <cstdio>
#include <iostream>

#include "line_input.h"
#include "system.h"

namespace zc {

namespace {
constexpr wchar_t kCtrlD = 0x04, kCtrlZ = 0x1A, kLineFeed = 0x0A;

std::string utf8(const std::wstring& w) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), &out[0], n, nullptr, nullptr);
  return out;
}

class ConsoleInput : public LineInput {
 public:
  explicit ConsoleInput(HANDLE in) : in(in) {}
  bool next(const std::string& prompt, std::string& line) override {
    write(stdout, prompt);
    std::wstring typed;
    while (true) {
      wchar_t buffer[1024];
      DWORD n = 0;
      // The console returns as soon as one of these control keys is typed.
      // A line feed ends the line too: keys typed under Wine before its
      // console has put the terminal into raw mode come through the
      // terminal's own line discipline, which turns Enter into a line feed,
      // and the console's line input would wait for an Enter that never comes.
      CONSOLE_READCONSOLE_CONTROL control{sizeof(CONSOLE_READCONSOLE_CONTROL), 0,
                                          (1u << kCtrlD) | (1u << kCtrlZ) | (1u << kLineFeed), 0};
      if (!ReadConsoleW(in, buffer, 1024, &n, &control) || n == 0) return false;
      typed.append(buffer, n);
      if (typed.find_first_of(L"\x04\x1A") != std::wstring::npos) {
        write(stdout, "\n");
        return false;
      }
      if (typed.back() == L'\n') {
        // Ended by the line feed itself, which the console does not echo.
        if (typed.size() < 2 || typed[typed.size() - 2] != L'\r') write(stdout, "\n");
        break;
      }
    }
    while (!typed.empty() && (typed.back() == L'\n' || typed.back() == L'\r')) typed.pop_back();
    line = utf8(typed);
    return true;
  }

 private:
  HANDLE in;
};
}  // namespace

std::unique_ptr<LineInput> terminalInput() {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(in, &mode)) return streamInput(std::cin);
  SetConsoleMode(in, mode | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT | ENABLE_PROCESSED_INPUT);
  return std::unique_ptr<LineInput>(new ConsoleInput(in));
}

}  // namespace zc
