#pragma once
// Connection texts: an IPv4 address, optionally with ":port".
#include <string>

namespace zemu {

// The address without the port, or "" when the text is no such address.
std::string address_of(const std::string& connection);

}  // namespace zemu
