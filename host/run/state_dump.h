// The state of the machine and the program when a run ends, as JSON (--dump-state): what tests
// and users debugging a run read to see how it ended and what it left behind.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace host {

// How the run ended: "ended" (the program returned), "timeout" or "quit" (the script said so).
struct RunEnd {
  std::string reason = "ended";
  int exit_status = 0;
};

// Everything the dump holds, from the machine and the system's observation interface as they
// are now.
nlohmann::json describe_state(const RunEnd& end);

// Later parts of the host (the playground's editor lines, ...) add their keys through this.
void add_state_section(std::function<void(nlohmann::json&)> section);

// FNV-1a, 64 bits, as 16 hex digits: stable names for pictures and palettes in the dump.
std::string fnv1a_hex(const uint8_t* bytes, std::size_t size);

bool write_state_dump(const std::string& path, const nlohmann::json& state, std::string& error);

}  // namespace host
