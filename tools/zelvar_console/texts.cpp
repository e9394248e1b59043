/*
 * Turns message ids into finished sentences in English or Russian. One flag, shared by the whole
 * process and set through setRussian, picks the language; it is read at the moment a text is
 * built, so the language has to be set before the first text that should follow it. say finds the
 * pattern through row and puts the caller's values into its numbered places. counted joins a
 * number to the right form of a noun, spanText picks a unit of time and leaves the wording to
 * counted, and taxationName names a one-digit code. Their results are plain strings, so they can
 * serve as values for say.
 */
#include "texts.h"

#include <cstddef>

namespace zc {

namespace {

// English until setRussian says otherwise, in step with the default the usage text gives for
// --lang. Strings already built keep the language they were built in; changing the flag affects
// later calls only.
bool ru = false;

// One message in both languages. The two patterns share one list of values, so {1} must mean the
// same thing in both, but the order may differ: CheckClockOff reads {1}, {3}, {2} in English and
// {1}, {2}, {3} in Russian. When a placeholder is renumbered in one language, the other language
// and the callers have to change with it.
struct Row {
  // Repeats the row's position on purpose: row compares it with the index to learn whether the
  // table can be indexed directly, and searches by it when it cannot.
  Say id;
  const char* english;
  // Must be given in each row. An initializer that stops after the English text still compiles and
  // leaves a null pointer here, and say builds a std::string straight from this pointer, which is
  // undefined for null.
  const char* russian;
};

// In the order of Say; checked at first use.
const Row kRows[] = {
    {Say::Warning, "warning: {1}", "предупреждение: {1}"},
    {Say::BadQuote, "a double quote is not closed: {1}", "двойная кавычка не закрыта: {1}"},
    {Say::NoMethod, "the add-in has no method \"{1}\" (.list shows them)",
     "у компоненты нет метода \"{1}\" (.list покажет все)"},
    {Say::NoMethodLike, "the add-in has no method \"{1}\"; did you mean {2}?",
     "у компоненты нет метода \"{1}\"; может быть, {2}?"},
    {Say::Or, " or ", " или "},
    {Say::NoSettings, "the add-in takes no settings", "компонента не принимает настроек"},
    {Say::NoTape, "the device library is not the emulator: it keeps no tape",
     "библиотека устройства не эмулятор: ленты у неё нет"},
    {Say::NoJournal, "the device library is not the emulator: it keeps no journal",
     "библиотека устройства не эмулятор: журнала запросов у неё нет"},
    {Say::NoLog, "the add-in writes no log (LogIsEnabled is false, or its file cannot be read)",
     "компонента не ведёт журнал (LogIsEnabled равен false, или его файл не читается)"},
    {Say::NoRestart, "the device library is not the emulator: it cannot restart the register or take it off the network",
     "библиотека устройства не эмулятор: перезапустить ККТ или отключить её от сети она не может"},
    {Say::OfflineUsage, ".offline takes on or off", ".offline принимает on или off"},
    {Say::Restarted, "the register restarted: its connections are gone, its shift and documents stay",
     "ККТ перезапущена: её соединения разорваны, смена и документы сохранены"},
    {Say::WentOffline, "the register is off the network: it does not answer", "ККТ отключена от сети: она не отвечает"},
    {Say::CameBack, "the register is on the network again", "ККТ снова в сети"},
    {Say::FaultUsage, ".fault takes a fault of the emulator as JSON", ".fault принимает сбой эмулятора в виде JSON"},
    {Say::FaultRefused, "the emulator does not take the fault {1}", "эмулятор не принимает сбой {1}"},
    {Say::FaultInjected, "fault to come: {1}", "сбой впереди: {1}"},
    {Say::UnknownDotCommand, "unknown command {1} (.help lists the commands)",
     "неизвестная команда {1} (.help покажет команды)"},
    {Say::UnknownDotCommandLike, "unknown command {1}; did you mean {2}?", "неизвестная команда {1}; может быть, {2}?"},
    {Say::StoppedHere, "stopped at this line (--keep-going runs on)",
     "остановлено на этой строке (с --keep-going сценарий идёт дальше)"},
    {Say::CallFailed, "{1} failed: code {2}", "{1} не выполнен: код {2}"},
    {Say::CannotReadFile, "cannot read the file {1}", "не удаётся прочитать файл {1}"},
    {Say::FileNotUtf8, "the file {1} is not UTF-8 text: save it as UTF-8",
     "файл {1} не в кодировке UTF-8: сохраните его в UTF-8"},
    {Say::ArgumentWhich, "argument {1} ({2})", "аргумент {1} ({2})"},
    {Say::NoDeviceYet, "{1}: no device is open yet, call Open first or give the device id",
     "{1}: устройство ещё не подключено, сначала вызовите Подключить или укажите идентификатор"},
    {Say::NotWhole, "{1} must be a whole number, not \"{2}\"", "{1}: нужно целое число, а не \"{2}\""},
    {Say::NotAmount, "{1} must be a number with a decimal point, not \"{2}\"",
     "{1}: нужно число с десятичной точкой, а не \"{2}\""},
    {Say::WrongCount, "{1} takes {2}{3}, {4}; usage: {5}", "{1} принимает {2}{3}, {4}; вызов: {5}"},
    {Say::GivenCount, "{1} given", "передано: {1}"},
    {Say::DeviceIdWord, "device id", "идентификатор устройства"},
    {Say::CannotWriteBeside, "cannot write beside {1} (run as a user who may write there{2})",
     "не удаётся писать рядом с {1} (запустите от пользователя, которому можно туда писать{2})"},
    {Say::ChooseProgramData, ", or choose the folder with --programdata", ", или выберите папку ключом --programdata"},
    {Say::CannotWrite, "cannot write {1}", "не удаётся записать {1}"},
    {Say::AddinDoesNotLoad, "the add-in {1} does not load: {2}", "компонента {1} не загружается: {2}"},
    {Say::NotAnAddin, "{1} is not a native add-in: GetClassNames, GetClassObject or DestroyObject is missing",
     "{1} не внешняя компонента: нет GetClassNames, GetClassObject или DestroyObject"},
    {Say::NoComponent, "{1} gave no component for the class \"{2}\"", "{1} не создала объект класса \"{2}\""},
    {Say::NeedsValue, "{1} needs a value", "{1}: нужно значение"},
    {Say::UnknownOption, "unknown option {1}", "неизвестный ключ {1}"},
    {Say::LangValue, "--lang takes en or ru", "--lang принимает en или ru"},
    {Say::UnknownCommand, "unknown command {1}", "неизвестная команда {1}"},
    {Say::CallNeedsMethod, "call needs a method name", "call: нужно имя метода"},
    {Say::RunNeedsFile, "run needs one scenario file", "run: нужен один файл сценария"},
    {Say::ProgramDataWindows, "--programdata: the program-data folder cannot be chosen for this process",
     "--programdata: папку данных программ не удаётся выбрать для этого процесса"},
    {Say::NoLibrary, "the device library {1} does not exist{2}", "библиотеки устройства {1} нет{2}"},
    {Say::AnotherLibrary, " (--library names another one)", " (--library укажет другую)"},
    {Say::LibraryNotLoaded, "the add-in did not load the device library {1}: device methods answer code 7",
     "компонента не загрузила библиотеку устройства {1}: методы устройства ответят кодом 7"},
    {Say::LibraryIsEmulator,
     "# the device library {1} is the emulator: fiscal documents go to it without a question or --yes",
     "# библиотека устройства {1} — эмулятор: фискальные документы идут на него без вопроса и без --yes"},
    {Say::ConfigNamesNone, "(the configuration file {1} names none)", "(файл настроек {1} её не называет)"},
    {Say::CannotReadScenario, "cannot read the scenario {1}", "не удаётся прочитать сценарий {1}"},
    {Say::ScenarioNotUtf8, "the scenario {1} is not UTF-8 text: save it as UTF-8",
     "сценарий {1} не в кодировке UTF-8: сохраните его в UTF-8"},
    {Say::SettingsGiven, "# settings given with SetParameter: {1}", "# настройки переданы через УстановитьПараметр: {1}"},
    {Say::NoCodeSet, "no result code set by this call", "этот вызов не устанавливает код результата"},
    {Say::Code, "code", "код"},
    {Say::Refused, "refused (CallAsFunc answered false)", "вызов отклонён (CallAsFunc ответил false)"},
    {Say::NoValue, "no value", "нет значения"},
    {Say::TapeTitle, "the tape the register printed", "лента, напечатанная ККТ"},
    {Say::NothingPrinted, "(nothing printed)", "(ничего не напечатано)"},
    {Say::JournalTitle, "the requests the device library received", "запросы, полученные библиотекой устройства"},
    {Say::LogTitle, "the add-in's log:", "журнал компоненты:"},
    {Say::InWord, "in", "вход"},
    {Say::OutWord, "out", "выход"},
    {Say::MayBeLeftOut, "in, may be left out", "вход, можно опустить"},
    {Say::FilledIn, "filled in", "заполняет консоль"},
    {Say::FiscalAsk,
     "{1} prints a real fiscal document on the register behind {2}, and it cannot be taken back.\n"
     "Go on with this and every later call? [y/N] ",
     "{1} печатает настоящий фискальный документ на ККТ за библиотекой {2}, отменить его нельзя.\n"
     "Продолжить этот и все следующие вызовы? [y/N] "},
    {Say::FiscalAskAgain, "Type y to go on or n to leave it: ", "Введите y, чтобы продолжить, или n, чтобы отказаться: "},
    {Say::FiscalNotSent, "{1} was not sent", "{1} не отправлен"},
    {Say::FiscalNeedsYes,
     "{1} prints a real fiscal document (the device library {2} is not the emulator): give --yes to allow it "
     "outside the prompt",
     "{1} печатает настоящий фискальный документ (библиотека устройства {2} не эмулятор): разрешите это "
     "ключом --yes"},
    {Say::StandardInput, "<stdin>", "<стандартный ввод>"},
    {Say::HtmlWritten, "the tape as printed: {1} ({2})", "лента в виде бумаги: {1} ({2})"},
    {Say::TapeUsage, ".tape takes nothing, or --html and a file name", ".tape принимает --html и имя файла или ничего"},
    {Say::HtmlNotWritten, "cannot write {1}", "не удаётся записать {1}"},
    {Say::HtmlNoBarcode, "no {1} image for \"{2}\": {3}", "нет изображения {1} для \"{2}\": {3}"},
    {Say::NonFiscalDocument, "not a fiscal document", "нефискальный документ"},
    {Say::FiscalDocument, "fiscal document {1}", "ФД № {1}"},
    {Say::TapeHtmlTitle, "The tape the register printed", "Лента, напечатанная ККТ"},
    {Say::CheckTakesNothing, "check takes no arguments", "check: аргументы не нужны"},
    {Say::CheckPass, "ok  ", "ок  "},
    {Say::CheckFail, "FAIL", "СБОЙ"},
    {Say::CheckSummary, "-- check: {1} of {2} points pass", "-- проверка: в норме {1} из {2}"},
    {Say::CheckNotRead, "{1}: not read ({2})", "{1}: не прочитано ({2})"},
    {Say::CheckNotReported, "the device library did not report it", "библиотека устройства этого не сообщила"},
    {Say::CheckNoAnswer, "{1} gave no answer", "{1} не дал ответа"},
    {Say::CheckNoDriveState, "the device library answers no drive state", "библиотека устройства не отвечает состоянием ФН"},
    {Say::CancelNeedsOpen, ".cancel needs the device open: Open it first",
     ".cancel нужно подключённое устройство: сначала Подключить"},
    {Say::CancelAsk,
     "{1} voids the document the register behind {2} holds open, whichever till or program opened it.\n"
     "Go on with this and every later call? [y/N] ",
     "{1} аннулирует документ, открытый в ККТ за библиотекой {2}, какая бы касса или программа его ни открыла.\n"
     "Продолжить этот и все следующие вызовы? [y/N] "},
    {Say::CancelNeedsYes,
     "{1} voids the register's open document (the device library {2} is not the emulator): give --yes to allow "
     "it outside the prompt",
     "{1} аннулирует открытый документ ККТ (библиотека устройства {2} не эмулятор): разрешите это ключом --yes"},
    {Say::CancelUnavailable, "the device library has no document cancel", "в библиотеке устройства нет отмены документа"},
    {Say::DocumentCancelled, "the register's open document was cancelled", "открытый документ ККТ отменён"},
    {Say::NoDocumentOpen, "the register holds no document open", "в ККТ нет открытого документа"},
    {Say::CancelFailed, "the register did not cancel its document: {1}", "ККТ не отменила документ: {1}"},
    {Say::CheckNeedsOpen, ".check needs the device open: Open it first", ".check нужно подключённое устройство: сначала Подключить"},
    {Say::CheckDriveStateFailed, "zelvar3_get_fdstate answered {1}", "zelvar3_get_fdstate ответила {1}"},
    {Say::CheckExpiryName, "the fiscal drive's end of life", "срок действия ФН"},
    {Say::CheckNoExpiry, "the fiscal drive has no end of life yet: the register is not registered", "у ФН ещё нет срока действия: ККТ не зарегистрирована"},
    {Say::CheckExpired, "the fiscal drive ran out on {1}: replace it", "срок действия ФН истёк {1}: замените ФН"},
    {Say::CheckExpiresSoon, "the fiscal drive runs out on {1}, in {2}: replace it before then", "срок действия ФН истекает {1}, через {2}: замените ФН до этого"},
    {Say::CheckExpiryOk, "the fiscal drive is valid until {1} ({2})", "ФН действует до {1} (ещё {2})"},
    {Say::CheckRegistrationsName, "registrations left on the fiscal drive", "оставшиеся перерегистрации ФН"},
    {Say::CheckNoRegistrationsLeft, "no registration is left on the fiscal drive: a change of the registration data needs a new drive", "перерегистраций на ФН не осталось: для изменения параметров регистрации нужен новый ФН"},
    {Say::CheckRegistrationsLeft, "{1} left on the fiscal drive", "в запасе на ФН: {1}"},
    {Say::CheckWaitingName, "documents waiting for the data operator", "документы, не переданные в ОФД"},
    {Say::CheckNoneWaiting, "no document waits for the data operator", "все документы переданы в ОФД"},
    {Say::CheckWaiting, "{1} documents wait for the data operator, the oldest (No. {2}) since {3}: check the register's connection to it", "не переданы в ОФД документов: {1}, первый (№ {2}) от {3}: проверьте связь ККТ с ОФД"},
    {Say::CheckClockName, "the register's clock", "часы ККТ"},
    {Say::CheckClockOk, "the register's clock {1}, the till's {2}: {3} apart", "часы ККТ {1}, кассы {2}: расходятся на {3}"},
    {Say::CheckClockOff, "the register's clock {1} is {3} off the till's {2}: set the register's clock", "часы ККТ {1} расходятся с часами кассы {2} на {3}: установите время ККТ"},
    {Say::CheckTaxationName, "the taxation systems registered", "зарегистрированные системы налогообложения"},
    {Say::CheckNoTaxation, "no taxation system is registered: no receipt can be printed", "не зарегистрировано ни одной системы налогообложения: чеки не напечатать"},
    {Say::CheckTaxation, "taxation systems registered: {1}", "зарегистрированы системы налогообложения: {1}"},
    {Say::CheckFfdName, "the FFD versions", "версии ФФД"},
    {Say::CheckFfd, "FFD versions: register {1}, fiscal drive {2}", "версии ФФД: ККТ {1}, ФН {2}"},
    {Say::CheckFfdUnknown, "FFD versions: register {1}, fiscal drive {2}: a version the driver does not know", "версии ФФД: ККТ {1}, ФН {2}: версия, которой драйвер не знает"},
    {Say::CheckUnknown, "unknown", "неизвестна"},
    {Say::CheckFlagsName, "the fiscal drive's flags", "флаги ФН"},
    {Say::CheckFlagError, "an error", "ошибка"},
    {Say::CheckFlagFailure, "a failure", "отказ"},
    {Say::CheckFlagOverflow, "an overflow", "переполнение"},
    {Say::CheckNoFlags, "the fiscal drive reports no error, failure or overflow", "ФН не сообщает об ошибке, отказе или переполнении"},
    {Say::CheckFlags, "the fiscal drive reports {1}: have it seen to before the first sale", "ФН сообщает: {1}; устраните это до первой продажи"},
    {Say::CheckWaitingOne, "1 document waits for the data operator (No. {2}) since {3}: check the register's connection to it", "не передан в ОФД 1 документ (№ {2}) от {3}: проверьте связь ККТ с ОФД"},
    {Say::CheckUnknownCode, "unknown (code {1})", "неизвестна (код {1})"},
    {Say::CheckShiftName, "the shift", "смена"},
    {Say::CheckShiftClosed, "the shift is closed: the first sale's day opens one", "смена закрыта: её откроют в день первой продажи"},
    {Say::CheckShiftOpen, "shift No. {1} is open, within its 24 hours", "смена № {1} открыта, 24 часа ещё не прошли"},
    {Say::CheckShiftTooLong, "shift No. {1} has been open for more than 24 hours: the register refuses every sale until it is closed; close it (CloseShift) before the first sale", "смена № {1} открыта больше 24 часов: ККТ не примет ни одной продажи, пока её не закрыть; закройте смену (ЗакрытьСмену) до первой продажи"},
    {Say::CheckNotReached, "the register was not reached", "ККТ недоступна"},
    {Say::CheckCause, "-- the likely cause: {1}", "-- вероятная причина: {1}"},
    {Say::CauseNoAddress, "the register's address is empty: give it (--ip, the setting Ipaddr)", "адрес ККТ не задан: укажите его (--ip, параметр Ipaddr)"},
    {Say::CauseNoRegister, "no register answers at {1}: check the address, that the register is on and its network", "по адресу {1} не отвечает ни одна ККТ: проверьте адрес, питание ККТ и сеть"},
    {Say::CauseOtherRegister, "another register answers at {1}, with serial number {2}, not {3}: check the address, or the serial number (--serial, the setting Serial)", "по адресу {1} отвечает другая ККТ, с заводским номером {2}, а не {3}: проверьте адрес или заводской номер (--serial, параметр Serial)"},
    {Say::CauseOtherSerialUnread, "the register at {1} reports another serial number than {2}: check the address, or the serial number (--serial, the setting Serial)", "ККТ по адресу {1} сообщает другой заводской номер, не {2}: проверьте адрес или заводской номер (--serial, параметр Serial)"},
    {Say::CauseNoLibraryConfigured, "no device library is configured: {1} names none; install the maker's library zelvar3", "библиотека устройства не настроена: {1} её не называет; установите библиотеку производителя zelvar3"},
    {Say::CauseLibraryMissing, "the device library {1} is missing: install the maker's library zelvar3, or name its path", "библиотеки устройства {1} нет: установите библиотеку производителя zelvar3 или укажите её путь"},
    {Say::CauseLibraryNotBound, "the device library {1} could not be loaded or lacks a function the driver needs: a library of another version or bitness, or not zelvar3", "библиотеку устройства {1} не удалось загрузить или в ней нет нужной драйверу функции: библиотека другой версии или разрядности либо не zelvar3"},
    {Say::CauseLibraryVersion, "the register or its library answers that its version is not the driver's (code 8): install the library of the register's firmware", "ККТ или её библиотека отвечает, что её версия не та, что у драйвера (код 8): установите библиотеку для прошивки ККТ"},
    {Say::CauseProtocol, "something answers at {1}, but not as a ZelvarK20 register does (code 1): check the address and the library", "по адресу {1} отвечает устройство, но не так, как ККТ ЗельварК20 (код 1): проверьте адрес и библиотеку"},
    {Say::CauseOther, "Open failed with code {1}: see the guide's table of result codes", "Подключить завершилось с кодом {1}: см. таблицу кодов результата в руководстве"},
    {Say::Help,
     "Each line is one call: the method's English or Russian name, then its arguments.\n"
     "  text        a word, or \"several words\" in double quotes, \"\" for an empty text\n"
     "  @file.xml   the file's contents (UTF-8), named relative to the scenario; @@x is the text @x\n"
     "  $id         the device id the last Open gave; a method's first argument may be left out\n"
     "  numbers     OperationFN's operation type, CashInOutcome's amount (decimal point: 150.50)\n"
     "Results (out parameters) and parameters the add-in does not read are filled in by the console.\n"
     "Commands: .list (the methods)  .tape (what the register printed)  .tape --html FILE (the same as a page)\n"
     "          .journal (raw device requests)  .log (what the add-in logged since the last look)\n"
     "          .restart (the register restarts)  .offline on|off (the register off the network, or back)\n"
     "          .fault JSON (a fault of the emulator on a later call, as docs/emulator.md gives them)\n"
     "          .check (a verdict per point of the register, with the device open)\n"
     "          .cancel (a technician's cancel of the document the register holds open, whoever opened it)\n"
     "          .echo <text>  .help  .quit\n"
     "Lines starting with # are comments. At the prompt the arrows edit the line and go through the history;\n"
     "an empty line's Ctrl-D (Ctrl-Z on Windows) ends the prompt.",
     "Каждая строка — один вызов: имя метода по-русски или по-английски, затем его аргументы.\n"
     "  текст       слово, или \"несколько слов\" в двойных кавычках, \"\" для пустого текста\n"
     "  @файл.xml   содержимое файла (UTF-8), путь относительно сценария; @@x — это текст @x\n"
     "  $id         идентификатор, который дал последний Подключить; первый аргумент метода можно опустить\n"
     "  числа       тип операции ОперацияФН, сумма НапечататьЧекВнесенияВыемки (десятичная точка: 150.50)\n"
     "Результаты (выходные параметры) и параметры, которые компонента не читает, заполняет консоль.\n"
     "Команды: .list (методы)  .tape (что напечатала ККТ)  .tape --html ФАЙЛ (то же в виде страницы)\n"
     "         .journal (запросы к устройству)  .log (что записала компонента с прошлого раза)\n"
     "         .restart (ККТ перезапускается)  .offline on|off (ККТ отключена от сети или снова в ней)\n"
     "         .fault JSON (сбой эмулятора на одном из следующих вызовов, как в docs/emulator.md)\n"
     "         .check (вердикт по каждому пункту проверки ККТ, при подключённом устройстве)\n"
     "         .cancel (отмена техником документа, открытого в ККТ, кем бы он ни был открыт)\n"
     "         .echo <текст>  .help  .quit\n"
     "Строки, начинающиеся с #, — комментарии. В приглашении стрелки правят строку и листают историю;\n"
     "Ctrl-D (в Windows Ctrl-Z) на пустой строке завершает ввод."},
    {Say::Usage,
     "usage: zelvar_console [options] [list | call <method> [arguments...] | run <scenario file | ->\n"
     "                                 | replay <log>... | check]\n"
     "  list                      the add-in's methods: both names and their parameters\n"
     "  call <method> [args...]   one call by its English or Russian name\n"
     "  run <file>                a scenario: one call per line (- reads the standard input)\n"
     "  replay <log>...           the host calls a log records, again against the device answers\n"
     "                            it records\n"
     "  check                     the register before its first sale: a verdict per point, nothing printed\n"
     "  (no command)              calls typed at the prompt; .help there shows the syntax\n"
     "options:\n"
     "  --addin <file>            the add-in to load (default: {1} beside this program)\n"
     "  --library emulator        the emulator {2} beside this program (default)\n"
     "  --library installed       the library named by the device library's configuration file\n"
     "  --library <file>          that device library file\n"
     "  --serial <text>           the setting Serial (with the emulator: 0000000001 unless given)\n"
     "  --ip <text>               the setting Ipaddr (with the emulator: 127.0.0.1 unless given)\n"
     "  --lang en|ru              the add-in's and the console's language (SetLocale en_US or ru_RU),\n"
     "                            default en\n"
     "  --json                    one JSON object per line, for scripts\n"
     "  --keep-going              a scenario goes on after a failed call\n"
     "  --yes                     allow calls that print fiscal documents on a real register\n"
     "                            (not the emulator)\n"
     "  --html <file>             at the end, the whole tape of this run as a page, as the paper looks\n"
     "  --programdata <folder>    the program-data folder the add-in uses; replay makes its own inside it\n"
     "  --log <file>              replay: the replayed add-in's log (none unless given)\n"
     "  --version                 this console's version and the commit it was built from\n"
     "exit status: 0 every call succeeded (and every point of check passed), 1 a call failed or a point\n"
     "             did not pass, 2 an argument, file or name was wrong,\n"
     "             3 the add-in did not load, 4 the device library's configuration was not written\n",
     "вызов: zelvar_console [ключи] [list | call <метод> [аргументы...] | run <файл сценария | ->\n"
     "                              | replay <журнал>... | check]\n"
     "  list                      методы компоненты: оба имени и параметры\n"
     "  call <метод> [аргументы]  один вызов по русскому или английскому имени\n"
     "  run <файл>                сценарий: один вызов на строку (- читает стандартный ввод)\n"
     "  replay <журнал>...        вызовы из журнала, снова, с ответами устройства из того же журнала\n"
     "  check                     проверка ККТ перед первой продажей: вердикт по каждому пункту,\n"
     "                            без печати\n"
     "  (без команды)             вызовы, набранные в приглашении; .help там покажет синтаксис\n"
     "ключи:\n"
     "  --addin <файл>            загружаемая компонента (по умолчанию {1}\n"
     "                            рядом с программой)\n"
     "  --library emulator        эмулятор {2} рядом с программой (по умолчанию)\n"
     "  --library installed       библиотека, названная в файле настроек библиотеки устройства\n"
     "  --library <файл>          этот файл библиотеки устройства\n"
     "  --serial <текст>          настройка Serial (с эмулятором 0000000001, если не задана)\n"
     "  --ip <текст>              настройка Ipaddr (с эмулятором 127.0.0.1, если не задана)\n"
     "  --lang en|ru              язык компоненты и консоли (SetLocale en_US или ru_RU), по умолчанию en\n"
     "  --json                    один объект JSON на строку, для скриптов\n"
     "  --keep-going              сценарий продолжается после неуспешного вызова\n"
     "  --yes                     разрешить вызовы, печатающие фискальные документы на настоящей ККТ\n"
     "  --html <файл>             в конце вся лента этого запуска в виде страницы, как на бумаге\n"
     "  --programdata <папка>     папка данных программ для компоненты; replay создаёт в ней свою\n"
     "  --log <файл>              replay: журнал компоненты при повторе (без ключа журнала нет)\n"
     "  --version                 версия консоли и коммит, из которого она собрана\n"
     "код выхода: 0 все вызовы успешны (и все пункты check в норме), 1 вызов не выполнен или пункт\n"
     "            не в норме, 2 ошибка в аргументе, файле или имени,\n"
     "            3 компонента не загрузилась, 4 файл настроек библиотеки устройства не записан\n"},
};

// The forms of one noun that counted chooses from. English needs two, Russian three, because the
// Russian form depends on the last two digits of the number and not just on whether it is one.
struct Forms {
  Noun noun;
  const char* one;
  const char* many;
  // The case has to fit the sentence the counted text goes into. Most nouns here are nominative,
  // as after a colon, while минуту and секунду are accusative; день and час look alike in both
  // cases. A sentence that needs the nominative of a minute or a second cannot take it from this
  // table.
  const char* ruOne;   // 1, 21, 31...
  const char* ruFew;   // 2-4, 22-24...
  const char* ruMany;  // 0, 5-20, 25-30...
};
// The order of these rows matters little, since counted searches by noun, but the first row is
// special: it is the form counted falls back on for a noun that has no row.
const Forms kNouns[] = {
    {Noun::Call, "call", "calls", "вызов", "вызова", "вызовов"},
    {Noun::Failed, "failed", "failed", "неуспешный", "неуспешных", "неуспешных"},
    {Noun::InputProblem, "input problem", "input problems", "ошибка ввода", "ошибки ввода", "ошибок ввода"},
    {Noun::Parameter, "parameter", "parameters", "параметр", "параметра", "параметров"},
    {Noun::Argument, "argument", "arguments", "аргумент", "аргумента", "аргументов"},
    {Noun::Document, "document", "documents", "документ", "документа", "документов"},
    {Noun::Registration, "registration", "registrations", "перерегистрация", "перерегистрации", "перерегистраций"},
    {Noun::Day, "day", "days", "день", "дня", "дней"},
    {Noun::Hour, "hour", "hours", "час", "часа", "часов"},
    // Spans follow "in", "for" and "apart by": the Russian accusative.
    {Noun::Minute, "minute", "minutes", "минуту", "минуты", "минут"},
    {Noun::Second, "second", "seconds", "секунду", "секунды", "секунд"},
};

// Finds the row of a message, by index when the table is in order and by search when it is not. A
// misplaced row therefore costs time but does not put the wrong sentence in front of the user. The
// reference points into the constant table, so it stays valid for the life of the program.
const Row& row(Say id) {
  // A static local is initialised once, on the first call, so the table is scanned a single time
  // and later calls just read the result. Since C++11 that initialisation is also safe when two
  // threads make the first call together.
  static const bool inOrder = [] {
    // One row out of place is enough to make the answer false for the whole table. If two
    // neighbours at positions 4 and 5 were swapped, the scan would stop at 4, and each later
    // lookup would go through the search, even for rows that are in place.
    for (size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i)
      if (static_cast<size_t>(kRows[i].id) != i) return false;
    return true;
  }();
  const size_t i = static_cast<size_t>(id);
  // The id's numeric value is the row's position here. This path counts on the id having a row, so
  // a new enumerator and its row belong together, added at the same position in both lists.
  if (inOrder) return kRows[i];
  // Reached only when the order check failed. The search runs from the front, so of two rows with
  // the same id the first one wins.
  for (const Row& r : kRows)
    if (r.id == id) return r;
  // An id the search does not find still needs some row, because the function returns a reference.
  // It gets the first one, the warning pattern, so the user would see a line starting with
  // "warning: " in place of the intended text.
  return kRows[0];
}

}  // namespace

// Switches the language for the whole process, not for one caller. Nothing is cached per language,
// so it may be called again at any time and the next text follows it.
void setRussian(bool russian) { ru = russian; }
// Lets code outside reach the flag, which the unnamed namespace hides, for choices of wording that
// do not go through say.
bool russian() { return ru; }

// Fills a message's pattern. The number in braces is a position in values, counted from 1, not the
// order of appearance: CheckWaitingOne uses {2} and {3} alone, so its date must still be the third
// value. With NotWhole and the values "count" and "x", the English result is: count must be a
// whole number, not "x".
std::string say(Say id, std::initializer_list<std::string> values) {
  // The language is decided here, once per call, so a sentence cannot come out half in one
  // language and half in the other unless a value was built before a switch.
  const std::string pattern = ru ? row(id).russian : row(id).english;
  std::string out;
  // The loop walks the pattern and writes to a separate string, so inserted values are not scanned
  // again: a file named "{2}.txt" given as the first value appears exactly so. Going byte by byte
  // does no harm to Russian text, because in UTF-8 the bytes of a multi-byte character are all
  // above the ASCII range and cannot be mistaken for a brace.
  for (size_t i = 0; i < pattern.size(); ++i) {
    // Looks for a closing brace only from an opening one; npos stands both for an ordinary
    // character and for a brace that is not closed, and both are copied as they are.
    const size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
    // Accepts one or two characters between the braces. For "{1}" the distance is 2 and for "{12}"
    // it is 3, while "{}" fails the first bound and "{123}", at 4, the second. What fails is
    // printed literally.
    if (close != std::string::npos && close > i + 1 && close - i <= 3) {
      const std::string digits = pattern.substr(i + 1, close - i - 1);
      // Braces around anything but digits are ordinary text. In "{{1}" the first brace sees "{1"
      // before the closing one, is copied alone, and the scan then meets the real placeholder at
      // the next character.
      if (digits.find_first_not_of("0123456789") == std::string::npos) {
        // Cannot throw: the checks above leave one or two digits, so the number is between 0 and
        // 99.
        const size_t n = static_cast<size_t>(std::stoul(digits));
        // A number without a value, or {0}, is dropped silently and its braces with it. That makes
        // trailing parts optional: NoLibrary ends in "does not exist{2}", and with a single value
        // the sentence simply ends after "exist". The cost is that a forgotten value shows as a
        // gap, not as an error.
        if (n >= 1 && n <= values.size()) out += *(values.begin() + (n - 1));
        // Leaves the index on the closing brace, and the loop's increment then steps past it. The
        // continue is needed as well: without it the closing brace would be copied after the
        // value.
        i = close;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

// Names a taxation system by its code, given as text, in the current language. Only the single
// characters 0 to 5 are translated; any other text, the empty one included, comes back unchanged,
// so an unfamiliar code is still shown to the user.
std::string taxationName(const std::string& code) {
  // The position is the code and the columns are English, then Russian, so "3" gives "imputed
  // income" or "ЕНВД". Rows must not be reordered or removed, since nothing else ties a name to
  // its code.
  static const char* const kNames[][2] = {
      {"general", "ОСН"},
      {"simplified, income", "УСН доход"},
      {"simplified, income less expenses", "УСН доход минус расход"},
      {"imputed income", "ЕНВД"},
      {"agricultural", "ЕСХН"},
      {"patent", "ПСН"},
  };
  // The length is tested so that a text such as "10" is not taken for code 1. The 6 is the number
  // of names and marks "no name"; adding a name means changing the '5', this 6 and the one in the
  // next line together.
  const size_t n = code.size() == 1 && code[0] >= '0' && code[0] <= '5' ? static_cast<size_t>(code[0] - '0') : 6;
  return n < 6 ? kNames[n][ru ? 1 : 0] : code;
}

// Writes a number with its noun, as in "1 call", "3 calls" or "3 вызова". The noun must agree with
// the number in both languages, so messages take the whole phrase as one value and do not put a
// noun after a bare number of their own.
std::string counted(long n, Noun noun) {
  // Starts at the first row so that there is a valid form even for a noun the table lacks; such a
  // noun is worded as a call.
  const Forms* f = &kNouns[0];
  // Runs to the end without a break, so if a noun were listed twice the later row would win, the
  // opposite of the search in row.
  for (const Forms& x : kNouns)
    if (x.noun == noun) f = &x;
  // The form is chosen from the size alone. In C++ the remainder of a negative number is negative
  // or zero, so -21 % 10 is -1 and would miss the tests for 1 and for 2 to 4 below.
  const long a = n < 0 ? -n : n;
  const char* word;
  if (!ru) {
    // English takes the singular for 1 and -1 only; zero gets the plural, as in "0 calls".
    word = a == 1 ? f->one : f->many;
  } else if (a % 10 == 1 && a % 100 != 11) {
    // The last digit is 1 but the last two are not 11: 1, 21 and 101 come here, 11 and 111 do not.
    word = f->ruOne;
  } else if (a % 10 >= 2 && a % 10 <= 4 && (a % 100 < 12 || a % 100 > 14)) {
    // The last digit is 2, 3 or 4 and the last two digits are not 12, 13 or 14. So 22 gives "22
    // вызова", while 12 and 112 pass on to the last branch although they end in 2.
    word = f->ruFew;
  } else {
    // Everything left: numbers ending in 0 or in 5 to 9, and 11 to 14 in any hundred. Zero lands
    // here too, as "0 вызовов".
    word = f->ruMany;
  }
  // Prints the number as it was given, so a negative one keeps its sign even though the word was
  // picked without it.
  return std::to_string(n) + " " + word;
}

// Words a length of time in one unit, rounded down. A larger unit is used only once two of it are
// full, which keeps short spans precise: 119 seconds stay "119 seconds", and 120 become "2
// minutes". What is left over is cut off, so 179 seconds are also "2 minutes".
std::string spanText(int64_t seconds) {
  // Drops the sign: a span of -90 seconds reads "90 seconds", the same as 90. The text tells how
  // long, not in which direction, so a caller to whom before or after matters must say it in the
  // sentence around it.
  const int64_t a = seconds < 0 ? -seconds : seconds;
  // Takes 0 to 119. This is the one branch that can produce a count of 1, or of 0, since the
  // others start at 2.
  if (a < 2 * 60) return counted(static_cast<long>(a), Noun::Second);
  // Takes 120 to 7199 seconds, giving 2 to 119 minutes. The Russian singular form is still needed
  // here, for 21 minutes as an example: "21 минуту".
  if (a < 2 * 3600) return counted(static_cast<long>(a / 60), Noun::Minute);
  // Takes 7200 to 172799 seconds, giving 2 to 47 hours, so a day and a half reads "36 hours" and
  // not "1 day".
  if (a < 2 * 86400) return counted(static_cast<long>(a / 3600), Noun::Hour);
  // From 172800 seconds, two full days, upward. Days are the largest unit, so a year is written as
  // "365 days".
  return counted(static_cast<long>(a / 86400), Noun::Day);
}

}  // namespace zc
