/*
 * Checks the time the game takes from a server, from the header text up to the finished request.
 * The first two tests call the parser and the plausibility check directly. The fixture tests start
 * a local server process, point the configuration's timeUrl at it and step frames until the
 * coroutine calls back. An answer counts only if it is believable, and a failed request must give
 * the device clock's time exactly once.
 */
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "game/net/NetworkTool.h"
#include "tests/engine/net/DevServerProcess.h"
#include "tests/game/ads/ServicesFixture.h"

namespace {

using namespace std::chrono;

DateTime At(int y, unsigned m, unsigned d, int h, int min, int s) {
  return DateTime{date::local_days{date::year{y} / m / d}} + hours(h) + minutes(min) + seconds(s);
}

// Runs the test's body in a fixed time zone two hours east of universal time.
class InZone {
 public:
  InZone() {
    // Copied into a string because the setenv below may invalidate the pointer from getenv.
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    // POSIX counts offsets westward, so -2 means two hours ahead of universal time.
    setenv("TZ", "KLV-2", 1);
    tzset();
  }
  ~InZone() {
    // A variable that was not set before is removed again, which is different from leaving it
    // empty.
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> old_;
};

TEST(NetworkTimeHeader, ReadsTheFormsAServerSends) {
  InZone zone;
  struct Case {
    const char* header;
    std::optional<DateTime> expected;
  };
  // Expected values are local to the zone above. With +0130, 01:46:08 is 00:16:08 universal and so
  // 02:16:08 local, while a text that names no zone is taken as local and not shifted. A wrong
  // weekday or a malformed offset refuses the whole header.
  const Case cases[] = {
      {"Fri, 18 Dec 2026 00:16:08 GMT", At(2026, 12, 18, 2, 16, 8)},
      {"Fri, 18 Dec 2026 00:16:08 +0000", At(2026, 12, 18, 2, 16, 8)},
      {"Fri, 18 Dec 2026 00:16:08 GMT+00:00", At(2026, 12, 18, 2, 16, 8)},
      {"2026-12-18 00:16:08", At(2026, 12, 18, 0, 16, 8)},  // neither: a general date-time text
      {"Fri, 18 Dec 2026 01:46:08 +0130", At(2026, 12, 18, 2, 16, 8)},
      {"Fri, 18 Dec 2026 02:16:08 +02:00", At(2026, 12, 18, 2, 16, 8)},
      {"Fri, 31 Dec 9999 23:59:59 GMT", At(10000, 1, 1, 1, 59, 59)},  // past the system clock's 2262
      {"Fri, 18 Dec 2026 25:16:08 GMT", std::nullopt},
      {"Sat, 18 Dec 2026 00:16:08 GMT", std::nullopt},  // not that day's weekday
      {"Fri, 18 Dec 2026 00:16:'0 GMT", std::nullopt},
      {"Fri, 18 Dec 2026 00:16:08 +9999", std::nullopt},
      {"Fri, 18 Dec 2026 00:16:08 +001", std::nullopt},
      {"Fri, 18 Dec 12026 00:16:08 GMT", std::nullopt},
      {"1/1/2020 0:0:.'", std::nullopt},  // general texts: the stored forms
      {"2020-01-01 00:00:'0", std::nullopt},
      {"2020-01-01 00:00:00.1234567", std::nullopt},
      {"2020-02-30", std::nullopt},
      {"sometime around teatime", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkTool::ParseDateHeader(c.header), c.expected) << c.header;
}

// A distance of 29 days from the device clock is accepted and 31 is refused, in both directions.
TEST(NetworkTimeSense, OnlyATimeNearTheDeviceClockAndAfterTheBuildIsBelieved) {
  const DateTime device = DeviceClock::ToLocal(time_point_cast<microseconds>(system_clock::now()));
  EXPECT_TRUE(NetworkTool::IsPlausible(device, device));
  EXPECT_TRUE(NetworkTool::IsPlausible(device + days(29), device));
  EXPECT_TRUE(NetworkTool::IsPlausible(device, device + days(29)));
  EXPECT_FALSE(NetworkTool::IsPlausible(device, device + days(31)));
  EXPECT_FALSE(NetworkTool::IsPlausible(device + days(31), device));
  EXPECT_FALSE(NetworkTool::IsPlausible(At(2100, 1, 1, 0, 0, 0), device));
  EXPECT_TRUE(NetworkTool::IsPlausible(NetworkTool::BuildDay(), NetworkTool::BuildDay()));
  // The device clock is set to the build day as well, so the two are one second apart and only the
  // build-day rule can refuse the time. The day itself is still accepted.
  EXPECT_FALSE(NetworkTool::IsPlausible(NetworkTool::BuildDay() - seconds(1), NetworkTool::BuildDay()));
  EXPECT_LE(NetworkTool::BuildDay(), device);
}

class NetworkTimeTest : public ServicesTest {
 protected:
  // Years from the server's clock, so a fallback to the device cannot pass for an answer.
  static inline const DateTime kDevice = At(2030, 1, 1, 9, 0, 0);

  struct Fetch {
    int calls = 0;
    DateTime time{};
    double seconds = 0;  // real time until the answer
  };

  // Changes only timeUrl in the current configuration, sets the device clock and waits for the
  // callback. If none comes, calls stays 0 and the caller's check fails.
  Fetch Run(DevServerProcess& server, DateTime device = kDevice) {
    AppConfig c = AppConfig::Get();
    c.timeUrl = server.Url("/terms.txt");
    AppConfig::Set(c);
    now = device;
    Fetch f;
    auto* owner = engine::GameObject::Create("asker")->AddComponent<engine::ui::RectTransform>();
    const auto start = steady_clock::now();
    owner->StartCoroutine(NetworkTool::GetNetDateTime([&](DateTime t) {
      ++f.calls;
      f.time = t;
    }));
    // The server answers in real time, so the loop sleeps between frames and stops after 6 real
    // seconds. That cap must stay above kTimeout + 0.5, or a stalled request would be cut off
    // before its fallback.
    while (f.calls == 0 && steady_clock::now() - start < seconds(6)) {
      std::this_thread::sleep_for(milliseconds(5));
      Frame();
    }
    f.seconds = duration<double>(steady_clock::now() - start).count();
    // Runs on after the answer so that a second callback would raise calls to 2. The elapsed time
    // is taken before this and does not include it.
    Advance(1.0);  // nothing more arrives
    return f;
  }
};

TEST_F(NetworkTimeTest, TheServerClockWhenItAnswers) {
  DevServerProcess server;
  // The device clock runs a day fast (within belief), so the two cannot be confused.
  const auto real = DeviceClock::ToLocal(time_point_cast<microseconds>(system_clock::now()));
  const Fetch f = Run(server, real + days(1));
  EXPECT_EQ(f.calls, 1);
  // Five seconds absorb the server's start and the request, yet a fallback would be off by the
  // whole added day.
  EXPECT_LT(std::chrono::abs(f.time - real), seconds(5));
  EXPECT_EQ(NetworkTool::netTime, f.time);
}

TEST_F(NetworkTimeTest, EveryFaultFallsBackToTheDeviceClockOnce) {
  for (const char* fault :
       {"nodate", "baddate", "futuredate", "pastdate", "status500", "truncate", "refuse", "stall"}) {
    SCOPED_TRACE(fault);
    // Each fault gets a new server process, so no state carries over from the one before.
    DevServerProcess server({"--fault", fault});
    const Fetch f = Run(server);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.time, kDevice);
    EXPECT_LT(f.seconds, NetworkTool::kTimeout + 0.5);
  }
}

}  // namespace
