// Feeds arbitrary text to the checks that stand between outside text and the system: the
// catalogue's picture paths, package names and web addresses. What a check lets through must make
// an address that goes where it should.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/host/Host.h"
#include "game/ads/PromoCatalogue.h"
#include "game/ads/StoreLink.h"

namespace {

constexpr std::string_view kBase = "http://127.0.0.1:8765/promo/";
constexpr std::string_view kStore = "http://127.0.0.1:8765/store/details?id=";

void Require(bool ok) {
  if (!ok) std::abort();
}

// Unreserved characters and "%XX" only, and it decodes back to `plain`.
bool EncodedFrom(std::string_view encoded, std::string_view plain) {
  std::string decoded;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const auto c = static_cast<unsigned char>(encoded[i]);
    if (c == '%') {
      if (i + 2 >= encoded.size()) return false;
      const std::string hex(encoded.substr(i + 1, 2));
      if (!std::isxdigit(static_cast<unsigned char>(hex[0])) || !std::isxdigit(static_cast<unsigned char>(hex[1])))
        return false;
      decoded += static_cast<char>(std::stoi(hex, nullptr, 16));
      i += 2;
    } else if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      decoded += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return decoded == plain;
}

std::vector<std::string_view> Segments(std::string_view path) {
  std::vector<std::string_view> out;
  for (std::size_t from = 0;;) {
    const std::size_t slash = path.find('/', from);
    out.push_back(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
    if (slash == std::string_view::npos) return out;
    from = slash + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  spdlog::set_level(spdlog::level::off);
  engine::Host::SetStoreBaseUrl(std::string(kStore));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  Require(EncodedFrom(StoreLink::PercentEncode(text), text));

  if (PromoCatalogue::IsSafeRelativePath(text)) {
    // Below the base: each segment encoded on its own, no climb and no query.
    const std::string url = PromoCatalogue::DownloadUrl(std::string(kBase), text);
    Require(url.starts_with(kBase));
    const auto plain = Segments(text);
    const auto encoded = Segments(std::string_view(url).substr(kBase.size()));
    Require(plain.size() == encoded.size());
    for (std::size_t i = 0; i < plain.size(); ++i) Require(plain[i] != ".." && EncodedFrom(encoded[i], plain[i]));
  }

  const std::string store = StoreLink::StoreUrl(text);
  if (StoreLink::IsValidPackageName(text)) {
    Require(store == std::string(kStore) + std::string(text) + "&referrer=" + StoreLink::kReferrer);
    Require(engine::Host::IsWebUrl(store));
  } else {
    Require(store.empty() && !StoreLink::InstalledApk(text));
  }

  if (engine::Host::IsWebUrl(text)) {
    for (char c : text) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
    const std::size_t scheme = text.find("://");
    Require(scheme == 4 || scheme == 5);
    const std::string_view authority = text.substr(scheme + 3, text.find_first_of("/?#", scheme + 3) - scheme - 3);
    Require(!authority.empty() && authority.find('@') == std::string_view::npos);
  }
  return 0;
}
