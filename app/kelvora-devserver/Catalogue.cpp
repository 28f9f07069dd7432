/*
 * Builds promotion catalogues as XML text and supplies the pictures their entries point to. The
 * sound entries come from one table of apps: a helper derives each picture path from the package
 * name, and another wraps the fields in a gift element. The picture lookup goes the other way,
 * from path back to table row, so the two spellings of a path have to change together. No state is
 * kept between calls; each builds its text or picture afresh.
 */
#include "Catalogue.h"

#include <array>

#include "PromoPictures.h"

namespace devserver {
namespace {

struct App {
  const char* title;
  const char* info;
  const char* package;
};

// The row number is also the picture seed, so reordering the rows changes the apps' colours. The
// first row also serves as the single entry of the deep catalogue.
constexpr std::array<App, 4> kApps{{
    {"Sky Hop", "Bounce from cloud to cloud and collect every feather on the way up.", "com.tallowbyte.skyhop"},
    {"Tide Pool", "Sort shells, starfish and crabs into their pools before the tide comes back in.",
     "com.tallowbyte.tidepool"},
    {"Kelvora", "Tap toys into the tray; three of a kind merge.", "com.tallowbyte.kelvora"},
    {"Mint Match", "Match sweets in rows of three in a shop full of surprises.", "com.tallowbyte.mintmatch"},
}};

// Fields go in unescaped. The hostile catalogue relies on that to place entity references in an
// entry, and a "&" or "<" in an ordinary title would likewise be read as markup.
std::string Entry(const std::string& title, const std::string& info, const std::string& pkg, const std::string& icon,
                  const std::string& gif, const std::string& banner) {
  return "  <gift>\n    <title>" + title + "</title>\n    <info>" + info + "</info>\n    <packagename>" + pkg +
         "</packagename>\n    <icon_imagePath>" + icon + "</icon_imagePath>\n    <icon_gifPath>" + gif +
         "</icon_gifPath>\n    <icon_bannerPath>" + banner + "</icon_bannerPath>\n  </gift>\n";
}

// For package "com.tallowbyte.skyhop" and kind "gif" this gives
// "pictures/com.tallowbyte.skyhop_gif.gif"; the other kinds end in ".png".
std::string Pictures(const std::string& pkg, const char* kind) {
  return "pictures/" + pkg + "_" + kind + (std::string_view(kind) == "gif" ? ".gif" : ".png");
}

}  // namespace

std::string CatalogueXml() {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<promotion>\n";
  for (const App& a : kApps)
    xml += Entry(a.title, a.info, a.package, Pictures(a.package, "icon"), Pictures(a.package, "gif"),
                 Pictures(a.package, "banner"));
  return xml + "</promotion>\n";
}

std::string HostileCatalogueXml() {
  // The entities nest: c is made of b's and b of a's, so a single "&c;" in a title unfolds into
  // many copies of the long a.
  std::string xml = "<?xml version=\"1.0\"?>\n"
                    "<!DOCTYPE promotion [\n"
                    "  <!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                    "  <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                    "  <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                    "  <!ENTITY secret SYSTEM \"file:///etc/passwd\">\n"
                    "]>\n<promotion>\n";
  xml += Entry("&c;", "&secret;", "com.tallowbyte.laughs", "pictures/a.png", "pictures/a.gif", "pictures/a.png");
  xml += Entry("Climber", "x", "../../prefs", "pictures/b.png", "pictures/b.gif", "pictures/b.png");
  xml += Entry("Shell", "x", "com.evil;touch /tmp/kelvora-pwned", "pictures/c.png", "pictures/c.gif", "pictures/c.png");
  xml += Entry("Query", "x", "com.evil.app&id=other", "pictures/d.png", "pictures/d.gif", "pictures/d.png");
  xml += Entry("Absolute", "x", "com.evil.absolute", "/etc/passwd", "file:///etc/passwd",
               "http://elsewhere.example/b.png");
  xml += Entry("Dots", "x", "com.evil.dots", "pictures/../../secret.png", "..", "pictures/%2e%2e/x.png");
  // Placed last, so a reader reaches it only if it goes on after the entries before it. Its paths
  // are ones PictureFor knows.
  xml += Entry("Sky Hop", "A sound entry among the hostile ones.", "com.tallowbyte.skyhop",
               Pictures("com.tallowbyte.skyhop", "icon"), Pictures("com.tallowbyte.skyhop", "gif"),
               Pictures("com.tallowbyte.skyhop", "banner"));
  return xml + "</promotion>\n";
}

std::string DeepCatalogueXml(int depth) {
  std::string xml = "<?xml version=\"1.0\"?>\n<promotion>";
  // Each level is closed again below, so the document stays well formed. A level costs 7
  // characters, which makes 490,000 for a depth of 70,000; a depth of 0 leaves a plain catalogue
  // of one app.
  for (int i = 0; i < depth; ++i) xml += "<a>";
  const App& a = kApps[0];
  xml += Entry(a.title, a.info, a.package, Pictures(a.package, "icon"), Pictures(a.package, "gif"),
               Pictures(a.package, "banner"));
  for (int i = 0; i < depth; ++i) xml += "</a>";
  return xml + "</promotion>\n";
}

std::string PictureFor(std::string_view file) {
  for (std::size_t i = 0; i < kApps.size(); ++i) {
    const std::string pkg = kApps[i].package;
    // The whole path is compared with names built from the table, and no file is opened, so a path
    // outside the table simply finds nothing.
    if (file == "pictures/" + pkg + "_icon.png") return PngPicture(static_cast<unsigned>(i), false);
    if (file == "pictures/" + pkg + "_banner.png") return PngPicture(static_cast<unsigned>(i), true);
    if (file == "pictures/" + pkg + "_gif.gif") return GifPicture(static_cast<unsigned>(i));
  }
  return {};
}

}  // namespace devserver
