/*
 * Fills a CheckPackage from the XML text of a receipt. The constructor parses the text and takes
 * the root's Parameters, Positions and Payments in turn, passing each to free functions that copy
 * attributes into the package's fields. They share one Reader, which writes the first problem
 * found into the package's `refusal`. Reading goes on after a problem, so filled fields do not
 * mean an accepted document: `refusal` has to be looked at first. A section that is absent is not
 * refused and leaves its fields as they were.
 */
#include "xml/check_package.h"

#include <tinyxml2.h>

#include "xml/package_reading.h"
#include "xml/value_forms.h"
#include "zlog/log.h"

namespace xml {

namespace {

using tinyxml2::XMLElement;

// The readers are free functions, so they name the context of their log lines themselves.
constexpr const char* kLogContext = "CheckPackage::CheckPackage";

// Attribute readers: a missing attribute (or a blank number) leaves the field
// as it is; a number that does not read whole is noted as the refusal.
class Reader {
 public:
  // Keeps a reference, not a copy: what is refused lands directly in the package, which must
  // outlive the Reader.
  explicit Reader(std::string& refusal) : refusal_(refusal) {}

  void text(const XMLElement& e, const char* name, std::string& out) {
    if (const char* value = e.Attribute(name)) out = value;
  }
  // True when the attribute gave a number.
  bool integer(const XMLElement& e, const char* name, std::int32_t& out) {
    // The argument is evaluated first, so readInteger has already dealt with `out` when number
    // judges the outcome. `out` is a plain reference, so a field of another integer type will not
    // bind to it.
    return number(e, name, readInteger(e.Attribute(name), out));
  }
  bool real(const XMLElement& e, const char* name, double& out) {
    return number(e, name, readReal(e.Attribute(name), out));
  }
  void refuse(const std::string& reason) {
    // The first reason stays; later ones are dropped, so the order of reading decides which one is
    // reported.
    if (refusal_.empty()) refusal_ = reason;
  }

 private:
  bool number(const XMLElement& e, const char* name, NumberText read) {
    // Quantity="2x" on a FiscalString gives "FiscalString Quantity is not a number: 2x". Malformed
    // must come only from an attribute that is there, since its text is added to the message and a
    // null pointer cannot be.
    if (read == NumberText::Malformed)
      refuse(std::string(e.Name()) + " " + name + " is not a number: " + e.Attribute(name));
    return read == NumberText::Number;
  }

  std::string& refusal_;
};

void readCorrection(Reader& r, const XMLElement& e, CorrectionData& c) {
  r.integer(e, "Type", c.type);
  r.text(e, "Description", c.description);
  // Unlike a number, a date adds no refusal here: whatever parseDateTime returns is stored.
  if (const char* date = e.Attribute("Date")) c.date = parseDateTime(date);
  r.text(e, "Number", c.number);
}

// Agent and vendor data count only when their element carries an attribute.
void readAgent(Reader& r, const XMLElement* e, AgentData& a) {
  // The callers pass the result of FirstChildElement unchecked, so a null element is normal here.
  // An empty <AgentData/> also leaves `a` untouched, `present` included.
  if (!e || !e->FirstAttribute()) return;
  ZLOG_AS(kLogContext, "agent data here");
  a.present = true;
  r.text(*e, "Code", a.code);
  r.text(*e, "UUID", a.uuid);
  r.integer(*e, "AgentType", a.agentType);
  r.text(*e, "AgentOperation", a.agentOperation);
  r.text(*e, "AgentPhone", a.agentPhone);
  r.text(*e, "PaymentProcessorPhone", a.paymentProcessorPhone);
  r.text(*e, "AcquirerOperatorPhone", a.acquirerOperatorPhone);
  r.text(*e, "AcquirerOperatorName", a.acquirerOperatorName);
  r.text(*e, "AcquirerOperatorAddress", a.acquirerOperatorAddress);
  r.text(*e, "AcquirerOperatorINN", a.acquirerOperatorInn);
}

void readVendor(Reader& r, const XMLElement* e, VendorData& v) {
  if (!e || !e->FirstAttribute()) return;
  ZLOG_AS(kLogContext, "vendor data here");
  v.present = true;
  r.text(*e, "Code", v.code);
  r.text(*e, "UUID", v.uuid);
  r.text(*e, "VendorName", v.vendorName);
  r.text(*e, "VendorPhone", v.vendorPhone);
  r.text(*e, "VendorINN", v.vendorInn);
}

void readGoodsCode(Reader& r, const XMLElement& e, GoodCodeData& g) {
  ZLOG_AS(kLogContext, "goods code data here");
  r.text(e, "StampType", g.stampType);
  r.text(e, "Stamp", g.stamp);
  r.text(e, "GTIN", g.gtin);
  r.text(e, "SerialNumber", g.serialNumber);
  r.text(e, "MarkingCode", g.markingCode);
}

void readParameters(Reader& r, const XMLElement& e, CheckPackage& p) {
  r.text(e, "CashierName", p.cashierName);
  // Presence decides, not content: with CashierInn="" and CashierINN="123" the field ends up
  // empty.
  if (e.Attribute("CashierInn")) {
    r.text(e, "CashierInn", p.cashierInn);
  } else {
    r.text(e, "CashierINN", p.cashierInn);  // the spelling of the other documents
  }
  r.integer(e, "OperationType", p.operationType);
  if (const XMLElement* c = e.FirstChildElement("CorrectionData")) readCorrection(r, *c, p.correction);
  r.integer(e, "TaxationSystem", p.taxationSystem);
  r.text(e, "CustomerInfo", p.customerInfo);
  r.text(e, "CustomerINN", p.customerInn);
  r.text(e, "CustomerEmail", p.customerEmail);
  r.text(e, "CustomerPhone", p.customerPhone);
  r.text(e, "SenderEmail", p.senderEmail);
  r.text(e, "SaleAddress", p.saleAddress);
  r.text(e, "SaleLocation", p.saleLocation);
  r.integer(e, "AgentType", p.agentType);
  readAgent(r, e.FirstChildElement("AgentData"), p.agent);
  readVendor(r, e.FirstChildElement("VendorData"), p.vendor);
  if (const XMLElement* u = e.FirstChildElement("UserAttribute")) {
    r.text(*u, "Name", p.userAttribute.name);
    r.text(*u, "Value", p.userAttribute.value);
  }
  r.text(e, "AdditionalAttribute", p.additionalAttribute);
}

// hasAmountWithDiscount is set from the result of the read, so AmountWithDiscount="0" counts as
// given. A malformed amount leaves the flag false and is refused as well.
void readFiscalString(Reader& r, const XMLElement& e, CheckItem& item) {
  item.kind = kFiscalString;
  r.text(e, "Name", item.name);
  r.real(e, "Quantity", item.quantity);
  r.real(e, "PriceWithDiscount", item.priceWithDiscount);
  // A blank amount is no amount: the price and quantity give it.
  item.hasAmountWithDiscount = r.real(e, "AmountWithDiscount", item.amountWithDiscount);
  r.real(e, "DiscountAmount", item.discountAmount);
  r.integer(e, "Department", item.department);
  r.text(e, "VATRate", item.vatRate);
  r.real(e, "VATAmount", item.vatAmount);
  r.integer(e, "PaymentMethod", item.paymentMethod);
  r.integer(e, "CalculationSubject", item.calculationSubject);
  r.integer(e, "CalculationAgent", item.calculationAgent);
  readAgent(r, e.FirstChildElement("AgentData"), item.agent);
  readVendor(r, e.FirstChildElement("VendorData"), item.vendor);
  r.text(e, "MeasurementUnit", item.measurementUnit);
  if (const XMLElement* g = e.FirstChildElement("GoodCodeData")) readGoodsCode(r, *g, item.goodsCode);
  r.text(e, "CountryOfOrigin", item.countryOfOrigin);
  // The attribute is spelled without the 's' that the field has. Names are matched letter for
  // letter, so the two must not be brought into line.
  r.text(e, "CustomDeclaration", item.customsDeclaration);
  r.text(e, "AdditionalAttribute", item.additionalAttribute);
  r.real(e, "ExciseAmount", item.exciseAmount);
}

// A barcode of a type none of the four names is a text line with no text.
void readBarcode(Reader& r, const XMLElement& e, CheckItem& item) {
  r.text(e, "Type", item.barcodeType);
  // Only NotText is refused. A barcode with neither attribute is kept with an empty value.
  if (readBarcodeValue(e.Attribute("Value"), e.Attribute("ValueBase64"), item.barcodeValue) ==
      BarcodeValue::NotText)
    r.refuse("a barcode value is not base64 of UTF-8 text");
  item.kind = itemKindOf(item.barcodeType);
  // Whatever the type text says, a Barcode element keeps only a kind that isBarcode accepts. The
  // type and value already read stay in the item after the fallback to kTextString.
  if (!isBarcode(item.kind)) item.kind = kTextString;
}

// Element names are compared with their case, so "fiscalstring" is an unknown element. An item is
// returned for it too, which keeps `positions` in step with the elements of the document in number
// and order.
CheckItem readPosition(Reader& r, const XMLElement& e) {
  CheckItem item;
  const std::string name = e.Name();
  item.knownElement = true;
  if (name == "FiscalString") {
    readFiscalString(r, e, item);
  } else if (name == "TextString") {
    item.kind = kTextString;
    r.text(e, "Text", item.text);
  } else if (name == "Barcode") {
    readBarcode(r, e, item);
  } else {
    item.knownElement = false;  // kept as a position with every default
  }
  return item;
}

void readPayments(Reader& r, const XMLElement& e, CheckPackage& p) {
  r.real(e, "Cash", p.cash);
  r.real(e, "ElectronicPayment", p.electronicPayment);
  r.real(e, "PrePayment", p.prePayment);
  r.real(e, "PostPayment", p.postPayment);
  r.real(e, "Barter", p.barter);
}

// The root's only child of that name; a second one is refused, since the
// reader would take the first and drop what the host put in the other.
const XMLElement* onlyChild(Reader& r, const XMLElement& root, const char* name) {
  // Null when there is no such child, which is no refusal. With two, the refusal is noted but the
  // first is still returned and read.
  const XMLElement* first = root.FirstChildElement(name);
  if (first && first->NextSiblingElement(name)) r.refuse(std::string("a second ") + name);
  return first;
}

}  // namespace

CheckPackage::CheckPackage(const std::string& text) {
  Reader r(refusal);
  // The document owns every element reached through `root`, so it must live until the last read.
  // The fields keep their own copies of the text.
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  const XMLElement* root = parseRoot(doc, text);
  if (!root) {
    r.refuse("not one XML document");
    return;
  }
  if (const XMLElement* e = onlyChild(r, *root, "Parameters")) readParameters(r, *e, *this);
  if (const XMLElement* list = onlyChild(r, *root, "Positions")) {
    // Asked for without a name, so elements of any name are visited, while comments and the white
    // space between them are passed over.
    for (const XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement())
      positions.push_back(readPosition(r, *e));
  }
  if (const XMLElement* e = onlyChild(r, *root, "Payments")) readPayments(r, *e, *this);
}

}  // namespace xml
