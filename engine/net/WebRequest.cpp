#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr std::size_t kMaxHeaderBytes = 64u << 10;

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Blanks and line ends on both sides: a hostile server may put a bare CR anywhere in a line.
std::string_view Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

struct Transfer {
  WebRequest::Id id = 0;
  WebRequestOptions options;
  WebResponse response;
  std::size_t headerBytes = 0;
  bool tooLarge = false;
  CURL* easy = nullptr;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > t->options.maxBodyBytes) {
    t->tooLarge = true;
    return 0;  // ends the transfer
  }
  t->response.body.append(data, n);
  return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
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

  void Submit(std::unique_ptr<Transfer> t) {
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
  void Start(std::unique_ptr<Transfer> t) {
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
    std::unique_ptr<Transfer> t = std::move(it->second);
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
      std::deque<std::unique_ptr<Transfer>> fresh;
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
  std::deque<std::unique_ptr<Transfer>> incoming_;
  std::vector<std::unique_ptr<Transfer>> finished_;
  std::map<CURL*, std::unique_ptr<Transfer>> running_;  // worker thread only
};

// Runs the finished callbacks each frame, from a hidden object that outlives scene changes.
class WebRequestPump final : public Component {
 protected:
  void Update() override { WebRequest::DeliverFinished(); }
};

struct MainState {
  WebRequest::Id nextId = 1;
  std::map<WebRequest::Id, WebRequest::Callback> callbacks;  // main thread only
  WeakRef<WebRequestPump> pump;
};

MainState& Main() {
  static MainState state;
  return state;
}

Worker& TheWorker() {
  static Worker worker;
  return worker;
}

// A new engine gets a new pump; requests of an engine that is gone have nobody left to call.
void EnsurePump() {
  MainState& s = Main();
  if (!Engine::Exists() || s.pump) return;
  s.callbacks.clear();
  GameObject* go = GameObject::Create("WebRequests");
  DontDestroyOnLoad(go);
  s.pump = go->AddComponent<WebRequestPump>();
}

}  // namespace

void WebResponse::ReadHeaderLine(std::string_view line) {
  if (line.starts_with("HTTP/")) {
    headers.clear();  // a redirect's headers are not the answer's
    return;
  }
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  headers.emplace_back(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
}

std::optional<std::string> WebResponse::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (SameNoCase(key, name)) return value;
  return std::nullopt;
}

WebRequest::Id WebRequest::Send(WebRequestOptions options, Callback done) {
  EnsurePump();
  MainState& s = Main();
  auto t = std::make_unique<Transfer>();
  t->id = s.nextId++;
  t->options = std::move(options);
  const Id id = t->id;
  s.callbacks[id] = std::move(done);
  TheWorker().Submit(std::move(t));
  return id;
}

WebRequest::Id WebRequest::Get(std::string url, double timeoutSeconds, Callback done) {
  return Send({HttpMethod::Get, std::move(url), timeoutSeconds}, std::move(done));
}

WebRequest::Id WebRequest::Head(std::string url, double timeoutSeconds, Callback done) {
  return Send({HttpMethod::Head, std::move(url), timeoutSeconds}, std::move(done));
}

void WebRequest::Cancel(Id id) { Main().callbacks.erase(id); }

std::size_t WebRequest::DeliverFinished() {
  std::size_t ran = 0;
  for (auto& t : TheWorker().TakeFinished()) {
    auto it = Main().callbacks.find(t->id);
    if (it == Main().callbacks.end()) continue;  // cancelled, or of an engine that is gone
    Callback done = std::move(it->second);
    Main().callbacks.erase(it);
    if (!t->response.error.empty()) spdlog::debug("web: {} failed: {}", t->options.url, t->response.error);
    if (done) done(t->response);
    ++ran;
  }
  return ran;
}

std::size_t WebRequest::pending() { return Main().callbacks.size(); }

}  // namespace engine
