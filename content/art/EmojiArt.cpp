/*
 * Turns a JSON mapping into a lookup from model id to picture path, and draws a coloured token for
 * ids that have no picture. The constructor does the reading and checking once: it parses the
 * file, tests each name that will become part of a path against a strict pattern, and throws at
 * the first fault, so a finished object holds the whole mapping. PathOf then only looks up and
 * joins, without touching the disk. Placeholder is static and needs no mapping.
 */
#include "content/art/EmojiArt.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

namespace content {
namespace {

// The mapping names files inside the package; nothing in it may point elsewhere.
bool SafeFileName(const std::string& s) {
  // A name must start with a letter or digit and may hold no slash, so "1f625.webp" passes while
  // "../a.png" and ".png" do not.
  static const std::regex kName(R"([A-Za-z0-9][A-Za-z0-9._-]*\.(webp|png))");
  return s.size() < 128 && std::regex_match(s, kName);
}

// The slash after an optional @scope is the only one allowed, so a package name adds one or two
// folder levels and no part of it starts with a dot.
bool SafePackageName(const std::string& s) {
  static const std::regex kName(R"((@[a-z0-9][a-z0-9._-]*/)?[a-z0-9][a-z0-9._-]*)");
  return s.size() < 214 && std::regex_match(s, kName);
}

// No segment may hold a dot, which rules out "..". An empty text passes and means the package's
// own root.
bool SafeFolder(const std::string& s) {
  static const std::regex kFolder(R"([A-Za-z0-9_-]+(/[A-Za-z0-9_-]+)*)");
  return s.empty() || std::regex_match(s, kFolder);
}

bool SafeRelativeFile(const std::string& s) {
  static const std::regex kFile(R"(([A-Za-z0-9_-]+/)*[A-Za-z0-9_-][A-Za-z0-9._-]*)");
  return std::regex_match(s, kFile);
}

// Hue is in turns and wraps at 1. c is the strongest channel and x the second, before v - c lifts
// all three. For h 0.13, s 0.55, v 0.95: c = 0.5225, hp = 0.78, x = 0.4076, which gives the bytes
// 242, 213, 109.
glm::u8vec4 Hsv(float h, float s, float v, std::uint8_t a) {
  const float c = v * s, hp = std::fmod(h, 1.0f) * 6.0f, x = c * (1 - std::abs(std::fmod(hp, 2.0f) - 1));
  glm::vec3 rgb = hp < 1   ? glm::vec3(c, x, 0)
                  : hp < 2 ? glm::vec3(x, c, 0)
                  : hp < 3 ? glm::vec3(0, c, x)
                  : hp < 4 ? glm::vec3(0, x, c)
                  : hp < 5 ? glm::vec3(x, 0, c)
                           : glm::vec3(c, 0, x);
  rgb += v - c;
  return {std::uint8_t(rgb.r * 255.0f + 0.5f), std::uint8_t(rgb.g * 255.0f + 0.5f), std::uint8_t(rgb.b * 255.0f + 0.5f),
          a};
}

}  // namespace

EmojiArt::EmojiArt(const std::filesystem::path& mappingFile, const std::filesystem::path& nodeModules) {
  const std::string where = mappingFile.string();
  std::ifstream in(mappingFile);
  if (!in) throw EmojiArtError(fmt::format("cannot open the emoji art mapping '{}'", where));
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {
    throw EmojiArtError(fmt::format("'{}' is not valid JSON: {}", where, e.what()));
  }
  if (!doc.is_object() || !doc.contains("package") || !doc["package"].is_string() || !doc.contains("models") ||
      !doc["models"].is_array())
    throw EmojiArtError(fmt::format("'{}' needs a \"package\" text and a \"models\" list", where));
  package_ = doc["package"].get<std::string>();
  const std::string folder = doc.value("folder", std::string());
  if (!SafePackageName(package_)) throw EmojiArtError(fmt::format("'{}': bad package name '{}'", where, package_));
  if (!SafeFolder(folder)) throw EmojiArtError(fmt::format("'{}': bad folder '{}'", where, folder));
  // Joined only after both checks, because the path operator / drops its left side when the right
  // side is absolute.
  artDir_ = nodeModules / package_ / folder;
  if (doc.contains("credit")) {
    if (!doc["credit"].is_string()) throw EmojiArtError(fmt::format("'{}': \"credit\" must be a text", where));
    credit_ = doc["credit"].get<std::string>();
  }
  if (doc.contains("license")) {
    const nlohmann::json& license = doc["license"];
    if (!license.is_string() || !SafeRelativeFile(license.get<std::string>()))
      throw EmojiArtError(fmt::format("'{}': \"license\" must name a file beside the mapping", where));
    licenseFile_ = mappingFile.parent_path() / license.get<std::string>();
  }

  // Counts from 0 and serves the error text only: a malformed entry may have no id to name it by.
  std::size_t index = 0;
  for (const nlohmann::json& entry : doc["models"]) {
    if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_number_integer() || !entry.contains("file") ||
        !entry["file"].is_string())
      throw EmojiArtError(
          fmt::format("'{}': model entry {} needs an integer \"id\" and a \"file\" text", where, index));
    const int id = entry["id"].get<int>();
    std::string file = entry["file"].get<std::string>();
    if (!SafeFileName(file))
      throw EmojiArtError(
          fmt::format("'{}': model {} names '{}', which is not a plain .webp or .png file name", where, id, file));
    // emplace refuses an id that is already present, so a duplicate stops the load instead of
    // silently keeping one of the two files. Past this point order_ and files_ hold the same ids.
    if (!files_.emplace(id, std::move(file)).second)
      throw EmojiArtError(fmt::format("'{}': model {} is mapped twice", where, id));
    order_.push_back(id);
    ++index;
  }
}

std::filesystem::path EmojiArt::PathOf(int modelId) const {
  const auto it = files_.find(modelId);
  return it == files_.end() ? std::filesystem::path() : artDir_ / it->second;
}

// All measures scale with size: at 256 the centre is 128, the radius 115.2 and the rim 12.8 wide.
// The unsigned cast keeps the remainder from going negative for negative ids; ids 1000 apart share
// a colour.
engine::Image EmojiArt::Placeholder(int modelId, int size) {
  engine::Image img = engine::Image::Filled(size, size, {0, 0, 0, 0});
  // Golden-ratio steps of hue keep neighbouring ids far apart in colour.
  const float hue = std::fmod(0.13f + 0.618034f * static_cast<float>(static_cast<unsigned>(modelId) % 1000u), 1.0f);
  const glm::u8vec4 fill = Hsv(hue, 0.55f, 0.95f, 255), rim = Hsv(hue, 0.7f, 0.6f, 255);
  const float c = static_cast<float>(size) * 0.5f, radius = static_cast<float>(size) * 0.45f;
  const float rimWidth = static_cast<float>(size) * 0.05f;
  const glm::vec2 shine{c - radius * 0.35f, c - radius * 0.4f};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      const float d = glm::length(p - glm::vec2(c));
      // A pixel centre exactly on the radius gets 0.5, fading to 0 half a pixel further out.
      // Pixels beyond that are skipped and keep the transparent fill.
      const float coverage = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);  // anti-aliased edge
      if (coverage <= 0) continue;
      glm::vec4 colour = glm::vec4(d > radius - rimWidth ? rim : fill);
      // The highlight is strongest at the shine point, up and to the left of the centre, and is
      // gone at 0.45 of the radius from it.
      const float glow = std::clamp(1.0f - glm::length(p - shine) / (radius * 0.45f), 0.0f, 1.0f);
      colour = glm::mix(colour, glm::vec4(255.0f), glow * 0.6f);
      colour.a = 255.0f * coverage;
      img.SetPixel(x, y, glm::u8vec4(glm::round(colour)));
    }
  return img;
}

}  // namespace content
