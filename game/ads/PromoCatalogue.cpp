#include "game/ads/PromoCatalogue.h"

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include "game/ads/StoreLink.h"

namespace {

constexpr std::size_t kMaxText = 500;

std::string Text(const pugi::xml_node& gift, const char* name) {
  std::string s = gift.child(name).child_value();
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

void CollectGifts(const pugi::xml_node& node, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node child : node.children()) {
    if (std::string_view(child.name()) == "gift") out.push_back(child);
    CollectGifts(child, out);
  }
}

}  // namespace

bool PromoCatalogue::IsSafeRelativePath(std::string_view path) {
  // Absolute, with a scheme ("file:", "http:"), or climbing out of the download base.
  return !path.empty() && path.front() != '/' && path.find(':') == std::string_view::npos &&
         path.find("..") == std::string_view::npos;
}

std::string PromoCatalogue::DownloadUrl(const std::string& base, std::string_view path) {
  std::string out = base;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    if (start > 0) out += '/';
    out += StoreLink::PercentEncode(path.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

PromoCatalogue::Result PromoCatalogue::Parse(std::string_view xml, std::string_view ownPackage) {
  Result r;
  pugi::xml_document doc;
  // No doctype node, no entity expansion beyond the five XML ones.
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), options);
  if (!parsed) {
    r.ok = false;
    r.error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  }
  std::vector<pugi::xml_node> gifts;
  CollectGifts(doc, gifts);
  for (const pugi::xml_node& gift : gifts) {
    AppData app;
    app.name = Text(gift, "title");
    app.description = Text(gift, "info");
    app.packageName = app.appId = Text(gift, "packagename");
    if (app.packageName == ownPackage) continue;
    if (!StoreLink::IsValidPackageName(app.packageName)) {
      spdlog::info("promotion: skipping an entry whose package name is not one");
      continue;
    }
    for (auto [field, tag] :
         {std::pair{&app.iconPath_down, "icon_imagePath"}, std::pair{&app.gifPath_down, "icon_gifPath"},
          std::pair{&app.bannerPath_down, "icon_bannerPath"}}) {
      *field = Text(gift, tag);
      if (!field->empty() && !IsSafeRelativePath(*field)) {
        spdlog::info("promotion: refusing a picture path of {}", app.packageName);
        field->clear();
      }
    }
    r.apps.push_back(std::move(app));
  }
  return r;
}
