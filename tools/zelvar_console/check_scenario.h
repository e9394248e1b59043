#pragma once
// The commissioning check's scenario, as examples/register-check.scenario has it.
namespace zc {

extern const char* const kCheckScenario;
constexpr const char* kCheckScenarioName = "register-check.scenario";

}  // namespace zc
