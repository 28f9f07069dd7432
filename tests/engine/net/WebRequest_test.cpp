/*
 * Runs WebRequest against a real local server, and checks its header parsing without one. A test
 * sends requests whose callbacks fill an Outcome, then pumps until the done flags are set, because
 * callbacks run only when finished requests are delivered on the main thread. Some tests start the
 * server with a fault to see how a failed transfer is reported.
 */
#include "engine/net/WebRequest.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "support/EngineFixture.h"
#include "tests/engine/net/DevServerProcess.h"

using engine::WebRequest;
using engine::WebResponse;

namespace {

// The response means something only once done is true.
struct Outcome {
  bool done = false;
  WebResponse response;
};

WebRequest::Callback Into(Outcome& o) {
  // The Outcome is held by reference and must outlive the request. The response is copied, so the
  // test can read it after the callback returns.
  return [&o](const WebResponse& r) {
    o.response = r;
    o.done = true;
  };
}

}  // namespace

using WebRequestTest = EngineTest;

TEST_F(WebRequestTest, GetAndHeadAnswerWithStatusHeadersAndBody) {
  DevServerProcess server;
  // All three requests are under way together, and each callback fills its own Outcome.
  Outcome get, head, missing;
  WebRequest::Get(server.Url("/terms.txt"), 3, Into(get));
  WebRequest::Head(server.Url("/probe"), 3, Into(head));
  WebRequest::Get(server.Url("/promo/pictures/nothing.png"), 3, Into(missing));
  ASSERT_TRUE(DevServerProcess::PumpUntil([&] { return get.done && head.done && missing.done; }));

  EXPECT_TRUE(get.response.succeeded());
  EXPECT_EQ(get.response.status, 200);
  EXPECT_NE(get.response.body.find("terms of service"), std::string::npos);
  EXPECT_TRUE(get.response.header("date").has_value());  // any case
  EXPECT_TRUE(head.response.succeeded());
  EXPECT_TRUE(head.response.body.empty());
  EXPECT_EQ(missing.response.status, 404);
  EXPECT_FALSE(missing.response.succeeded());
  EXPECT_TRUE(missing.response.error.empty());  // the transfer itself went fine
}

// The browser build's page may be served by the stand-in servers themselves, or from elsewhere.
TEST_F(WebRequestTest, TheStandInServersServeAPageFolderAndAllowOtherOrigins) {
  const std::filesystem::path site = std::filesystem::path(testing::TempDir()) / "kelvora-site";
  std::filesystem::create_directories(site);
  // The length of 4 keeps the leading NUL; without it the string would be empty.
  std::ofstream(site / "kelvora.wasm", std::ios::binary) << std::string("\0asm", 4);
  DevServerProcess server({"--site", site.string()});
  Outcome page, terms;
  WebRequest::Get(server.Url("/kelvora.wasm"), 3, Into(page));
  WebRequest::Get(server.Url("/terms.txt"), 3, Into(terms));
  ASSERT_TRUE(DevServerProcess::PumpUntil([&] { return page.done && terms.done; }));

  EXPECT_EQ(page.response.status, 200);
  EXPECT_EQ(page.response.body, std::string("\0asm", 4));
  EXPECT_EQ(page.response.header("content-type"), "application/wasm");  // compiled while it streams in
  EXPECT_EQ(terms.response.header("access-control-allow-origin"), "*");
  EXPECT_NE(terms.response.body.find("terms of service"), std::string::npos);  // the game's routes stay
  std::filesystem::remove_all(site);
}

TEST_F(WebRequestTest, CallbacksRunOnlyInTheFrameLoopOnTheMainThread) {
  DevServerProcess server;
  Outcome o;
  const auto mainThread = std::this_thread::get_id();
  std::thread::id ranOn;
  WebRequest::Get(server.Url("/probe"), 3, [&](const WebResponse& r) {
    ranOn = std::this_thread::get_id();
    Into(o)(r);
  });
  // Leaves time for the transfer to end while nothing delivers it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(o.done);  // finished long ago, but only a frame delivers it
  // The limit keeps a lost callback from hanging the test.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!o.done && std::chrono::steady_clock::now() < until) Frame();
  ASSERT_TRUE(o.done);
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_EQ(WebRequest::pending(), 0u);
}

TEST_F(WebRequestTest, FaultsEndAsErrorsWithinTheTimeOut) {
  struct Case {
    const char* fault;
    double timeout;
    bool expectError;  // false: completed with a failing status
  };
  // The stall has to be waited out, so its time-out is short.
  const Case cases[] = {{"refuse", 3, true}, {"stall", 0.5, true}, {"truncate", 3, true}, {"status500", 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    DevServerProcess server({"--fault", c.fault});
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    WebRequest::Get(server.Url("/terms.txt"), c.timeout, Into(o));
    // The wait outlasts the request's own time-out, so that the request ends by itself. For the
    // stall, the pump allows 2.5 seconds, but the answer must come in under 1.5.
    ASSERT_TRUE(DevServerProcess::PumpUntil([&] { return o.done; }, c.timeout + 2));
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(took, c.timeout + 1);
    EXPECT_FALSE(o.response.succeeded());
    // A status of 500 is a complete answer: it does not succeed, yet error stays empty.
    EXPECT_EQ(!o.response.error.empty(), c.expectError) << o.response.error;
    if (c.expectError) {
      EXPECT_TRUE(o.response.body.empty());  // never half a body
    }
  }
}

TEST_F(WebRequestTest, ABodyOverTheCapIsRefusedAndOtherSchemesAreNotSpoken) {
  DevServerProcess server;
  Outcome big, file;
  // The last field caps the body at 16 bytes.
  WebRequest::Send({engine::HttpMethod::Get, server.Url("/terms.txt"), 3, 16}, Into(big));
  // A refused scheme still calls back, so callers learn of it in the same way as of a failed
  // transfer.
  WebRequest::Get("file:///etc/hostname", 3, Into(file));
  ASSERT_TRUE(DevServerProcess::PumpUntil([&] { return big.done && file.done; }));
  EXPECT_FALSE(big.response.succeeded());
  EXPECT_NE(big.response.error.find("larger than 16"), std::string::npos);
  EXPECT_TRUE(big.response.body.empty());
  EXPECT_FALSE(file.response.succeeded());
  EXPECT_TRUE(file.response.body.empty());
}

TEST_F(WebRequestTest, ACancelledRequestNeverCallsBack) {
  DevServerProcess server;
  bool called = false;
  Outcome after;
  const auto id = WebRequest::Get(server.Url("/probe"), 3, [&](const WebResponse&) { called = true; });
  WebRequest::Cancel(id);
  // This request is sent later to the same address. Once it has been answered, the cancelled one
  // has had its chance to arrive, and the extra delivery below catches a late one.
  WebRequest::Get(server.Url("/probe"), 3, Into(after));
  ASSERT_TRUE(DevServerProcess::PumpUntil([&] { return after.done; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  WebRequest::DeliverFinished();
  EXPECT_FALSE(called);
}

TEST(WebResponseHeaders, LinesAreTrimmedAndAStatusLineStartsAfresh) {
  WebResponse r;
  for (const char* line : {"HTTP/1.1 302 Found\r\n", "Location: /there\r\n", "HTTP/1.1 200 OK\r\n",
                           "Date:  Fri, 18 Dec 2026 00:16:08 GMT \r\n", "no colon here\r\n", "\tX-Empty:\r\n", "\r\n"})
    r.ReadHeaderLine(line);
  // Only Date and X-Empty remain: the second status line drops Location, and the line without a
  // colon is skipped.
  ASSERT_EQ(r.headers.size(), 2u);
  EXPECT_EQ(r.header("DATE"), "Fri, 18 Dec 2026 00:16:08 GMT");
  // A header with an empty value is present, unlike a missing one, which gives no value.
  EXPECT_EQ(r.header("x-empty"), "");
  EXPECT_FALSE(r.header("Location")) << "a redirect's headers are not the answer's";
}
