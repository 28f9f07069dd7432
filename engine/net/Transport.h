#pragma once
#include <memory>
#include <vector>

#include "engine/net/WebRequest.h"

namespace engine {

// How requests travel: libcurl on a worker thread on the desktop, the browser's fetch on the web.
// WebRequest hands each request here and collects the finished ones on the main thread.
struct Transfer {
  virtual ~Transfer() = default;
  WebRequest::Id id = 0;
  WebRequestOptions options;
  WebResponse response;  // with `error` set, no body
};

void StartTransfer(WebRequest::Id id, WebRequestOptions options);
std::vector<std::unique_ptr<Transfer>> TakeFinishedTransfers();

}  // namespace engine
