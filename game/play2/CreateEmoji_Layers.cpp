// The layer draw of a Mode 2 level: a weighted order of layer kinds per layer, and the
// placement rule that decides which kind may rest on the one below.
#include <algorithm>
#include <array>
#include <string>

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include "engine/core/Random.h"
#include "game/data/JsonList.h"
#include "game/play2/CreateEmoji.h"

namespace {

bool Holds(const std::vector<int>& list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

std::string Kinds(const char* title, const std::vector<int>& list) {
  std::string out = title;
  for (int v : list) out += fmt::format(" {}", v);
  return out;
}

}  // namespace

int CreateEmoji::ReturnCurUseNum(int curlayer) {
  static constexpr std::array<int, 15> kUnits{0, 1, 2, 2, 2, 3, 4, 4, 4, 4, 6, 9, 6, 6, 5};
  return curlayer >= 1 && curlayer <= 14 ? kUnits[static_cast<std::size_t>(curlayer)] : 0;
}

bool CreateEmoji::CountTry() {
  if (++failerror < kMaxTries + 1) return false;
  failerror = 0;
  return true;
}

void CreateEmoji::TestSub() {
  if (const Model2_LevelData* R = LevelRecord()) CurNum = R->Num;
}

void CreateEmoji::GetLevelListData() {
  LevelWeights.clear();
  const Model2_LevelData* R = LevelRecord();
  if (!R) return;
  for (int kind = 1; kind <= kLayerKindCount; ++kind) {
    const int weight = LayerWeight(*R, kind);
    if (weight > 0) {
      LevelWeights.emplace_back(kind, weight);
    } else if (weight < 0) {
      // A negative weight would make the draw's total meaningless.
      spdlog::warn("level record {}: weight of layer kind {} is {}; left out", R->Id, kind, weight);
    }
  }
}

std::vector<int> CreateEmoji::SelectIdsByWeight(const std::vector<std::pair<int, int>>& weights) {
  NeiFor = 0;
  std::vector<int> order;
  // Whether the kind at each position is in the order already: most draws near the end of the
  // order land on taken kinds, so this test runs many times per layer.
  std::vector<char> taken(weights.size(), 0);
  int total = 0;
  for (const auto& entry : weights) total += entry.second;
  while (order.size() < weights.size()) {
    const int r = engine::Random::Range(0, total);
    int running = 0;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      running += weights[i].second;
      if (running <= r) continue;
      // From here on, the first kind the order does not hold yet.
      for (std::size_t j = i; j < weights.size(); ++j) {
        if (taken[j]) continue;
        const int kind = weights[j].first;
        order.push_back(kind);
        for (std::size_t k = 0; k < weights.size(); ++k)
          if (weights[k].first == kind) taken[k] = 1;
        break;
      }
      break;
    }
    if (CountTry()) {
      spdlog::info("layer draw: out of tries for the weighted order");
      if (!order.empty()) order.push_back(order.front());
      break;
    }
  }
  if (spdlog::should_log(spdlog::level::debug)) spdlog::debug("{}", Kinds("layer draw: weighted order", order));
  return order;
}

int CreateEmoji::GetRandomLayer() const {
  if (Index < 0 || Index >= static_cast<int>(rangeid.size())) return 0;
  return rangeid[static_cast<std::size_t>(Index)];
}

CreateEmoji::Cells CreateEmoji::CombineLayers(int Lastunit, int Nextunit) const {
  Cells sum{};
  const KuangData* a = Kind(Lastunit);
  const KuangData* b = Kind(Nextunit);
  for (std::size_t c = 0; c < sum.size(); ++c) sum[c] = (a ? a->arraySeat[c] : 0) + (b ? b->arraySeat[c] : 0);
  return sum;
}

std::vector<std::vector<int>> CreateEmoji::GetConsecutiveIndicesOfOnes(const Cells& array) {
  std::vector<std::vector<int>> runs;
  bool inRun = false;
  for (int c = 0; c < static_cast<int>(array.size()); ++c) {
    if (array[static_cast<std::size_t>(c)] != 1) {
      inRun = false;
      continue;
    }
    if (!inRun) runs.emplace_back();
    runs.back().push_back(c);
    inRun = true;
  }
  return runs;
}

const std::vector<std::vector<int>>& CreateEmoji::SeatRuns(int kind) {
  static const std::vector<std::vector<int>> kNoRuns;
  const KuangData* k = Kind(kind);
  if (!k) return kNoRuns;
  // The draw asks for the same few kinds' runs over and over; the tables do not change.
  SeatRunsCache& cached = seatRuns_[k];
  if (!cached.filled) {
    cached.runs = GetConsecutiveIndicesOfOnes(k->arraySeat);
    cached.filled = true;
  }
  return cached.runs;
}

void CreateEmoji::AgainCheckIndex() {
  ++Index;
  if (Index < static_cast<int>(rangeid.size())) return;
  // A full pass failed: from now on the small kinds are candidates too.
  ++NeiFor;
  for (int kind = 1; kind <= 5; ++kind)
    if (!Holds(rangeid, kind)) rangeid.push_back(kind);
  Index = 0;
}

bool CreateEmoji::IsValidCombination(int Lastunit, int& Nextunit) {
  const int A = Lastunit;
  const int B = Nextunit;
  if (NeiFor < 4) {
    const Cells sum = CombineLayers(A, B);
    const std::vector<std::vector<int>>& runs = SeatRuns(B);
    std::size_t resting = 0;
    for (const auto& run : runs)
      if (std::any_of(run.begin(), run.end(), [&](int c) { return sum[static_cast<std::size_t>(c)] == 2; })) ++resting;
    const auto small = [](int k) { return k == 2 || k == 3 || k == 4; };
    // A kind without a definition has no cells to rest on anything.
    const bool accepted = !runs.empty() && resting == runs.size() && ReturnCurUseNum(B) <= CurNum &&
                          (A > 4 || layers.size() > 1) && !(small(A) && small(B)) && !(A == 1 && B == 1);
    if (accepted) return true;
    AgainCheckIndex();
    return false;
  }
  if (spdlog::should_log(spdlog::level::info))
    spdlog::info("{}", Kinds("layer draw: out of passes; latest order", rangeid));
  spdlog::debug("layer draw: {} units left, layer kind {} at position {}", CurNum, B, Index);
  // The last layer kind that takes exactly the units still wanted.
  if (const JsonList* tables = Tables()) {
    for (const auto& [id, k] : tables->JsongKuangDataDic)
      if (k.Type == CurNum) Nextunit = k.Id;
  }
  return true;
}

void CreateEmoji::ChooseLayers() {
  layers.clear();
  if (LevelWeights.empty()) {
    spdlog::error("level {}: no layer kind has a weight; no frames", LevelRecord() ? LevelRecord()->LevelId : 0);
    return;
  }
  rangeid = SelectIdsByWeight(LevelWeights);
  // First layer: a big kind. Positions stay within the order (a cut-short order is shorter).
  const int positions = std::min(static_cast<int>(LevelWeights.size()), static_cast<int>(rangeid.size()));
  for (;;) {
    Index = engine::Random::Range(0, positions);
    currentLayer = GetRandomLayer();
    if (CountTry()) {
      spdlog::info("layer draw: out of tries");
      break;
    }
    if (currentLayer >= 5) break;
  }
  CurNum -= ReturnCurUseNum(currentLayer);
  layers.push_back(currentLayer);

  while (static_cast<int>(layers.size()) < numberOfMaxLayers && CurNum >= 1) {
    rangeid = SelectIdsByWeight(LevelWeights);
    Index = 0;
    int next = 0;
    for (;;) {
      next = GetRandomLayer();
      if (CountTry()) {
        spdlog::info("layer draw: out of tries");
        break;
      }
      if (IsValidCombination(currentLayer, next)) break;
    }
    currentLayer = next;
    CurNum -= ReturnCurUseNum(next);
    layers.push_back(next);
  }
}
