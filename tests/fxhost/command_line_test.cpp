// The command line as a user types it: every kind of bad input ends in one line naming the problem,
// found before anything renders.
#include <gtest/gtest.h>

#include <fstream>

#include "effect_params.h"
#include "fxhost/cli/cli.h"
#include "fxhost/cli/closest_names.h"
#include "fxhost/cli/help_text.h"
#include "fxhost/cli/parse_command_line.h"
#include "fxhost/core/input_error.h"
#include "fxhost/files/output_spec.h"
#include "fxhost/frames/frame_list.h"
#include "host/app_id.h"

namespace fxhost {
namespace {

// Parses `args` as main() will, up to everything that can be checked without the plug-in: the options,
// the frame list, the settings against the effect's parameters and the output name. Returns the first
// error message, or "" when the arguments are good.
std::string FirstError(std::vector<std::string> args, Options* parsed = nullptr) {
  // The parser takes the first element as the program name, as main()'s argv has it, so without
  // this entry the subcommand would be read as the program name and skipped.
  args.insert(args.begin(), "fxhost");
  // These pointers point into the strings of `args`, so `args` must stay alive and unchanged until
  // the parse below has finished.
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  Options options;
  // Both values are preset before parsing, so options given on the command line replace them; the
  // info case below shows `--plugin other.so` replacing "plugin.so".
  options.plugin = "plugin.so";
  options.jobs = 2;
  CLI::App app;
  BuildCli(app, options);
  try {
    ParseCommandLine(app, static_cast<int>(argv.size()), argv.data());
    // Only render goes further, and the checks run in the order main() runs them: frames, then
    // settings, then output name. When a case has several problems, this order decides which
    // message comes first.
    if (options.command == "render") {
      const auto params = testing::EffectParams();
      // The frame list must be ready before the output name is checked, because the output check
      // needs the frame count.
      const std::vector<int> frames = FramesToRender(options);
      SettingsFromOptions(options, params);
      // The count decides whether the name needs a frame number: `--frames 0-2` gives 3 frames, so
      // "a.png" is refused with "3 frames need a frame number".
      ParseOutputSpec(options.output, frames.size());
    }
  } catch (const CLI::ParseError& e) {
    // Only CLI parse errors and InputError become messages; any other exception leaves FirstError
    // and fails the test that called it.
    return e.what();
  } catch (const InputError& e) {
    return e.what();
  }
  // The options are copied out only on success, so after an error the caller's Options keeps what
  // it held before.
  if (parsed) *parsed = options;
  return "";
}

TEST(CommandLine, BadInputGetsOneLineNamingTheProblem) {
  // The file is well-formed JSON with a Row value that is not a number, so the --params case gets
  // past reading the file and fails on the setting itself.
  const std::string params_file = ::testing::TempDir() + "/fxhost-bad-params.json";
  // The unnamed stream is closed at the end of this statement, so the whole file is on disk before
  // any case runs.
  std::ofstream(params_file) << R"({"parameters": [{"name": "Row", "value": "many"}]})";

  struct Case {
    std::vector<std::string> args;
    std::string fragment;
  };
  // Each case names only a fragment, so the full message may carry more text, such as the closest
  // valid names, and still match.
  const std::vector<Case> cases = {
      {{}, "subcommand"},
      {{"render"}, "--output is required"},
      // Unknown options and commands are named first, with the closest valid ones.
      {{"render", "--ouput", "x.png"}, "unknown option --ouput; did you mean --output?"},
      {{"render", "--fram", "0-3", "-o", "a_#.png"},
       "unknown option --fram; did you mean --frame or --frames?"},
      {{"render", "-o", "a.png", "--qiuet"}, "unknown option --qiuet; did you mean --quiet?"},
      {{"render", "-o", "a.png", "--layers=x.png"}, "unknown option --layers; did you mean --layer?"},
      {{"render", "-o", "a.png", "-frames", "0-3"}, "unknown option -frames; did you mean --frames?"},
      {{"render", "-o", "a.png", "--depth", "12", "--bogus"}, "unknown option --bogus"},
      {{"render", "-o", "a.png", "--set", "Row=3", "Column=4"}, "unexpected argument \"Column=4\""},
      {{"rendr", "-o", "a.png"}, "unknown command \"rendr\"; did you mean render?"},
      {{"info", "--jsno"}, "unknown option --jsno; did you mean --json?"},
      {{"--verison"}, "unknown option --verison; did you mean --version?"},
      {{"render", "--output", "a.png", "--depth", "12"}, "--depth"},
      {{"render", "--output", "a.png", "--size", "1920"}, "expected WIDTHxHEIGHT"},
      {{"render", "--output", "a.png", "--size", "0x10"}, "at least 1"},
      {{"render", "--output", "a.png", "--size", "100000x100000"}, "larger than fxhost renders"},
      {{"render", "--output", "a.png", "--jobs", "0"}, "--jobs"},
      {{"render", "--output", "a.png", "--fps", "-24"}, "--fps"},
      {{"render", "--output", "a.png", "--app-id", "Premiere"}, "four characters"},
      {{"render", "--output", "a_#.png", "--frames", "1-3", "--frame", "2"}, "excludes"},
      {{"render", "--output", "a_#.png", "--frames", "1-y"}, "\"y\" is not a frame number"},
      {{"render", "--output", "a_#.png", "--frames", "1-10x"}, "\"\" is not a step"},
      {{"render", "--output", "a_#.png", "--frames", "1-10x0"}, "step must be at least 1"},
      {{"render", "--output", "a_#.png", "--frames", "5x2"}, "a step needs a range (A-BxS or A-B:S)"},
      {{"render", "--output", "a_#.png", "--frames", "10-1"}, "ends before it starts"},
      {{"render", "--output", "a_#.png", "--frames", "1-10:0"}, "step must be at least 1"},
      {{"render", "--output", "a_#.png", "--frames", "1,,2"}, "empty item"},
      {{"render", "--output", "a_#.png", "--frames", "5:2"}, "a step needs a range"},
      {{"render", "--output", "a_#.png", "--frames", "0-99999999"}, "more than 1000000 frames"},
      {{"render", "--output", "a.png", "--set", "Rows=4"}, "unknown parameter \"Rows\""},
      {{"render", "--output", "a.png", "--set", "Row"}, "expected NAME=VALUE"},
      {{"render", "--output", "a.png", "--set", "Row=3.5"}, "Row: \"3.5\" is not a whole number"},
      {{"render", "--output", "a.png", "--set", "Row=1"}, "Row: 1 is outside the valid range 2 to 5000"},
      {{"render", "--output", "a.png", "--set", "Missing Tile=101"}, "outside the valid range 0 to 100"},
      {{"render", "--output", "a.png", "--set", "Time=fast"}, "Time: \"fast\" is not a number"},
      {{"render", "--output", "a.png", "--set", "Time=nan"}, "is not a number"},
      {{"render", "--output", "a.png", "--set", "Return=maybe"}, "Return: \"maybe\" is not on/off"},
      {{"render", "--output", "a.png", "--set", "Position=Above"},
       "not one of the choices 1 \"In front\", 2"},
      {{"render", "--output", "a.png", "--set", "Position=3"}, "not one of the choices"},
      {{"render", "--output", "a.png", "--set", "Time=1@0,2@"}, "\"\" is not a frame number"},
      {{"render", "--output", "a.png", "--set", "Time=1@0,2"}, "expected VALUE@FRAME"},
      {{"render", "--output", "a.png", "--set", "Time=1@0,2@0"}, "frame 0 has two keys"},
      {{"render", "--output", "a.png", "--set", "Row=3@0,x@5"}, "Row: \"x\" is not a number"},
      {{"render", "--output", "a.png", "--set", "Missing Tile Layer=testcard:12"},
       "Missing Tile Layer: size \"12\": expected WIDTHxHEIGHT"},
      {{"render", "--output", "a.png", "--set", "Seed="}, "Seed: no value given"},
      {{"render", "--output", "a.png", "--params", "no-such-file.json"}, "--params"},
      {{"render", "--output", "a.png", "--params", params_file}, "Row: \"many\" is not a number"},
      {{"render", "--output", "a.bmp"}, "unknown extension \".bmp\""},
      {{"render", "--output", "a.png", "--frames", "0-2"}, "3 frames need a frame number"},
      {{"render", "--output", "a_#_#.png"}, "more than one frame number"},
      {{"render", "--output", "a_%4d.png"}, "only %d, %0Nd and %% may follow"},
      {{"render", "--output", "movie_#.gif"}, "a movie is one file"},
  };
  for (const Case& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    // Every case starts from fresh Options inside FirstError, so one case cannot leak settings
    // into the next.
    const std::string error = FirstError(c.args);
    EXPECT_NE(error.find(c.fragment), std::string::npos) << joined << "\n  gave: " << error;
    // A message with a newline would break the one-line rule even when the fragment is found.
    EXPECT_EQ(error.find('\n'), std::string::npos) << joined << "\n  gave: " << error;
  }
}

TEST(CommandLine, GoodArgumentsFillTheOptions) {
  Options options;
  // One command line sets every kind of option at once, so a parse that drops or mixes up any
  // option shows up in the checks below.
  ASSERT_EQ(FirstError({"render",
                        "-o",
                        "out/f_####.png",
                        "--frames",
                        "1-10:2,20",
                        "--depth",
                        "16",
                        "--set",
                        "Missing Tile=50",
                        "--set",
                        "Row=4",
                        "--set",
                        "Return=on",
                        "--set",
                        "Position=Behind",
                        "--set",
                        "Missing Tile Layer=testcard:640x360",
                        "--size",
                        "320x240",
                        "--jobs",
                        "3",
                        "--app-id",
                        "PrMr",
                        "--quiet",
                        "--fps",
                        "25"},
                       &options),
            "");
  EXPECT_EQ(options.command, "render");
  EXPECT_EQ(options.depth, host::PixelDepth::k16Bit);
  EXPECT_EQ(options.size, (ImageSize{320, 240}));
  // "1-10:2" steps by 2 from 1 and stops at 9, because 11 is past the end; then 20 is added,
  // giving 1, 3, 5, 7, 9, 20.
  EXPECT_EQ(FramesToRender(options), (std::vector<int>{1, 3, 5, 7, 9, 20}));
  EXPECT_EQ(options.jobs, 3);
  EXPECT_TRUE(options.quiet);
  EXPECT_EQ(options.fps, 25);
  // The four characters of "PrMr" become one number with the first character highest: 0x50, 0x72,
  // 0x4D, 0x72.
  EXPECT_EQ(host::app_id_from_code(options.app_id), 0x50724D72u);
  // Each of the five --set arguments gives one setting.
  EXPECT_EQ(options.sets.size(), 5u);

  // A single frame may be negative, and the output "null" needs no frame number.
  ASSERT_EQ(FirstError({"render", "--output", "null", "--frame", "-3"}, &options), "");
  EXPECT_EQ(FramesToRender(options), std::vector<int>{-3});
  // Depth is left empty when --depth is not given, not filled with a default.
  EXPECT_FALSE(options.depth.has_value());

  // For info only the options are parsed; no frame list or output name is needed.
  ASSERT_EQ(FirstError({"info", "--json", "--plugin", "other.so"}, &options), "");
  EXPECT_EQ(options.command, "info");
  EXPECT_TRUE(options.json);
  EXPECT_EQ(options.plugin, "other.so");
}

TEST(FrameList, NatronAndNukeStyleListsAscendingAndOnce) {
  struct Case {
    const char* text;
    std::vector<int> frames;
  };
  // Lists are merged, sorted and deduplicated. "1-5,3-7:2" gives 1 to 5 plus 3, 5, 7, so 1-5 and
  // 7. A leading minus is a sign: "-5--3" runs from -5 to -3. In "-6--2x2,0-3:3" the parts give
  // -6, -4, -2 and 0, 3.
  const std::vector<Case> cases = {
      {"0-3", {0, 1, 2, 3}},
      {"1-10:2,20,30-32", {1, 3, 5, 7, 9, 20, 30, 31, 32}},
      {"5, 1-3", {1, 2, 3, 5}},
      {"1-5,3-7:2", {1, 2, 3, 4, 5, 7}},
      {"-2-1", {-2, -1, 0, 1}},
      {"-5--3", {-5, -4, -3}},
      {"7", {7}},
      {"1-10x3", {1, 4, 7, 10}},  // the step as Nuke and fileseq write it
      {"-6--2x2,0-3:3", {-6, -4, -2, 0, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFrameList(c.text), c.frames) << c.text;
}

TEST(CommandLine, SuggestionsAreTheClosestNamesOrWhatTheTypedNameAbbreviates) {
  // Short options sit among long ones, so single-letter typing ("-x") can be tried against them.
  const std::vector<std::string> names{"--layer", "--size", "--set",    "--frames", "--frame",
                                       "--fps",   "-o",     "--output", "--quiet",  "--jobs"};
  struct Case {
    const char* typed;
    std::vector<std::string> found;
  };
  // The expected lists show the order: the closest names come first, then the names that the typed
  // text is the start of.
  const std::vector<Case> cases = {
      {"--ouput", {"--output"}},            // a letter left out
      {"--outptu", {"--output"}},           // two swapped
      {"--Quiet", {"--quiet"}},             // case
      {"--fram", {"--frame", "--frames"}},  // the closest, then what it abbreviates
      {"--s", {"--size", "--set"}},         // an abbreviation alone
      {"--fp", {"--fps"}},                  // abbreviation
      {"--bogus", {}},                      // nothing close
      {"-x", {}},                           // one letter is close to every other letter: nothing
      {"--sets", {"--set"}},                // one letter more
      {"--layre", {"--layer"}},             // swap at the end
  };
  for (const Case& c : cases) EXPECT_EQ(ClosestNames(c.typed, names), c.found) << c.typed;
  // When there are matches, DidYouMean starts with "; did you mean " and joins the names with
  // "or"; with no match it returns an empty string.
  EXPECT_EQ(DidYouMean("--fram", names), "; did you mean --frame or --frames?");
  EXPECT_EQ(DidYouMean("--bogus", names), "");
  // kitten to sitting costs 3 edits: k to s, e to i, and an added g.
  EXPECT_EQ(EditDistance("kitten", "sitting"), 3u);
  EXPECT_EQ(EditDistance("", "abc"), 3u);
  // Two swapped neighbours count as one edit here, not two, which is why "--outptu" finds
  // "--output".
  EXPECT_EQ(EditDistance("ab", "ba"), 1u);
}

// The help's examples are command lines that parse as they stand.
TEST(CommandLine, RenderHelpExamplesAreValid) {
  // The count is fixed, so adding or removing an example means changing this test.
  ASSERT_EQ(RenderExamples().size(), 3u);
  for (const RenderExample& example : RenderExamples()) {
    std::vector<std::string> args;
    std::string text(example.command_line);
    // The text is split at single spaces. When no space is left, find gives npos, which is clamped
    // to the text's size, so the last word is taken and the loop ends. An argument that contains a
    // space cannot be written in an example.
    for (std::size_t start = 0, space = 0; start < text.size(); start = space + 1) {
      space = std::min(text.find(' ', start), text.size());
      args.push_back(text.substr(start, space - start));
    }
    // Each example starts with the program's name. It is removed because FirstError adds its own
    // first argument.
    ASSERT_EQ(args.at(0), "fxhost");
    args.erase(args.begin());
    EXPECT_EQ(FirstError(args), "") << text;
    // Each example must also appear word for word in the help footer, so the text users see is the
    // text that was parsed.
    EXPECT_NE(RenderHelpFooter().find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace fxhost
