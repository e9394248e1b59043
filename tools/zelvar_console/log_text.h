#pragma once
// A text the add-in made one line in its log as it was: "\r", "\n", "\xHH",
// and a run of backslashes before "n", "r" or "x" halved (zlog/escape.h);
// any other run is the text's own. Shared by the console's replay and the
// replaying device library.
#include <string>

namespace zc {

std::string unescapedLogText(const std::string& text);

}  // namespace zc
