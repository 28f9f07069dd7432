/*
 * Turns a browser key code string into the engine's key, or an empty optional if there is none.
 * Patterned names are parsed first, the rest compared whole.
 */
#include "engine/platform/KeyMap.h"

namespace engine {

std::optional<Input::Key> MapDomKey(std::string_view code) {
  using K = Input::Key;
  // The length check comes first, so that code[3] exists and longer names fall through.
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<K>(static_cast<int>(K::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
    return static_cast<K>(static_cast<int>(K::Num0) + (code[5] - '0'));
  if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F') {
    int n = 0;
    // Builds the number digit by digit, so "F12" goes 1, then 12. A non-digit sets 99, and any
    // digit after it only makes n larger, so the range check rejects it.
    for (char c : code.substr(1)) n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : 99;
    if (n >= 1 && n <= 12) return static_cast<K>(static_cast<int>(K::F1) + (n - 1));
  }
  if (code == "Escape") return K::Escape;
  if (code == "Space") return K::Space;
  if (code == "Enter" || code == "NumpadEnter") return K::Enter;
  if (code == "Backspace") return K::Backspace;
  if (code == "Tab") return K::Tab;
  if (code == "ArrowLeft") return K::Left;
  if (code == "ArrowRight") return K::Right;
  if (code == "ArrowUp") return K::Up;
  if (code == "ArrowDown") return K::Down;
  return std::nullopt;
}

}  // namespace engine
