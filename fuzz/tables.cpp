// Feeds arbitrary bytes to the content-table readers and the content check. A malformed table
// must end in a ContentError, never in a crash. The first byte picks the table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/data/JsonContentCheck.h"
#include "game/data/JsonList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* table = JsonList::kTables[data[0] % JsonList::kTables.size()];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  std::array<int, kLayerPlanCells> seat{};
  JsonList::SetArraySeat(std::string(text), seat);

  JsonList tables;
  std::map<int, JsonContentCheck::FrameUnits> layouts;
  try {
    const nlohmann::json document = JsonList::ParseTable(table, text);
    tables.ReadTable(table, document);
    if (std::string_view(table) == JsonList::kKuangListPre) {
      std::vector<ContentProblem> problems;
      layouts = JsonContentCheck::ReadLayouts(document, problems);
    }
  } catch (const ContentError&) {
    // Expected for most inputs; whatever was read before the bad record is still checked.
  }
  JsonContentCheck().Check(tables, layouts);
  return 0;
}
