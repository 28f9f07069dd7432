#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

// Stored settings: int, float and text values by key, like a device's key-value store.
// Reads come from memory (the whole store is read at Open). Writes are collected and committed
// in one SQLite transaction at the end of the frame, at quit, or on Flush(), so a full save is
// one atomic commit and a crash loses at most the current frame.
// One store is open at a time; game code reaches it statically.
class Prefs final : public EngineSystem {
 public:
  static constexpr const char* kFileName = "prefs.db";

  // Opens (or creates) the store in `dir`, closing any open one, and hooks it into the running
  // engine's frame end. Only a file SQLite reports damaged is moved aside; the store then starts
  // from the last good copy (refreshed at each launch that finds the file whole, and every few
  // minutes of play). A whole file that cannot be written is used read-only, its writes kept
  // in memory and retried. Returns false when no file could be used: values then live in
  // memory for this run.
  static bool Open(const std::filesystem::path& dir);
  // A store with no file behind it (tools, fuzzing).
  static void OpenInMemory();
  // Flushes and closes; the next access runs in memory until Open is called again.
  static void Close();
  static bool IsOpen();
  // A file is open and can be written now (false while read-only or in memory).
  static bool IsWritable();
  // The file in use; empty when the store is in memory.
  static std::filesystem::path FilePath();

  // Numbers are read leniently where the meaning is clear: a whole number may be stored as an
  // integer, a real without fraction or a decimal text; a float as any finite number. Nothing
  // when the key is absent or holds no such number.
  static std::optional<std::int64_t> ReadInteger(std::string_view key);
  static std::optional<float> ReadFloat(std::string_view key);
  // A key that is absent, or holds no value of the type (an int out of its range), reads as
  // the default; a value of the wrong type is logged once per key.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});
  // A write of the value a key already holds changes nothing and commits nothing.
  static void SetInt(std::string_view key, int value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);

  // Commits the collected writes in one transaction. On failure they stay collected (and keep
  // reading back) and the next flush tries again. True when nothing is left to write.
  static bool Flush();
  static std::size_t PendingWrites();
  // SQLite's check of the open file: "ok" when sound.
  static std::string IntegrityCheck();

  // The frame-loop hook, for an engine made after Open (Open hooks into an existing one itself).
  static EngineSystem& System();

  void OnFrameEnd() override;
  void OnQuit() override;
  ~Prefs() override;

 private:
  class State;
  Prefs();
  static Prefs& Instance();
  static State& Ready();
  std::unique_ptr<State> state_;
};

}  // namespace engine
