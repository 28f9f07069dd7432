/*
 * Reads the command line into a SimOptions that starts with its defaults. The parser walks the
 * arguments once, and two small helpers inside it fetch an option's value and check its range. The
 * first argument it can't take ends the parse with a message, and the half-filled options are
 * dropped.
 */
#include "SimOptions.h"

#include <charconv>

namespace {

// The whole text must be a number: "12x" stops before the end, and an empty or overflowing one
// sets ec. `out` may already be written when this returns false, as 12 is for "12x", so callers
// must not use it then.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

// "5" means 5 to 5 and "3-9" means 3 to 9. The split is at the first dash, so "-3" has an empty
// first half and fails.
bool ParseRange(const std::string& text, int& first, int& last) {
  const auto dash = text.find('-');
  if (dash == std::string::npos) {
    if (!ParseNumber(text, first)) return false;
    last = first;
  } else if (!ParseNumber(text.substr(0, dash), first) || !ParseNumber(text.substr(dash + 1), last)) {
    return false;
  }
  return first >= 1 && last >= first;
}

}  // namespace

// The defaults are written out here by hand and must be kept in step with the initial values in
// SimOptions.
const char* SimUsage() {
  return "usage: kelvora-sim [--mode 1|2|both] [--levels A-B] [--seed N] [--random-taps P] [--dt S]\n"
         "                   [--tap-interval S] [--lapses P] [--pace-spread P]\n"
         "                   [--repeat N] [--report FILE.svg] [--quiet]\n"
         "Plays levels headless through the pointer, as a player would, and prints per level: won or\n"
         "lost, seconds left, picks and merges; then the win rate, frame-time p50/p99 and peak memory.\n"
         "  --mode M            1 the heap, 2 the stacked frames (default), both: each level in both\n"
         "  --levels A-B        level numbers to play, in order (default 1-40)\n"
         "  --seed N            seed of the game's random source and of the bot (default 7)\n"
         "  --random-taps P     share 0..1 of picks made as taps at random screen points\n"
         "  --dt S              frame of the stepped clock in seconds (default 1/60; at most 0.05)\n"
         "  --tap-interval S    game seconds between picks (default 1; 0: tap on every other frame)\n"
         "  --lapses P          share 0..1 of heap picks made at random among the objects in view, as\n"
         "                      a player who grabs the wrong one (default 0.1)\n"
         "  --pace-spread P     players differ in speed: each heap play taps at the interval times a\n"
         "                      share drawn from 1-P..1+P (default 0.3), longer with more kinds in view\n"
         "  --repeat N          play the range N times, each on a fresh data folder\n"
         "  --report FILE.svg   write a plot of the win rate per level, per mode\n"
         "  --quiet             no line per level\n"
         "Exits 3 when an invariant of the tray or the level's counts breaks.\n";
}

// A repeated option keeps its last value. --help only sets a flag, so a bad argument after it is
// still reported as an error.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error) {
  SimOptions o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves `i` onto the value, so the loop then goes on to the next option. The next argument is
    // taken whatever it looks like: "--report --quiet" names a file "--quiet". `a` still refers to
    // the option, which the error messages rely on.
    const auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    // A number that `valid` takes; otherwise the error says what the option `wants`.
    const auto number = [&](auto& out, const char* wants, auto valid) {
      const std::string* v = value();
      if (!v) return false;
      if (ParseNumber(*v, out) && valid(out)) return true;
      error = a + " wants " + wants + ", got \"" + *v + "\"";
      return false;
    };
    const std::string* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--mode") {
      if (!(v = value())) return std::nullopt;
      if (*v == "both") {
        // kBoth is 0, but a typed "0" does not reach it: it parses and then fails the test for 1
        // or 2.
        o.mode = SimOptions::kBoth;
      } else if (!ParseNumber(*v, o.mode) || (o.mode != 1 && o.mode != 2)) {
        error = "--mode wants 1, 2 or both, got \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--report") {
      if (!(v = value())) return std::nullopt;
      o.report = *v;
    } else if (a == "--levels") {
      if (!(v = value())) return std::nullopt;
      if (!ParseRange(*v, o.firstLevel, o.lastLevel)) {
        error = "--levels wants A-B with 1 <= A <= B, got \"" + *v + "\"";
        return std::nullopt;
      }
    } else if (a == "--seed") {
      // The type is unsigned, so a minus sign already fails in ParseNumber and no range test is
      // needed.
      if (!number(o.seed, "a whole number", [](std::uint64_t) { return true; })) return std::nullopt;
    } else if (a == "--random-taps") {
      // from_chars also reads "nan"; both comparisons are false for it, so it is refused here and
      // by the like tests below.
      if (!number(o.randomTaps, "a share from 0 to 1", [](double p) { return p >= 0.0 && p <= 1.0; }))
        return std::nullopt;
    } else if (a == "--dt") {
      // A frame of 0 would leave the stepped clock standing still.
      if (!number(o.dt, "seconds above 0 and at most 0.05", [](float s) { return s > 0.0f && s <= 0.05f; }))
        return std::nullopt;
    } else if (a == "--tap-interval") {
      if (!number(o.tapInterval, "seconds from 0 to 60", [](double s) { return s >= 0.0 && s <= 60.0; }))
        return std::nullopt;
    } else if (a == "--lapses") {
      if (!number(o.lapses, "a share from 0 to 1", [](double p) { return p >= 0.0 && p <= 1.0; })) return std::nullopt;
    } else if (a == "--pace-spread") {
      // 1 is left out because a play's pace could then be drawn as 0; 0.3 gives paces from 0.7 to
      // 1.3.
      if (!number(o.paceSpread, "a share from 0 to below 1", [](double p) { return p >= 0.0 && p < 1.0; }))
        return std::nullopt;
    } else if (a == "--repeat") {
      if (!number(o.repeat, "a count of at least 1", [](int n) { return n >= 1; })) return std::nullopt;
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  return o;
}
