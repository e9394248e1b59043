#pragma once
// This till's own document on the register while it may still be open there,
// and the record of it in the component folder. The register holds one
// document for all its clients; only a document this till opened is ever
// cancelled. A record outlives the process that wrote it: a later process
// (or another component of this one) that finds it with its writer gone
// takes the document as its own, since the till that opened it is gone.
#include <cstdint>
#include <optional>
#include <string>

#include "codes/document_fates.h"
#include "platform/platform.h"
#include "platform/wide.h"

namespace driver {

struct OwnDocument {
  bool mayBeOpen = false;
  bool closeSent = false;  // its close went out without a confirmed answer
  // The close may have reached the register. Not when the library said its
  // connection was gone before the request went out: then nothing printed
  // it, and the register's number moving on is another client's document.
  bool closeReached = true;
  codes::Subject subject = codes::Subject::receipt;
  std::int64_t amount = 0;  // a deposit's or withdrawal's, in hundredths
  // The register's last fiscal document read just after it opened: while it
  // is open no other client prints, so the register's number moving on from
  // here tells that it is no longer open. Nothing when that read failed or
  // the opening was not confirmed.
  std::optional<std::uint32_t> baseline;
};

// A number for each session (component) of the process; its end is noted,
// so that a record of a session gone is found as such.
std::uint64_t beginSession();
void endSession(std::uint64_t session);

// Each session's record is a file of its own in the component folder,
// `open-document-<process>-<session>.json`, kept open and rewritten in place
// (one write a change, no rename, no wait for the disk), removed when the
// session ends with no document of its own open. A process that ends, or a
// session that ends with one open, leaves it for the next to find.
class DocumentRecord {
 public:
  explicit DocumentRecord(std::uint64_t session) : session_(session) {}
  ~DocumentRecord();
  DocumentRecord(const DocumentRecord&) = delete;
  DocumentRecord& operator=(const DocumentRecord&) = delete;
  // The component folder (ending in a separator); empty: no record is kept.
  void setFolder(const platform::WideString& folder) { folder_ = folder; }
  // The register the records are of.
  void setRegister(const std::string& serial, const std::string& address);
  // Keeps the document's state (not open: says so).
  void keep(const OwnDocument& document);
  // A record of a document that may be open on this register whose writer is
  // gone: its process ended, or its session in this process did. It is taken
  // over (removed). Nothing when there is none that reads so.
  std::optional<OwnDocument> orphan();

 private:
  std::uint64_t session_;
  platform::WideString folder_, path_;
  std::string serial_, address_;
  platform::InPlaceFile file_;
  bool written_ = false;  // the file holds a document that may be open
};

}  // namespace driver
