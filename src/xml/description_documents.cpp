/*
 * Builds three XML documents with tinyxml2 and returns each as text through printCompact. Each
 * function parses a literal that holds the declaration and an empty root, then adds what it has:
 * attributes for the driver description, nested elements for the settings, nothing for the
 * actions.
 */
#include "xml/description_documents.h"

#include <tinyxml2.h>

#include "xml/printing.h"

namespace xml {

namespace {
const char* boolText(bool v) { return v ? "true" : "false"; }
}  // namespace

std::string driverDescriptionXml(const DriverDescription& d) {
  tinyxml2::XMLDocument doc;
  doc.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><DriverDescription/>)");
  // The literal above has a root, so the pointer needs no null check.
  tinyxml2::XMLElement* root = doc.RootElement();
  root->SetAttribute("IntegrationComponent", "true");
  // tinyxml2 copies the value, so the pointer from c_str() need not outlive the call.
  root->SetAttribute("Name", d.name.c_str());
  root->SetAttribute("Description", d.description.c_str());
  root->SetAttribute("EquipmentType", "ККТ");
  root->SetAttribute("MainDriverInstalled", boolText(d.mainDriverInstalled));
  root->SetAttribute("DriverVersion", d.driverVersion.c_str());
  root->SetAttribute("IntegrationComponentVersion", d.componentVersion.c_str());
  root->SetAttribute("DownloadURL", d.downloadUrl.c_str());
  root->SetAttribute("LogIsEnabled", boolText(d.logEnabled));
  root->SetAttribute("LogPath", d.logPath.c_str());
  return printCompact(doc);
}

std::string settingsXml(const SettingsCaptions& captions) {
  tinyxml2::XMLDocument doc;
  doc.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><Settings/>)");
  // NewElement only creates the element; it is not printed until InsertEndChild links it into the
  // tree. The document owns it either way, so nothing is deleted here.
  tinyxml2::XMLElement* page = doc.NewElement("Page");
  page->SetAttribute("Caption", captions.page.c_str());
  tinyxml2::XMLElement* group = doc.NewElement("Group");
  group->SetAttribute("Caption", captions.group.c_str());
  tinyxml2::XMLElement* serial = doc.NewElement("Parameter");
  serial->SetAttribute("Name", "Serial");
  serial->SetAttribute("Caption", captions.serial.c_str());
  tinyxml2::XMLElement* ip = doc.NewElement("Parameter");
  ip->SetAttribute("Name", "Ipaddr");
  ip->SetAttribute("Caption", captions.ipAddress.c_str());
  // Children are appended, so the order of these calls is the order in the text: Serial, then
  // Ipaddr, both in Group, which goes into Page.
  group->InsertEndChild(serial);
  group->InsertEndChild(ip);
  page->InsertEndChild(group);
  doc.RootElement()->InsertEndChild(page);
  return printCompact(doc);
}

std::string actionsXml() {
  tinyxml2::XMLDocument doc;
  doc.Parse(R"(<?xml version="1.0" encoding="UTF-8"?><Actions/>)");
  return printCompact(doc);
}

}  // namespace xml
