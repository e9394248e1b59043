#pragma once
// The tape as a page that looks like the paper: one document after another,
// each headed by its fiscal document number, fixed-width lines, barcodes as
// images. Self-contained: inline SVG and style, nothing fetched.
#include <string>
#include <vector>

#include "paper.h"

namespace zc {

struct TapePage {
  std::string html;
  std::vector<std::string> problems;  // barcodes zint could not draw (their text stays)
};

TapePage tapePage(const std::vector<PaperDocument>& documents);

}  // namespace zc
