#pragma once
// The driver's description, its settings, and the device library's loading:
// none needs a device, none has a result code.
#include <string>

#include "driver/connection.h"
#include "platform/wide.h"
#include "xml/output_documents.h"

namespace driver {

// The driver's name and description in the host's language.
struct DescriptionTexts {
  std::string name;
  std::string description;
};

// Set-up by the component: what the description reports of the log, the
// component folder (where the record of this till's open document is kept;
// empty: none is kept), and the device library.
void setLog(Connection& c, bool enabled, const platform::WideString& path);
void setRecordFolder(Connection& c, const platform::WideString& folder);
void loadLibrary(Connection& c, const platform::WideString& path);

std::string getDescription(const Connection& c, const DescriptionTexts& texts);
std::string getParameters(const xml::SettingsCaptions& captions);
// "Serial" and "Ipaddr"; false for another name or an argument not given as text.
bool setParameter(Connection& c, const Text& name, const Text& value);
std::string getAdditionalActions();

}  // namespace driver
