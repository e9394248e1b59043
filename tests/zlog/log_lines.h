#pragma once
// Reading a log file back as lines, and matching a line against its shape.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include <zlib.h>

#include "support/test_files.h"
#include "zlog/log.h"

namespace testfiles {

// A log file's text: a .gz file unpacked, every member in order, each of
// which must be whole.
inline std::string logText(const WideString& path) {
  const std::string bytes = readFile(path);
  if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1F || static_cast<unsigned char>(bytes[1]) != 0x8B)
    return bytes;
  std::string text;
  z_stream stream{};
  EXPECT_EQ(inflateInit2(&stream, 15 + 16), Z_OK);
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  char out[65536];
  int result = Z_OK;
  while (stream.avail_in > 0 || result == Z_OK) {
    if (result == Z_STREAM_END) inflateReset(&stream);
    stream.next_out = reinterpret_cast<Bytef*>(out);
    stream.avail_out = sizeof out;
    result = inflate(&stream, Z_NO_FLUSH);
    text.append(out, sizeof out - stream.avail_out);
    if (result != Z_OK && result != Z_STREAM_END) break;
    if (result == Z_STREAM_END && stream.avail_in == 0) break;
  }
  EXPECT_EQ(result, Z_STREAM_END) << "a whole last member";
  inflateEnd(&stream);
  return text;
}

// The file split at the platform's line ends; every line end must be one.
// What this process logged is handed to the file first, as the end of a
// host call would.
inline std::vector<std::string> logLines(const WideString& path) {
  zlog::flush();
  const std::string data = readFile(path);
  const std::string end = platform::kLineEnd;
  std::vector<std::string> out;
  std::size_t start = 0, found;
  while ((found = data.find(end, start)) != std::string::npos) {
    out.push_back(data.substr(start, found - start));
    start = found + end.size();
  }
  EXPECT_EQ(start, data.size()) << "the file ends with a line end";
  for (const std::string& line : out) EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  return out;
}

// In a shape '#' stands for one digit and '%' for one or more; every other
// character stands for itself. Gives the numbers '%' stood for, or nothing
// (and a failure) when the line has another shape.
inline std::vector<std::string> match(const std::string& line, const std::string& shape) {
  std::vector<std::string> numbers;
  const auto digit = [&line](std::size_t at) {
    return at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]));
  };
  std::size_t at = 0;
  bool fits = true;
  for (std::size_t s = 0; s < shape.size() && fits; ++s) {
    if (shape[s] == '#') {
      fits = digit(at++);
    } else if (shape[s] == '%') {
      const std::size_t start = at;
      while (digit(at)) ++at;
      fits = at > start;
      numbers.push_back(line.substr(start, at - start));
    } else {
      fits = at < line.size() && line[at++] == shape[s];
    }
  }
  if (!fits || at != line.size()) {
    ADD_FAILURE() << line << "\n  does not have the shape\n" << shape;
    numbers.clear();
  }
  return numbers;
}

}  // namespace testfiles
