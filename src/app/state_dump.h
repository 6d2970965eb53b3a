// The JSON state dump of a run (docs/scenarios.md): every object with its registered fields, the
// game's static state, the stored settings, the log and the publisher SDK's notifications.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace regolith {

class Engine;

nlohmann::json dumpState(const Engine& engine);
void writeDump(const Engine& engine, const std::filesystem::path& file);  // throws on I/O failure

}  // namespace regolith
