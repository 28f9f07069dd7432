#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Routine.h"

// File downloads into the data folder.
class FileTool {
 public:
  static constexpr double kTimeout = 30.0;
  static constexpr std::size_t kChunk = 20480;
  static constexpr const char* kPartSuffix = ".part";

  // Start it on the component that owns the download. Fetches `url` (at most `maxBytes`); on a
  // server or network error calls complete(false) and writes nothing. Otherwise writes the data
  // to savePath + ".part", one chunk a frame, reporting the written fraction, and renames it to
  // `savePath` when whole: a quit part way leaves no truncated file under the real name.
  static engine::Routine DownLoadFile(std::string url, std::filesystem::path savePath,
                                      std::function<void(bool)> OnDownloadCompleteEvent,
                                      std::function<void(float)> OnDownloadProgressEvent = {},
                                      std::size_t maxBytes = 8u << 20);
};
