#include "xml/check_package.h"

#include <tinyxml2.h>

#include "config/log.h"
#include "xml/barcode_value.h"
#include "xml/date_time.h"
#include "xml/item_kind.h"
#include "xml/number_text.h"

namespace xml {

namespace {

using tinyxml2::XMLElement;

constexpr const char* kLogContext = "CheckPackage::CheckPackage";

// Attribute readers: a missing attribute leaves the field as it is.
void readText(const XMLElement& e, const char* name, std::string& out) {
  if (const char* value = e.Attribute(name)) out = value;
}
void readInteger(const XMLElement& e, const char* name, std::int32_t& out) {
  if (const char* value = e.Attribute(name)) out = xml::readInteger(value);
}
void readReal(const XMLElement& e, const char* name, double& out) {
  if (const char* value = e.Attribute(name)) out = xml::readReal(value);
}

void readCorrection(const XMLElement& e, CorrectionData& c) {
  readInteger(e, "Type", c.type);
  readText(e, "Description", c.description);
  if (const char* date = e.Attribute("Date")) c.date = parseDateTime(date);
  readText(e, "Number", c.number);
}

// Agent and vendor data count only when their element carries an attribute.
void readAgent(const XMLElement* e, AgentData& a) {
  if (!e || !e->FirstAttribute()) return;
  ZLOG(kLogContext, "agent data here");
  a.present = true;
  readText(*e, "Code", a.code);
  readText(*e, "UUID", a.uuid);
  readInteger(*e, "AgentType", a.agentType);
  readText(*e, "AgentOperation", a.agentOperation);
  readText(*e, "AgentPhone", a.agentPhone);
  readText(*e, "PaymentProcessorPhone", a.paymentProcessorPhone);
  readText(*e, "AcquirerOperatorPhone", a.acquirerOperatorPhone);
  readText(*e, "AcquirerOperatorName", a.acquirerOperatorName);
  readText(*e, "AcquirerOperatorAddress", a.acquirerOperatorAddress);
  readText(*e, "AcquirerOperatorINN", a.acquirerOperatorInn);
}

void readVendor(const XMLElement* e, VendorData& v) {
  if (!e || !e->FirstAttribute()) return;
  ZLOG(kLogContext, "vendor data here");
  v.present = true;
  readText(*e, "Code", v.code);
  readText(*e, "UUID", v.uuid);
  readText(*e, "VendorName", v.vendorName);
  readText(*e, "VendorPhone", v.vendorPhone);
  readText(*e, "VendorINN", v.vendorInn);
}

void readGoodsCode(const XMLElement& e, GoodCodeData& g) {
  ZLOG(kLogContext, "goods code data here");
  readText(e, "StampType", g.stampType);
  readText(e, "Stamp", g.stamp);
  readText(e, "GTIN", g.gtin);
  readText(e, "SerialNumber", g.serialNumber);
  readText(e, "MarkingCode", g.markingCode);
}

void readParameters(const XMLElement& e, CheckPackage& p) {
  readText(e, "CashierName", p.cashierName);
  if (e.Attribute("CashierInn")) {
    readText(e, "CashierInn", p.cashierInn);
  } else {
    readText(e, "CashierINN", p.cashierInn);  // the spelling of the other documents
  }
  readInteger(e, "OperationType", p.operationType);
  if (const XMLElement* c = e.FirstChildElement("CorrectionData")) readCorrection(*c, p.correction);
  readInteger(e, "TaxationSystem", p.taxationSystem);
  readText(e, "CustomerInfo", p.customerInfo);
  readText(e, "CustomerINN", p.customerInn);
  readText(e, "CustomerEmail", p.customerEmail);
  readText(e, "CustomerPhone", p.customerPhone);
  readText(e, "SenderEmail", p.senderEmail);
  readText(e, "SaleAddress", p.saleAddress);
  readText(e, "SaleLocation", p.saleLocation);
  readInteger(e, "AgentType", p.agentType);
  readAgent(e.FirstChildElement("AgentData"), p.agent);
  readVendor(e.FirstChildElement("VendorData"), p.vendor);
  if (const XMLElement* u = e.FirstChildElement("UserAttribute")) {
    readText(*u, "Name", p.userAttribute.name);
    readText(*u, "Value", p.userAttribute.value);
  }
  readText(e, "AdditionalAttribute", p.additionalAttribute);
}

void readFiscalString(const XMLElement& e, CheckItem& item) {
  item.kind = kFiscalString;
  readText(e, "Name", item.name);
  readReal(e, "Quantity", item.quantity);
  readReal(e, "PriceWithDiscount", item.priceWithDiscount);
  readReal(e, "AmountWithDiscount", item.amountWithDiscount);
  item.hasAmountWithDiscount = e.Attribute("AmountWithDiscount") != nullptr;
  readReal(e, "DiscountAmount", item.discountAmount);
  readInteger(e, "Department", item.department);
  readText(e, "VATRate", item.vatRate);
  readReal(e, "VATAmount", item.vatAmount);
  readInteger(e, "PaymentMethod", item.paymentMethod);
  readInteger(e, "CalculationSubject", item.calculationSubject);
  readInteger(e, "CalculationAgent", item.calculationAgent);
  readAgent(e.FirstChildElement("AgentData"), item.agent);
  readVendor(e.FirstChildElement("VendorData"), item.vendor);
  readText(e, "MeasurementUnit", item.measurementUnit);
  if (const XMLElement* g = e.FirstChildElement("GoodCodeData")) readGoodsCode(*g, item.goodsCode);
  readText(e, "CountryOfOrigin", item.countryOfOrigin);
  readText(e, "CustomDeclaration", item.customsDeclaration);
  readText(e, "AdditionalAttribute", item.additionalAttribute);
  readReal(e, "ExciseAmount", item.exciseAmount);
}

// A barcode of a type none of the four names is a text line with no text.
void readBarcode(const XMLElement& e, CheckItem& item) {
  readText(e, "Type", item.barcodeType);
  readBarcodeValue(e, item.barcodeValue);
  item.kind = itemKindOf(item.barcodeType);
  if (!isBarcode(item.kind)) item.kind = kTextString;
}

CheckItem readPosition(const XMLElement& e) {
  CheckItem item;
  const std::string name = e.Name();
  item.knownElement = true;
  if (name == "FiscalString") {
    readFiscalString(e, item);
  } else if (name == "TextString") {
    item.kind = kTextString;
    readText(e, "Text", item.text);
  } else if (name == "Barcode") {
    readBarcode(e, item);
  } else {
    item.knownElement = false;  // kept as a position with every default
  }
  return item;
}

void readPayments(const XMLElement& e, CheckPackage& p) {
  readReal(e, "Cash", p.cash);
  readReal(e, "ElectronicPayment", p.electronicPayment);
  readReal(e, "PrePayment", p.prePayment);
  readReal(e, "PostPayment", p.postPayment);
  readReal(e, "Barter", p.barter);
}

}  // namespace

CheckPackage::CheckPackage(const std::string& text) {
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  if (doc.Parse(text.c_str()) != tinyxml2::XML_SUCCESS) return;
  const XMLElement* root = doc.RootElement();
  if (!root) return;
  if (const XMLElement* e = root->FirstChildElement("Parameters")) readParameters(*e, *this);
  if (const XMLElement* list = root->FirstChildElement("Positions")) {
    for (const XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
      positions.push_back(readPosition(*e));
  }
  if (const XMLElement* e = root->FirstChildElement("Payments")) readPayments(*e, *this);
}

}  // namespace xml
