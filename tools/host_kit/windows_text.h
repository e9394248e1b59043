#pragma once
// Windows only: UTF-8 to the system's wide characters and back, for the
// system's W calls.
#include <string>

namespace host_kit {

std::wstring wide(const std::string& utf8);
// `codePage` 65001 is UTF-8 (CP_UTF8); 0 the system's ANSI page (CP_ACP).
std::string narrow(const std::wstring& text, unsigned codePage = 65001);

}  // namespace host_kit
