// Reading every shipped content table, as a game-scene load does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "engine/core/TextAsset.h"
#include "game/data/JsonList.h"

namespace {

std::int64_t ShippedBytes() {
  std::int64_t bytes = 0;
  for (const char* table : JsonList::kTables) {
    bytes += static_cast<std::int64_t>(
        std::filesystem::file_size(std::filesystem::path(content::AssetsDir()) / (std::string(table) + ".json")));
  }
  return bytes;
}

// ReadJsonList from the assets folder: file reads, parsing and records.
void BM_ReadJsonList(benchmark::State& state) {
  engine::SetAssetsDir(content::AssetsDir());
  for (auto _ : state) {
    JsonList tables;
    tables.ReadJsonList();
    benchmark::DoNotOptimize(tables.JsonModelDataDic.size());
  }
  state.SetBytesProcessed(state.iterations() * ShippedBytes());
}
BENCHMARK(BM_ReadJsonList)->Unit(benchmark::kMillisecond);

// The same tables from texts already in memory: parsing and records only.
void BM_ParseAndReadInMemory(benchmark::State& state) {
  engine::SetAssetsDir(content::AssetsDir());
  std::vector<std::string> texts;
  std::int64_t bytes = 0;
  for (const char* table : JsonList::kTables) {
    texts.push_back(engine::LoadTextAsset(table).value());
    bytes += static_cast<std::int64_t>(texts.back().size());
  }
  for (auto _ : state) {
    JsonList tables;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      tables.ReadTable(JsonList::kTables[i], JsonList::ParseTable(JsonList::kTables[i], texts[i]));
    }
    benchmark::DoNotOptimize(tables.JsongKuangDataDic.size());
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_ParseAndReadInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
