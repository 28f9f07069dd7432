/*
 * Turns events into JSON lines in a log file. The three Event overloads all go through Write,
 * which drops everything until Init has filled the shared Settings, and again after Stop.
 */
#include "game/core/OurGameAnalysis.h"

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/host/DataDir.h"
#include "game/net/DeviceClock.h"

namespace {

struct Settings {
  bool started = false;
  std::string app;
  bool debug = false;
};

Settings& TheSettings() {
  static Settings s;
  return s;
}

void Write(std::string_view name, std::optional<std::string_view> label, std::optional<std::string_view> value) {
  // Like the device plug-in, nothing is recorded before the service root starts it (tools and
  // tests that run levels without it leave no file behind).
  if (!TheSettings().started) {
    spdlog::debug("analytics (not started): {}", name);
    return;
  }
  nlohmann::json line{{"app", TheSettings().app}, {"name", name}, {"time", DateTimeToText(DeviceClock::Now())}};
  // An absent label or value leaves its key out, while an empty string is still written as "".
  if (label) line["label"] = *label;
  if (value) line["value"] = *value;
  // An indent of -1 keeps the record on one line, with line breaks inside strings escaped; the
  // replace handler substitutes invalid UTF-8 where the default one would throw.
  const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (TheSettings().debug) spdlog::info("analytics: {}", text);
  // Opened for each event and closed on return, so Stop has no handle to release.
  std::ofstream out(OurGameAnalysis::FilePath(), std::ios::app);
  out << text << '\n';
  if (!out) spdlog::warn("analytics: cannot write {}", OurGameAnalysis::FilePath().string());
}

}  // namespace

std::filesystem::path OurGameAnalysis::FilePath() { return engine::DataDir::GetDataDir() / kFileName; }

void OurGameAnalysis::Init(std::string appName, bool isDebug) { TheSettings() = {true, std::move(appName), isDebug}; }

void OurGameAnalysis::Stop() { TheSettings() = {}; }

void OurGameAnalysis::Event(std::string_view eventName) { Write(eventName, std::nullopt, std::nullopt); }

void OurGameAnalysis::Event(std::string_view eventName, std::string_view lable) {
  Write(eventName, lable, std::nullopt);
}

void OurGameAnalysis::Event(std::string_view eventName, std::string_view lable, std::string_view value) {
  Write(eventName, lable, value);
}
