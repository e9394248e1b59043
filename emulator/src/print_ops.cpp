// Non-fiscal printing: single lines and whole text documents.
#include <cctype>
#include <cstring>

#include "documents_print.h"
#include "operations.h"
#include "requests.h"
#include "vocabulary.h"

namespace zemu {
namespace {

// The loop passes over an empty text, so the return refuses it. unsigned char matters because
// isdigit is undefined for negative values.
bool all_digits(const std::string& text) {
  for (unsigned char c : text)
    if (!std::isdigit(c)) return false;
  return !text.empty();
}

constexpr size_t kMaxQrBytes = 2953;  // binary capacity of the largest QR code

}  // namespace

std::string text_item_problem(int text_type, const std::string& text) {
  switch (text_type) {
    case 1: return "";
    // The shorter length is the code without its check digit, the longer one with it; the digit's
    // value is not checked here.
    case 2: return all_digits(text) && (text.size() == 7 || text.size() == 8) ? "" : "EAN-8 takes 7 or 8 digits";
    case 3: return all_digits(text) && (text.size() == 12 || text.size() == 13) ? "" : "EAN-13 takes 12 or 13 digits";
    case 4:
      if (text.empty()) return "an empty CODE39 barcode";
      // strchr also finds the terminating null of its list, so a null character inside the text
      // needs its own test.
      for (char c : text)
        if (!std::strchr("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", c) || c == '\0')
          return "CODE39 takes digits, capitals and - . $ / + % and space";
      return "";
    // size counts bytes, so a non-ASCII character uses up two or more.
    case 5: return !text.empty() && text.size() <= kMaxQrBytes ? "" : "a QR code takes 1 to 2953 bytes";
    default: return "unknown text_type";
  }
}

Outcome print(Device& d, const nlohmann::json& request) {
  // Loose printing is refused while a document is open, so its lines cannot land inside that
  // document.
  if (auto no = if_document_open(d.reg)) return *no;
  int text_type = static_cast<int>(integer_of(request, "text_type"));
  std::string text = text_of(request, "text");
  std::string problem = text_item_problem(text_type, text);
  if (!problem.empty()) return failed(kBadParameters, problem);
  // The tape is touched only after the checks, so a refused request leaves no line on it.
  d.tape.begin_loose_line();
  print_text_item(d.tape, text_type, text);
  return done();
}

Outcome print_doc(Device& d, const nlohmann::json& request) {
  if (auto no = if_document_open(d.reg)) return *no;
  d.tape.begin_document();
  d.tape.text(text_of(request, "text"));
  return done();
}

}  // namespace zemu
