#pragma once
// A barcode as the register prints it, drawn by zint as inline SVG.
#include <string>

namespace zc {

// type as the tape names it: "EAN-8", "EAN-13", "CODE39" or "QR". False with
// zint's reason when the value cannot be that barcode (a wrong check digit).
bool barcodeSvg(const std::string& type, const std::string& value, std::string& svg, std::string& error);

}  // namespace zc
