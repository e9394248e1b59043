#include "barcode_svg.h"

#include <zint.h>

#include <cstdio>
#include <memory>

namespace zc {

namespace {

struct Kind {
  const char* name;
  int symbology;
  int inputMode;
};
// Values go in as the bytes given; a QR code's text beyond ASCII is marked as
// UTF-8 (ECI 26) so that readers do not take it for Shift JIS.
const Kind kKinds[] = {
    {"EAN-8", BARCODE_EANX, DATA_MODE},
    {"EAN-13", BARCODE_EANX, DATA_MODE},
    {"CODE39", BARCODE_CODE39, DATA_MODE},
    {"QR", BARCODE_QRCODE, DATA_MODE},
};

// One CSS pixel is this many of zint's units (two units a module): 3 pixels a module.
constexpr float kPixels = 1.5f;

// Numbers written with '.' whatever the C locale says.
std::string number(float v) {
  const long hundredths = static_cast<long>(v * 100 + (v < 0 ? -0.5f : 0.5f));
  std::string out = hundredths < 0 ? "-" : "";
  const long a = hundredths < 0 ? -hundredths : hundredths;
  out += std::to_string(a / 100);
  if (a % 100) out += "." + std::string(a % 100 < 10 ? "0" : "") + std::to_string(a % 100);
  return out;
}

std::string escaped(const unsigned char* text) {
  std::string out;
  for (; text && *text; ++text) {
    switch (*text) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += static_cast<char>(*text);
    }
  }
  return out;
}

struct Delete {
  void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

}  // namespace

bool barcodeSvg(const std::string& type, const std::string& value, std::string& svg, std::string& error) {
  const Kind* kind = nullptr;
  for (const Kind& k : kKinds)
    if (type == k.name) kind = &k;
  if (!kind) {
    error = "no such barcode type";
    return false;
  }
  std::unique_ptr<zint_symbol, Delete> symbol(ZBarcode_Create());
  if (!symbol) {
    error = "out of memory";
    return false;
  }
  // An EAN of full length carries its check digit: zint checks it rather than
  // taking the digits for a shorter code's.
  const bool withCheck = kind->symbology == BARCODE_EANX && (value.size() == 8 || value.size() == 13);
  symbol->symbology = withCheck ? BARCODE_EANX_CHK : kind->symbology;
  symbol->input_mode = kind->inputMode;
  symbol->output_options |= BARCODE_QUIET_ZONES;
  bool ascii = true;
  for (unsigned char c : value) ascii = ascii && c < 0x80;
  if (kind->symbology == BARCODE_QRCODE && !ascii) symbol->eci = 26;
  const int encoded = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(value.data()),
                                      static_cast<int>(value.size()));
  if (encoded >= ZINT_ERROR || value.empty() || ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR ||
      !symbol->vector) {
    error = value.empty() ? "an empty value" : symbol->errtxt;
    return false;
  }
  const zint_vector& v = *symbol->vector;
  svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(v.width * kPixels) + "\" height=\"" +
        number(v.height * kPixels) + "\" viewBox=\"0 0 " + number(v.width) + " " + number(v.height) +
        "\" shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"" + type + " " +
        escaped(reinterpret_cast<const unsigned char*>(value.c_str())) + "\">";
  svg += "<rect width=\"" + number(v.width) + "\" height=\"" + number(v.height) + "\" fill=\"#fff\"/><g fill=\"#000\">";
  for (const zint_vector_rect* r = v.rectangles; r; r = r->next)
    svg += "<rect x=\"" + number(r->x) + "\" y=\"" + number(r->y) + "\" width=\"" + number(r->width) +
           "\" height=\"" + number(r->height) + "\"/>";
  for (const zint_vector_circle* c = v.circles; c; c = c->next)
    svg += "<circle cx=\"" + number(c->x) + "\" cy=\"" + number(c->y) + "\" r=\"" + number(c->diameter / 2) + "\"/>";
  svg += "</g>";
  static const char* const kAnchor[] = {"middle", "start", "end"};
  for (const zint_vector_string* s = v.strings; s; s = s->next)
    svg += "<text x=\"" + number(s->x) + "\" y=\"" + number(s->y) + "\" font-size=\"" + number(s->fsize) +
           "\" text-anchor=\"" + kAnchor[s->halign >= 0 && s->halign <= 2 ? s->halign : 0] +
           "\" font-family=\"monospace\">" + escaped(s->text) + "</text>";
  svg += "</svg>";
  return true;
}

}  // namespace zc
