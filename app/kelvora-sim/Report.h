#pragma once
#include <map>
#include <string>
#include <utility>

// Win rate per level of each mode played: mode -> level -> (won, played).
using WinTable = std::map<int, std::map<int, std::pair<int, int>>>;

// An SVG line plot of the win rate per level, one line per mode, for a designer to look at the
// difficulty curve. False when the file cannot be written.
bool WriteWinRateSvg(const std::string& path, const WinTable& table);
