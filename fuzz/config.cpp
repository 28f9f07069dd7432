// Feeds arbitrary text to the configuration reader. It must never crash or convert a number that
// does not fit, and what it accepts must lie within the ranges the game relies on.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "game/net/AppConfig.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

void CheckNetwork(const AdNetworkConfig& n) {
  Require(n.fillRate >= 0 && n.fillRate <= 1);
  Require(n.loadSeconds >= 0 && n.loadSeconds <= 3600);
  Require(n.adSeconds >= 0 && n.adSeconds <= 3600);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto c = AppConfig::FromText(std::string_view(reinterpret_cast<const char*>(data), size), &error);
  if (!c) {
    Require(!error.empty());
    return 0;
  }
  constexpr std::size_t kMiB = 1u << 20;
  Require(c->maxCatalogueBytes >= 1 && c->maxCatalogueBytes <= 16 * kMiB);
  Require(c->maxPictureBytes >= 1 && c->maxPictureBytes <= 64 * kMiB);
  Require(c->maxGifBytes >= 1 && c->maxGifBytes <= 64 * kMiB);
  CheckNetwork(c->primary);
  CheckNetwork(c->secondary);
  return 0;
}
