/*
 * Downloads one file in a coroutine: the whole response is awaited in memory, then written to a
 * part file over several frames and renamed into place. The failed and the finished path each
 * report once through the completion callback, if there is one.
 */
#include "game/net/FileTool.h"

#include <fstream>
#include <memory>
#include <optional>

#include <spdlog/spdlog.h>

#include "engine/net/WebRequest.h"

engine::Routine FileTool::DownLoadFile(std::string url, std::filesystem::path savePath,
                                       std::function<void(bool)> OnDownloadCompleteEvent,
                                       std::function<void(float)> OnDownloadProgressEvent, std::size_t maxBytes) {
  // Shared with the request's callback, so the slot still exists if the reply comes after this
  // routine was destroyed.
  auto response = std::make_shared<std::optional<engine::WebResponse>>();
  engine::WebRequest::Send({engine::HttpMethod::Get, url, kTimeout, maxBytes},
                           [response](const engine::WebResponse& r) { *response = r; });
  // A named awaiter: GCC 12 mishandles the lifetime of a braced temporary in co_await.
  engine::WaitUntil answered{[response] { return response->has_value(); }};
  co_await answered;
  const engine::WebResponse& r = **response;
  if (!r.succeeded()) {
    spdlog::info("download failed: {}", r.error.empty() ? "status " + std::to_string(r.status) : r.error);
    if (OnDownloadCompleteEvent) OnDownloadCompleteEvent(false);
    co_return;
  }
  std::error_code ec;
  std::filesystem::create_directories(savePath.parent_path(), ec);
  std::filesystem::path part = savePath;
  part += kPartSuffix;
  bool ok = true;
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    // A body of 50000 bytes goes out as 20480, 20480 and 9040, with a frame's pause after the
    // first two. An empty body skips the loop and yields an empty file without a progress call.
    for (std::size_t at = 0; ok && at < r.body.size(); at += kChunk) {
      const std::size_t n = std::min(kChunk, r.body.size() - at);
      out.write(r.body.data() + at, static_cast<std::streamsize>(n));
      ok = static_cast<bool>(out);
      if (OnDownloadProgressEvent)
        OnDownloadProgressEvent(static_cast<float>(at + n) / static_cast<float>(r.body.size()));
      if (at + n < r.body.size()) co_await engine::NextFrame{};
    }
    // Closing flushes the last buffered bytes, so a full disk may show only here; it must come
    // before the rename.
    out.close();
    ok = ok && static_cast<bool>(out);
  }
  if (ok) std::filesystem::rename(part, savePath, ec);
  if (!ok || ec) {
    spdlog::warn("download: cannot write {}", savePath.string());
    std::filesystem::remove(part, ec);
    ok = false;
  }
  if (OnDownloadCompleteEvent) OnDownloadCompleteEvent(ok);
}
