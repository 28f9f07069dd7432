#include "engine/net/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/Transport.h"

namespace engine {
namespace {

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
  const Id id = s.nextId++;
  s.callbacks[id] = std::move(done);
  StartTransfer(id, std::move(options));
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
  for (auto& t : TakeFinishedTransfers()) {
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
