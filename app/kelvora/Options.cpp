/*
 * Turns the game's command line into an Options value. One loop matches each argument by name,
 * takes the value that follows where one is needed, and checks it on the spot. Rules that involve
 * two options are tested after the loop. Every failure sets a message and returns nothing, so a
 * caller never sees partly filled options.
 */
#include "Options.h"

#include <charconv>

namespace {

// T picks the from_chars overload, so an unsigned target refuses a minus sign. Anything left after
// the number fails, which is what makes the --size and --tap formats strict. A failed call can
// still have changed `out`.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

// The limits and defaults named in this text are typed by hand, so a change to a check in
// ParseOptions, such as the 400 for --objects, must be made here as well.
const char* UsageText() {
  return "usage: kelvora [options]\n"
         "  (no options)        the game: a loading bar, then the home (the terms on a first launch)\n"
         "  --level N           skip the home: straight into stacked-frame level N (for developers)\n"
         "  --mode 1|2          with --level: the heap (1) or the stacked frames (2, the default)\n"
         "  --showcase          the platform showcase: a heap of tokens to pick into a tray\n"
         "  --headless          no window, no GL: run the frames and print a summary\n"
         "  --seed N            seed the random source (a seeded run replays exactly)\n"
         "  --data-dir DIR      folder for stored settings and logs\n"
         "  --config FILE       addresses and ad settings (default: assets/config.json)\n"
         "  --screenshot FILE   write a PNG of the game view after --frames frames, then exit\n"
         "  --frame-times FILE  write each frame's time in milliseconds to FILE, one a line\n"
         "  --bare-draw         a measuring aid: frames draw the same triangles and textures through one\n"
         "                      plain textured shader (no lighting, shadows or outline), the floor of their cost\n"
         "  --frames N          frames to run (default: until closed; 600 headless; 120 with --screenshot)\n"
         "  --autoplay          a running level (or the showcase) taps by itself, for looking and screenshots\n"
         "  --developer         the developer's keys: F2-F5 boosters, F7 a rewarded video, F9 rebuilds the level\n"
         "  --objects N         tokens in the showcase (1-400, default 100)\n"
         "  --size WxH          window and game view size (default 540x960)\n"
         "  --tap X,Y@F         press and release at game-view pixel X,Y (from the top left) on frame F\n"
         "                      (repeatable; for screenshots of screens a press away)\n"
         "  --back F            press and release the back key (Escape) on frame F (repeatable)\n"
         "  --help              this text\n";
}

// Single-value options given twice keep the last value, while --tap and --back add to a list.
// --help does not end the parse, so errors further on, and the checks between options, still
// apply.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Copies the next argument to `out` and steps `i` past it; as the last argument, an option
    // without its value gets the error. It does not mind a value that begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--showcase") {
      o.showcase = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--bare-draw") {
      o.bareDraw = true;
    } else if (a == "--seed") {
      // Parsed into a local first, so o.seed is set only from a number that was read in full.
      std::uint64_t s = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, s)) {
        error = "--seed wants a non-negative whole number, not '" + v + "'";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--config") {
      if (!value(o.configFile)) return std::nullopt;
      // The argument can be present but empty, as in --config "", which value() lets through.
      if (o.configFile.empty()) {
        error = "--config wants a file";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return std::nullopt;
      if (o.dataDir.empty()) {
        error = "--data-dir wants a folder";
        return std::nullopt;
      }
    } else if (a == "--level") {
      int n = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, n) || n < 1) {
        error = "--level wants a level number from 1, not '" + v + "'";
        return std::nullopt;
      }
      o.level = n;
    } else if (a == "--frame-times") {
      if (!value(o.frameTimes)) return std::nullopt;
      if (o.frameTimes.empty()) {
        error = "--frame-times wants a file name";
        return std::nullopt;
      }
    } else if (a == "--mode") {
      if (!value(v)) return std::nullopt;
      // Compared as text, so "01" or "2 " is refused, and the line below has just two cases to
      // tell apart.
      if (v != "1" && v != "2") {
        error = "--mode wants 1 (heap) or 2 (stacked frames), not '" + v + "'";
        return std::nullopt;
      }
      o.mode = v == "1" ? 1 : 2;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
      // An empty name must not get through: the check against --headless below takes an empty
      // o.screenshot to mean that none was asked for.
      if (o.screenshot.empty()) {
        error = "--screenshot wants a file name";
        return std::nullopt;
      }
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      // Writes straight into the options; that is harmless on failure because they are thrown away
      // with the return.
      if (!ParseNumber(v, o.frames) || o.frames < 1) {
        error = "--frames wants a positive whole number, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--objects") {
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, o.objects) || o.objects < 1 || o.objects > 400) {
        error = "--objects wants a number from 1 to 400, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      // The split is at the first x, so "540x960" gives 540 and 960, while "540x960x2" fails on
      // "960x2". The missing x is tested first, before its position is used to cut the text.
      const auto x = v.find('x');
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) || !ParseNumber(v.substr(x + 1), o.height) ||
          o.width < 64 || o.height < 64 || o.width > 8192 || o.height > 8192) {
        error = "--size wants WIDTHxHEIGHT, like 540x960, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--tap") {
      if (!value(v)) return std::nullopt;
      // In "270,700@150" the comma is at 3 and the @ at 7, so Y is the 7 - 3 - 1 = 3 characters
      // from 4 on, and the frame starts at 8.
      const auto comma = v.find(','), at = v.find('@');
      ScriptedTap tap;
      // The order of these tests matters: an @ ahead of the comma must be refused before Y is cut
      // out, or the unsigned length at - comma - 1 would wrap around. Frames count from 1, pixels
      // from 0.
      if (comma == std::string::npos || at == std::string::npos || at < comma ||
          !ParseNumber(v.substr(0, comma), tap.x) || !ParseNumber(v.substr(comma + 1, at - comma - 1), tap.y) ||
          !ParseNumber(v.substr(at + 1), tap.frame) || tap.x < 0 || tap.y < 0 || tap.frame < 1) {
        error = "--tap wants X,Y@FRAME, like 270,700@150, not '" + v + "'";
        return std::nullopt;
      }
      o.taps.push_back(tap);
    } else if (a == "--back") {
      // Each --back adds one frame to the list, in the order given and without sorting or dropping
      // repeats.
      long frame = 0;
      if (!value(v)) return std::nullopt;
      if (!ParseNumber(v, frame) || frame < 1) {
        error = "--back wants a frame number, like 150, not '" + v + "'";
        return std::nullopt;
      }
      o.backKeys.push_back(frame);
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // Tested after the loop so that the order of the arguments makes no difference. --mode without
  // --level is not an error here.
  if (o.showcase && o.level) {
    error = "--level starts the game; it cannot be used with --showcase";
    return std::nullopt;
  }
  if (o.headless && !o.screenshot.empty()) {
    error = "--screenshot needs a window; it cannot be used with --headless";
    return std::nullopt;
  }
  // Like the screenshot, this needs something to be drawn, and a headless run has no GL.
  if (o.headless && o.bareDraw) {
    error = "--bare-draw needs a window; it cannot be used with --headless";
    return std::nullopt;
  }
  return o;
}
