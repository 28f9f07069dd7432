/*
 * Sends one HEAD request to the current probe address, waits for the answer and reports it; with
 * no addresses configured it reports false without a request.
 */
#include "game/net/NetworkChecker.h"

#include <memory>
#include <optional>

#include "engine/net/WebRequest.h"
#include "game/net/AppConfig.h"

engine::Routine NetworkChecker::CheckGoogleConnectivity(std::function<void(bool)> onComplete) {
  const auto& urls = AppConfig::Get().probeUrls;
  auto result = std::make_shared<std::optional<bool>>();
  if (urls.empty()) {
    *result = false;
  } else {
    // urlindex is only counted up here, so the remainder wraps it: with three addresses, index 4
    // picks the second.
    const std::string& url = urls[static_cast<std::size_t>(urlindex) % urls.size()];
    engine::WebRequest::Head(url, kTimeout, [result](const engine::WebResponse& r) { *result = r.succeeded(); });
  }
  // A named awaiter: GCC 12 mishandles the lifetime of a braced temporary in co_await.
  engine::WaitUntil answered{[result] { return result->has_value(); }};
  co_await answered;
  if (!**result) ++urlindex;
  if (onComplete) onComplete(**result);
}
