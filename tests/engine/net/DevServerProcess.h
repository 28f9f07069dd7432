#pragma once
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/net/WebRequest.h"

extern char** environ;

// kelvora-devserver started for one test on a free loopback port (or a given one), stopped
// with it. The executable sits beside the tests in the build tree.
class DevServerProcess {
 public:
  explicit DevServerProcess(std::vector<std::string> args = {}, int port = 0) { Start(std::move(args), port); }
  ~DevServerProcess() { Stop(); }
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  static std::filesystem::path Executable() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "kelvora-devserver";
  }

  bool running() const { return pid_ > 0; }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  void Start(std::vector<std::string> args, int port) {
    Stop();
    const std::string exe = Executable().string();
    args.insert(args.begin(), {exe, "--with-parent", "--port", std::to_string(port)});
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    ASSERT_EQ(rc, 0) << "cannot start " << exe;
    // The first line names the port.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    while (line.find('\n') == std::string::npos && poll(&p, 1, 5000) > 0) {
      char buf[256];
      const ssize_t n = read(out[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    const std::size_t colon = line.rfind(':');
    ASSERT_NE(colon, std::string::npos) << "devserver said: " << line;
    port_ = std::stoi(line.substr(colon + 1));
  }

  // Ends the server and waits for it (a stalled answer gives up at once).
  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }

  // Switches the fault of the running server.
  void SetFault(const std::string& name) {
    bool done = false;
    engine::WebRequest::Get(Url("/control/fault?name=" + name), 3, [&](const engine::WebResponse& r) {
      EXPECT_TRUE(r.succeeded()) << r.error;
      done = true;
    });
    PumpUntil([&] { return done; });
  }

  // Delivers finished requests until `done` holds, sleeping a little between looks; gives up after
  // `limit` seconds of real time.
  template <class Pred>
  static bool PumpUntil(Pred done, double limit = 5) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      engine::WebRequest::DeliverFinished();
    }
    return true;
  }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};
