/*
 * Builds one HTML page from the printed documents, each a section with a heading, text blocks and
 * barcode images in the order of the paper. The width is measured over all documents first, so
 * every section gets the same one. Text from the documents passes through escaped() on its way
 * into the page, while the SVG goes in as markup. A barcode that cannot be drawn does not stop the
 * page: its text stays and a message joins the problems.
 */
#include "tape_html.h"

#include "barcode_svg.h"
#include "texts.h"
#include "xml_layout.h"

namespace zc {

namespace {

// Each character is looked at once, so an ampersand just written is not escaped again: a<b&c
// becomes a&lt;b&amp;c. Double quotes are covered because the result also stands inside
// double-quoted attributes.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// The paper is as wide as its widest line (the register's line length).
size_t paperWidth(const std::vector<PaperDocument>& documents) {
  // The least width, which also serves a tape without text lines. Barcode lines are not measured.
  size_t width = 32;
  for (const auto& d : documents)
    for (const auto& l : d.lines)
      if (!l.isBarcode() && displayWidth(l.text) > width) width = displayWidth(l.text);
  return width;
}

const char* const kStyle =
    "body{margin:0;padding:24px;background:#d8d8d8;color:#111}"
    "h1{font:bold 16px sans-serif;text-align:center;margin:0 0 16px}"
    ".paper{background:#fff;margin:0 auto 20px;padding:14px 18px;box-shadow:0 1px 4px rgba(0,0,0,.35);"
    "font-family:'DejaVu Sans Mono','Liberation Mono',Consolas,monospace;font-size:14px}"
    ".paper h2{font:bold 13px sans-serif;margin:0 0 10px;padding-bottom:6px;border-bottom:1px dashed #999}"
    "pre{font:inherit;line-height:1.25;margin:0;white-space:pre}"
    ".barcode{text-align:center;margin:8px 0}"
    // A code wider than the paper is drawn at the paper's width, its proportions kept.
    ".barcode svg{display:inline-block;max-width:100%;height:auto}";

}  // namespace

TapePage tapePage(const std::vector<PaperDocument>& documents) {
  TapePage page;
  const std::string width = std::to_string(paperWidth(documents));
  std::string& h = page.html;
  h = "<!DOCTYPE html>\n<html lang=\"" + std::string(russian() ? "ru" : "en") +
      "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(say(Say::TapeHtmlTitle)) + "</title>\n<style>" +
      kStyle + ".paper{width:" + width + "ch}</style>\n</head>\n<body>\n<h1>" + escaped(say(Say::TapeHtmlTitle)) +
      "</h1>\n";
  if (documents.empty()) h += "<p style=\"text-align:center\">" + escaped(say(Say::NothingPrinted)) + "</p>\n";
  for (const auto& d : documents) {
    const std::string heading = d.fiscalNumber ? say(Say::FiscalDocument, {std::to_string(d.fiscalNumber)})
                                               : say(Say::NonFiscalDocument);
    h += "<section class=\"paper\"" + (d.fiscalNumber ? " data-fd=\"" + std::to_string(d.fiscalNumber) + "\"" : "") +
         ">\n<h2>" + escaped(heading) + "</h2>\n";
    std::string text;  // consecutive lines go into one block
    // Called before each image and after the last line. Without the first call, text above a
    // barcode would land below it; an empty block is not written.
    auto flush = [&] {
      if (!text.empty()) h += "<pre>" + text + "</pre>\n";
      text.clear();
    };
    for (const auto& l : d.lines) {
      std::string svg, error;
      if (l.isBarcode() && barcodeSvg(l.barcodeType, l.value, svg, error)) {
        flush();
        h += "<div class=\"barcode\" data-type=\"" + escaped(l.barcodeType) + "\" data-value=\"" + escaped(l.value) +
             "\">" + svg + "</div>\n";
        continue;
      }
      if (l.isBarcode()) page.problems.push_back(say(Say::HtmlNoBarcode, {l.barcodeType, l.value, error}));
      // A barcode line that gave no image arrives here as well and is shown as text.
      text += escaped(l.text) + "\n";
    }
    flush();
    h += "</section>\n";
  }
  h += "</body>\n</html>\n";
  return page;
}

}  // namespace zc
