/*
 * Turns the codes of requests and counters into printable words, and seconds into local date text.
 * The name functions shift their code to an index from 0 and pick() guards the range, so an
 * unknown code gives an empty string. find_doc_kind searches by code and answers null instead.
 */
#include "vocabulary.h"

#include <cstdio>

#include "platform.h"

namespace zemu {
namespace {

// The codes leave out 4, so a row is found by its code, not its position. ВНЕСЕНИЕ and ВЫПЛАТА
// carry -1 where the others name a CounterIndex, as they have no fiscal counter.
const DocKind kKinds[] = {
    {0, "КАССОВЫЙ ЧЕК", "ПРИХОД", kSales, +1, false, 1},
    {1, "КАССОВЫЙ ЧЕК", "ВОЗВРАТ ПРИХОДА", kSalesReturn, -1, false, 2},
    {2, "ВНЕСЕНИЕ", "", -1, +1, false, 0},
    {3, "ВЫПЛАТА", "", -1, -1, false, 0},
    {5, "КАССОВЫЙ ЧЕК", "РАСХОД", kBuys, -1, false, 3},
    {6, "КАССОВЫЙ ЧЕК", "ВОЗВРАТ РАСХОДА", kBuysReturn, +1, false, 4},
    {7, "КАССОВЫЙ ЧЕК КОРРЕКЦИИ", "ПРИХОД", kSalesCorrection, +1, true, 1},
    {8, "КАССОВЫЙ ЧЕК КОРРЕКЦИИ", "РАСХОД", kBuysCorrection, -1, true, 3},
};

const char* const kTaxRates[] = {"БЕЗ НДС", "НДС 10%", "НДС 20%", "НДС 10/110", "НДС 20/120", "НДС 0%"};
const char* const kTaxations[] = {"ОСН", "УСН доход", "УСН доход-расход", "ЕНВД", "ЕСХН", "ПСН"};
const char* const kBarcodes[] = {"EAN-8", "EAN-13", "CODE39", "QR"};
const char* const kAgents[] = {"БАНК. ПЛ. АГЕНТ", "БАНК. ПЛ. СУБАГЕНТ", "ПЛ. АГЕНТ", "ПЛ. СУБАГЕНТ",
                               "ПОВЕРЕННЫЙ", "КОМИССИОНЕР", "АГЕНТ"};
// In CounterIndex order.
const char* const kCounters[] = {"ПРИХОД", "РАСХОД", "ВОЗВРАТ ПРИХОДА", "ВОЗВРАТ РАСХОДА", "КОРРЕКЦИЯ ПРИХОДА",
                                 "КОРРЕКЦИЯ РАСХОДА"};

template <size_t N>
std::string pick(const char* const (&names)[N], int index) {
  return index >= 0 && static_cast<size_t>(index) < N ? names[index] : "";
}

}  // namespace

// The pointer leads into the static table, so the caller must not free it.
const DocKind* find_doc_kind(int code) {
  for (const DocKind& k : kKinds)
    if (k.code == code) return &k;
  return nullptr;
}

std::string tax_rate_name(int tax_id) { return pick(kTaxRates, tax_id - 1); }
std::string taxation_name(int taxcode) { return pick(kTaxations, taxcode - 1); }
// Barcodes start at text_type 2: 5 gives index 3, QR, while a text line's 1 gives -1 and so an
// empty name.
std::string barcode_name(int text_type) { return pick(kBarcodes, text_type - 2); }
std::string agent_name(int agent) { return pick(kAgents, agent - 1); }
std::string counter_label(int counter) { return pick(kCounters, counter); }

std::string format_qr_date(std::int64_t seconds) {
  std::tm t = local_time(seconds);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so a tm_mon of 2 prints as 03.
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min);
  return text;
}

std::string format_date(std::int64_t seconds) {
  std::tm t = local_time(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900,
                t.tm_hour, t.tm_min);
  return text;
}

}  // namespace zemu
