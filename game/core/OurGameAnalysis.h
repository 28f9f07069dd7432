#pragma once
#include <filesystem>
#include <string>
#include <string_view>

// The analytics sink: every event becomes one JSON line (name, label, value, time) appended to
// "analytics.jsonl" in the data folder. Nothing is sent anywhere.
class OurGameAnalysis {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  static void Init(std::string appName, bool isDebug);
  // Events are dropped again until the next Init (tests).
  static void Stop();
  static void Event(std::string_view eventName);
  static void Event(std::string_view eventName, std::string_view lable);
  static void Event(std::string_view eventName, std::string_view lable, std::string_view value);

  static std::filesystem::path FilePath();
};
