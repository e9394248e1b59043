#include <windows.h>

#include <string>

#include "console_runner.h"

#include "host_kit/windows_text.h"

using host_kit::wide;

namespace {
// One argument quoted by the rules CommandLineToArgvW reads.
std::wstring quoted(const std::wstring& s) {
  std::wstring out = L"\"";
  size_t slashes = 0;
  for (wchar_t c : s) {
    if (c == L'\\') { ++slashes; continue; }
    if (c == L'"') out.append(slashes * 2 + 1, L'\\');
    else out.append(slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}
}  // namespace

ConsoleRun runConsole(const std::vector<std::string>& args, const std::string& stdinFile) {
  ConsoleRun run;
  std::wstring command = quoted(wide(ZC_CONSOLE));
  for (const auto& a : args) command += L" " + quoted(wide(a));
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  // A run that could not start says why: its output is what a failed check prints.
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
    run.output = "runner: CreatePipe failed, system error " + std::to_string(GetLastError());
    return run;
  }
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  HANDLE input = CreateFileW(stdinFile.empty() ? L"NUL" : wide(stdinFile).c_str(), GENERIC_READ, FILE_SHARE_READ,
                             &inherit, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = input;
  si.hStdOutput = writeEnd;
  si.hStdError = writeEnd;
  PROCESS_INFORMATION pi{};
  // Wine on a loaded machine can fail a start with ERROR_INTERNAL_ERROR (1359)
  // when its loader cannot be forked for a moment; such a start is tried again
  // a few times, and any other error is final.
  BOOL started = FALSE;
  DWORD startError = 0;
  for (int attempt = 0; attempt < 5; ++attempt) {
    started = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    startError = started ? 0 : GetLastError();
    if (started || startError != ERROR_INTERNAL_ERROR) break;
    Sleep(200u << attempt);
  }
  CloseHandle(writeEnd);
  if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
  if (started) {
    // Read while the program runs, then what it left in the pipe. Not up to the
    // pipe's end: a process Wine starts meanwhile (its desktop) may inherit the
    // write end and keep it open for good.
    char buffer[4096];
    auto drain = [&] {
      DWORD ready = 0, n = 0;
      while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &ready, nullptr) && ready > 0 &&
             ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
        run.output.append(buffer, n);
    };
    while (WaitForSingleObject(pi.hProcess, 20) == WAIT_TIMEOUT) drain();
    drain();
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    run.status = static_cast<int>(code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  } else {
    run.output = "runner: CreateProcessW failed, system error " + std::to_string(startError);
  }
  CloseHandle(readEnd);
  // The console writes text-mode lines (CRLF), as Windows programs do.
  std::string lines;
  for (size_t i = 0; i < run.output.size(); ++i)
    if (!(run.output[i] == '\r' && i + 1 < run.output.size() && run.output[i + 1] == '\n')) lines += run.output[i];
  run.output = lines;
  return run;
}
