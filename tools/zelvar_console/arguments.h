#pragma once
// Turns the words a person typed into the parameters of one call: texts,
// numbers, @file for a document, $id for the open device, and the parameters
// the console fills in itself (results, and those the add-in does not read).
#include <string>
#include <vector>

#include "addin_session.h"

namespace zc {

struct ArgumentContext {
  std::string baseFolder;  // @file names are relative to it
  std::string deviceId;    // what the last successful Open gave
};

// False with a message for a wrong count, an unreadable file or a word that
// is not what its parameter takes; the message names the method as typed.
bool buildArguments(const MethodInfo& m, const std::string& typed, const std::vector<std::string>& words,
                    const ArgumentContext& context, std::vector<Argument>& out, std::string& error);

// "ProcessCheck [device id] <receipt package XML>", under the name given.
std::string usageOf(const MethodInfo& m, const std::string& name);

// What a parameter is, in the console's language ("out: " left off).
std::string aboutOf(const ParamGuide& g);

// A text cut to fit one line of a listing.
std::string shortened(const std::string& text, size_t width);

}  // namespace zc
