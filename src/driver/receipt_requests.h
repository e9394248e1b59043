#pragma once
// The device requests of receipts, correction receipts and text documents,
// each built from the package's fields. Builders that convert amounts answer
// false when a value cannot be sent; the handlers then refuse the package.
#include <cstdint>
#include <string>

#include "device/request.h"
#include "xml/check_package.h"

namespace driver {

// The register's document kind of a package's operation type; false for an
// operation type the document does not take.
bool receiptDocKind(std::int32_t operationType, std::int32_t& docKind);
bool correctionDocKind(std::int32_t operationType, std::int32_t& docKind);

// The receipt header: cashier, document kind, taxation system, customer.
device::Request openDocumentRequest(const xml::CheckPackage& package, std::int32_t docKind);
// The correction header: the receipt header and the correction keys.
device::Request openCorrectionRequest(const xml::CheckPackage& package, std::int32_t docKind);

// A text line (kind 1) or a barcode (kinds 2 to 5) with its text or value.
device::Request textLineRequest(std::int32_t kind, const std::string& text);

// A fiscal position of a receipt, or of a correction (no marking keys).
// False when the position cannot be sent: its VAT rate is not empty and not
// one the register knows, its quantity is not above 0, or an amount is not
// finite or too large for the register.
bool positionRequest(const xml::CheckItem& item, device::Request& out);
bool correctionPositionRequest(const xml::CheckItem& item, device::Request& out);

// The agent request of an agent type with agent and vendor data; empty when
// neither record is present.
device::Request agentRequest(std::int32_t agentType, const xml::AgentData& agent,
                             const xml::VendorData& vendor);

// The five payments; false when one is not finite or too large.
bool closeDocumentRequest(const xml::CheckPackage& package, device::Request& out);

}  // namespace driver
