/*
 * Answers the console's needs with Win32 calls, turning UTF-8 into UTF-16 on the way in and back
 * on the way out. The larger part redirects the program-data folder: setProgramDataFolder()
 * registers a COM class object in this process, whose GetFolder() hands out a folder object that
 * reports the chosen path. That path is shared by the folder objects and programDataFolder()
 * through chosenProgramData(). COM has to be initialised by prepareProcess() before the
 * redirection is set up.
 */
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <filesystem>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "host_kit/windows_text.h"
#include "system.h"

namespace zc {

using host_kit::narrow;
using host_kit::wide;

#if defined(_WIN64)
// A library can only be loaded into a process of the same bitness, so the name follows the build.
const char* const kAddinFile = "AddInZelvar64.dll";
#else
const char* const kAddinFile = "AddInZelvar.dll";
#endif
const char* const kLibraryFile = "zelvar3.dll";
const char* const kReplayLibraryFile = "zelvar3_replay.dll";
const char kSeparator = '\\';

void prepareProcess() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  SetConsoleOutputCP(CP_UTF8);
  SetConsoleCP(CP_UTF8);  // names typed at the prompt arrive as UTF-8
}

// A console, not any character device (NUL is one too).
bool inputIsTerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

// The given argv is ignored because its texts are in the ANSI code page, which cannot hold every
// name. The wide command line is split again instead, and the loop starts at 1 to skip the
// program.
std::vector<std::string> arguments(int, char**) {
  std::vector<std::string> out;
  int n = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &n);
  for (int i = 1; list && i < n; ++i) out.push_back(narrow(list[i]));
  // CommandLineToArgvW() returns one block for the whole list, which the caller frees with
  // LocalFree().
  if (list) LocalFree(list);
  return out;
}

std::string programFolder() {
  wchar_t buffer[32768];
  const DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
  std::string path = narrow(std::wstring(buffer, n));
  // Keeps the last separator. With none in the path, npos + 1 wraps to 0 and the result is empty.
  return path.substr(0, path.find_last_of("\\/") + 1);
}

std::string makeScratchFolder(const std::string& parent) {
  std::wstring base;
  if (parent.empty()) {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, buffer);
    // A result above MAX_PATH is the size that would have been needed, not the length of a text in
    // the buffer.
    if (n == 0 || n > MAX_PATH) return std::string();
    base.assign(buffer, n);
  } else {
    base = wide(parent);
  }
  if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
  // CreateDirectoryW() fails on a name that exists, so success means the folder is new. Adding
  // attempt changes the name even when the clock has not ticked; an error other than a taken name
  // would only repeat, so it ends the search.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::wstring name = base + L"zelvar-replay-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount() + attempt);
    if (CreateDirectoryW(name.c_str(), nullptr)) return narrow(name);
    if (GetLastError() != ERROR_ALREADY_EXISTS) return std::string();
  }
  return std::string();
}

void removeFolderTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(wide(path)), ignored);
}

std::string absolutePath(const std::string& path) {
  wchar_t buffer[32768];
  const DWORD n = GetFullPathNameW(wide(path).c_str(), 32768, buffer, nullptr);
  // A result of 0 is a failure and one of 32768 or more means that the buffer was too small; in
  // both cases the path is returned as given.
  return n && n < 32768 ? narrow(std::wstring(buffer, n)) : path;
}

namespace {

// Empty until setProgramDataFolder() has succeeded, which is how programDataFolder() knows whether
// a folder was chosen.
std::wstring& chosenProgramData() {
  static std::wstring folder;
  return folder;
}

// The known folder FOLDERID_ProgramData at the chosen folder.
class ChosenProgramData : public IKnownFolder {
 public:
  // COM requires the out pointer to be null when an interface is refused, so it is cleared before
  // the test.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (id != IID_IUnknown && id != IID_IKnownFolder) return E_NOINTERFACE;
    *out = static_cast<IKnownFolder*>(this);
    AddRef();
    return S_OK;
  }
  // Counted with interlocked operations, so references may be taken and released on different
  // threads.
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&count_)); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&count_);
    // The object owns itself and goes with its last reference, so it has to be created with new.
    // The count is copied to left first, as count_ is gone after this line.
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }
  HRESULT STDMETHODCALLTYPE GetId(KNOWNFOLDERID* id) override {
    if (!id) return E_POINTER;
    *id = FOLDERID_ProgramData;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCategory(KF_CATEGORY* category) override {
    if (!category) return E_POINTER;
    *category = KF_CATEGORY_FIXED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetShellItem(DWORD, REFIID, void**) override { return E_NOTIMPL; }
  // The caller frees the path with CoTaskMemFree(), hence the matching allocation. The size
  // includes the closing zero: "C:\Data" has 7 characters and takes 8 * 2 = 16 bytes. The folder
  // is read at the time of the call, so an object handed out earlier also reports a newer choice.
  HRESULT STDMETHODCALLTYPE GetPath(DWORD, LPWSTR* path) override {
    if (!path) return E_POINTER;
    const std::wstring& folder = chosenProgramData();
    const std::size_t bytes = (folder.size() + 1) * sizeof(wchar_t);
    *path = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*path) return E_OUTOFMEMORY;
    std::memcpy(*path, folder.c_str(), bytes);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetPath(DWORD, LPCWSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDList(DWORD, PIDLIST_ABSOLUTE*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolderType(FOLDERTYPEID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetRedirectionCapabilities(KF_REDIRECTION_CAPABILITIES*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFolderDefinition(KNOWNFOLDER_DEFINITION*) override { return E_NOTIMPL; }

 private:
  // Private, so that code outside the class cannot delete the object or put it on the stack;
  // Release() is the only way out.
  virtual ~ChosenProgramData() = default;
  // Starts at 1 for the reference that GetFolder() passes to its caller, which is why no AddRef()
  // is made there.
  LONG count_ = 1;
};

// The known-folder manager of this process: FOLDERID_ProgramData is the
// chosen folder, every other question goes to the system's manager.
class ChosenFolderManager : public IKnownFolderManager, public IClassFactory {
 public:
  // Keeps the pointer without AddRef(), taking over the reference the caller got from
  // CoCreateInstance().
  explicit ChosenFolderManager(IKnownFolderManager* system) : system_(system) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    // The two interfaces are separate bases with different addresses, so each needs its own cast.
    // IUnknown always goes through the same base, because COM compares objects by that pointer.
    if (id == IID_IUnknown || id == IID_IKnownFolderManager) *out = static_cast<IKnownFolderManager*>(this);
    else if (id == IID_IClassFactory) *out = static_cast<IClassFactory*>(this);
    else return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  // Kept for the process's life: the add-in may ask at any time.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  // The fixed counts never reach 0, so no number of releases destroys the object.
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The manager is its own class factory: creating an instance gives this same object under the
  // interface asked for. Aggregation is refused, as the object has no outer object to pass its
  // questions to.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** out) override {
    if (outer) return CLASS_E_NOAGGREGATION;
    return QueryInterface(id, out);
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FolderIdFromCsidl(int csidl, KNOWNFOLDERID* id) override {
    return system_->FolderIdFromCsidl(csidl, id);
  }
  HRESULT STDMETHODCALLTYPE FolderIdToCsidl(REFKNOWNFOLDERID id, int* csidl) override {
    return system_->FolderIdToCsidl(id, csidl);
  }
  HRESULT STDMETHODCALLTYPE GetFolderIds(KNOWNFOLDERID** ids, UINT* count) override {
    return system_->GetFolderIds(ids, count);
  }
  // The one lookup that is diverted. Lookups by name, path or item list below go to the system's
  // manager unchanged.
  HRESULT STDMETHODCALLTYPE GetFolder(REFKNOWNFOLDERID id, IKnownFolder** folder) override {
    if (!folder) return E_POINTER;
    if (!IsEqualGUID(id, FOLDERID_ProgramData)) return system_->GetFolder(id, folder);
    *folder = new ChosenProgramData();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetFolderByName(LPCWSTR name, IKnownFolder** folder) override {
    return system_->GetFolderByName(name, folder);
  }
  // Registering, like unregistering and redirecting below, would change the user's system-wide
  // folders, so it is refused rather than passed on.
  HRESULT STDMETHODCALLTYPE RegisterFolder(REFKNOWNFOLDERID, const KNOWNFOLDER_DEFINITION*) override {
    return E_ACCESSDENIED;
  }
  HRESULT STDMETHODCALLTYPE UnregisterFolder(REFKNOWNFOLDERID) override { return E_ACCESSDENIED; }
  HRESULT STDMETHODCALLTYPE FindFolderFromPath(LPCWSTR path, FFFP_MODE mode, IKnownFolder** folder) override {
    return system_->FindFolderFromPath(path, mode, folder);
  }
  HRESULT STDMETHODCALLTYPE FindFolderFromIDList(PCIDLIST_ABSOLUTE list, IKnownFolder** folder) override {
    return system_->FindFolderFromIDList(list, folder);
  }
  HRESULT STDMETHODCALLTYPE Redirect(REFKNOWNFOLDERID, HWND, KF_REDIRECT_FLAGS, LPCWSTR, UINT, const KNOWNFOLDERID*,
                                     LPWSTR*) override {
    return E_ACCESSDENIED;  // nothing of the user's is changed from here
  }

 private:
  IKnownFolderManager* system_;
};

}  // namespace

std::string programDataFolder() {
  // The choice comes first, so that the console looks in the folder the add-in is given.
  if (!chosenProgramData().empty()) return narrow(chosenProgramData());
  wchar_t* folder = nullptr;
  std::string out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &folder))) out = narrow(folder);
  // Called on failure too; CoTaskMemFree() accepts null.
  CoTaskMemFree(folder);
  return out;
}

// The add-in asks the known-folder manager through COM: this process
// registers a manager of its own, which answers FOLDERID_ProgramData with the
// chosen folder. Nothing outside the process changes.
bool setProgramDataFolder(const std::string& folder) {
  // Made absolute so that a later change of the current folder does not move it. Closing
  // separators are then cut while more than three characters remain: "D:\data\" becomes "D:\data",
  // but "D:\" stays, since "D:" alone would mean the current folder of that drive.
  std::wstring chosen = wide(absolutePath(folder));
  while (chosen.size() > 3 && (chosen.back() == L'\\' || chosen.back() == L'/')) chosen.pop_back();
  if (chosen.empty()) return false;
  // The registration is made once per process. A later call finds manager set and only replaces
  // the folder.
  static ChosenFolderManager* manager = nullptr;
  if (!manager) {
    // The system's manager has to be fetched before the registration below. Afterwards the same
    // request in this process would reach our own object, which would then forward to itself.
    IKnownFolderManager* system = nullptr;
    if (FAILED(CoCreateInstance(CLSID_KnownFolderManager, nullptr, CLSCTX_INPROC_SERVER, IID_IKnownFolderManager,
                                reinterpret_cast<void**>(&system))))
      return false;
    auto* made = new ChosenFolderManager(system);
    // The cookie is not kept, because the registration is never revoked and lasts as long as the
    // process.
    DWORD cookie = 0;
    if (FAILED(CoRegisterClassObject(CLSID_KnownFolderManager, static_cast<IClassFactory*>(made),
                                     CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie)))
      return false;
    // Set only after the registration has succeeded, so a failed attempt is tried again on the
    // next call.
    manager = made;
  }
  // Stored last: after a failure programDataFolder() goes on reporting the folder that is really
  // in force.
  chosenProgramData() = chosen;
  return true;
}

void write(std::FILE* stream, const std::string& utf8) {
  // Text still in the C stream's buffer has to go out first, since WriteConsoleW() bypasses that
  // buffer and would overtake it.
  std::fflush(stream);
  HANDLE h = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // This fails for a file or a pipe, which then gets the UTF-8 bytes through the C stream.
  if (!GetConsoleMode(h, &mode)) {
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
    std::fflush(stream);
    return;
  }
  // The console's own line ends; the C run-time would write "\r\n" for "\n" too.
  std::wstring text;
  // "a\nb" goes out as a, CR, LF, b.
  for (wchar_t c : wide(utf8)) {
    if (c == L'\n') text += L'\r';
    text += c;
  }
  // Written in parts of at most 8192 units: a text of 20000 goes as 8192, 8192 and 3616. The
  // position moves by what was really written, and a write of nothing ends the loop, which would
  // otherwise never finish.
  for (size_t at = 0; at < text.size();) {
    DWORD n = 0;
    const DWORD part = static_cast<DWORD>(std::min<size_t>(text.size() - at, 8192));
    if (!WriteConsoleW(h, text.data() + at, part, &n, nullptr) || n == 0) break;
    at += n;
  }
}

bool readFile(const std::string& path, std::string& bytes) {
  FILE* f = _wfopen(wide(path).c_str(), L"rb");
  if (!f) return false;
  bytes.clear();
  char buffer[65536];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
  // fread() returns 0 both at the end and on an error, and only ferror() tells them apart. After
  // an error bytes holds the part that was read.
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  FILE* f = _wfopen(wide(path).c_str(), L"wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose() writes out what is still buffered, so its failure is a failed write too. It stands
  // first in the condition so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

bool fileExists(const std::string& path) {
  const DWORD a = GetFileAttributesW(wide(path).c_str());
  // The call succeeds for folders as well, so they are ruled out by their attribute.
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

void removeFile(const std::string& path) { DeleteFileW(wide(path).c_str()); }

bool makeFolder(const std::string& path) { return CreateDirectoryW(wide(path).c_str(), nullptr) != 0; }

void removeEmptyFolder(const std::string& path) { RemoveDirectoryW(wide(path).c_str()); }

int64_t nowSeconds() { return static_cast<int64_t>(_time64(nullptr)); }

std::string localTimeText(int64_t seconds) {
  const __time64_t t = seconds;
  std::tm local{};
  char text[32];
  if (_localtime64_s(&local, &t) != 0 || !std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local)) return std::string();
  return text;
}

// The add-in reads and writes its configuration files in the ANSI code page.
std::string configFileText(const std::string& utf8) { return narrow(wide(utf8), CP_ACP); }

// Converts in two passes, the first only counting the UTF-16 units needed. Empty input counts as
// 0, skips the second pass and gives empty text.
std::string configFileUtf8(const std::string& bytes) {
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &w[0], n);
  return narrow(w);
}

}  // namespace zc
