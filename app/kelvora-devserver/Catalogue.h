#pragma once
#include <string>
#include <string_view>

// What the stand-in promotion server offers.
namespace devserver {

// The catalogue: three of the maker's apps and this game itself, with picture paths relative to
// the download base.
std::string CatalogueXml();
// A catalogue built to hurt a careless reader: entity expansion, an external entity, package
// names made to climb folders or break out of a command line, and picture paths that are
// absolute, carry a scheme or climb with "..". One sound entry among them.
std::string HostileCatalogueXml();
// A sound catalogue of one app, its entry `depth` elements deep: a reader that recurses runs
// out of stack.
std::string DeepCatalogueXml(int depth);
// The picture behind a path of the catalogue ("pictures/<pkg>_icon.png"); empty when unknown.
std::string PictureFor(std::string_view file);

}  // namespace devserver
