#pragma once
// The receipt package the host hands to ProcessCheck and
// ProcessCorrectionCheck, read into plain fields. The reader never fails:
// whatever is missing keeps its default, what cannot be read whole is named
// in `refusal`, and the handlers decide what they accept.
#include <cstdint>
#include <string>
#include <vector>

namespace xml {

struct CorrectionData {
  std::int32_t type = 1;
  std::string description;
  std::int64_t date = 0;  // seconds since 1970; 0 when absent or unreadable
  std::string number;
};

struct AgentData {
  std::string code;
  std::string uuid;
  std::int32_t agentType = 0;
  std::string agentOperation;
  std::string agentPhone;
  std::string paymentProcessorPhone;
  std::string acquirerOperatorPhone;
  std::string acquirerOperatorName;
  std::string acquirerOperatorAddress;
  std::string acquirerOperatorInn;
  bool present = false;  // the element carried at least one attribute
};

struct VendorData {
  std::string code;
  std::string uuid;
  std::string vendorName;
  std::string vendorPhone;
  std::string vendorInn;
  bool present = false;  // the element carried at least one attribute
};

struct UserAttribute {
  std::string name;
  std::string value;
};

struct GoodCodeData {
  std::string stampType;
  std::string stamp;
  std::string gtin;
  std::string serialNumber;
  std::string markingCode;
};

// One child of Positions: a fiscal position, a text line or a barcode.
struct CheckItem {
  std::int32_t kind = 0;  // ItemKind
  std::string name;
  double quantity = 0.0;
  double priceWithDiscount = 0.0;
  double amountWithDiscount = 0.0;
  double discountAmount = 0.0;
  std::int32_t department = 0;
  std::string vatRate;
  double vatAmount = 0.0;
  std::int32_t paymentMethod = 0;
  std::int32_t calculationSubject = 0;
  std::int32_t calculationAgent = 0;
  AgentData agent;
  VendorData vendor;
  std::string measurementUnit;
  std::string countryOfOrigin;
  std::string customsDeclaration;
  std::string additionalAttribute;
  double exciseAmount = 0.0;
  std::string text;
  std::string barcodeType;
  std::string barcodeValue;
  GoodCodeData goodsCode;

  // What the element said beyond its values, for the handlers' checks.
  bool hasAmountWithDiscount = false;  // the attribute is there and not blank
  bool knownElement = false;           // named FiscalString, TextString or Barcode
};

class CheckPackage {
 public:
  // Reads a UTF-8 package text. A text that is not XML, or has no root
  // element, gives a package with every field at its default.
  explicit CheckPackage(const std::string& text);

  // Whether every value was read as the host wrote it.
  bool wellFormed() const { return refusal.empty(); }

  // Empty, or the first thing that could not be read whole: a text that is
  // not one XML document, a second Parameters, Positions or Payments, a
  // number attribute that is not entirely a number, a barcode value that is
  // not UTF-8 (or a ValueBase64 that is not base64).
  std::string refusal;

  std::string cashierName;
  std::string cashierInn;  // CashierInn, else CashierINN
  std::int32_t operationType = 0;
  std::int32_t taxationSystem = 0;
  std::int32_t agentType = 0;
  std::string customerInfo;
  std::string customerInn;
  std::string customerEmail;
  std::string customerPhone;
  std::string senderEmail;
  std::string saleAddress;
  std::string saleLocation;
  std::string additionalAttribute;
  std::vector<CheckItem> positions;  // in document order
  double cash = 0.0;
  double electronicPayment = 0.0;
  double prePayment = 0.0;
  double postPayment = 0.0;
  double barter = 0.0;
  CorrectionData correction;
  AgentData agent;
  VendorData vendor;
  UserAttribute userAttribute;
};

}  // namespace xml
