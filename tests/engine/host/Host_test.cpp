/*
 * Checks which web addresses and package ids Host accepts, then what it hands to the program that
 * opens them. In the fixture's tests OpenURL or OpenStorePage starts a script, WaitForOpeners
 * collects the exit codes, and Received reads what the script wrote. That order matters, because
 * the output is complete only once the script has ended. The opener program and the store base are
 * static state in Host, so the fixture sets the first and clears both.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/host/Host.h"
#include "support/EngineFixture.h"

namespace {

TEST(HostUrl, AcceptsOnlyPlainWebAddresses) {
  // The scheme and host may be in any case. Quotes, spaces, shell characters and raw UTF-8 bytes
  // are accepted after the host.
  const char* good[] = {
      "https://example.com",
      "http://example.com:8080/path?q=1#top",
      "HTTPS://Sub.Example.COM/a/b",
      "https://203.0.113.7/terms",
      "https://example.com/it's \"quoted\" & spaced;$(x)`y`",
      "https://example.com/caf\xc3\xa9",
  };
  for (const char* url : good) EXPECT_TRUE(engine::Host::IsWebUrl(url)) << url;
  // These fail on the scheme, an empty or malformed host, a user name, a port that is not a number
  // from 1 to 65535, or a control character.
  const char* bad[] = {
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "example.com",
      "-https://example.com",
      " https://example.com",
      "https://",
      "https:///path",
      "https://user:pw@example.com/",
      "https://-bad.example.com",
      "https://a..b",
      "https://ex ample.com",
      "https://example.com:0",
      "https://example.com:99999",
      "https://example.com:http",
      "https://[::1]/",
      "https://example.com/\nsecond-line",
      "https://example.com/\x7f",
  };
  for (const char* url : bad) EXPECT_FALSE(engine::Host::IsWebUrl(url)) << url;
  // The explicit length of 22 keeps the NUL and the x in the view: 20 characters of address, then
  // those two. A plain literal would be measured only up to the NUL and pass.
  EXPECT_FALSE(engine::Host::IsWebUrl(std::string_view("https://example.com/\0x", 22)));
  // Each character here is acceptable, so only the length of 9020 can cause the refusal.
  EXPECT_FALSE(engine::Host::IsWebUrl("https://example.com/" + std::string(9000, 'a')));
}

TEST(HostUrl, PackageIds) {
  // An id needs at least two parts joined by dots; "a.b" is about the shortest.
  for (const char* id : {"com.maker.game", "org.example.app_2", "a.b"})
    EXPECT_TRUE(engine::Host::IsPackageId(id)) << id;
  for (const char* id :
       {"", "game", "com..game", ".com.game", "com.game.", "com.1game", "com.game;rm -rf", "com.game&x=1", "com/game"})
    EXPECT_FALSE(engine::Host::IsPackageId(id)) << id;
}

// The opener is a stand-in script that writes its argument count and each argument on a line,
// so the test sees exactly what a real xdg-open would have received.
class HostOpenerTest : public EngineTest {
 protected:
  HostOpenerTest() {
    // The process id and test name keep tests that run at the same time out of each other's
    // folders.
    dir_ = std::filesystem::temp_directory_path() / ("kelvora-host-" + std::to_string(::getpid()) + "-" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    const auto script = dir_ / "opener";
    // The unnamed stream closes at the end of this statement. Linux refuses to execute a file that
    // is still open for writing, so the script must be closed before it is used.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << (dir_ / "args").string() << "'\n";
    ::chmod(script.c_str(), 0755);
    engine::Host::SetOpenerProgram(script.string());
  }
  ~HostOpenerTest() override {
    // Openers must finish before the folder is removed, since they write into it.
    engine::Host::WaitForOpeners();
    engine::Host::SetOpenerProgram("");
    engine::Host::SetStoreBaseUrl("");
    std::filesystem::remove_all(dir_);
  }
  // Gives the script's whole output, or an empty string when no script has written any.
  std::string Received() {
    std::ifstream in(dir_ / "args");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::filesystem::path dir_;
};

TEST_F(HostOpenerTest, UrlReachesTheOpenerAsOneArgumentWithoutAShell) {
  // Were this ever run through a shell, the substitution would create the file "pwned".
  const std::string url = "https://example.com/a b?q=\"x\"&y='z';$(touch " + (dir_ / "pwned").string() + ")`id`";
  ASSERT_TRUE(engine::Host::OpenURL(url));
  EXPECT_EQ(engine::Host::WaitForOpeners(), std::vector<int>{0});
  // The leading 1 is the argument count, so the spaces and quotes did not split the address.
  EXPECT_EQ(Received(), "1\n" + url + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

TEST_F(HostOpenerTest, OpenerInheritsNoOpenFiles) {
  // A descriptor without close-on-exec, as a library might leave one, at a number sh leaves alone.
  const int fd = ::open((dir_ / "held").c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // dup2 does not carry the close-on-exec flag over, so 57 would reach the opener unless Host
  // keeps it back.
  ASSERT_EQ(::dup2(fd, 57), 57);
  const auto script = dir_ / "fd-opener";
  // $$ is the shell's own process id, so the script looks at its own descriptors.
  std::ofstream(script) << "#!/bin/sh\nif [ -e /proc/$$/fd/57 ]; then echo leaked; else echo clean; fi > '"
                        << (dir_ / "args").string() << "'\n";
  ::chmod(script.c_str(), 0755);
  engine::Host::SetOpenerProgram(script.string());
  ASSERT_TRUE(engine::Host::OpenURL("https://example.com"));
  EXPECT_EQ(engine::Host::WaitForOpeners(), std::vector<int>{0});
  EXPECT_EQ(Received(), "clean\n");
  ::close(57);
  ::close(fd);
}

TEST_F(HostOpenerTest, RefusedAddressesStartNothing) {
  for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "https://x.com/\n"})
    EXPECT_FALSE(engine::Host::OpenURL(url)) << url;
  // An empty list means that there was no child to collect, not that one failed.
  EXPECT_TRUE(engine::Host::WaitForOpeners().empty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "args"));
}

TEST_F(HostOpenerTest, StorePageIsTheConfiguredBasePlusThePackage) {
  EXPECT_FALSE(engine::Host::OpenStorePage("com.maker.game"));  // nothing configured
  engine::Host::SetStoreBaseUrl("https://store.example/apps/details?id=");
  // The & would add a second parameter to the store address, so the id has to be checked before it
  // is appended.
  EXPECT_FALSE(engine::Host::OpenStorePage("com.maker.game&evil=1"));
  EXPECT_TRUE(engine::Host::WaitForOpeners().empty());
  ASSERT_TRUE(engine::Host::OpenStorePage("com.maker.game"));
  EXPECT_EQ(engine::Host::WaitForOpeners(), std::vector<int>{0});
  EXPECT_EQ(Received(), "1\nhttps://store.example/apps/details?id=com.maker.game\n");
}

TEST_F(HostOpenerTest, MissingOpenerFailsCleanly) {
  engine::Host::SetOpenerProgram((dir_ / "no-such-opener").string());
  // A program that cannot be started is reported by OpenURL itself, and leaves no exit code for
  // WaitForOpeners.
  EXPECT_FALSE(engine::Host::OpenURL("https://example.com"));
  EXPECT_TRUE(engine::Host::WaitForOpeners().empty());
}

TEST_F(HostOpenerTest, VibrationPackagesAndQuit) {
  // The count is static and may already be above zero, so the test compares against its starting
  // value.
  const long before = engine::Host::vibrationCount();
  engine::Host::Vibrate(30);
  engine::Host::Vibrate(45);
  EXPECT_EQ(engine::Host::vibrationCount(), before + 2);
  EXPECT_EQ(engine::Host::lastVibrationMillis(), 45);

  engine::Host::SetInstalledPackages({"com.maker.one", "com.maker.two"});
  EXPECT_TRUE(engine::Host::IsPackageInstalled("com.maker.two"));
  EXPECT_FALSE(engine::Host::IsPackageInstalled("com.maker.three"));
  EXPECT_EQ(engine::Host::InstalledPackages().size(), 2u);
  // The package list is static too, and the fixture's destructor does not clear it.
  engine::Host::SetInstalledPackages({});

  EXPECT_FALSE(engine_.quitRequested());
  engine::Host::Quit();
  EXPECT_TRUE(engine_.quitRequested());
}

}  // namespace
