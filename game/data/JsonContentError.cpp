/*
 * Builds the exception for a malformed table, joining the location parts that are known into one
 * message while keeping each part as a field.
 */
#include "game/data/JsonContentError.h"

#include <utility>

// The base class is initialized before the members, so Format reads the parameters before they are
// moved from.
ContentError::ContentError(std::string table_, int record_, std::string recordId_, std::string member_,
                           std::string problem_)
    : std::runtime_error(Format(table_, record_, recordId_, member_, problem_)),
      table(std::move(table_)),
      record(record_),
      recordId(std::move(recordId_)),
      member(std::move(member_)),
      problem(std::move(problem_)) {}

std::string ContentError::Format(const std::string& table, int record, const std::string& recordId,
                                 const std::string& member, const std::string& problem) {
  std::string text = table + ": ";
  if (record > 0) {
    text += "record " + std::to_string(record);
    if (!recordId.empty()) text += " (" + recordId + ")";
    text += ": ";
  }
  if (!member.empty()) text += "member \"" + member + "\": ";
  return text + problem;
}
