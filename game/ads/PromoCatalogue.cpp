/*
 * Turns the promotion XML into a list of apps and builds the download addresses of their pictures.
 * Parse gathers the gift elements at any depth, then checks each one: a bad package name drops the
 * entry, a bad picture path only that picture.
 */
#include "game/ads/PromoCatalogue.h"

#include <pugixml.hpp>
#include <spdlog/spdlog.h>

#include "game/ads/StoreLink.h"

namespace {

constexpr std::size_t kMaxText = 500;

std::string Text(const pugi::xml_node& gift, const char* name) {
  // A missing tag reads as empty text, since pugixml answers lookups on absent nodes with an empty
  // string. The limit below counts bytes, not characters.
  std::string s = gift.child(name).child_value();
  if (s.size() > kMaxText) s.resize(kMaxText);
  return s;
}

// Document order, without recursion: a catalogue nested a hundred thousand deep must not
// exhaust the stack.
std::vector<pugi::xml_node> CollectGifts(const pugi::xml_node& root) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node node = root.first_child(); node;) {
    if (std::string_view(node.name()) == "gift") out.push_back(node);
    // Children come before siblings, and a gift is searched too, so gifts nested inside it are
    // collected as entries of their own.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling() && node != root) node = node.parent();
    // The climb above stops at the nearest ancestor with a next sibling, or at the root, which
    // ends the walk.
    node = node == root ? pugi::xml_node() : node.next_sibling();
  }
  return out;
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
  // Encoding piece by piece keeps the separators as plain slashes: "a b/c.png" is handled as "a
  // b", a slash, then "c.png". No slash is put before the first piece, so `base` must end with its
  // own.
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
  // An error does not end the parse: entries read before the damaged spot are still returned, with
  // `ok` false and the byte offset in the message.
  if (!parsed) {
    r.ok = false;
    r.error = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
  }
  for (const pugi::xml_node& gift : CollectGifts(doc)) {
    AppData app;
    app.name = Text(gift, "title");
    app.description = Text(gift, "info");
    app.packageName = app.appId = Text(gift, "packagename");
    // The running app is left out of its own promotion.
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
        // An empty path means no such picture; the app keeps its place and its other pictures.
        field->clear();
      }
    }
    r.apps.push_back(std::move(app));
  }
  return r;
}
