/*
 * Builds store addresses from checked package names and hands them to the host to open.
 */
#include "game/ads/StoreLink.h"

#include <spdlog/spdlog.h>

#include "engine/host/Host.h"

bool StoreLink::IsValidPackageName(std::string_view pkg) { return engine::Host::IsPackageId(pkg); }

std::string StoreLink::PercentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum and the table index need non-negative values. Works byte by byte: a
  // space becomes "%20", and a two-byte UTF-8 character becomes two escapes.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string StoreLink::StoreUrl(std::string_view pkg) {
  if (!IsValidPackageName(pkg)) return {};
  return engine::Host::storeBaseUrl() + PercentEncode(pkg) + "&referrer=" + kReferrer;
}

bool StoreLink::Application_link(std::string_view pkgName, std::string_view /*marketPkg*/) {
  const std::string url = StoreUrl(pkgName);
  // The base needs its own test: with a valid name the address is never empty, since name and
  // referrer are appended to whatever the base is.
  if (url.empty() || engine::Host::storeBaseUrl().empty()) {
    spdlog::warn("store: no store page for this package");
    return false;
  }
  if (engine::Host::OpenURL(url)) return true;
  spdlog::warn("store: the store page could not be opened");
  return false;
}

bool StoreLink::InstalledApk(std::string_view pkgName) {
  return IsValidPackageName(pkgName) && engine::Host::IsPackageInstalled(pkgName);
}
