#pragma once
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// A dictionary that enumerates in insertion order (file order for the tables), so every walk
// over models or layer kinds is the same on every run. Like a vector, an addition may move the
// values: do not keep a reference to a value across an addition.
template <class Key, class Value>
class JsonDictionary {
 public:
  using Entry = std::pair<Key, Value>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Adds a new entry; returns false (and changes nothing) when the key is already present.
  bool TryAdd(const Key& key, Value value) {
    if (index_.contains(key)) return false;
    index_.emplace(key, entries_.size());
    entries_.emplace_back(key, std::move(value));
    return true;
  }

  // The entry under `key`, appended with a default value when absent.
  Value& operator[](const Key& key) {
    if (auto it = index_.find(key); it != index_.end()) return entries_[it->second].second;
    index_.emplace(key, entries_.size());
    return entries_.emplace_back(key, Value{}).second;
  }

  Value* Find(const Key& key) {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  const Value* Find(const Key& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  Value& at(const Key& key) {
    if (Value* v = Find(key)) return *v;
    throw std::out_of_range("JsonDictionary: key not present");
  }
  const Value& at(const Key& key) const {
    if (const Value* v = Find(key)) return *v;
    throw std::out_of_range("JsonDictionary: key not present");
  }
  bool contains(const Key& key) const { return index_.contains(key); }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<Key, std::size_t> index_;
};
