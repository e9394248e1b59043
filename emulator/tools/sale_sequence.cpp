/*
 * Resets the register to a fixed configuration, drives one shift through the exports and records
 * each step in a SaleRun. Recorder makes the call, stores its name, request and answer, and hands
 * the answer back. No step stops the run when an earlier one fails, so a caller has to look at the
 * recorded answers.
 */
#include "sale_sequence.h"

#include "device_exports.h"
#include "zelvar3_emulator.h"

namespace zemu_client {
namespace {

struct Recorder {
  SaleRun& run;
  int handle;

  const Answer& task(const char* what, TaskWithRequest f, const json& request) {
    run.steps.push_back({what, request.dump(), zemu_client::run(f, handle, request)});
    // The reference points into the steps vector and may dangle after the next push_back, so
    // callers copy what they need at once.
    return run.steps.back().answer;
  }
  const Answer& task(const char* what, TaskWithout f) {
    run.steps.push_back({what, "", zemu_client::run(f, handle)});
    return run.steps.back().answer;
  }
  const Answer& plain(const char* what, Plain f) {
    run.steps.push_back({what, "", call(f, handle)});
    return run.steps.back().answer;
  }
};

const json kCashier = {{"user_name", "Иванова А.П."}, {"user_inn", "500100732259"}};

// Takes the request by value and merges the cashier's fields into that copy; a key present in both
// takes the cashier's value.
json with_cashier(json request) {
  request.update(kCashier);
  return request;
}

}  // namespace

const char* sale_config() { return R"({"time": 1718442000, "task_polls": 1})"; }

SaleRun run_sale_sequence() {
  SaleRun out;
  zelvar3emu_reset(sale_config());
  const char* text = nullptr;
  int handle = zelvar3_open("127.0.0.20", kTimeout, &text);
  Answer opened;
  opened.result = handle > 0 ? 0 : handle;
  // The text is used only when the handle is good; otherwise the step's text stays empty and its
  // body does not parse to an object.
  opened.text = handle > 0 ? text : "";
  opened.body = json::parse(opened.text, nullptr, false);
  out.steps.push_back({"zelvar3_open", "127.0.0.20", opened});
  Recorder r{out, handle};
  r.plain("zelvar3_fremu_enter", zelvar3_fremu_enter);
  r.task("zelvar3_fremu_open_shift", zelvar3_fremu_open_shift, kCashier);
  r.task("zelvar3_fremu_open_doc", zelvar3_fremu_open_doc, with_cashier({{"doc_kind", 0}, {"taxcode", 1}}));
  // 899000 is 89.90 and 20000 is 2, so this position comes to 179.80.
  r.task("zelvar3_fremu_add_item", zelvar3_fremu_add_item,
         {{"name", "Молоко 3,2% 1 л"}, {"price", 899000}, {"quant", 20000}, {"tax_id", 2}, {"tax_value", 163500},
          {"dept_id", 1}, {"item_disc_abs", 0}, {"payment_method", 4}, {"item_attr", 1}, {"intcode", "123"},
          {"mark_type", ""}, {"gtin", ""}, {"mark_serial", ""}});
  r.task("zelvar3_fremu_add_item", zelvar3_fremu_add_item,
         {{"name", "Кофе зерновой 250 г"}, {"price", 4200000}, {"quant", 10000}, {"tax_id", 3},
          {"tax_value", 700000}, {"dept_id", 1}, {"item_disc_abs", 0}, {"payment_method", 4}, {"item_attr", 1},
          {"intcode", "123"}, {"mark_type", ""}, {"gtin", ""}, {"mark_serial", ""}});
  // The total is 179.80 + 420.00 = 599.80. Cash of 250.00 and 400.00 by card make 650.00, so 50.20
  // is change.
  out.receipt = r.task("zelvar3_fremu_close_doc", zelvar3_fremu_close_doc,
                       {{"cash", 2500000}, {"credit", 4000000}, {"postpay", 0}, {"prepay", 0}, {"otherpay", 0}})
                    .data();
  // The sale left 250.00 - 50.20 = 199.80 in cash; withdrawing 150.00 leaves 49.80 of it.
  r.task("zelvar3_fremu_open_doc", zelvar3_fremu_open_doc, with_cashier({{"doc_kind", 3}}));
  r.task("zelvar3_fremu_close_doc", zelvar3_fremu_close_doc,
         {{"cash", 1500000}, {"credit", 0}, {"postpay", 0}, {"prepay", 0}, {"otherpay", 0}});
  out.shift_closed = r.task("zelvar3_fremu_close_shift", zelvar3_fremu_close_shift, kCashier).data();
  r.plain("zelvar3_fremu_exit", zelvar3_fremu_exit);
  out.close_result = zelvar3_close(handle);
  Answer closed;
  closed.result = out.close_result;
  out.steps.push_back({"zelvar3_close", "", closed});
  // Read after the connection is closed, so it holds the output of the whole run.
  out.tape = zelvar3emu_tape();
  return out;
}

}  // namespace zemu_client
