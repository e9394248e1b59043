#pragma once
// The register's configuration: what zelvar3emu_reset takes, or the file
// that is read at first use.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "answer_shape.h"
#include "register_state.h"

namespace zemu {

struct Config {
  std::string serial = "0000000001";
  std::string version = "3.1.12";
  int build = 0;
  int line_length = 48;
  int flash_bank = 1;
  int flash_size = 4096;
  int goods_count = 0;
  int boot_version = 2;
  int task_polls = 0;
  int task_ms = 0;
  int connect_ms = 0;  // how long zelvar3_open waits when no register answers
  bool fiscal = true;
  bool ofd_connected = true;
  std::string address;  // empty: any address answers
  bool has_time = false;
  std::int64_t time = 0;  // with has_time: the clock stands at this time
  std::string state_file, tape_file;
  // The register is shared by every process whose configuration names the
  // same state_file: each call reads the file under a lock and writes back
  // what changed.
  bool shared = false;
  Registration registration;
  int ffd_version = 2;
  int kkt_ffd_version = 2;
  DriveFlags drive_flags;
  // Numbers of the drive's first fiscal document and of the first shift.
  std::int64_t first_document_number = 1;
  std::int64_t first_shift_number = 1;
  // A registered drive: when it was first registered (absent: at the clock's
  // start) and how many registrations it has taken.
  bool has_registered_at = false;
  std::int64_t registered_at = 0;
  int registrations = 1;
  // Members the answers leave out (answer_shape.h).
  LeaveOut leave_out;

  Config();
};

// Reads a configuration object over the defaults. Relative file names are
// taken from base_dir (when it is not empty). False with a reason when the
// text is not an object, a key is unknown or a value has the wrong type or
// range; out is then unchanged.
bool parse_config(const nlohmann::json& json, const std::string& base_dir, Config& out,
                  std::string& error);

// The configuration for first use: the file named by ZELVAR3_EMULATOR_CONFIG,
// else zelvar3-emulator.json beside the library; the defaults when there is
// none or it does not read.
Config first_use_config(std::string& error);

}  // namespace zemu
