// Feeds arbitrary bytes to the promotion catalogue reader, as a hostile server or a damaged cache
// would. It must never crash, and what it lets through must be safe to use: package names that
// are package names, and picture paths whose address stays below the download base.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <spdlog/spdlog.h>

#include "engine/host/Host.h"
#include "game/ads/PromoCatalogue.h"
#include "game/ads/StoreLink.h"

namespace {

constexpr std::string_view kOwn = "com.tallowbyte.kelvora";
constexpr std::string_view kBase = "http://127.0.0.1:8765/promo/";

void Require(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  const PromoCatalogue::Result r = PromoCatalogue::Parse(xml, kOwn);
  Require(r.ok || !r.error.empty());
  for (const AppData& app : r.apps) {
    Require(app.packageName != kOwn && app.appId == app.packageName);
    Require(engine::Host::IsPackageId(app.packageName));
    for (const std::string* path : {&app.iconPath_down, &app.gifPath_down, &app.bannerPath_down}) {
      if (path->empty()) continue;
      Require(PromoCatalogue::IsSafeRelativePath(*path));
      const std::string url = PromoCatalogue::DownloadUrl(std::string(kBase), *path);
      Require(url.starts_with(kBase) && url.find_first_of("?#@\\") == std::string::npos);
    }
  }
  return 0;
}
