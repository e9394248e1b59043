#pragma once
// A rolled log file kept in gzip form: appended as one more member to a
// .gz file, which zcat, zgrep and the replay read as one text.
#include <cstdint>
#include <string>

#include "platform/wide.h"

namespace zlog {

// The file's bytes from `offset` to its end as one gzip member, appended to
// `members`; `offset` moves past them. False when the file cannot be read.
bool gzipFile(const platform::WideString& path, std::uint64_t& offset, std::string& members);

}  // namespace zlog
