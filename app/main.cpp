// riverpush: the game, and its headless inspection modes.
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "SCRIPTS/GameIds.h"
#include "app/App.h"

namespace {

// The numbers in this text are typed by hand. The level range follows kNiveles, the side limits
// kMinSide and kMaxSide, the default size the Options fields, and the 600 frames app::run, so a
// change to one of those needs a change here.
const char* kUsage =
    "usage: riverpush [options]\n"
    "  --headless            run without a window (fixed 1/60 s frames)\n"
    "  --frames F            stop after F frames (headless default: 600)\n"
    "  --level N             start straight in level N (0-69); a victory there stores the next level\n"
    "  --seed S              seed the random draws (repeatable runs)\n"
    "  --dump-scene FILE|-   after the run, write the scene as JSON to FILE (or stdout)\n"
    "  --screenshot FILE.png render the frames, write the last one as PNG, exit\n"
    "  --size WxH            window or screenshot size in pixels, 64 to 4096 a side (default 540x960)\n"
    "  --dump-level N        print level N as built, as JSON, without running it\n"
    "  --bot                 with --level: play the level through the joystick and print the result\n"
    "  --powerups            with --level: as --bot, but take the power-up boxes first, print each\n"
    "                        box's outcome, and with --dump-scene P write P-<k>.json after the k-th\n"
    "  --data-dir DIR        folder for the saved settings and the log\n"
    "  --profile             print the time of each frame step at exit\n"
    "  --help                this text\n";

// Every GL context holds a 4096-pixel side in practice, and a frame that size is drawn in seconds; the
// window also checks the context's own limits when it opens.
constexpr long long kMinSide = 64;
constexpr long long kMaxSide = 4096;

// Returns 2 for a bad command line, which keeps it apart from the 1 that a window, picture or dump
// failure gives.
int fail(const std::string& msg) {
  std::fprintf(stderr, "riverpush: %s\n", msg.c_str());
  return 2;
}

// Whole number in [lo, hi], or nothing; a number past the 64-bit range is nothing too.
std::optional<long long> parseInt(const std::string& s, long long lo, long long hi) {
  const char* p = s.data();
  const char* end = p + s.size();
  // The reader takes a minus but not a plus; either sign must be followed by a digit.
  const bool plus = p != end && *p == '+';
  if (plus) ++p;
  // After a plus, `digit` stays where it is, so "+-5" is refused at the minus; without this,
  // from_chars would be handed "-5" and accept it.
  const char* digit = !plus && p != end && *p == '-' ? p + 1 : p;
  // The end test comes first because "", "+" and "-" leave no character to look at.
  if (digit == end || *digit < '0' || *digit > '9') return std::nullopt;
  long long v = 0;
  auto [stop, ec] = std::from_chars(p, end, v);
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 with `stop` on
  // the x and is refused here.
  if (ec != std::errc() || stop != end) return std::nullopt;
  if (v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

// Options are read left to right and a repeated one keeps its last value. The first bad option
// ends the program, and --help ends it as soon as it is reached, so neither looks at what follows.
int main(int argc, char** argv) {
  app::Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the next argument whatever it looks like and moves `i` past it, so "--frames --bot"
    // reads "--bot" as the number and fails. At the end of the line it returns nothing and leaves
    // `i` alone.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      (void)what;
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--powerups") {
      // Setting `bot` too lets the level check after the loop cover both options, and sends
      // app::run down its bot branch.
      o.bot = true;
      o.powerUps = true;
    } else if (a == "--profile") {
      o.profile = true;
    } else if (a == "--frames") {
      auto v = value("frames");
      // The upper limit fits an int, so the cast below loses nothing.
      auto n = v ? parseInt(*v, 0, 100000000) : std::nullopt;
      if (!n) return fail("--frames needs a whole number of frames from 0 to 100000000, got '" + v.value_or("") + "'");
      o.frames = static_cast<int>(*n);
    } else if (a == "--level") {
      auto v = value("level");
      auto n = v ? parseInt(*v, 0, kNiveles - 1) : std::nullopt;
      if (!n) return fail("--level needs a level number from 0 to " + std::to_string(kNiveles - 1) + ", got '" + v.value_or("") + "'");
      o.level = static_cast<int>(*n);
    } else if (a == "--dump-level") {
      auto v = value("dump-level");
      auto n = v ? parseInt(*v, 0, kNiveles - 1) : std::nullopt;
      if (!n) return fail("--dump-level needs a level number from 0 to " + std::to_string(kNiveles - 1) + ", got '" + v.value_or("") + "'");
      o.dumpLevel = static_cast<int>(*n);
    } else if (a == "--seed") {
      auto v = value("seed");
      // The top value is the largest a signed 64-bit number holds, since parseInt works in long
      // long; the upper half of the uint64_t range cannot be asked for.
      auto n = v ? parseInt(*v, 0, 9223372036854775807LL) : std::nullopt;
      if (!n) return fail("--seed needs a whole number from 0 to 9223372036854775807, got '" + v.value_or("") + "'");
      o.seed = static_cast<uint64_t>(*n);
      // Kept apart from the value so that --seed 0 counts as a seed; without the flag app::run
      // draws a random one.
      o.seedGiven = true;
    } else if (a == "--dump-scene") {
      auto v = value("dump-scene");
      // An empty name is refused because an empty string in Options means the option was not
      // given.
      if (!v || v->empty()) return fail("--dump-scene needs a file name or -");
      o.dumpScene = *v;
    } else if (a == "--screenshot") {
      auto v = value("screenshot");
      if (!v || v->empty()) return fail("--screenshot needs a file name");
      o.screenshot = *v;
    } else if (a == "--size") {
      auto v = value("size");
      // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" as
      // the height, which parseInt refuses. A missing value or a missing x both end as npos, so
      // `v` is read below only when it holds something.
      size_t x = v ? v->find('x') : std::string::npos;
      auto w = x != std::string::npos ? parseInt(v->substr(0, x), kMinSide, kMaxSide) : std::nullopt;
      auto h = x != std::string::npos ? parseInt(v->substr(x + 1), kMinSide, kMaxSide) : std::nullopt;
      if (!w || !h)
        return fail("--size needs WIDTHxHEIGHT in pixels, each side " + std::to_string(kMinSide) + " to " +
                    std::to_string(kMaxSide) + ", got '" + v.value_or("") + "'");
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
    } else if (a == "--data-dir") {
      auto v = value("data-dir");
      if (!v || v->empty()) return fail("--data-dir needs a folder");
      o.dataDir = *v;
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  // Checked after the loop so that --level may come before or after --bot; app::run reads the
  // level of a bot run without testing it again.
  if (o.bot && !o.level) return fail(o.powerUps ? "--powerups needs --level N" : "--bot needs --level N");
  // A headless run draws nothing, so it would have no picture to write.
  if (o.headless && !o.screenshot.empty()) return fail("--screenshot draws the game and cannot go with --headless");
  return app::run(o);
}
