#pragma once
// The key table: every JSON key the driver sends or reads, named by a small
// identifier. The identifiers never reach the device; they show in the log.
#include <cstdint>

namespace device {

using KeyId = std::uint16_t;

// X(identifier, constant name, key text), in ascending identifier order;
// SAME(identifier, key text) for an identifier whose key another row names
// too, and that nothing reads or sends: identifiers 24 and 59 both name
// "fd_number", and the records read it as 59 (the names that say which
// meaning a reader wants follow the table).
#define ZELVAR_KEY_TABLE(X, SAME) \
  X(1, version, "version") \
  X(2, build, "build") \
  X(3, flags, "flags") \
  X(4, flash_size, "flash_size") \
  X(5, goods_count, "goods_count") \
  X(6, serial, "serial") \
  X(7, cmd, "cmd") \
  X(8, response, "response") \
  X(9, body, "body") \
  X(10, page_count, "page_count") \
  X(11, page_start, "page_start") \
  X(12, binary, "binary") \
  X(13, user_id, "user_id") \
  X(14, doc_kind, "doc_kind") \
  X(15, shift_cash, "shift_cash") \
  X(16, fd_last_doc, "fd_last_doc") \
  X(17, fd_first_date, "fd_first_date") \
  X(18, fd_last_date, "fd_last_date") \
  X(19, fd_doc_type, "fd_doc_type") \
  X(20, fd_doc_id, "fd_doc_id") \
  X(21, fd_doc_data, "fd_doc_data") \
  X(22, page_size, "page_size") \
  X(23, dev_context, "dev_context") \
  SAME(24, "fd_number") \
  X(25, agents, "agents") \
  X(26, fd_mode, "fd_mode") \
  X(27, taxcode, "taxcode") \
  X(28, regnum, "regnum") \
  X(29, final_pkt, "final_pkt") \
  X(30, extended, "extended") \
  X(31, cash, "cash") \
  X(32, credit, "credit") \
  X(33, postpay, "postpay") \
  X(34, prepay, "prepay") \
  X(35, otherpay, "otherpay") \
  X(36, dept_id, "dept_id") \
  X(37, price, "price") \
  X(38, quant, "quant") \
  X(39, item_disc_abs, "item_disc_abs") \
  X(40, intcode, "intcode") \
  X(41, name, "name") \
  X(42, text, "text") \
  X(43, shift_id, "shift_id") \
  X(44, addr_start, "addr_start") \
  X(45, addr_stop, "addr_stop") \
  X(46, position, "position") \
  X(47, receipt_type, "receipt_type") \
  X(48, receipt_size, "receipt_size") \
  X(49, fd_ext_mode, "fd_ext_mode") \
  X(50, user_name, "user_name") \
  X(51, tax_id, "tax_id") \
  X(52, user_inn, "user_inn") \
  X(53, task_id, "task_id") \
  X(54, flash_bank, "flash_bank") \
  X(57, boot_version, "boot_version") \
  X(58, fd_date, "fd_date") \
  X(59, fd_number, "fd_number") \
  X(60, fd_sign, "fd_sign") \
  X(61, client_contact, "client_contact") \
  X(62, force_print, "force_print") \
  X(63, client_inn, "client_inn") \
  X(64, client_name, "client_name") \
  X(65, client_version, "client_version") \
  X(66, agent, "agent") \
  X(67, transfer_op_phone, "transfer_op_phone") \
  X(68, transfer_op_addr, "transfer_op_addr") \
  X(69, transfer_op_name, "transfer_op_name") \
  X(70, transfer_op_inn, "transfer_op_inn") \
  X(71, payment_op_phone, "payment_op_phone") \
  X(72, payment_op_action, "payment_op_action") \
  X(73, payment_reception_op_phone, "payment_reception_op_phone") \
  X(74, provider_phone, "provider_phone") \
  X(75, provider_inn, "provider_inn") \
  X(76, provider_name, "provider_name") \
  X(77, payment_method, "payment_method") \
  X(78, fd_flags, "fd_flags") \
  X(79, fd_phase, "fd_phase") \
  X(80, fd_expired, "fd_expired") \
  X(81, fd_reg_left, "fd_reg_left") \
  X(82, fd_shift_state, "fd_shift_state") \
  X(83, fd_waiting, "fd_waiting") \
  X(84, fd_waiting_document, "fd_waiting_document") \
  X(85, fd_waiting_date, "fd_waiting_date") \
  X(86, shift_doc_number, "shift_doc_number") \
  X(87, fd_tag, "fd_tag") \
  X(88, fd_reg_count, "fd_reg_count") \
  X(89, fd_reg_document, "fd_reg_document") \
  X(90, fd_reg_date, "fd_reg_date") \
  X(91, company_name, "company_name") \
  X(92, company_inn, "company_inn") \
  X(93, sale_address, "sale_address") \
  X(94, sale_location, "sale_location") \
  X(95, ofd_name, "ofd_name") \
  X(96, ofd_inn, "ofd_inn") \
  X(97, fns_site, "fns_site") \
  X(98, sender_email, "sender_email") \
  X(99, automat_number, "automat_number") \
  X(100, fd_error, "fd_error") \
  X(101, fd_fail, "fd_fail") \
  X(102, fd_overflow, "fd_overflow") \
  X(103, sales, "sales") \
  X(104, buys, "buys") \
  X(105, sales_return, "sales_return") \
  X(106, buys_return, "buys_return") \
  X(107, sales_correction, "sales_correction") \
  X(108, buys_correction, "buys_correction") \
  X(109, check_count, "check_count") \
  X(110, check_total, "check_total") \
  X(111, correction_kind, "correction_kind") \
  X(112, correction_date, "correction_date") \
  X(113, correction_document, "correction_document") \
  X(114, correction_description, "correction_description") \
  X(115, line_length, "line_length") \
  X(116, reg_reason, "reg_reason") \
  X(117, tax_value, "tax_value") \
  X(118, item_attr, "item_attr") \
  X(119, item_attr_ext, "item_attr_ext") \
  X(120, text_type, "text_type") \
  X(121, mark_type, "mark_type") \
  X(122, gtin, "gtin") \
  X(123, mark_serial, "mark_serial") \
  X(124, ffd_version, "ffd_version") \
  X(125, kkt_ffd_version, "kkt_ffd_version")

namespace key {
#define ZELVAR_KEY_CONSTANT(id, name, text) constexpr KeyId name = id;
#define ZELVAR_KEY_NO_CONSTANT(id, text)
ZELVAR_KEY_TABLE(ZELVAR_KEY_CONSTANT, ZELVAR_KEY_NO_CONSTANT)
#undef ZELVAR_KEY_NO_CONSTANT
#undef ZELVAR_KEY_CONSTANT

// "fd_number" is the fiscal drive's serial number in the state records (and
// in a registration's request) and a document's number in a task's answer.
// Readers name the meaning they want; both read identifier 59, the one the
// log shows for either.
constexpr KeyId fd_drive_serial = fd_number;
constexpr KeyId fd_document_number = fd_number;
}  // namespace key

// Key text of an identifier; "" for one the table lacks. Never null.
const char* keyName(KeyId id);

// The envelope member that holds the payload; it has no identifier.
constexpr const char* kDataKey = "data";

}  // namespace device
