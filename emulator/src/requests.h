#pragma once
// The library's own look at a task request before the device sees it: the
// request must be an object (or null where the export allows it), and every
// key it knows must have its JSON type. Unknown keys are left to the device,
// which ignores them.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace zemu {

// True when the request has the shape the export takes; otherwise the reason.
bool request_shape_ok(const std::string& export_name, const nlohmann::json& request,
                      std::string& reason);

// Readers for requests that passed the check above.
std::string text_of(const nlohmann::json& request, const char* key);
std::int64_t integer_of(const nlohmann::json& request, const char* key, std::int64_t fallback = 0);
bool has_key(const nlohmann::json& request, const char* key);

}  // namespace zemu
