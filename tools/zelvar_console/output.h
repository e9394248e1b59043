#pragma once
// How the console shows what happened: for people (the default, at most
// 100 columns) or as one JSON object per line for scripts.
#include <memory>
#include <string>
#include <vector>

#include "addin_session.h"
#include "register_check.h"

namespace zc {

class Output {
 public:
  virtual ~Output() = default;
  // where: "file:line" of a scenario's call or problem, empty elsewhere.
  virtual void call(const MethodInfo& m, const std::vector<Argument>& args, const CallResult& r,
                    const std::string& where = std::string()) = 0;
  virtual void methods(const std::vector<MethodInfo>& list) = 0;
  // Something the person gave that the console could not use.
  virtual void problem(const std::string& text, const std::string& where = std::string()) = 0;
  virtual void warning(const std::string& text, const std::string& where = std::string()) = 0;
  // A scenario's call that failed, named by its line (JSON has "at" in the call's record).
  virtual void failedAt(const std::string& text, const std::string& where) = 0;
  virtual void echo(const std::string& text) = 0;
  virtual void tape(const std::string& text) = 0;
  virtual void journal(const std::string& jsonArray) = 0;
  virtual void log(const std::string& path, const std::string& text) = 0;
  virtual void summary(int calls, int failed, int problems) = 0;
  // The commissioning check: one line per point, then how many passed.
  virtual void verdict(const CheckPoint& point) = 0;
  virtual void checkSummary(int passed, int total) = 0;
  // Why the check could not read the register.
  virtual void checkCause(const std::string& text) = 0;
};

std::unique_ptr<Output> humanOutput(bool russian);
std::unique_ptr<Output> jsonOutput();

}  // namespace zc
