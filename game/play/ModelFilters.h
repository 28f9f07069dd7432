#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "game/data/JsonRecordReader.h"

// The attribute filters of a level record, as both modes' analysis read them.
namespace model_filters {

inline bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The entries of an attribute list that are integers; the others never match a model.
inline std::vector<int> IntegerEntries(const std::vector<std::string>& list) {
  std::vector<int> out;
  out.reserve(list.size());
  for (const std::string& text : list) {
    int value = 0;
    if (json_conventions::ParseIntegerText(text, value)) out.push_back(value);
  }
  return out;
}

// The filter value of an attribute: its first entry as an integer; 0 (off) when it is not one.
inline int FilterValue(const std::vector<std::string>& list) {
  int value = 0;
  if (list.empty() || !json_conventions::ParseIntegerText(list.front(), value)) return 0;
  return value;
}

// A filter whose value is 0 is off; otherwise the model's attribute must be an accepted value.
inline bool Passes(int filter, const std::vector<int>& accepted, int value) {
  return filter == 0 || Contains(accepted, value);
}

}  // namespace model_filters
