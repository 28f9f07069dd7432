// The game's command line: what each option sets, what is refused and why, and the help text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/kelvora/Options.h"

namespace {

using Args = std::vector<std::string>;

TEST(Options, SetWhatTheyNameAndDefaultToTheGame) {
  std::string error;
  const auto game = ParseOptions({}, error);
  // The result is dereferenced below, so a refusal must stop the test here, with its reason
  // printed.
  ASSERT_TRUE(game) << error;
  EXPECT_FALSE(game->bareDraw);
  EXPECT_FALSE(game->headless);
  // The level is optional: left out, it is empty rather than some default number.
  EXPECT_FALSE(game->level);
  EXPECT_EQ(game->mode, 2);
  EXPECT_EQ(game->width, 540);
  EXPECT_EQ(game->height, 960);
  EXPECT_EQ(game->frames, 0);

  // One command line sets many options together, which also shows that they do not disturb each
  // other. --tap comes twice because its values are collected, not overwritten.
  const auto o = ParseOptions({"--level", "12", "--mode", "1", "--seed", "3", "--size", "1080x1920", "--frames", "600",
                               "--frame-times", "ft.txt", "--bare-draw", "--autoplay", "--tap", "270,700@150",
                               "--tap", "5,6@7", "--back", "20"},
                              error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->level, 12);
  EXPECT_EQ(o->mode, 1);
  EXPECT_EQ(o->seed, 3u);
  EXPECT_EQ(o->width, 1080);
  EXPECT_EQ(o->height, 1920);
  EXPECT_EQ(o->frames, 600);
  EXPECT_EQ(o->frameTimes, "ft.txt");
  EXPECT_TRUE(o->bareDraw);
  EXPECT_TRUE(o->autoplay);
  // Guards the indexing below. The taps keep the order of the command line, not of their frames:
  // 270,700@150 stays ahead of 5,6@7.
  ASSERT_EQ(o->taps.size(), 2u);
  EXPECT_EQ(o->taps[0].x, 270);
  EXPECT_EQ(o->taps[0].y, 700);
  EXPECT_EQ(o->taps[0].frame, 150);
  EXPECT_EQ(o->taps[1].frame, 7);
  EXPECT_EQ(o->backKeys, std::vector<long>{20});
}

TEST(Options, RefusalsSayWhy) {
  // Each row breaks one rule. 540by960 has the wrong form, while 32x960 has the right form and is
  // refused for its number. 0 and 401 lie just outside their ranges. --bare shows that a shortened
  // --bare-draw is not accepted.
  const struct {
    Args args;
    std::string error;
  } cases[] = {
      {{"--bare-draw", "--headless"}, "--bare-draw needs a window; it cannot be used with --headless"},
      {{"--headless", "--screenshot", "a.png"}, "--screenshot needs a window; it cannot be used with --headless"},
      {{"--showcase", "--level", "3"}, "--level starts the game; it cannot be used with --showcase"},
      {{"--size", "540by960"}, "--size wants WIDTHxHEIGHT, like 540x960, not '540by960'"},
      {{"--size", "32x960"}, "--size wants WIDTHxHEIGHT, like 540x960, not '32x960'"},
      {{"--level", "0"}, "--level wants a level number from 1, not '0'"},
      {{"--mode", "3"}, "--mode wants 1 (heap) or 2 (stacked frames), not '3'"},
      {{"--objects", "401"}, "--objects wants a number from 1 to 400, not '401'"},
      {{"--tap", "270,700"}, "--tap wants X,Y@FRAME, like 270,700@150, not '270,700'"},
      {{"--seed", "-1"}, "--seed wants a non-negative whole number, not '-1'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--bare"}, "unknown option '--bare'"},
  };
  for (const auto& c : cases) {
    // A fresh string for each row, so a message left by the row before cannot pass for this one's.
    std::string error;
    EXPECT_FALSE(ParseOptions(c.args, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

TEST(Options, TheHelpListsEveryOption) {
  const std::string usage = UsageText();
  // Each flag is searched with two spaces before it and one after, so it must stand as an entry of
  // its own and not as part of a longer word.
  for (const char* flag : {"--level N", "--mode 1|2", "--showcase", "--headless", "--seed N", "--data-dir DIR",
                           "--config FILE", "--screenshot FILE", "--frame-times FILE", "--bare-draw", "--frames N",
                           "--autoplay", "--developer", "--objects N", "--size WxH", "--tap X,Y@F", "--back F",
                           "--help"})
    EXPECT_NE(usage.find(std::string("  ") + flag + " "), std::string::npos) << flag;
  EXPECT_NE(usage.find("measuring aid"), std::string::npos);
}

}  // namespace
