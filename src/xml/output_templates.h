#pragma once
// The fixed texts the result documents start from.

namespace xml {

constexpr char kOutputParametersTemplate[] =
    R"(<?xml version="1.0" encoding="UTF-8"?><OutputParameters><Parameters/></OutputParameters>)";
constexpr char kRegistrationTableTemplate[] =
    R"(<?xml version="1.0" encoding="UTF-8"?><Parameters/>)";

}  // namespace xml
