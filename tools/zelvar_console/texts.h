#pragma once
// The console's own texts, in English or (under --lang ru) Russian: messages
// with numbered places {1}, {2}... and counted nouns with their plurals.
#include <initializer_list>
#include <string>

namespace zc {

enum class Say {
  Warning,
  BadQuote,
  NoMethod,
  NoMethodLike,
  Or,
  NoSettings,
  NoTape,
  NoJournal,
  NoLog,
  NoRestart,
  OfflineUsage,
  Restarted,
  WentOffline,
  CameBack,
  FaultUsage,
  FaultRefused,
  FaultInjected,
  UnknownDotCommand,
  UnknownDotCommandLike,
  StoppedHere,
  CallFailed,
  CannotReadFile,
  FileNotUtf8,
  ArgumentWhich,
  NoDeviceYet,
  NotWhole,
  NotAmount,
  WrongCount,
  GivenCount,
  DeviceIdWord,
  CannotWriteBeside,
  ChooseProgramData,
  CannotWrite,
  AddinDoesNotLoad,
  NotAnAddin,
  NoComponent,
  NeedsValue,
  UnknownOption,
  LangValue,
  UnknownCommand,
  CallNeedsMethod,
  RunNeedsFile,
  ProgramDataWindows,
  NoLibrary,
  AnotherLibrary,
  LibraryNotLoaded,
  LibraryIsEmulator,
  ConfigNamesNone,
  CannotReadScenario,
  ScenarioNotUtf8,
  SettingsGiven,
  NoCodeSet,
  Code,
  Refused,
  NoValue,
  TapeTitle,
  NothingPrinted,
  JournalTitle,
  LogTitle,
  InWord,
  OutWord,
  MayBeLeftOut,
  FilledIn,
  FiscalAsk,
  FiscalAskAgain,
  FiscalNotSent,
  FiscalNeedsYes,
  StandardInput,
  HtmlWritten,
  TapeUsage,
  HtmlNotWritten,
  HtmlNoBarcode,
  NonFiscalDocument,
  FiscalDocument,
  TapeHtmlTitle,
  Help,
  Usage,
};

enum class Noun { Call, Failed, InputProblem, Parameter, Argument, Document };

void setRussian(bool russian);
bool russian();

// The text of id with {1}, {2}... replaced by the values in order.
std::string say(Say id, std::initializer_list<std::string> values = {});
// "1 call", "2 calls"; "1 вызов", "3 вызова", "5 вызовов".
std::string counted(long n, Noun noun);

}  // namespace zc
