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
#include "platform/wide.h"

namespace driver {

struct OwnDocument {
  bool mayBeOpen = false;
  bool closeSent = false;  // its close went out without a confirmed answer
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

class DocumentRecord {
 public:
  explicit DocumentRecord(std::uint64_t session) : session_(session) {}
  // The component folder (ending in a separator); empty: no record is kept.
  void setFolder(const platform::WideString& folder) { folder_ = folder; }
  // The register the records are of.
  void setRegister(const std::string& serial, const std::string& address);
  // Keeps the document's state, or removes this session's record when it can
  // no longer be open.
  void keep(const OwnDocument& document);
  // A record of this register whose writer is gone: its process ended, or its
  // session in this process did. Nothing when there is none, it does not
  // read, or its writer still runs (another till's component).
  std::optional<OwnDocument> orphan() const;

 private:
  platform::WideString path() const;
  bool mine(const std::string& text) const;

  std::uint64_t session_;
  platform::WideString folder_;
  std::string serial_, address_;
};

}  // namespace driver
