/*
 * Writes one sale in two forms, as the XML package for ProcessCheck and as the JSON device calls
 * it comes to. Both take their amounts from the same price, VAT and total functions, so a change
 * there keeps the two in step, while names, phone and payment kinds are spelled out in each and
 * have to be changed together. The XML carries money with two decimals and the device calls carry
 * it in ten-thousandths, so 1.01 becomes 10100.
 */
#include "receipt.h"

#include <cstdio>

namespace bench {

namespace {
// Position i costs 1.00 + i/100 for one piece.
double price(int i) { return 1.0 + (i % 100) / 100.0; }
// Its VAT at 20% (included), to whole hundredths.
double vat(int i) { return static_cast<long long>(price(i) / 6 * 100 + 0.5) / 100.0; }
// Ten positions cost 1.00 to 1.09 and come to 10.45; none come to 0. Prices repeat from the 101st
// position on.
double total(int positions) {
  double sum = 0;
  for (int i = 0; i < positions; ++i) sum += price(i);
  return sum;
}
}  // namespace

std::string receiptPackage(int positions) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CheckPackage>"
      "<Parameters CashierName=\"Кассир Иванова\" CashierInn=\"500100732259\" OperationType=\"1\" "
      "TaxationSystem=\"0\" CustomerPhone=\"+79001234567\"/><Positions>";
  // Reused for each position and then for the closing part. The size bound makes snprintf cut a
  // longer text, not overrun the buffer, so longer names need a larger one.
  char line[512];
  for (int i = 0; i < positions; ++i) {
    const double p = price(i);
    std::snprintf(line, sizeof line,
                  "<FiscalString Name=\"Товар номер %d\" Quantity=\"1\" PriceWithDiscount=\"%.2f\" "
                  "AmountWithDiscount=\"%.2f\" DiscountAmount=\"0\" Department=\"1\" VATRate=\"20\" "
                  "VATAmount=\"%.2f\" PaymentMethod=\"4\" CalculationSubject=\"1\"/>",
                  i + 1, p, p, vat(i));
    xml += line;
  }
  std::snprintf(line, sizeof line,
                "</Positions><Payments Cash=\"%.2f\" ElectronicPayment=\"0\" PrePayment=\"0\" "
                "PostPayment=\"0\" Barter=\"0\"/></CheckPackage>",
                total(positions));
  return xml + line;
}

std::vector<DeviceCall> receiptCalls(int positions) {
  // The 0.1 lifts products that land just under a whole number before the cast cuts them: 1.15 *
  // 100 is slightly below 115, and would otherwise give 11400 where 11500 is due.
  auto money = [](double x) { return static_cast<long long>(x * 100 + 0.1) * 100; };
  std::vector<DeviceCall> calls;
  calls.push_back({"zelvar3_fremu_open_doc", true,
                   "{\"client_contact\":\"+79001234567\",\"doc_kind\":0,\"taxcode\":1,"
                   "\"user_inn\":\"500100732259\",\"user_name\":\"Кассир Иванова\"}"});
  char item[512];
  for (int i = 0; i < positions; ++i) {
    const double p = price(i);
    // The quantity is in ten-thousandths as well: 10000 is the one piece of the XML form.
    std::snprintf(item, sizeof item,
                  "{\"dept_id\":1,\"gtin\":\"\",\"intcode\":\"123\",\"item_attr\":1,"
                  "\"item_disc_abs\":0,\"mark_serial\":\"\",\"mark_type\":\"\",\"name\":\"Товар "
                  "номер %d\",\"payment_method\":4,\"price\":%lld,\"quant\":10000,\"tax_id\":3,"
                  "\"tax_value\":%lld}",
                  i + 1, money(p), money(vat(i)));
    calls.push_back({"zelvar3_fremu_add_item", true, item});
  }
  std::snprintf(item, sizeof item,
                "{\"cash\":%lld,\"credit\":0,\"otherpay\":0,\"postpay\":0,\"prepay\":0}",
                money(total(positions)));
  calls.push_back({"zelvar3_fremu_close_doc", true, item});
  return calls;
}

}  // namespace bench
