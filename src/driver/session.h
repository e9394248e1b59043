#pragma once
// The driver's side of one component: the device binding, the open
// connection and the settings. Each operation takes the host's arguments as
// typed values and returns its result code with its output; the component
// (addin/) only reads and writes the host's values around it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "codes/document_fates.h"
#include "codes/result_codes.h"
#include "device/answer_rows.h"
#include "driver/own_document.h"
#include "platform/wide.h"
#include "xml/output_documents.h"

namespace device {
class ZelvarIntf;
struct ZelvarResponseQuery;
}  // namespace device

namespace xml {
class CheckPackage;
}  // namespace xml

namespace zlog {
struct Where;
}  // namespace zlog

namespace driver {

struct FiscalDocument;

// A result code.
using Code = codes::ResultCode;

// How the host gave an argument. The operation decides what a missing one
// costs, at the point where it would have read it.
enum class Given : std::uint8_t { Yes, WrongKind, Unconvertible };

template <typename T>
struct Input {
  T value{};
  Given given = Given::Yes;
};
using Text = Input<std::string>;

// An operation's code, its output when the code is 0, and for a document
// whose end the register did not confirm, what became of it (or why the
// register would not take it).
template <typename T>
struct Result {
  Code code = codes::kOk;
  T value{};
  codes::DocumentNotice notice{};
};

// The driver's name and description in the host's language.
struct DescriptionTexts {
  std::string name;
  std::string description;
};

// Gives the host the identifier of a new connection; false when it cannot
// take it.
using HandOver = std::function<bool(const std::string& id)>;

class Session {
 public:
  static constexpr const char* zlogScope = "AddInZelvar";  // ZLOG: "AddInZelvar::<operation>"
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Set-up by the component: what the description reports of the log, and
  // the device library.
  void setLog(bool enabled, const platform::WideString& path);
  // The component folder, where the record of this till's open document is
  // kept; empty: none is kept.
  void setRecordFolder(const platform::WideString& folder) { record.setFolder(folder); }
  void loadLibrary(const platform::WideString& path);
  bool deviceLoaded() const;

  // Description and settings: no device, no result code (description_operations.cpp).
  std::string getDescription(const DescriptionTexts& texts) const;
  std::string getParameters(const xml::SettingsCaptions& captions) const;
  bool setParameter(const Text& name, const Text& value);
  std::string getAdditionalActions() const;

  // Connections (connection_operations.cpp). Open keeps the connection only
  // when `handOver` took its identifier.
  Result<bool> openDevice(const HandOver& handOver);
  // Exits fiscal mode on the open device and closes it; nothing when none is open.
  void leaveOpenDevice();
  Code closeDevice(const Text& id);
  Result<std::string> deviceTest();
  Code printXReport(const Text& id);
  Result<std::int64_t> getLineLength(const Text& id);

  // Registration data and the fiscal drive (registration_operations.cpp).
  Result<std::string> getDataKKT(const Text& id);
  Code operationFDrive(const Text& id, const Input<std::int64_t>& type, const Text& table);

  // Shifts and cash (shift_operations.cpp), status reports (status_operations.cpp).
  Result<std::string> openShift(const Text& id, const Text& parameters);
  Result<std::string> closeShift(const Text& id, const Text& parameters);
  Result<bool> cashInOutcome(const Text& id, const Text& parameters, const Input<double>& amount);
  Result<std::string> getCurrentStatus(const Text& id);
  Result<std::string> reportCurrentStatusOfSettlements(const Text& id);

  // Receipts (receipt_operations.cpp) and text documents (text_document_operation.cpp).
  // A package taken is logged whole as the operation's first record, under
  // `packageContext`, the one its method's row names (replay finds it there);
  // null logs none.
  Result<std::string> processCheck(const Text& id, const Text& package, const char* packageContext);
  Result<std::string> processCorrectionCheck(const Text& id, const Text& package);
  Code printTextDocument(const Text& id, const Text& package, const char* packageContext);

 private:
  // Every device operation starts here: 7 without a library.
  Code admit() const;
  // Then its identifier: 9 when the text did not convert, 3 when it is no
  // text or names no open device.
  Code admit(const Text& id) const;
  // Open's steps on a new connection: zelvar3_open at the configured
  // address, the serial check, fiscal mode, then what became of a document
  // this till may have left open (its own, or a record's whose writer is
  // gone). The handle is closed again when a step fails.
  Code connect(std::int32_t& handle);
  // Makes the connection of the identifier again on a new handle, logged
  // with both handles and the outcome: 0, 2 for another register, 8 for a
  // library of an incompatible version, else 3.
  Code reconnect();
  // Runs the device calls of an operation on the identifier's connection.
  // When the library no longer knows its handle, the connection is made
  // again, once per host call: an attempt that had acted on nothing runs
  // once more on the new one, one that had acted ends with its own code.
  // A connection that cannot be made now is made at the next call.
  Code onConnection(const std::function<Code()>& attempt);
  // OpenShift's and CloseShift's common steps: the shift task with the
  // cashier of `parameters`, its answer read into `answer` and the shift's
  // number into `shift`: the answer's, else the drive's. A shift done whose
  // number neither tells gives 1 with `unnumbered` as its notice.
  using ShiftTask = Code (device::ZelvarIntf::*)(std::int32_t, const std::string&, std::string*);
  struct ShiftRun;  // shift_operations.cpp
  Code runShiftTask(ShiftTask task, device::Uses use, codes::Subject subject, const Text& id,
                    const Text& parameters, ShiftRun& run);
  // The open shift's number from the drive's state; nothing when it cannot
  // be read or is not there.
  std::optional<std::uint32_t> askShiftNumber();
  // A task that prints a fiscal document by itself (a shift's opening or
  // closing, the settlement report) on the identifier's connection: the
  // register's last document is read before it, and when the task's end is
  // not confirmed the drive's state after it tells what it did (`notice`).
  Code fiscalTask(codes::Subject subject, const std::function<Code()>& task, codes::DocumentNotice& notice);
  // GetDataKKT's reads: the registration table document.
  Code readDataKKT(std::string& text);
  // ProcessCheck's and ProcessCorrectionCheck's common steps (receipt_operations.cpp).
  using BuildDocument = Code (*)(const xml::CheckPackage&, FiscalDocument&);
  Result<std::string> receiptCall(const std::string& packageText, BuildDocument build, const zlog::Where& where);
  Result<std::string> runReceipt(const std::string& packageText, BuildDocument build, const zlog::Where& where,
                                 bool& closeUnconfirmed);
  // The register's last fiscal document, asked once (zelvar3_get_fdstate);
  // nothing when it cannot be asked.
  std::optional<std::uint32_t> askLastFiscalDocument(std::int32_t handle);

  // This till's own documents on the register (document_run.cpp).
  // Opens the document, sends its lines, closes it with the close answer
  // into `closeAnswer`. The first failing call ends it with that call's code
  // (5 for an exception from the library, which is logged at `where` and
  // goes no further). Just after the opening the register's last fiscal
  // document is read: the baseline its fate is told by. A failure before
  // the close cancels the document (once), as does an opening the register
  // did not clearly refuse; an opening refused with 14 tells in `notice`
  // whether another client's document stands in the way. A close that
  // failed without the register's clear refusal leaves `closeUnconfirmed`
  // and the document to settleOwnDocument once the connection is settled.
  Code sendDocument(const FiscalDocument& document, codes::Subject subject, std::int64_t amount,
                    const zlog::Where& where, std::string& closeAnswer, bool& closeUnconfirmed,
                    codes::DocumentNotice& notice);
  // What became of this till's document that may still be open, told for
  // one whose close was sent: the register's number moved on from the
  // baseline (so it is no longer open: no cancel), else the cancel that only
  // then goes out and what it finds. Nothing is cancelled when the number
  // cannot be read.
  codes::DocumentNotice settleOwnDocument(std::int32_t handle, const zlog::Where& where);
  codes::DocumentNotice settledFate(std::int32_t handle, const zlog::Where& where);
  // The notice of a receipt whose close the register confirmed without an
  // answer that says as what: the number against its baseline.
  codes::DocumentNotice lookUpClosed(std::int32_t handle);
  // The document's fate once the host call's connection is settled.
  codes::DocumentNotice closeFate(codes::Subject subject, std::int64_t amount, const zlog::Where& where);
  // accepted: the register took the cancel, its end unseen.
  enum class Cancelled : std::uint8_t { yes, noneOpen, accepted, unsure };
  Cancelled cancelOwnDocument(std::int32_t handle, const zlog::Where& where);
  // Keeps `own` in the record.
  void keepOwnDocument() { record.keep(own); }
  // After an opening refused with 14: whether the register holds a document
  // open (another client's, as this till's own was settled first).
  codes::DocumentNotice busyNotice(std::int32_t handle);

  std::unique_ptr<device::ZelvarIntf> intf;
  // The handle the host's identifier names (what Open gave), and the
  // library's handle of its connection now: the same until the connection
  // is made again. -1 before any Open, 0 after Close.
  std::int32_t idHandle = -1;
  std::int32_t deviceHandle = -1;
  // The library no longer knows deviceHandle and no new one could be made.
  bool connectionLost = false;
  std::string serialNumber;
  std::string ipAddress;
  std::string driverVersion;
  bool logEnabled = true;
  platform::WideString logPath;
  // This till's own document while the register may still hold it open,
  // its record, and what settling it last found (a reconnection settles it
  // for the host call whose close a restart cut).
  std::uint64_t session = beginSession();
  OwnDocument own;
  DocumentRecord record{session};
  codes::DocumentNotice settled{};
  std::optional<std::uint32_t> openedBaseline;  // of the latest document opened
};

// 9 unless the argument was given as its kind.
Code need(Given given);
template <typename T>
Code need(const Input<T>& input) {
  return need(input.given);
}

}  // namespace driver
