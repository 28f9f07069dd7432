#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Reads the members of one table record by the value conventions of the content tables. Every
// failure (missing member, value the convention does not accept, text that does not parse)
// throws ContentError naming the table, the record and the member.
class JsonRecordReader {
 public:
  // `record` is the element at 1-based `position` of `table`'s top-level array.
  JsonRecordReader(std::string_view table, int position, const nlohmann::json& record);

  int Integer(const char* member) const;                        // a JSON integer
  int IntegerOrNull(const char* member) const;                  // integer, or null -> 0
  int IntegerOrBlank(const char* member) const;                 // integer, null or "" -> 0
  int IntegerText(const char* member) const;                    // integer, or a text holding a decimal integer
  float NumberText(const char* member) const;                   // number, or a text holding a decimal number
  std::string Text(const char* member) const;                   // any scalar but null, as text
  std::string TextOrNull(const char* member) const;             // any scalar; null -> ""
  std::vector<std::string> ListText(const char* member) const;  // split at ';'; null -> {"0"}

  // Raises a ContentError for this record (used for duplicate keys).
  [[noreturn]] void Fail(const char* member, const std::string& problem) const;

  // "id 12" when the record has a readable "id", else empty.
  const std::string& RecordId() const { return recordId_; }

 private:
  const nlohmann::json& Member(const char* member) const;
  [[noreturn]] void Expected(const char* member, const char* what, const nlohmann::json& got) const;

  std::string table_;
  int position_;
  const nlohmann::json& record_;
  std::string recordId_;
};

// Text forms and parses shared by the conventions (exposed for tests and the validator).
namespace json_conventions {
// A scalar's text form: a text as is, a number's decimal digits, true/false. False for
// null, arrays and objects.
[[nodiscard]] bool ScalarText(const nlohmann::json& value, std::string& out);
// A whole text holding a decimal integer (optional '-') that fits 32 bits.
[[nodiscard]] bool ParseIntegerText(std::string_view text, int& out);
// A whole text holding a finite decimal number that fits a float.
[[nodiscard]] bool ParseNumberText(std::string_view text, float& out);
// Splits at every `separator`, keeping empty pieces.
std::vector<std::string> SplitListAt(std::string_view text, char separator);
// The list-text split: at every ';'.
inline std::vector<std::string> SplitList(std::string_view text) { return SplitListAt(text, ';'); }
// A short quoted rendering of a value for messages.
std::string Describe(const nlohmann::json& value);
}  // namespace json_conventions
