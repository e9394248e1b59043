#pragma once
// Common ground of the result documents: a document parsed from its fixed
// template, an element that carries the attributes, one writer per value form
// (setting an attribute again replaces its value where it stands), and
// compact printing.
#include <cstdint>
#include <memory>
#include <string>

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace xml {

class OutputDocument {
 public:
  OutputDocument(const OutputDocument&) = delete;
  OutputDocument& operator=(const OutputDocument&) = delete;

  // One line of UTF-8: the template's declaration, then the elements.
  std::string toText() const;

 protected:
  // `templateText` must parse; `underRoot` puts the attributes on the root's
  // first child element instead of the root.
  OutputDocument(const char* templateText, bool underRoot);
  ~OutputDocument();

  void setText(const char* name, const std::string& value);
  void setBool(const char* name, bool value);
  void setSigned(const char* name, std::int32_t value);    // "%d"
  void setUnsigned(const char* name, std::uint32_t value); // "%u"
  void setReal(const char* name, double value);            // "%.17g"
  void setDateTime(const char* name, std::int64_t seconds);

  tinyxml2::XMLDocument& document() { return *doc_; }
  tinyxml2::XMLElement& target() { return *target_; }

 private:
  std::unique_ptr<tinyxml2::XMLDocument> doc_;
  tinyxml2::XMLElement* target_ = nullptr;
};

}  // namespace xml
