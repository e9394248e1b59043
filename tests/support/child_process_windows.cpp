/*
 * Starts this same executable again with CreateProcessW, its output going to an inherited file
 * handle. The process handle is kept in id_ until kill or wait closes it; both clear started_, so
 * the destructor does not use a closed handle.
 */
#include "support/child_process.h"

#include <windows.h>

#include <vector>

#include "host_kit/windows_text.h"

using host_kit::wide;

ChildProcess::ChildProcess(const std::string& gtestFilter, const std::string& variable,
                           const std::string& value, const std::string& outputFile) {
  std::vector<wchar_t> self(32768);
  // Returning early leaves started_ false, which turns kill and wait into no-ops.
  if (GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())) == 0) return;
  std::wstring command = L"\"" + std::wstring(self.data()) + L"\" --gtest_filter=" + wide(gtestFilter);
  // Its output goes to a file, inherited as its stdout and stderr: what is
  // written there stays when the child is killed.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE output = CreateFileW(wide(outputFile).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (output == INVALID_HANDLE_VALUE) return;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  si.hStdOutput = output;
  si.hStdError = output;
  // The child inherits the variable; the parent's own environment is put back.
  const std::wstring name = wide(variable);
  // The child gets a copy of the parent's environment at creation, so the variable has to be set
  // before CreateProcessW and can go right after it.
  SetEnvironmentVariableW(name.c_str(), wide(value).c_str());
  PROCESS_INFORMATION pi{};
  // CreateProcessW may write to its command line, hence the writable buffer; handle inheritance
  // must be TRUE for `output` to reach the child.
  started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi) != 0;
  SetEnvironmentVariableW(name.c_str(), nullptr);
  CloseHandle(output);
  if (!started_) return;
  CloseHandle(pi.hThread);
  id_ = reinterpret_cast<long long>(pi.hProcess);
}

void ChildProcess::kill() {
  if (!started_) return;
  HANDLE process = reinterpret_cast<HANDLE>(id_);
  TerminateProcess(process, 9);
  // TerminateProcess only requests the end; the wait makes sure the child is gone when kill
  // returns.
  WaitForSingleObject(process, INFINITE);
  CloseHandle(process);
  started_ = false;
}

int ChildProcess::wait() {
  if (!started_) return -1;
  HANDLE process = reinterpret_cast<HANDLE>(id_);
  started_ = false;
  DWORD status = 0;
  const bool ended = WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
                     GetExitCodeProcess(process, &status);
  CloseHandle(process);
  return ended ? static_cast<int>(status) : -1;
}

ChildProcess::~ChildProcess() { kill(); }
