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
    if (const char* tz = std::getenv("TZ")) old_ = tz;
    setenv("TZ", "KLV-2", 1);
    tzset();
  }
  ~InZone() {
    if (old_) setenv("TZ", old_->c_str(), 1);
    else unsetenv("TZ");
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
  const Case cases[] = {
      {"Fri, 18 Dec 2026 00:16:08 GMT", At(2026, 12, 18, 2, 16, 8)},
      {"Fri, 18 Dec 2026 00:16:08 +0000", At(2026, 12, 18, 2, 16, 8)},
      {"Fri, 18 Dec 2026 00:16:08 GMT+00:00", At(2026, 12, 18, 2, 16, 8)},
      {"2026-12-18 00:16:08", At(2026, 12, 18, 0, 16, 8)},  // neither: a general date-time text
      {"Fri, 18 Dec 2026 25:16:08 GMT", std::nullopt},
      {"sometime around teatime", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkTool::ParseDateHeader(c.header), c.expected) << c.header;
}

class NetworkTimeTest : public ServicesTest {
 protected:
  // The device clock reads a day ahead of the server, so the two cannot be confused.
  static inline const DateTime kDevice = At(2030, 1, 1, 9, 0, 0);

  struct Fetch {
    int calls = 0;
    DateTime time{};
    double seconds = 0;  // real time until the answer
  };

  Fetch Run(DevServerProcess& server) {
    AppConfig c = AppConfig::Get();
    c.timeUrl = server.Url("/terms.txt");
    AppConfig::Set(c);
    now = kDevice;
    Fetch f;
    auto* owner = engine::GameObject::Create("asker")->AddComponent<engine::ui::RectTransform>();
    const auto start = steady_clock::now();
    owner->StartCoroutine(NetworkTool::GetNetDateTime([&](DateTime t) {
      ++f.calls;
      f.time = t;
    }));
    while (f.calls == 0 && steady_clock::now() - start < seconds(6)) {
      std::this_thread::sleep_for(milliseconds(5));
      Frame();
    }
    f.seconds = duration<double>(steady_clock::now() - start).count();
    Advance(1.0);  // nothing more arrives
    return f;
  }
};

TEST_F(NetworkTimeTest, TheServerClockWhenItAnswers) {
  DevServerProcess server;
  const Fetch f = Run(server);
  EXPECT_EQ(f.calls, 1);
  const auto real = DeviceClock::ToLocal(time_point_cast<microseconds>(system_clock::now()));
  EXPECT_LT(std::chrono::abs(f.time - real), seconds(5));
  EXPECT_EQ(NetworkTool::netTime, f.time);
}

TEST_F(NetworkTimeTest, EveryFaultFallsBackToTheDeviceClockOnce) {
  for (const char* fault : {"nodate", "baddate", "status500", "truncate", "refuse", "stall"}) {
    SCOPED_TRACE(fault);
    DevServerProcess server({"--fault", fault});
    const Fetch f = Run(server);
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(f.time, kDevice);
    EXPECT_LT(f.seconds, NetworkTool::kTimeout + 0.5);
  }
}

}  // namespace
