#pragma once
// Buyers' personal data kept out of the log: the e-mail keeps its first
// letter and its domain (b***@example.com), the phone and the INN their last
// four digits (***4567), the name its initials (И. П.). Found as the
// package's attributes CustomerEmail, CustomerPhone, CustomerInfo and
// CustomerINN, as the requests' and answers' JSON members client_contact,
// client_name and client_inn, and as "client_name = ..." where an answer's
// member is logged. Names are matched in any letter case, with blanks
// around "=" or ":" (real ones or as a record escapes them, "\n", "\x09"),
// and a JSON string is read to its end with its escapes. Free text (position
// names, text lines, barcodes) is not looked into. Masking a masked text
// changes nothing.
#include <string>

namespace zlog {

// Whether the text holds a name masking would look at; false is quick.
bool mayHoldPersonalData(const std::string& text);
// The text with every such value masked.
std::string maskPersonalData(const std::string& text);

// The masked forms of one value.
std::string maskedEmail(const std::string& value);
std::string maskedDigits(const std::string& value);  // phone, INN
std::string maskedName(const std::string& value);
// client_contact: an e-mail when it has an '@', else a phone.
std::string maskedContact(const std::string& value);

}  // namespace zlog
