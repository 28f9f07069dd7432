#pragma once
#include <stdexcept>
#include <string>

// A malformed content table. The message names the table, the record (1-based position in the
// file and its "id" when readable) and the member, e.g.
//   GameData/modelList: record 12 (id 1013): member "unitSize": expected a number text, got "abc"
struct ContentError : std::runtime_error {
  ContentError(std::string table, int record, std::string recordId, std::string member, std::string problem);

  std::string table;     // resource path, e.g. "GameData/modelList"
  int record;            // 1-based position in the table; 0 when the table as a whole is bad
  std::string recordId;  // e.g. "id 1013"; empty when unknown
  std::string member;    // JSON member name; empty when the record as a whole is bad
  std::string problem;   // what is wrong, e.g. "expected a number text, got \"abc\""

  static std::string Format(const std::string& table, int record, const std::string& recordId,
                            const std::string& member, const std::string& problem);
};
