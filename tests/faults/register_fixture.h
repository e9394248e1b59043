#pragma once
// A component bound to the emulator, and the register's state as the
// emulator keeps it in its state file: each case starts from a fresh
// register, and compares the state after the call with the state before it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "addin/method_table.h"
#include "support/device_till.h"

// A host argument of a method call.
struct Arg {
  enum Kind { DeviceId, Text, Whole, Amount, Out } kind;
  std::string text;
  double amount = 0;
};
inline Arg deviceId() { return {Arg::DeviceId, {}, 0}; }
inline Arg text(std::string t) { return {Arg::Text, std::move(t), 0}; }
inline Arg whole(int n) { return {Arg::Whole, {}, static_cast<double>(n)}; }
inline Arg amount(double a) { return {Arg::Amount, {}, a}; }
inline Arg out() { return {Arg::Out, {}, 0}; }

class RegisterFixture : public ::testing::Test, public HostedComponent {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh register (registered or fresh from the factory, shift open or
  // closed) and a fresh component; `open` connects the component as Open
  // does. Clears the journal.
  // `over` goes over the emulator's configuration.
  void freshRegister(bool fiscal, bool shiftOpen, bool open,
                     const nlohmann::json& over = nlohmann::json::object());
  // Calls a method; out-arguments start as EMPTY over stale bytes and come
  // back in *outs (one per Out argument). The host's boolean answer.
  bool call(addin::MethodId method, const std::vector<Arg>& args,
            std::vector<tVariant>* outs = nullptr);

  // The register as the emulator saved it.
  nlohmann::json registerState() const;
  // The calls since the journal was last cleared, oldest first.
  static std::vector<JournalCall> journalCalls() { return emulator().journalCalls(); }
  static EmulatorControl& emulator() { return EmulatorControl::instance(); }
  static tVariant staleEmpty();

  std::string id;
  std::string statePath;
  RawRegister direct;  // the register's own set-up, on a connection of its own
};
