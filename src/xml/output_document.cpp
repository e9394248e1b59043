/*
 * Keeps one parsed template and a pointer into its tree, through which the setters write
 * attributes. Values other than text are formatted here before they reach the XML library, so its
 * own number formatting plays no part. toText prints whatever has been set by then.
 */
#include "xml/output_document.h"

#include <tinyxml2.h>

#include "xml/date_time.h"
#include "xml/printing.h"
#include "xml/value_forms.h"
#include "xml/xml_chars.h"

namespace xml {

OutputDocument::OutputDocument(const char* templateText, bool underRoot)
    : doc_(new tinyxml2::XMLDocument) {
  doc_->Parse(templateText);
  target_ = doc_->RootElement();
  // target_ is owned by doc_ and lives as long as it does. With the receipt template it moves from
  // OutputParameters to Parameters.
  if (underRoot) target_ = target_->FirstChildElement();
}

// Defined where XMLDocument is a complete type, which unique_ptr needs to delete it.
OutputDocument::~OutputDocument() = default;

std::string OutputDocument::toText() const { return printCompact(*doc_); }

void OutputDocument::setText(const char* name, const std::string& value) {
  // A device text may hold what XML cannot carry; the host must still parse it.
  target_->SetAttribute(name, xmlCharacters(value).c_str());
}

void OutputDocument::setBool(const char* name, bool value) {
  target_->SetAttribute(name, boolText(value));
}

void OutputDocument::setSigned(const char* name, std::int32_t value) {
  target_->SetAttribute(name, signedText(value).c_str());
}

void OutputDocument::setUnsigned(const char* name, std::uint32_t value) {
  target_->SetAttribute(name, unsignedText(value).c_str());
}

void OutputDocument::setReal(const char* name, double value) {
  target_->SetAttribute(name, realText(value).c_str());
}

void OutputDocument::setDateTime(const char* name, std::int64_t seconds) {
  target_->SetAttribute(name, formatDateTime(seconds).c_str());
}

}  // namespace xml
