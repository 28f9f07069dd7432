// The desktop's transport: libcurl, every transfer at once on one worker thread.
#include "engine/net/Transport.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <spdlog/spdlog.h>

namespace engine {
namespace {

// 65536 bytes, counted over the whole transfer: the headers of redirects use up the same
// allowance.
constexpr std::size_t kMaxHeaderBytes = 64u << 10;
constexpr const char* kCurlLibrary = "libcurl.so.4";

// libcurl is loaded at the first request, not with the game: it brings some thirty libraries
// (TLS, Kerberos, LDAP, ...), whose loading cost the launch about 10 ms before its first frame.
struct Curl {
  decltype(&curl_global_init) global_init;
  decltype(&curl_global_cleanup) global_cleanup;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_cleanup) multi_cleanup;
};

// Takes the pointer type from `out`, so each field of Curl gets the signature from libcurl's own
// header; false when the symbol is missing.
template <class Function>
bool Find(void* library, const char* name, Function& out) {
  out = reinterpret_cast<Function>(dlsym(library, name));
  return out != nullptr;
}

// The loaded library, or nothing (logged) when it is missing or lacks a function.
std::optional<Curl> LoadCurl() {
  // RTLD_NOW resolves the symbols here, so an incomplete library fails at this check and not in
  // the middle of a transfer.
  void* library = dlopen(kCurlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    spdlog::error("network: cannot load {} ({}); every request fails", kCurlLibrary, dlerror());
    return std::nullopt;
  }
  Curl c{};
  // The chain stops at the first missing name, so the dlerror() logged below speaks of that one.
  const bool found =
      Find(library, "curl_global_init", c.global_init) && Find(library, "curl_global_cleanup", c.global_cleanup) &&
      Find(library, "curl_easy_init", c.easy_init) && Find(library, "curl_easy_setopt", c.easy_setopt) &&
      Find(library, "curl_easy_getinfo", c.easy_getinfo) && Find(library, "curl_easy_strerror", c.easy_strerror) &&
      Find(library, "curl_easy_cleanup", c.easy_cleanup) && Find(library, "curl_multi_init", c.multi_init) &&
      Find(library, "curl_multi_add_handle", c.multi_add_handle) &&
      Find(library, "curl_multi_remove_handle", c.multi_remove_handle) &&
      Find(library, "curl_multi_perform", c.multi_perform) &&
      Find(library, "curl_multi_info_read", c.multi_info_read) && Find(library, "curl_multi_poll", c.multi_poll) &&
      Find(library, "curl_multi_wakeup", c.multi_wakeup) && Find(library, "curl_multi_cleanup", c.multi_cleanup);
  if (!found) {
    spdlog::error("network: {} lacks a function the game calls ({}); every request fails", kCurlLibrary, dlerror());
    dlclose(library);
    return std::nullopt;
  }
  return c;  // the library stays loaded for the rest of the run
}

// The libcurl callbacks hold a plain pointer to this, so it must outlive the use of its easy
// handle.
struct CurlTransfer final : Transfer {
  std::size_t headerBytes = 0;
  bool tooLarge = false;
  CURL* easy = nullptr;
};

// Called by libcurl on the worker thread for each piece of the body. A return other than the size
// offered makes libcurl fail the transfer, and tooLarge tells Finish why. With a limit of 100 and
// 90 bytes held, a piece of 10 is kept and one of 11 ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlTransfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > t->options.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer
  }
  t->response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlTransfer*>(user);
  const size_t n = size * count;
  t->headerBytes += n;
  // Also ends the transfer, but without tooLarge, so Finish reports libcurl's own error text.
  if (t->headerBytes > kMaxHeaderBytes) return 0;
  t->response.ReadHeaderLine(std::string_view(data, n));
  return n;
}

// The worker: one thread driving every transfer at once through a curl multi handle.
class Worker {
 public:
  explicit Worker(const Curl& curl) : curl_(curl) {
    curl_.global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_.multi_init();
  }
  // The thread is joined before running_ and the multi handle are taken down, as it uses both
  // without a lock. Easy handles leave the multi handle before being cleaned up. Transfers still
  // queued or running are dropped without a result.
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (thread_.joinable()) {
      curl_.multi_wakeup(multi_);
      thread_.join();
    }
    for (auto& [easy, t] : running_) {
      curl_.multi_remove_handle(multi_, easy);
      curl_.easy_cleanup(easy);
    }
    curl_.multi_cleanup(multi_);
    curl_.global_cleanup();
  }

  // The first call starts the thread, with the transfer already queued for it. The wakeup may come
  // from any thread and also cuts short a poll about to begin, so a new request does not wait out
  // the poll's timeout.
  void Submit(std::unique_ptr<CurlTransfer> t) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    curl_.multi_wakeup(multi_);
  }

  std::vector<std::unique_ptr<Transfer>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

 private:
  void Start(std::unique_ptr<CurlTransfer> t) {
    CURL* e = curl_.easy_init();
    t->easy = e;
    // 10 seconds give 10000 ms; 0.0004 would be cut to 0, which CURLOPT_TIMEOUT_MS takes as no
    // limit, so the least is 1.
    const long timeoutMs = std::max(1L, static_cast<long>(t->options.timeoutSeconds * 1000));
    curl_.easy_setopt(e, CURLOPT_URL, t->options.url.c_str());
    curl_.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_.easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_.easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_.easy_setopt(e, CURLOPT_USERAGENT, "Kelvora");
    if (t->options.method == HttpMethod::Head) curl_.easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    // The pointer stays good after the move into running_ below: only the unique_ptr moves, not
    // the transfer.
    curl_.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_.easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_.easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_.multi_add_handle(multi_, e);
    running_[e] = std::move(t);
  }

  void Finish(CURL* e, CURLcode code) {
    auto it = running_.find(e);
    if (it == running_.end()) return;
    std::unique_ptr<CurlTransfer> t = std::move(it->second);
    running_.erase(it);
    // Has to be read before the handle is cleaned up; stays 0 when no response arrived.
    curl_.easy_getinfo(e, CURLINFO_RESPONSE_CODE, &t->response.status);
    // Asked first, because a refusal by OnBody also arrives as a failing code, with a less telling
    // text.
    if (t->tooLarge)
      t->response.error = "response larger than " + std::to_string(t->options.maxBodyBytes) + " bytes";
    else if (code != CURLE_OK)
      t->response.error = curl_.easy_strerror(code);
    if (!t->response.error.empty()) t->response.body.clear();  // never half a body
    curl_.multi_remove_handle(multi_, e);
    curl_.easy_cleanup(e);
    t->easy = nullptr;
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(t));
  }

  void Run() {
    for (;;) {
      std::deque<std::unique_ptr<CurlTransfer>> fresh;
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // Swapped out so that Submit need not wait while the handles are set up.
        fresh.swap(incoming_);
      }
      for (auto& t : fresh) Start(std::move(t));
      int still = 0;
      curl_.multi_perform(multi_, &still);
      int queued = 0;
      // Finish gets the handle and the result by value, since removing the handle invalidates the
      // message.
      while (CURLMsg* msg = curl_.multi_info_read(multi_, &queued))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
      // Sleeps until a socket is ready, a wakeup comes or time is up: 50 ms with transfers
      // running, 1000 ms without.
      curl_.multi_poll(multi_, nullptr, 0, running_.empty() ? 1000 : 50, nullptr);
    }
  }

  const Curl curl_;
  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  // mutex_ guards stopping_, incoming_ and finished_, which both threads use.
  bool stopping_ = false;
  std::deque<std::unique_ptr<CurlTransfer>> incoming_;
  std::vector<std::unique_ptr<Transfer>> finished_;
  std::map<CURL*, std::unique_ptr<CurlTransfer>> running_;  // worker thread only
};

// Made with libcurl at the first request; none without it.
std::unique_ptr<Worker>& TheWorker() {
  static std::unique_ptr<Worker> worker;
  return worker;
}

// Requests made without libcurl: they fail at the next collection.
std::vector<std::unique_ptr<Transfer>>& Unsent() {
  static std::vector<std::unique_ptr<Transfer>> unsent;
  return unsent;
}

}  // namespace

void StartTransfer(WebRequest::Id id, WebRequestOptions options) {
  auto t = std::make_unique<CurlTransfer>();
  t->id = id;
  t->options = std::move(options);
  // Runs once, at the first request; a failed load is remembered too and not tried again.
  static const bool loaded = [] {
    if (const std::optional<Curl> curl = LoadCurl()) TheWorker() = std::make_unique<Worker>(*curl);
    return TheWorker() != nullptr;
  }();
  if (loaded) {
    TheWorker()->Submit(std::move(t));
    return;
  }
  t->response.error = std::string("the network library (") + kCurlLibrary + ") is missing";
  // Queued rather than reported here, so the callback runs at a collection, as for other requests,
  // and not inside the call that sends it.
  Unsent().push_back(std::move(t));
}

std::vector<std::unique_ptr<Transfer>> TakeFinishedTransfers() {
  auto finished = TheWorker() ? TheWorker()->TakeFinished() : std::vector<std::unique_ptr<Transfer>>();
  for (auto& t : std::exchange(Unsent(), {})) finished.push_back(std::move(t));
  return finished;
}

}  // namespace engine
