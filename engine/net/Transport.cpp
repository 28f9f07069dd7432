// The desktop's transport: libcurl, every transfer at once on one worker thread.
#include "engine/net/Transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine {
namespace {

constexpr std::size_t kMaxHeaderBytes = 64u << 10;

struct CurlTransfer final : Transfer {
  std::size_t headerBytes = 0;
  bool tooLarge = false;
  CURL* easy = nullptr;
};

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
  if (t->headerBytes > kMaxHeaderBytes) return 0;
  t->response.ReadHeaderLine(std::string_view(data, n));
  return n;
}

// The worker: one thread driving every transfer at once through a curl multi handle.
class Worker {
 public:
  Worker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }
  ~Worker() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    if (thread_.joinable()) {
      curl_multi_wakeup(multi_);
      thread_.join();
    }
    for (auto& [easy, t] : running_) {
      curl_multi_remove_handle(multi_, easy);
      curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  void Submit(std::unique_ptr<CurlTransfer> t) {
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(t));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    curl_multi_wakeup(multi_);
  }

  std::vector<std::unique_ptr<Transfer>> TakeFinished() {
    std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

 private:
  void Start(std::unique_ptr<CurlTransfer> t) {
    CURL* e = curl_easy_init();
    t->easy = e;
    const long timeoutMs = std::max(1L, static_cast<long>(t->options.timeoutSeconds * 1000));
    curl_easy_setopt(e, CURLOPT_URL, t->options.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Kelvora");
    if (t->options.method == HttpMethod::Head) curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl_multi_add_handle(multi_, e);
    running_[e] = std::move(t);
  }

  void Finish(CURL* e, CURLcode code) {
    auto it = running_.find(e);
    if (it == running_.end()) return;
    std::unique_ptr<CurlTransfer> t = std::move(it->second);
    running_.erase(it);
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &t->response.status);
    if (t->tooLarge)
      t->response.error = "response larger than " + std::to_string(t->options.maxBodyBytes) + " bytes";
    else if (code != CURLE_OK)
      t->response.error = curl_easy_strerror(code);
    if (!t->response.error.empty()) t->response.body.clear();  // never half a body
    curl_multi_remove_handle(multi_, e);
    curl_easy_cleanup(e);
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
        fresh.swap(incoming_);
      }
      for (auto& t : fresh) Start(std::move(t));
      int still = 0;
      curl_multi_perform(multi_, &still);
      int queued = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
      curl_multi_poll(multi_, nullptr, 0, running_.empty() ? 1000 : 50, nullptr);
    }
  }

  CURLM* multi_ = nullptr;
  std::thread thread_;
  std::mutex mutex_;
  bool stopping_ = false;
  std::deque<std::unique_ptr<CurlTransfer>> incoming_;
  std::vector<std::unique_ptr<Transfer>> finished_;
  std::map<CURL*, std::unique_ptr<CurlTransfer>> running_;  // worker thread only
};

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

}  // namespace

void StartTransfer(WebRequest::Id id, WebRequestOptions options) {
  auto t = std::make_unique<CurlTransfer>();
  t->id = id;
  t->options = std::move(options);
  TheWorker().Submit(std::move(t));
}

std::vector<std::unique_ptr<Transfer>> TakeFinishedTransfers() { return TheWorker().TakeFinished(); }

}  // namespace engine
