/*
 * Feeds the shipped configuration to AppConfig::FromText, first as it stands and then with one
 * piece of text changed per case. Since each refusal starts from the real file, the change alone
 * explains the error. The changes match the file's exact text, spacing and line breaks included,
 * so reformatting assets/config.json means updating the case table too.
 */
#include "game/net/AppConfig.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string ShippedConfig() {
  std::ifstream in(std::filesystem::path(KELVORA_SOURCE_DIR) / "assets" / "config.json");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The shipped configuration with the text `from` replaced by `to`.
std::string Edited(const std::string& from, const std::string& to) {
  // Only the first match is replaced, so a text that occurs more than once needs enough context to
  // reach the right one. If there is no match, the failure is recorded and the text returned
  // unchanged, because replace would throw at npos.
  std::string text = ShippedConfig();
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(AppConfigText, TheShippedConfigurationReads) {
  std::string error;
  const std::optional<AppConfig> c = AppConfig::FromText(ShippedConfig(), &error);
  ASSERT_TRUE(c) << error;
  EXPECT_EQ(c->maxCatalogueBytes, 262144u);
  EXPECT_EQ(c->primary.adSeconds, 6.0);
  EXPECT_EQ(c->secondary.fillRate, 0.5);
}

TEST(AppConfigText, NumbersOutOfRangeAreRefusedByName) {
  struct Case {
    std::string from, to, message;
  };
  // The adSeconds case runs on to "secondary" to pin the edit to the primary block. The promo case
  // moves the old object under "unused", which keeps the JSON well formed, so the refusal concerns
  // the kind of promo and not the syntax.
  const Case cases[] = {
      {"\"maxCatalogueBytes\": 262144", "\"maxCatalogueBytes\": 1e30",
       "promo.maxCatalogueBytes is 1e+30; it must be a whole number from 1 to 16777216"},
      {"\"maxCatalogueBytes\": 262144", "\"maxCatalogueBytes\": -1",
       "promo.maxCatalogueBytes is -1; it must be a whole number from 1 to 16777216"},
      {"\"maxGifBytes\": 4194304", "\"maxGifBytes\": 2.5", "promo.maxGifBytes is 2.5; it must be a whole number"},
      {"\"adSeconds\": 6\n    },\n    \"secondary\"", "\"adSeconds\": 1e300\n    },\n    \"secondary\"",
       "ads.primary.adSeconds is 1e+300; it must be a number from 0 to 3600"},
      {"\"fillRate\": 0.5", "\"fillRate\": 1.5", "ads.secondary.fillRate is 1.5; it must be a number from 0 to 1"},
      {"\"loadSeconds\": 1.5", "\"loadSeconds\": \"soon\"", "ads.primary.loadSeconds is \"soon\"; it must be a number"},
      {"\"timeUrl\": \"http://127.0.0.1:8765/terms.txt\"", "\"timeUrl\": 7", "timeUrl is 7, which is not of its kind"},
      {"\"promo\": {", "\"promo\": 3, \"unused\": {", "promo is not a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AppConfig::FromText(Edited(c.from, c.to), &error)) << c.to;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.to << ": " << error;
  }
}

}  // namespace
