/*
 * Turns a table of wins and plays into one SVG picture. A first pass over the table finds the
 * lowest and highest level, which fix the horizontal scale. The grid, the labels and then one
 * coloured line per mode are appended to a string, and the file is opened only when that string is
 * complete.
 */
#include "Report.h"

#include <algorithm>
#include <fstream>

#include <fmt/format.h>

namespace {

constexpr double kWidth = 900, kHeight = 420, kLeft = 60, kRight = 20, kTop = 40, kBottom = 50;

const char* ModeName(int mode) { return mode == 1 ? "Mode 1 (heap)" : "Mode 2 (stacked frames)"; }
const char* ModeColour(int mode) { return mode == 1 ? "#E5487A" : "#3C7DD9"; }

}  // namespace

bool WriteWinRateSvg(const std::string& path, const WinTable& table) {
  // Zero means that no level has been seen yet, so level numbers must start at 1. An empty table
  // returns false before a file is touched.
  int first = 0, last = 0;
  for (const auto& [mode, levels] : table)
    for (const auto& [level, wp] : levels) {
      first = first == 0 ? level : std::min(first, level);
      last = std::max(last, level);
    }
  if (first == 0) return false;
  const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // The plot is 820 wide, so level 21 of 1 to 41 lands at 60 + 410 = 470. A single level goes to
  // the middle, which also avoids dividing by zero.
  const auto x = [&](int level) {
    return kLeft + (last == first ? plotW / 2 : plotW * (level - first) / static_cast<double>(last - first));
  };
  // SVG's y grows downwards, hence 1 - rate: a rate of 1 lies at 40, a rate of 0 at 370.
  const auto y = [&](double rate) { return kTop + plotH * (1.0 - rate); };

  std::string svg =
      fmt::format("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" font-family=\"sans-serif\" "
                  "font-size=\"12\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n",
                  kWidth, kHeight);
  svg += fmt::format("<text x=\"{}\" y=\"22\" font-size=\"15\">Win rate per level (bot)</text>\n", kLeft);
  for (int pct = 0; pct <= 100; pct += 25) {
    const double yy = y(pct / 100.0);
    svg += fmt::format("<line x1=\"{}\" y1=\"{:.1f}\" x2=\"{}\" y2=\"{:.1f}\" stroke=\"#ddd\"/>\n", kLeft, yy,
                       kWidth - kRight, yy);
    svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" text-anchor=\"end\">{}%</text>\n", kLeft - 6, yy + 4, pct);
  }
  // Thins out the level labels: 1 to 40 labels each level, 1 to 100 every fourth.
  const int step = std::max(1, (last - first) / 20);
  for (int level = first; level <= last; level += step)
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(level),
                       kHeight - kBottom + 18, level);
  svg +=
      fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">level</text>\n", kLeft + plotW / 2, kHeight - 8);
  int legend = 0;
  for (const auto& [mode, levels] : table) {
    std::string points;
    // The map runs in level order, so the line is drawn from left to right.
    for (const auto& [level, wp] : levels) {
      const double rate = wp.second ? static_cast<double>(wp.first) / wp.second : 0.0;
      points += fmt::format("{:.1f},{:.1f} ", x(level), y(rate));
      svg += fmt::format("<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"{}\"/>\n", x(level), y(rate),
                         ModeColour(mode));
    }
    svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", ModeColour(mode),
                       points);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"{}\">{}</text>\n", kWidth - kRight - 220,
                       kTop + 14 + 16 * legend++, ModeColour(mode), ModeName(mode));
  }
  svg += "</svg>\n";
  std::ofstream out(path);
  out << svg;
  return static_cast<bool>(out);
}
