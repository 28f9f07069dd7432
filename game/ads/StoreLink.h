#pragma once
#include <string>
#include <string_view>

// Store pages and the installed-app check, on the host's opener (never a shell).
class StoreLink {
 public:
  static constexpr const char* kMarket = "com.android.vending";
  static constexpr const char* kReferrer = "refer_from_kelvora";

  // Package names from outside are used only when they look like one (the host's package id).
  static bool IsValidPackageName(std::string_view pkg);
  // "%XX" for everything but unreserved characters.
  static std::string PercentEncode(std::string_view text);
  // The store page address of a package (configured base + encoded name + referrer); empty for
  // an invalid name.
  static std::string StoreUrl(std::string_view pkg);

  // Opens the store page of `pkgName`; `marketPkg` names the store app on a phone and is
  // implied by the configured address here. False (logged) when no page opened.
  static bool Application_link(std::string_view pkgName, std::string_view marketPkg = kMarket);
  // True when that package is installed on the device; false on any error.
  static bool InstalledApk(std::string_view pkgName);
};
