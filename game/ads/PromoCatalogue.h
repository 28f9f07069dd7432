#pragma once
#include <string>
#include <string_view>
#include <vector>

// One app of the promotion catalogue.
struct AppData {
  std::string name, description, appId, packageName;
  std::string iconPath_down, gifPath_down, bannerPath_down;  // on the server, below the download base
  std::string iconPath, gifPath, bannerPath;                 // cached files on the device
};

// Reads the catalogue XML: every "gift" element is an app. DTDs and entities are not processed.
// Outside data is checked here: an entry whose package name is not a package name is dropped,
// and a picture path that is absolute, carries a scheme or climbs with ".." is cleared.
class PromoCatalogue {
 public:
  struct Result {
    std::vector<AppData> apps;
    bool ok = true;  // false: the document broke off; `apps` holds what came before
    std::string error;
  };
  [[nodiscard]] static Result Parse(std::string_view xml, std::string_view ownPackage);
  static bool IsSafeRelativePath(std::string_view path);
  // The picture's address: the base and the path with each segment percent-encoded.
  static std::string DownloadUrl(const std::string& base, std::string_view path);
};
