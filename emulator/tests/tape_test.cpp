// The tape: what the register prints, at its line length.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"

namespace emutest {
namespace {

// std::getline drops the newline, so a tape that ends in one gives no extra empty entry, while a
// blank line between documents stays as an empty string.
std::vector<std::string> lines_of(const std::string& tape) {
  std::vector<std::string> lines;
  std::istringstream in(tape);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "Ф" is the
// bytes D0 A4: D0 counts, A4 does not.
size_t characters(const std::string& text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// A line with the label at its start and the value at its end.
bool has_pair(const std::string& tape, const std::string& label, const std::string& value) {
  // One matching line is enough, and what lies between label and value is not looked at. The size
  // test comes before the subtraction, which would wrap on a line shorter than the value, and
  // keeps label and value from sharing characters.
  for (const std::string& line : lines_of(tape))
    if (line.rfind(label, 0) == 0 && line.size() >= label.size() + value.size() &&
        line.compare(line.size() - value.size(), value.size(), value) == 0)
      return true;
  return false;
}

class Tape : public Register {
 public:
  // Opens the shift itself, so it needs a register whose shift is closed. The first text has 66
  // characters and the item name 75, so both must wrap even at the widest line tested, 57.
  void print_a_busy_receipt() {
    open_shift();
    open_doc(0);
    run(zelvar3_fremu_add_text, {{"text_type", 1}, {"text", "Спасибо за покупку! Приходите к нам ещё, мы всегда рады вас видеть"}});
    // Price and quantity are in ten-thousandths: 1234500 is 123.45 and 30000 is 3, a total of
    // 370.35.
    add_item(1234500, 30000, "Очень длинное наименование товара, которое не помещается в одну строку чека");
    run(zelvar3_fremu_add_text, {{"text_type", 3}, {"text", "4600000000008"}});
    run(zelvar3_fremu_set_agent, {{"agent", 7}, {"provider_name", "ООО \"Поставщик\""}, {"provider_inn", "7700000003"}});
    close_doc(4000000);
  }
};

TEST_F(Tape, NoLineIsLongerThanTheLineLength) {
  for (int width : {32, 48, 57}) {
    // The reset also gives a closed shift again, which the receipt needs in each round.
    reset({{"line_length", width}});
    zelvar3emu_clear_tape();
    print_a_busy_receipt();
    run(zelvar3_fremu_report_x);
    run(zelvar3_fremu_close_shift, {{"user_name", "Кассир с очень длинной фамилией и именем"}});
    std::string tape = zelvar3emu_tape();
    // An ASSERT, because back() on an empty string is undefined.
    ASSERT_FALSE(tape.empty());
    EXPECT_EQ(tape.back(), '\n');
    // The limit is in characters: a full line of 32 Cyrillic letters takes 64 bytes.
    for (const std::string& line : lines_of(tape)) EXPECT_LE(characters(line), size_t(width)) << line;
  }
}

TEST_F(Tape, AReceiptShowsItsLinesBarcodesAgentAndPayments) {
  print_a_busy_receipt();
  std::string tape = zelvar3emu_tape();
  EXPECT_NE(tape.find("[EAN-13] 4600000000008"), std::string::npos) << tape;
  EXPECT_NE(tape.find("Спасибо за покупку!"), std::string::npos);
  EXPECT_TRUE(has_pair(tape, "   3 x 123.45", "=370.35")) << tape;
  EXPECT_TRUE(has_pair(tape, "ИТОГ", "=370.35"));
  EXPECT_TRUE(has_pair(tape, "НАЛИЧНЫМИ", "=400.00"));
  // The 4000000 handed to close_doc is 400.00, and 400.00 - 370.35 leaves 29.65.
  EXPECT_TRUE(has_pair(tape, "СДАЧА", "=29.65"));
  EXPECT_TRUE(has_pair(tape, "   ПОСТАВЩИК", "ООО \"Поставщик\""));
  EXPECT_TRUE(has_pair(tape, "ФД", "3"));
}

TEST_F(Tape, TextDocumentsPrintLineByLine) {
  // The tape is compared as a whole below, so anything printed before must be gone.
  zelvar3emu_clear_tape();
  run(zelvar3_fremu_print, {{"text_type", 1}, {"text", "Первая строка"}});
  run(zelvar3_fremu_print, {{"text_type", 5}, {"text", "https://example.com/q"}});
  run(zelvar3_fremu_print, {{"text_type", 4}, {"text", "CODE 39"}});
  run(zelvar3_fremu_print_doc, {{"text", "один\nдва"}});
  run(zelvar3_fremu_print, {{"text_type", 1}, {"text", "после"}});
  EXPECT_EQ(zelvar3emu_tape(), std::string("Первая строка\n") +
                                   "           [QR] https://example.com/q\n" +
                                   "                [CODE39] CODE 39\n" +
                                   "\nодин\nдва\n\nпосле\n");
}

TEST_F(Tape, TheLayoutNamesEachDocumentsStartAndFiscalNumberAndEachBarcodesValue) {
  zelvar3emu_clear_tape();
  print_a_busy_receipt();  // the shift's opening is document 2, the receipt 3
  // The double spaces and the length matter: the layout must return the value unchanged, however
  // the tape prints it.
  const std::string qr = "https://example.com/q?a=1&b=  two  spaces and a line longer than the tape is wide";
  run(zelvar3_fremu_print, {{"text_type", 1}, {"text", "Купон"}});
  run(zelvar3_fremu_print, {{"text_type", 5}, {"text", qr}});
  // A refused print is taken back from the layout as from the tape.
  ASSERT_EQ(zelvar3emu_inject(R"({"export":"zelvar3_fremu_query","call":1,"patch":{"response":3,"extended":113}})"), 0);
  // If this barcode stayed in the layout, the count of three below would fail.
  run(zelvar3_fremu_print, {{"text_type", 3}, {"text", "4600000000015"}});
  run(zelvar3_fremu_report_x);

  const std::string tape = zelvar3emu_tape();
  const json layout = json::parse(zelvar3emu_tape_layout());
  std::vector<std::string> starts;
  std::vector<size_t> ats;
  std::vector<json> numbers;
  for (const auto& d : layout["documents"]) {
    // A byte offset into the tape, not a character count, so it can go straight to substr.
    const size_t at = d["at"];
    ASSERT_LE(at, tape.size());
    starts.push_back(tape.substr(at, tape.find('\n', at) - at));
    ats.push_back(at);
    numbers.push_back(d["fd"]);
    if (at > 0) {
      EXPECT_EQ(tape.substr(at - 2, 2), "\n\n") << "a blank line before each document";
    }
  }
  EXPECT_EQ(starts.size(), 4u) << tape;
  // Only fiscal documents carry a number; the printed coupon and the X report have null.
  EXPECT_EQ(numbers, (std::vector<json>{2, 3, nullptr, nullptr}));
  EXPECT_EQ(starts[2], "Купон");
  ASSERT_EQ(ats.size(), 4u);
  // Searching from the third and from the fourth document finds the same place, so the report's
  // heading is not inside the coupon document.
  EXPECT_EQ(tape.find("ОТЧЁТ БЕЗ ГАШЕНИЯ", ats[2]), tape.find("ОТЧЁТ БЕЗ ГАШЕНИЯ", ats[3])) << tape;
  EXPECT_NE(tape.find("ОТЧЁТ БЕЗ ГАШЕНИЯ", ats[3]), std::string::npos) << tape;

  std::vector<std::pair<std::string, std::string>> barcodes;
  for (const auto& b : layout["barcodes"]) {
    const size_t begin = b["begin"], end = b["end"];
    // The range is half open and takes in the newline that ends the barcode's last line.
    const std::string printed = tape.substr(begin, end - begin);
    EXPECT_NE(printed.find("[" + b["type"].get<std::string>() + "]"), std::string::npos) << printed;
    EXPECT_EQ(printed.back(), '\n');
    barcodes.emplace_back(b["type"], b["value"]);
  }
  ASSERT_EQ(barcodes.size(), 3u) << tape;
  EXPECT_EQ(barcodes[0], (std::pair<std::string, std::string>{"EAN-13", "4600000000008"}));
  EXPECT_EQ(barcodes[1].first, "QR");  // the receipt's fiscal code
  EXPECT_EQ(barcodes[1].second.rfind("t=", 0), 0u) << barcodes[1].second;
  EXPECT_EQ(barcodes[2], (std::pair<std::string, std::string>{"QR", qr}));

  zelvar3emu_clear_tape();
  // The offsets refer to the tape's text, so clearing the tape must empty both lists too.
  EXPECT_EQ(json::parse(zelvar3emu_tape_layout()), json({{"documents", json::array()}, {"barcodes", json::array()}}));
}

// "t=20240615T1200&s=599.80&fn=...&i=3&fp=...&n=1": the local time to the
// minute, the total, the drive, the document's number and fiscal sign, and
// the settlement's sign.
std::string fiscal_code(long long date, const std::string& total, const Answer& closed, int settlement) {
  // strftime drops the seconds without rounding. The stamp has 13 characters, well within the
  // buffer. The date must be the register's own clock value, as it is formatted in this process's
  // local zone.
  const std::time_t t = static_cast<std::time_t>(date);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M", std::localtime(&t));
  // The number and sign come from the close answer, so call this only after a successful close:
  // get throws when a field is missing.
  return std::string("t=") + stamp + "&s=" + total + "&fn=9999078900000001&i=" +
         std::to_string(closed.data()["fd_number"].get<long long>()) +
         "&fp=" + std::to_string(closed.data()["fd_sign"].get<long long>()) + "&n=" + std::to_string(settlement);
}

TEST_F(Tape, EveryReceiptAndCorrectionEndsInItsFiscalQrCode) {
  const struct {
    int kind, settlement;
  } cases[] = {{0, 1}, {1, 2}, {5, 3}, {6, 4}, {7, 1}, {8, 3}};
  // With 59 seconds past the minute, a code that rounded up would show the next minute and fail.
  reset({{"time", kStart + 7 * 3600 + 59}});  // not on a whole minute
  open_shift();
  ASSERT_EQ(document(2, 0, 10000000).response(), 0);  // a deposit, for the documents that pay out
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // Clearing for each kind leaves one document on the tape, so exactly one barcode is expected
    // and its end can be compared with the tape's size.
    zelvar3emu_clear_tape();
    open_doc(c.kind);
    add_item(1234500, 20000);  // 2 x 123.45
    // 2 x 123.45 = 246.90, paid exactly, which is also the total expected in the code.
    const Answer closed = close_doc(2469000);
    ASSERT_EQ(closed.response(), 0) << closed.text;
    const std::string expected = fiscal_code(kStart + 7 * 3600 + 59, "246.90", closed, c.settlement);
    const json layout = json::parse(zelvar3emu_tape_layout());
    ASSERT_EQ(layout["barcodes"].size(), 1u) << layout.dump();
    const json& code = layout["barcodes"][0];
    EXPECT_EQ(code["type"], "QR");
    EXPECT_EQ(code["value"], expected);
    // Its place: the last lines of the document, under the fiscal sign.
    const std::string tape = zelvar3emu_tape();
    EXPECT_EQ(code["end"].get<size_t>(), tape.size()) << tape;
    // A missing "ФП" fails here as well, since npos is larger than any offset.
    EXPECT_LT(tape.find("ФП"), code["begin"].get<size_t>()) << tape;
  }
  // A deposit is no fiscal document: no code under it.
  zelvar3emu_clear_tape();
  ASSERT_EQ(document(2, 0, 10000).response(), 0);
  EXPECT_TRUE(json::parse(zelvar3emu_tape_layout())["barcodes"].empty());
}

TEST_F(Tape, LongLinesBreakAtSpacesOrInsideWords) {
  reset({{"line_length", 16}});
  // At 16 characters, 17 letters without a space split into 16 and 1. Three words of 5 make 17
  // with their spaces, so the line breaks after the second word and the space there is dropped. A
  // text of exactly 16 stays whole, a tab becomes one space, and an empty text still prints an
  // empty line.
  const std::pair<const char*, const char*> cases[] = {
      {"abcdefghijklmnopq", "abcdefghijklmnop\nq\n"},
      {"слово слово слово", "слово слово\nслово\n"},  // characters, not bytes
      {"ровно16символов!", "ровно16символов!\n"},
      {"ab\ncd\tef", "ab\ncd ef\n"},
      {"", "\n"},
  };
  for (const auto& c : cases) {
    zelvar3emu_clear_tape();
    ASSERT_EQ(run(zelvar3_fremu_print, {{"text_type", 1}, {"text", c.first}}).response(), 0);
    EXPECT_EQ(zelvar3emu_tape(), std::string(c.second)) << c.first;
  }
}

TEST_F(Tape, CancelledReceiptsAndCashDocumentsArePrinted) {
  open_shift();
  open_doc(0);
  add_item(10000);
  run(zelvar3_fremu_cancel_doc);
  // 150000 is 15.00, the sum looked for below.
  document(2, 0, 150000);
  std::string tape = zelvar3emu_tape();
  EXPECT_NE(tape.find("ДОКУМЕНТ АННУЛИРОВАН"), std::string::npos);
  EXPECT_NE(tape.find("ВНЕСЕНИЕ"), std::string::npos);
  EXPECT_TRUE(has_pair(tape, "СУММА", "=15.00"));
  zelvar3emu_clear_tape();
  // EXPECT_STREQ tells a null pointer from "", so a cleared tape must still be a valid empty
  // string.
  EXPECT_STREQ(zelvar3emu_tape(), "");
}

TEST_F(Tape, ATapeFileGetsTheSameText) {
  std::string path = std::string(EMULATOR_TEST_DIR) + "/tape-file-test.txt";
  // Without this, a file left by an earlier run could be found in place of this run's output.
  std::remove(path.c_str());
  reset({{"tape_file", path}});
  print_a_busy_receipt();
  // Read while the register is still in use, so the text must have reached the file by the time
  // the receipt is closed. Binary mode keeps the newlines as written.
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path;
  std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, zelvar3emu_tape());
}

}  // namespace
}  // namespace emutest
