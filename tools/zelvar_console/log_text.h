#pragma once
// A text the add-in made one line in its log ("\\", "\r", "\n", "\xHH") as
// it was; a backslash that starts none of these is the text's own. Shared by
// the console's replay and the replaying device library.
#include <string>

namespace zc {

std::string unescapedLogText(const std::string& text);

}  // namespace zc
