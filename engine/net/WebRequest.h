#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class HttpMethod { Get, Head };

// What came back. `error` is empty when the transfer completed (whatever the status).
struct WebResponse {
  long status = 0;
  std::string error;
  std::vector<std::pair<std::string, std::string>> headers;  // of the final response, in order
  std::string body;

  // Completed with a status below 400 (redirects are followed).
  bool succeeded() const { return error.empty() && status >= 200 && status < 400; }
  // First header of that name, any case.
  std::optional<std::string> header(std::string_view name) const;
  // One raw line of the header block as it arrives: a status line starts the headers afresh,
  // "Name: value" is kept with both parts trimmed, anything else is skipped.
  void ReadHeaderLine(std::string_view line);
};

struct WebRequestOptions {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  double timeoutSeconds = 10;
  // A larger body ends the transfer with an error: outside data never fills the memory.
  std::size_t maxBodyBytes = 8u << 20;
};

// HTTP(S) requests on one worker thread (libcurl), with their callbacks run on the main thread
// in the frame in which they complete. Only http and https are spoken, also on redirects.
class WebRequest {
 public:
  using Id = std::uint64_t;
  using Callback = std::function<void(const WebResponse&)>;

  static Id Send(WebRequestOptions options, Callback done);
  static Id Get(std::string url, double timeoutSeconds, Callback done);
  static Id Head(std::string url, double timeoutSeconds, Callback done);
  // The callback of that request never runs (the transfer may finish in the background).
  static void Cancel(Id id);

  // Runs the callbacks of the finished requests, on the calling thread; the frame loop does this
  // each frame. Returns how many ran.
  static std::size_t DeliverFinished();
  // Requests sent whose callback has not run yet.
  static std::size_t pending();
};

}  // namespace engine
