// The browser's transport: fetch. The page's origin rules apply (the dev server answers with CORS
// headers); redirects are followed by the browser. Bodies over the limit end as errors.
#include "engine/net/Transport.h"

#include <emscripten/emscripten.h>

#include <map>
#include <string>
#include <string_view>

namespace engine {
namespace {

// Transfers the browser is working on. JavaScript gets the id, not the transfer, and the answer
// finds its entry here by it.
std::map<WebRequest::Id, std::unique_ptr<Transfer>>& Running() {
  static std::map<WebRequest::Id, std::unique_ptr<Transfer>> running;
  return running;
}

std::vector<std::unique_ptr<Transfer>>& Finished() {
  static std::vector<std::unique_ptr<Transfer>> finished;
  return finished;
}

}  // namespace
}  // namespace engine

extern "C" {

// The answer of a fetch: `headers` holds "Name: value" lines; `error` is empty on completion.
EMSCRIPTEN_KEEPALIVE void kelvora_fetch_done(double id, int status, const char* error, const char* headers,
                                             const char* body, int bodyLength) {
  // An id is taken out with its first answer, so a second one for it finds nothing and is ignored.
  // Ids pass through JavaScript as doubles, which hold whole numbers exactly up to 2^53.
  auto& running = engine::Running();
  auto it = running.find(static_cast<engine::WebRequest::Id>(id));
  if (it == running.end()) return;
  std::unique_ptr<engine::Transfer> t = std::move(it->second);
  running.erase(it);
  t->response.status = status;
  t->response.error = error;
  // Two lines, each with its line end, give two calls and leave an empty rest, which ends the
  // loop; a last line without one is taken whole.
  for (std::string_view rest = headers; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    t->response.ReadHeaderLine(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  }
  // The length comes along because a body may hold zero bytes. The bytes are copied, since the
  // caller frees its buffers once this returns.
  if (t->response.error.empty()) t->response.body.assign(body, static_cast<std::size_t>(bodyLength));
  engine::Finished().push_back(std::move(t));
}

}  // extern "C"

// clang-format off
EM_JS(void, kelvora_fetch, (double id, const char* method, const char* url, double timeoutMs, double maxBytes), {
  const done = (status, error, headers, body) => {
    const text = (s) => { const n = lengthBytesUTF8(s) + 1; const p = _malloc(n); stringToUTF8(s, p, n); return p; };
    const e = text(error), h = text(headers), b = _malloc(Math.max(1, body.length));
    HEAPU8.set(body, b);
    _kelvora_fetch_done(id, status, e, h, b, body.length);
    _free(e); _free(h); _free(b);
  };
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), timeoutMs);
  fetch(UTF8ToString(url), { method: UTF8ToString(method), signal: abort.signal, redirect: 'follow' })
    .then(async (response) => {
      const tooLarge = () => done(response.status, 'response larger than ' + maxBytes + ' bytes', "", new Uint8Array(0));
      if (Number(response.headers.get('content-length')) > maxBytes) {  // not even read
        clearTimeout(timer);
        // The response is already here, so the abort stops the unread body and does not lead to
        // the catch below: tooLarge alone reports the transfer.
        abort.abort();
        tooLarge();
        return;
      }
      let headers = "";
      response.headers.forEach((value, name) => { headers += name + ': ' + value + '\n'; });
      const body = new Uint8Array(await response.arrayBuffer());
      clearTimeout(timer);
      if (body.length > maxBytes) tooLarge();
      else done(response.status, "", headers, body);
    })
    .catch((e) => {
      clearTimeout(timer);
      done(0, abort.signal.aborted ? 'timed out' : String(e), "", new Uint8Array(0));
    });
});
// clang-format on

namespace engine {

void StartTransfer(WebRequest::Id id, WebRequestOptions options) {
  auto t = std::make_unique<Transfer>();
  t->id = id;
  t->options = std::move(options);
  const char* method = t->options.method == HttpMethod::Head ? "HEAD" : "GET";
  // A copy of its own, because t is moved away before the fetch starts.
  const std::string url = t->options.url;
  const double timeoutMs = t->options.timeoutSeconds * 1000;
  const double maxBytes = static_cast<double>(t->options.maxBodyBytes);
  // Case counts here, and a relative address fails as well. The refused transfer goes straight to
  // the finished ones, so its callback waits for the next collection.
  if (!url.starts_with("http://") && !url.starts_with("https://")) {  // as on the desktop: nothing else
    t->response.error = "only http and https are spoken";
    Finished().push_back(std::move(t));
    return;
  }
  // Stored before the fetch starts, as the answer is looked up here.
  Running()[id] = std::move(t);
  kelvora_fetch(static_cast<double>(id), method, url.c_str(), timeoutMs, maxBytes);
}

// Leaves an empty list behind, so a request refused while the caller runs callbacks is kept for
// the next collection.
std::vector<std::unique_ptr<Transfer>> TakeFinishedTransfers() { return std::exchange(Finished(), {}); }

}  // namespace engine
