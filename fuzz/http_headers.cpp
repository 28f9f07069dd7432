// Feeds arbitrary bytes to the reader of HTTP response header lines, split into lines as the
// transfer delivers them. It must never crash, and every header kept must be found by its name
// in any case, with both name and value trimmed.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/net/WebRequest.h"

namespace {

void Require(bool ok) {
  if (!ok) std::abort();
}

bool Trimmed(std::string_view s) {
  const auto edge = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  return s.empty() || (!edge(s.front()) && !edge(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view block(reinterpret_cast<const char*>(data), size);
  engine::WebResponse r;
  for (std::size_t start = 0; start < block.size();) {
    const std::size_t end = std::min(block.find('\n', start), block.size() - 1) + 1;
    r.ReadHeaderLine(block.substr(start, end - start));
    start = end;
  }
  for (const auto& [name, value] : r.headers) {
    Require(Trimmed(name) && Trimmed(value));
    std::string upper = name;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    Require(r.header(upper).has_value());
  }
  return 0;
}
