/*
 * Turns the fields of a parsed package into the keyed requests that make up a device document. The
 * operation type is first mapped to a document kind, which the header builders put into the
 * opening request; positions, agent data, text lines and payments each become a request of their
 * own. Both kinds of position go through one conversion, where amounts become whole hundredths,
 * are priced so that the register's sum meets the host's amount, and are then scaled to money
 * values. No state is kept between calls.
 */
#include "driver/receipt_requests.h"


#include "device/money.h"
#include "driver/position_price.h"
#include "xml/package_reading.h"

namespace driver {

using device::Request;
namespace key = device::key;

namespace {

struct DocKind {
  std::int32_t operationType;
  std::int32_t docKind;
};

// The same operation type gives different kinds by table: 3 is kind 5 on a receipt and 8 on a
// correction. Types 2 and 4 have no correction row, so a correction of them is refused.
constexpr DocKind kReceiptKinds[] = {{1, 0}, {2, 1}, {3, 5}, {4, 6}};
constexpr DocKind kCorrectionKinds[] = {{1, 7}, {3, 8}};

template <std::size_t N>
bool lookUp(const DocKind (&table)[N], std::int32_t operationType, std::int32_t& docKind) {
  for (const DocKind& row : table) {
    if (row.operationType == operationType) {
      docKind = row.docKind;
      return true;
    }
  }
  // docKind keeps its earlier value here, so read it only after true.
  return false;
}

// A department above 16 is the register's default department 0.
std::int32_t department(std::int32_t value) { return value > 16 ? 0 : value; }

// A money value from hundredths; false when it overflows.
bool hundredthsToMoney(std::int64_t hundredths, std::int64_t& out) {
  // A money value is a hundred times the hundredths: 12.34 is 1234 hundredths and becomes 123400.
  return !__builtin_mul_overflow(hundredths, 100, &out);
}

// The numbers both position requests share, converted and priced.
struct PositionNumbers {
  std::int32_t taxCode = xml::kDefaultTaxCode;
  std::int64_t taxValue = 0;
  std::int64_t price = 0;     // money value
  std::int64_t quantity = 0;  // quantity value
  std::int64_t discount = 0;  // money value
};

bool positionNumbers(const xml::CheckItem& item, PriceBase base, PositionNumbers& out) {
  // An empty rate passes even when the lookup does not find it; any other rate not found refuses
  // the position.
  if (!xml::findTaxCode(item.vatRate, out.taxCode) && !item.vatRate.empty()) return false;
  PositionFigures f;
  // The test is on the converted thousandths because pricing divides by them.
  if (!device::toThousandths(item.quantity, f.quantity) || f.quantity <= 0) return false;
  if (!device::toHundredths(item.priceWithDiscount, f.priceWithDiscount) ||
      !device::toHundredths(item.discountAmount, f.discount) ||
      !device::moneyValue(item.vatAmount, out.taxValue))
    return false;
  // An amount given by the package wins; otherwise it is worked out from price and quantity, and
  // either way it is the sum that pricing must hit.
  if (item.hasAmountWithDiscount) {
    if (!device::toHundredths(item.amountWithDiscount, f.amount)) return false;
  } else if (!hostAmount(f.priceWithDiscount, f.quantity, f.amount)) {
    return false;
  }
  PositionPrice priced;
  // The price and discount sent may differ from the package's. Three units at 33.33 with an amount
  // of 100.00 give 99.99, so the price is raised to 33.34 and a discount of 0.02 brings 100.02
  // back to 100.00.
  return pricePosition(f, base, priced) && hundredthsToMoney(priced.price, out.price) &&
         hundredthsToMoney(priced.discount, out.discount) &&
         device::quantityValue(item.quantity, out.quantity);
}

void setPositionKeys(Request& r, const xml::CheckItem& item, const PositionNumbers& n) {
  r.set(key::dept_id, department(item.department))
      .set(key::tax_id, n.taxCode)
      .set(key::tax_value, n.taxValue)
      .set(key::price, n.price)
      .set(key::quant, n.quantity)
      .set(key::name, item.name)
      .set(key::item_disc_abs, n.discount)
      .set(key::payment_method, item.paymentMethod)
      .set(key::intcode, "123");
}

}  // namespace

bool receiptDocKind(std::int32_t operationType, std::int32_t& docKind) {
  return lookUp(kReceiptKinds, operationType, docKind);
}

bool correctionDocKind(std::int32_t operationType, std::int32_t& docKind) {
  return lookUp(kCorrectionKinds, operationType, docKind);
}

Request openDocumentRequest(const xml::CheckPackage& p, std::int32_t docKind) {
  Request r;
  r.set(key::user_name, p.cashierName);
  r.setIfNotEmpty(key::user_inn, p.cashierInn);
  r.set(key::doc_kind, docKind);
  r.set(key::taxcode, static_cast<std::int64_t>(p.taxationSystem) + 1);
  r.setIfNotEmpty(key::client_name, p.customerInfo);
  r.setIfNotEmpty(key::client_inn, p.customerInn);
  // One contact is sent at most: the phone wins, and the e-mail is used only when the phone is
  // empty.
  r.setIfNotEmpty(key::client_contact, p.customerPhone.empty() ? p.customerEmail : p.customerPhone);
  return r;
}

Request openCorrectionRequest(const xml::CheckPackage& p, std::int32_t docKind) {
  Request r = openDocumentRequest(p, docKind);
  r.set(key::correction_kind, p.correction.type);
  r.set(key::correction_date, p.correction.date);
  r.setIfNotEmpty(key::correction_document, p.correction.number);
  r.setIfNotEmpty(key::correction_description, p.correction.description);
  return r;
}

Request textLineRequest(std::int32_t kind, const std::string& text) {
  Request r;
  r.set(key::text_type, kind).set(key::text, text);
  return r;
}

bool positionRequest(const xml::CheckItem& item, Request& out) {
  PositionNumbers n;
  if (!positionNumbers(item, PriceBase::BeforeDiscount, n)) return false;
  // Replaced only once the numbers have converted, so a refused position leaves the caller's
  // request as it was.
  out = Request();
  setPositionKeys(out, item, n);
  out.set(key::item_attr, item.calculationSubject)
      .set(key::mark_type, item.goodsCode.stampType)
      .set(key::gtin, item.goodsCode.gtin)
      .set(key::mark_serial, item.goodsCode.serialNumber);
  return true;
}

bool correctionPositionRequest(const xml::CheckItem& item, Request& out) {
  PositionNumbers n;
  // Two units at 90.00 with a 20.00 discount miss the 180.00 amount at the proposed price, so
  // pricing falls back to 100.00 less 20.00, the figures a receipt reaches directly.
  if (!positionNumbers(item, PriceBase::WithDiscount, n)) return false;
  out = Request();
  setPositionKeys(out, item, n);
  return true;
}

Request agentRequest(std::int32_t agentType, const xml::AgentData& agent, const xml::VendorData& vendor) {
  Request r;
  if (!agent.present && !vendor.present) return r;
  // Vendor data alone still sends the agent number, one above the package's; widening first keeps
  // the addition from overflowing 32 bits.
  r.set(key::agent, static_cast<std::int64_t>(agentType) + 1);
  if (agent.present && agentType < 2) {
    r.setIfNotEmpty(key::transfer_op_addr, agent.acquirerOperatorAddress);
    r.setIfNotEmpty(key::transfer_op_inn, agent.acquirerOperatorInn);
    r.setIfNotEmpty(key::transfer_op_phone, agent.acquirerOperatorPhone);
    r.setIfNotEmpty(key::transfer_op_name, agent.acquirerOperatorName);
    r.setIfNotEmpty(key::payment_op_action, agent.agentOperation);
  }
  // Types 2 and 3 get this phone and the processor's, types below 2 get it beside the operator
  // keys, and from 4 up only vendor data follows.
  if (agent.present && agentType < 4) r.setIfNotEmpty(key::payment_op_phone, agent.agentPhone);
  if (agent.present && (agentType == 2 || agentType == 3))
    r.setIfNotEmpty(key::payment_reception_op_phone, agent.paymentProcessorPhone);
  if (vendor.present) {
    r.setIfNotEmpty(key::provider_name, vendor.vendorName);
    r.setIfNotEmpty(key::provider_inn, vendor.vendorInn);
    r.setIfNotEmpty(key::provider_phone, vendor.vendorPhone);
  }
  return r;
}

bool closeDocumentRequest(const xml::CheckPackage& p, Request& out) {
  const struct {
    device::KeyId key;
    double amount;
  } payments[] = {{key::cash, p.cash},
                  {key::credit, p.electronicPayment},
                  {key::postpay, p.postPayment},
                  {key::prepay, p.prePayment},
                  {key::otherpay, p.barter}};
  out = Request();
  for (const auto& payment : payments) {
    std::int64_t value = 0;
    if (!device::moneyValue(payment.amount, value)) return false;
    // Zero payments are set too. After a false return the request holds just the payments before
    // the failing one, so use it only on true.
    out.set(payment.key, value);
  }
  return true;
}

}  // namespace driver
