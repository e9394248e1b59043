/*
 * Compresses what a file holds past an offset into a single gzip member in memory, streaming it
 * through zlib in fixed chunks. Because the offset advances with each read, calling again with the
 * same variable picks up only bytes appended since.
 */
#include "zlog/gzip_member.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/platform.h"

namespace zlog {
namespace {

constexpr std::size_t kChunk = 1 << 16;
constexpr int kGzipWindow = 15 + 16;  // the largest window, with the gzip wrapper

}  // namespace

bool gzipFile(const platform::WideString& path, std::uint64_t& offset, std::string& members) {
  std::FILE* file = platform::openFile(path, "rb");
  if (!file) return false;
  // Whole chunks up to the offset are read past: no seek is needed on a
  // file of any size.
  for (std::uint64_t skipped = 0; skipped < offset;) {
    char discard[4096];
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(sizeof discard, offset - skipped));
    const std::size_t got = std::fread(discard, 1, want, file);
    // A file shorter than the offset ends the skipping here; the probe below then meets the end
    // and nothing is appended.
    if (got == 0) break;
    skipped += got;
  }
  // Nothing past the offset: no member.
  const int next = std::fgetc(file);
  // Without this probe, deflate would still emit a header and trailer for no data.
  if (next == EOF) {
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
  }
  // The probed byte goes back, so it is compressed and counted in the offset.
  std::ungetc(next, file);
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    std::fclose(file);
    return false;
  }
  std::vector<unsigned char> in(kChunk), out(kChunk);
  bool ok = true;
  int flush = Z_NO_FLUSH;
  while (ok && flush != Z_FINISH) {
    const std::size_t got = std::fread(in.data(), 1, in.size(), file);
    if (std::ferror(file)) ok = false;
    offset += got;
    // A short read marks the end: exactly 65536 bytes take one full chunk, then an empty read that
    // finishes the member.
    flush = got < in.size() ? Z_FINISH : Z_NO_FLUSH;
    stream.next_in = in.data();
    stream.avail_in = static_cast<uInt>(got);
    do {
      stream.next_out = out.data();
      stream.avail_out = static_cast<uInt>(out.size());
      if (deflate(&stream, flush) == Z_STREAM_ERROR) ok = false;
      // A completely filled output buffer may mean more is pending, so deflate runs again before
      // new input is read.
      members.append(reinterpret_cast<const char*>(out.data()), out.size() - stream.avail_out);
    } while (ok && stream.avail_out == 0);
  }
  deflateEnd(&stream);
  std::fclose(file);
  return ok;
}

}  // namespace zlog
