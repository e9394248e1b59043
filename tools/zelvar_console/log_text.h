#pragma once
// A text the add-in made one line in its log ("\\", "\r", "\n", "\xHH") as
// it was. Shared by the console's replay and the replaying device library.
#include <string>

namespace zc {

std::string unescapedLogText(const std::string& text);

}  // namespace zc
