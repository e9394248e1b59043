#pragma once
// A text document's characters as the host wrote them, the way the receipt's
// reader (tinyxml2) takes a text line, for the stream reader (expat) that
// would take them otherwise: an '&' that starts no predefined or numeric
// reference is the character itself, a tab, line feed or carriage return in
// an attribute stays (a carriage return, alone or before a line feed, as a
// line feed), and the document type declaration is left out, so that
// nothing it declares (entities, attribute defaults) reaches the document.
#include <cstddef>
#include <string>

namespace xml {

class AsWritten {
 public:
  // Appends what the parser is to read of the next `size` bytes to `out`.
  // What a piece cuts (a reference, the start of markup) is held for the
  // next one; `last` ends the text.
  void feed(const char* data, std::size_t size, bool last, std::string& out);

 private:
  enum class State : unsigned char { content, startTag, value, endTag, comment, cdata, pi, declaration };
  void step(char c, std::string& out);
  // A held "&..." or "<..." with `c` after it; false when `c` is still to be
  // read as a character of its own.
  bool holdReference(char c, std::string& out);
  bool holdMarkup(char c, std::string& out);
  void endReference(std::string& out);

  State state = State::content;
  char quote = 0;         // of the attribute value, or within the declaration
  int brackets = 0;       // the declaration's internal subset
  bool afterCr = false;   // a carriage return in a value, written as a line feed
  std::string held;       // an undecided "&..." or "<!..."
  char last2[2] = {0, 0}; // the two characters before, for the ends of comments, CDATA and PIs
};

}  // namespace xml
