// A stand-in for the maker's servers, on loopback only: the terms text (its "Date" header is the
// game's network time), the promotion catalogue and its pictures, and the reachability probe.
// Faults can be switched on at start (--fault NAME) or while running (GET /control/fault?name=NAME).
#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>

#include "Catalogue.h"

namespace {

constexpr const char* kUsage =
    "usage: kelvora-devserver [--port N] [--fault NAME] [--stall-seconds S]\n"
    "  --port N           port on 127.0.0.1 (default 8765; 0 picks a free one)\n"
    "  --fault NAME       none, refuse, stall, status500, nodate, baddate, futuredate (2100),\n"
    "                     pastdate (2001), truncate, hostilexml, badxml (a catalogue cut short but\n"
    "                     sent whole), deepxml (70,000 elements deep), huge (16 MiB bodies)\n"
    "  --stall-seconds S  how long a stalled answer waits (default 30)\n"
    "  --with-parent      end when the process that started it ends (tests: a crashed test\n"
    "                     leaves no server behind)\n"
    "  --site DIR         also serve the files of DIR (the browser build's page: build/web/site)\n"
    "The first line printed is 'kelvora-devserver: listening on http://127.0.0.1:PORT'.\n";

// The names accepted by both --fault and /control/fault. What a fault does is decided where its
// name is compared: in Answer, the two routing handlers, the catalogue route and main. A new one
// needs its entry here as well as its branch there.
const char* const kFaults[] = {"none",     "refuse",   "stall",      "status500", "nodate",  "baddate", "futuredate",
                               "pastdate", "truncate", "hostilexml", "badxml",    "deepxml", "huge"};

// Guards g_fault, which request threads read while /control/fault may be changing it.
// g_stallSeconds is written only while the arguments are parsed, before any other thread exists,
// so it goes without.
std::mutex g_faultMutex;
std::string g_fault = "none";
double g_stallSeconds = 30;

// Returns a copy, so no caller holds the lock while it waits or sends.
std::string Fault() {
  std::lock_guard lock(g_faultMutex);
  return g_fault;
}

bool IsFault(const std::string& name) {
  for (const char* f : kFaults)
    if (name == f) return true;
  return false;
}

std::string HttpDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // The _r form fills our own struct; gmtime's shared buffer could be overwritten by another
  // request thread.
  gmtime_r(&now, &utc);
  static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char buf[64];
  // Day and month names come from the tables above, so the locale cannot alter the header. tm_year
  // counts from 1900 and tm_mon from 0.
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday], utc.tm_mday,
                months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return buf;
}

// Sends `body` with the current fault applied.
void Answer(httplib::Response& res, std::string body, const std::string& type) {
  // Read once, so a switch made in the middle of an answer cannot mix two faults.
  const std::string fault = Fault();
  // Replaces the body with 16,777,216 bytes and then falls through to the normal send.
  if (fault == "huge") body.assign(16u << 20, 'x');
  if (fault == "status500") {
    res.status = 500;
    res.set_content("server error\n", "text/plain");
    return;
  }
  if (fault == "truncate") {
    // Promise the whole body, send half, then drop the connection.
    auto shared = std::make_shared<std::string>(std::move(body));
    // The provider runs after Answer has returned, so the lambda shares ownership of the body to
    // keep it alive.
    res.set_content_provider(shared->size(), type, [shared](size_t offset, size_t, httplib::DataSink& sink) {
      const size_t half = shared->size() / 2;
      // The first call, at offset 0, sends the first half and asks to go on; the next starts at
      // half and returns false, which breaks off the answer. Of "ok\n", 3 bytes are promised and 1
      // is sent.
      if (offset < half) sink.write(shared->data() + offset, half - offset);
      return offset < half;
    });
    return;
  }
  res.set_content(body, type);
}

const char* kTerms =
    "Kelvora terms of service\n\n"
    "Kelvora is a game for fun. Your progress is kept on this device. Ads may be shown between levels, and you\n"
    "may choose to watch a video for a reward. Be kind to the toys.\n";

void Routes(httplib::Server& server) {
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    // Control paths are exempt, or a stall could not be switched off while running. The fault is
    // read once before the wait, so a request already waiting serves its full time even after the
    // fault is cleared.
    if (Fault() == "stall" && !req.path.starts_with("/control")) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(g_stallSeconds);
      while (std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After the wait the request goes on to its normal route: a stall makes the answer late, not
    // different.
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_post_routing_handler([](const httplib::Request&, httplib::Response& res) {
    // The browser build may be served from elsewhere (another port is another origin).
    res.set_header("Access-Control-Allow-Origin", "*");
    // "nodate" matches none of the branches and so leaves the header unset.
    const std::string fault = Fault();
    if (fault == "baddate")
      res.set_header("Date", "sometime around teatime");
    else if (fault == "futuredate")
      res.set_header("Date", "Fri, 01 Jan 2100 00:00:00 GMT");
    else if (fault == "pastdate")
      res.set_header("Date", "Mon, 01 Jan 2001 00:00:00 GMT");
    else if (fault != "nodate")
      res.set_header("Date", HttpDateNow());
  });

  server.Get("/terms.txt", [](const httplib::Request&, httplib::Response& res) { Answer(res, kTerms, "text/plain"); });
  server.Get("/probe", [](const httplib::Request&, httplib::Response& res) { Answer(res, "ok\n", "text/plain"); });
  server.Get("/promo/Game.xml", [](const httplib::Request&, httplib::Response& res) {
    const std::string fault = Fault();
    std::string xml = fault == "hostilexml" ? devserver::HostileCatalogueXml()
                      : fault == "deepxml"  ? devserver::DeepCatalogueXml(70000)
                                            : devserver::CatalogueXml();
    // Cut before Answer sees it, so the announced length fits the shortened text: 900 characters
    // become 600, and the transfer itself completes. "truncate" breaks the transfer instead.
    if (fault == "badxml") xml.resize(xml.size() * 2 / 3);
    Answer(res, std::move(xml), "application/xml");
  });
  // The captured group is the whole key PictureFor expects, with "pictures/" in front. The
  // character class has no slash, so the path cannot go a folder deeper.
  server.Get(R"(/promo/(pictures/[A-Za-z0-9_.]+))", [](const httplib::Request& req, httplib::Response& res) {
    std::string picture = devserver::PictureFor(req.matches[1].str());
    // The 404 bypasses Answer, so faults that change the body or status do not apply to it.
    if (picture.empty()) {
      res.status = 404;
      res.set_content("no such picture\n", "text/plain");
      return;
    }
    Answer(res, std::move(picture), req.matches[1].str().ends_with(".gif") ? "image/gif" : "image/png");
  });
  // What a store page would be, for trying the store links by hand.
  server.Get("/store/details", [](const httplib::Request& req, httplib::Response& res) {
    std::string id = req.get_param_value("id");
    // The id is echoed into HTML, so anything but letters, digits, dots and underscores becomes
    // "?": "a<b" shows as "a?b". The cast matters because isalnum is undefined for negative char
    // values.
    for (char& c : id)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') c = '?';
    res.set_content("<!doctype html><title>Store</title><h1>Store page of " + id + "</h1>\n", "text/html");
  });
  server.Get("/control/fault", [](const httplib::Request& req, httplib::Response& res) {
    const std::string name = req.get_param_value("name");
    // "refuse" needs a port that never listens, and this server is already listening when the
    // request arrives. A rejected name leaves the current fault in force.
    if (!IsFault(name) || name == "refuse") {
      res.status = 400;
      res.set_content("unknown fault (refuse only works at start)\n", "text/plain");
      return;
    }
    // Released when the handler returns. The post-routing handler then calls Fault(), which takes
    // the same non-recursive mutex.
    std::lock_guard lock(g_faultMutex);
    g_fault = name;
    res.set_content("fault " + name + "\n", "text/plain");
  });
}

void Announce(int port) {
  std::printf("kelvora-devserver: listening on http://127.0.0.1:%d\n", port);
  // Into a pipe, stdout is buffered, and the signal path ends in _Exit, which does not flush.
  // Without this a program waiting for the line might never see it.
  std::fflush(stdout);
}

// A port that is bound but never listens: every connection is refused.
int Refuse(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  // With port 0 the system picks one, and getsockname writes the real number back into addr for
  // the announcement.
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    std::perror("kelvora-devserver: bind");
    return 1;
  }
  Announce(ntohs(addr.sin_port));
  // Keeps the descriptor open, and with it the port. SIGINT and SIGTERM are blocked in this
  // thread; the waiter started in main ends the process.
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  int port = 8765;
  bool withParent = false;
  std::string site;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // An option given last without its value matches no branch and is reported as an unknown
    // argument.
    const bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue)
      port = std::atoi(argv[++i]);
    else if (arg == "--fault" && hasValue)
      g_fault = argv[++i];
    else if (arg == "--stall-seconds" && hasValue)
      g_stallSeconds = std::atof(argv[++i]);
    else if (arg == "--with-parent")
      withParent = true;
    else if (arg == "--site" && hasValue)
      site = argv[++i];
    else if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else {
      std::fprintf(stderr, "kelvora-devserver: unknown argument '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  // "refuse" passes here, unlike in /control/fault, since nothing listens yet.
  if (!IsFault(g_fault) || port < 0 || port > 65535) {
    std::fprintf(stderr, "kelvora-devserver: bad --fault or --port\n%s", kUsage);
    return 2;
  }

  // A signal ends the server at once: nothing of it needs saving, and open keep-alive
  // connections would otherwise hold the exit for seconds.
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // Blocked before any thread starts, because new threads inherit the mask. That leaves sigwait in
  // the waiter as the one place that takes these signals.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  httplib::Server server;
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&signals, &sig);
    std::_Exit(0);
  });
  // The waiter never finishes by itself, and destroying a joinable std::thread at one of the
  // returns below would call std::terminate.
  waiter.detach();
  if (withParent) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);  // taken by the waiter like any other SIGTERM
    // Checked after prctl, not before: a parent that ended before that call sends no signal, and
    // would be missed if it ended between an earlier check and the call.
    if (getppid() == 1) return 0;      // the parent is already gone
  }

  // Comes after the signal setup, so this mode stops on a signal too, and before the HTTP server
  // binds the port.
  if (g_fault == "refuse") return Refuse(port);
  Routes(server);
  if (!site.empty()) {
    if (!server.set_mount_point("/", site)) {
      std::fprintf(stderr, "kelvora-devserver: no folder %s to serve\n", site.c_str());
      return 2;
    }
    server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");  // compiled as it streams in
    server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  }
  // The first call returns a port and the second only success or failure; both are brought to one
  // form, the port in use or a negative number.
  const int bound =
      port == 0 ? server.bind_to_any_port("127.0.0.1") : (server.bind_to_port("127.0.0.1", port) ? port : -1);
  if (bound < 0) {
    std::fprintf(stderr, "kelvora-devserver: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  // Printed only once the port is bound, so the number is the real one even for --port 0.
  Announce(bound);
  server.listen_after_bind();
  return 0;
}
