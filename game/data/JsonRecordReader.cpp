/*
 * Reads single members out of one JSON record and converts them to the C++ types of the content
 * records. The public getters look the member up through Member, try the conversions they allow
 * and report anything else through Expected and Fail, which add table, position and record id to
 * the ContentError. The free functions do the text conversions and signal failure by returning
 * false, leaving the message to the caller.
 */
#include "game/data/JsonRecordReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/data/JsonContentError.h"
#include "game/data/StoredKeys.h"

namespace json_conventions {

bool ScalarText(const nlohmann::json& value, std::string& out) {
  switch (value.type()) {
    case nlohmann::json::value_t::string: out = value.get_ref<const std::string&>(); return true;
    case nlohmann::json::value_t::number_integer: out = std::to_string(value.get<std::int64_t>()); return true;
    case nlohmann::json::value_t::number_unsigned: out = std::to_string(value.get<std::uint64_t>()); return true;
    // Uses the library's own rendering, which keeps the number recognisable as a float: 1.0
    // becomes "1.0", not "1".
    case nlohmann::json::value_t::number_float: out = value.dump(); return true;
    case nlohmann::json::value_t::boolean: out = value.get<bool>() ? "true" : "false"; return true;
    default: return false;
  }
}

bool ParseIntegerText(std::string_view text, int& out) {
  if (text.empty()) return false;
  std::int32_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 10);
  // Parsing must use up the whole text, so "12a", " 12" and "+12" are refused, as is a value
  // beyond 32 bits. `out` is written only on success.
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

bool ParseNumberText(std::string_view text, float& out) {
  if (text.empty()) return false;
  float v = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", hence the extra finite check. Exponents such as "1e3"
  // are fine.
  if (ec != std::errc{} || end != text.data() + text.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// Yields one piece more than there are separators: "a;;b" gives "a", "" and "b", and an empty text
// gives one empty piece, never an empty list.
std::vector<std::string> SplitListAt(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t cut = text.find(separator, start);
    if (cut == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      return pieces;
    }
    pieces.emplace_back(text.substr(start, cut - start));
    start = cut + 1;
  }
}

std::string Describe(const nlohmann::json& value) {
  constexpr std::size_t kMax = 40;
  // The replace handler stops dump from throwing on invalid UTF-8, which would hide the error
  // being described.
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > kMax) {
    std::size_t cut = kMax;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // UTF-8 boundary
    text = text.substr(0, cut) + "...";
  }
  return text;
}

}  // namespace json_conventions

using namespace json_conventions;

namespace {

bool ToInt32(const nlohmann::json& value, int& out) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

}  // namespace

// Keeps a reference to `record`, which must outlive the reader, but its own copy of the table
// name.
JsonRecordReader::JsonRecordReader(std::string_view table, int position, const nlohmann::json& record)
    : table_(table), position_(position), record_(record) {
  if (!record_.is_object()) {
    throw ContentError(table_, position_, "", "", "expected an object, got " + Describe(record_));
  }
  // The id is gathered early so that later errors can name the record. A missing or odd id is no
  // error at this point; a text id is shown in quotes, a number bare.
  if (auto it = record_.find(members::kId); it != record_.end()) {
    std::string id;
    if ((it->is_string() || it->is_number_integer()) && ScalarText(*it, id)) {
      recordId_ = "id " + (it->is_string() ? Describe(*it) : id);
    }
  }
}

void JsonRecordReader::Fail(const char* member, const std::string& problem) const {
  throw ContentError(table_, position_, recordId_, member, problem);
}

void JsonRecordReader::Expected(const char* member, const char* what, const nlohmann::json& got) const {
  Fail(member, std::string("expected ") + what + ", got " + Describe(got));
}

const nlohmann::json& JsonRecordReader::Member(const char* member) const {
  auto it = record_.find(member);
  // Fail does not return, so the end iterator is never dereferenced. Since the other getters start
  // here, a missing member is an error even where null is allowed.
  if (it == record_.end()) Fail(member, "missing");
  return *it;
}

int JsonRecordReader::Integer(const char* member) const {
  const auto& v = Member(member);
  int out = 0;
  if (!ToInt32(v, out)) Expected(member, "an integer", v);
  return out;
}

int JsonRecordReader::IntegerOrNull(const char* member) const {
  const auto& v = Member(member);
  if (v.is_null()) return 0;
  int out = 0;
  if (!ToInt32(v, out)) Expected(member, "an integer or null", v);
  return out;
}

int JsonRecordReader::IntegerOrBlank(const char* member) const {
  const auto& v = Member(member);
  // Only a truly empty text counts as blank; " " or "0" is rejected.
  if (v.is_null() || (v.is_string() && v.get_ref<const std::string&>().empty())) return 0;
  int out = 0;
  if (!ToInt32(v, out)) Expected(member, "an integer, null or an empty text", v);
  return out;
}

int JsonRecordReader::IntegerText(const char* member) const {
  const auto& v = Member(member);
  int out = 0;
  // The number form is tried first; a text is parsed only if that fails. Expected never returns,
  // so no return follows it.
  if (ToInt32(v, out)) return out;
  if (v.is_string() && ParseIntegerText(v.get_ref<const std::string&>(), out)) return out;
  Expected(member, "an integer text", v);
}

float JsonRecordReader::NumberText(const char* member) const {
  const auto& v = Member(member);
  if (v.is_number()) {
    // A number that is too large falls out of this branch to the error at the end, not to
    // infinity.
    const double d = v.get<double>();
    // Checked before narrowing: a double beyond the float range has no float value.
    if (std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max())) {
      return static_cast<float>(d);
    }
  } else if (v.is_string()) {
    float out = 0.0f;
    if (ParseNumberText(v.get_ref<const std::string&>(), out)) return out;
  }
  Expected(member, "a number text", v);
}

std::string JsonRecordReader::Text(const char* member) const {
  const auto& v = Member(member);
  std::string out;
  if (!ScalarText(v, out)) Expected(member, "a text", v);
  return out;
}

std::string JsonRecordReader::TextOrNull(const char* member) const {
  const auto& v = Member(member);
  if (v.is_null()) return {};
  std::string out;
  if (!ScalarText(v, out)) Expected(member, "a text or null", v);
  return out;
}

std::vector<std::string> JsonRecordReader::ListText(const char* member) const {
  const auto& v = Member(member);
  // Null and an empty text differ: null gives {"0"}, "" gives {""}. A bare number works as a list
  // of one, so 3 gives {"3"}.
  if (v.is_null()) return {"0"};
  std::string text;
  if (!ScalarText(v, text)) Expected(member, "a list text", v);
  return SplitList(text);
}
