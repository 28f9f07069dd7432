#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Per-build values: addresses, package ids, ad units, and how the stand-in ad networks behave.
// Read from "config.json" in the assets folder, or from the file given with --config.
struct AdNetworkConfig {
  std::string appId;
  std::string interstitialUnit, rewardedUnit, appOpenUnit, bannerUnit;
  bool consentRequired = false;            // the consent form must be answered before ads are asked for
  bool consentError = false;               // the consent update fails
  double fillRate = 1.0;                   // share of loads that get an ad
  double loadSeconds = 1.0;                // time a load takes
  bool failShow = false;                   // showing fails
  double adSeconds = 5.0;                  // length of one of its ads
  std::vector<std::string> unfilledUnits;  // ad units (or placements) that never get an ad

  bool Fills(const std::string& unit) const;
};

struct AppConfig {
  std::string packageName = "com.tallowbyte.kelvora";
  std::string storeBaseUrl;
  std::string privacyUrl;
  std::vector<std::string> installedPackages;
  std::string timeUrl;
  std::vector<std::string> probeUrls;
  std::string catalogueUrl;
  std::string downloadBase;
  std::size_t maxCatalogueBytes = 256u << 10;
  std::size_t maxPictureBytes = 2u << 20;
  std::size_t maxGifBytes = 4u << 20;
  AdNetworkConfig primary;
  AdNetworkConfig secondary;
  std::string housePackage = "zeph.music.game";

  // The values in force (loaded from the assets on first use).
  static AppConfig& Get();
  // Reads a file; a missing or malformed one keeps the current values and says why in `error`.
  [[nodiscard]] static bool Load(const std::filesystem::path& file, std::string* error = nullptr);
  // The values a configuration text gives; nothing (and why in `error`) when it is not JSON, a
  // member is of the wrong kind, or a number lies outside its range.
  [[nodiscard]] static std::optional<AppConfig> FromText(std::string_view text, std::string* error = nullptr);
  // Replaces the values (tests), and hands the host its part.
  static void Set(AppConfig config);
  // Back to a fresh start's values, read from the assets again on next use (tests).
  static void Reset();
};
