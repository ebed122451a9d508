// fxhost as a user runs it: the whole program (RunFxhost) with the effect plug-in, small frames.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "effect_params.h"
#include "fxhost/cli/help_text.h"
#include "fxhost/commands/commands.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/program.h"
#include "fxhost/frames/frame_checksum.h"
#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::TempFolder;

// Every case must be refused with exit kExitBadInput, one line on standard error that contains the
// case's message, and no file written: after each case the folder holds only what the test made
// before the loop.
TEST(FxhostCli, BadInputIsOneLineBeforeAnyFileIsWritten) {
  TempFolder folder("bad-input");
  const std::string out = (folder / "f_####.png").string();
  // Text under a picture's name, so the file exists but cannot be read; cases use it as an
  // unreadable layer, as a path that is not a folder, and as an input the report must not
  // overwrite.
  std::ofstream(folder / "in.png") << "not a picture";
  // Cut off after the opening bracket, so it is not valid JSON, while params.json below is valid
  // with no parameters and serves only as an input file to protect.
  std::ofstream(folder / "bad.json") << "{\"parameters\": [";
  std::ofstream(folder / "params.json") << "{\"parameters\": []}";
  // Counts the files written by params(), so each call gets a name of its own: p1.json, p2.json
  // and so on.
  int params_files = 0;
  // Writes one parameters entry into a new file and returns the arguments that use it; all these
  // files exist before the loop runs, because the cases vector is built first, and the file check
  // in the loop drops them by their leading "p".
  auto params = [&](const std::string& entry) {
    const std::string name = "p" + std::to_string(++params_files) + ".json";
    std::ofstream(folder / name) << "{\"parameters\": [" << entry << "]}";
    return std::vector<std::string>{"--params", (folder / name).string(), "--output", out};
  };
  // 300 bytes; with ".png" the file name is 304 bytes, the number one case expects, and used as a
  // folder name it gives the 300 in another.
  const std::string long_name(300, 'y');
  const std::string fifo = (folder / "fifo.json").string();
  // A named pipe: it exists but is not a regular file. Opening a FIFO for reading waits for a
  // writer, so this case would hang if its type were not checked before opening; the ASSERT stops
  // the test if mkfifo fails.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // `message` is a substring looked for in standard error; short ones such as "Return" or "frame"
  // only check that the refusal names the right thing.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Grouped as parameters and frames, missing or unreadable files, output names and formats, codec
  // and EXR options, the report's path, over-long names, --params numbers past the range of their
  // fields, the memory budget, and misspelt options.
  const std::vector<Case> cases{
      {{"--set", "Tilt=3", "--output", out}, "unknown parameter \"Tilt\""},
      {{"--set", "Row=many", "--output", out}, "Row: \"many\" is not a number"},
      {{"--set", "Return=maybe", "--output", out}, "Return"},
      {{"--set", "Row=1", "--output", out}, "outside the valid range"},
      {{"--frames", "3-y", "--output", out}, "\"y\" is not a frame number"},
      {{"--layer", (folder / "missing.png").string(), "--output", out}, "missing.png\" does not exist"},
      {{"--layer", (folder / "in.png").string(), "--output", out}, "in.png"},
      {{"--set", "Missing Tile Layer=" + (folder / "gap.png").string(), "--output", out},
       "Missing Tile Layer"},
      {{"--output", (folder / "in.png" / "f_####.png").string()}, "is not a folder"},
      {{"--output", (folder / "in.png").string(), "--layer", (folder / "in.png").string()},
       "overwrite an input"},
      {{"--output", (folder / "f.bmp").string()}, "unknown extension"},
      {{"--frames", "0-3", "--output", (folder / "f.png").string()}, "frame"},
      {{"--params", (folder / "bad.json").string(), "--output", out}, "bad.json"},
      {{"--depth", "12", "--output", out}, "--depth"},
      {{"--fps", "-1", "--output", out}, "--fps"},
      {{"--codec", "prores_4444", "--output", out}, "--codec is for movies"},
      {{"--exr-type", "half", "--output", out}, "--exr-type \"half\": the output is not an EXR file"},
      {{"--exr-compression", "lzma", "--output", (folder / "f.exr").string()},
       "--exr-compression \"lzma\": not a compression of EXR files"},
      {{"--codec", "h264", "--output", (folder / "m.mov").string()},
       "a .mov movie is written with prores_4444,"},
      {{"--crf", "20", "--output", (folder / "m.mov").string()}, "--crf sets the quality of H.264"},
      {{"--crf", "52", "--output", (folder / "m.mp4").string()}, "--crf"},
      {{"--codec", "dnxhr_hq", "--output", (folder / "m.mov").string()}, "must be at least 256x120"},
      {{"--output", out, "--report", (folder / "in.png" / "r.json").string()}, "is not a folder"},
      // The report is an output: never an input, the plug-in or an output of the run.
      {{"--layer", (folder / "in.png").string(), "--output", out, "--report", (folder / "in.png").string()},
       "--report \"" + (folder / "in.png").string() + "\" would overwrite an input file"},
      {{"--params", (folder / "params.json").string(), "--output", out, "--report",
        (folder / "params.json").string()},
       "would overwrite an input file"},
      {{"--set", "Missing Tile Layer=" + (folder / "in.png").string(), "--output", out, "--report",
        (folder / "." / "in.png").string()},
       "would overwrite an input file"},
      {{"--output", out, "--report", ZELKRA_PLUGIN_CS5_PATH}, "would overwrite the plug-in"},
      {{"--frames", "0-2", "--output", out, "--report", (folder / "f_0001.png").string()},
       "would overwrite an output of the run"},
      {{"--output", (folder / "f.tif").string(), "--report", (folder / "f.tif").string()},
       "would overwrite an output of the run"},
      // Names longer than the file system takes, refused before rendering.
      {{"--output", (folder / (long_name + ".png")).string()},
       "is 304 bytes, more than the file system takes"},
      {{"--output", (folder / long_name / "f.png").string()}, "is 300 bytes"},
      {{"--output", out, "--report", (folder / (long_name + ".json")).string()}, "--report"},
      // --params: a regular file of numbers in range for their fields.
      {{"--params", fifo, "--output", out}, "is not a regular file"},
      {params(R"({"name": "Time", "keyframes": [{"frame": 4294967297, "value": 1}]})"),
       "\"frame\" 4294967297 is out of range (-2147483648 to 2147483647)"},
      {params(R"({"name": "Time", "keyframes": [{"frame": -1e30, "value": 1}]})"), "is out of range"},
      {params(R"({"index": 4294967302, "value": 1})"), "\"index\" 4294967302 is out of range"},
      {params(R"({"index": -1, "value": 1})"), "\"index\" -1 is out of range"},
      {params(R"({"name": "Row", "value": 4294967302})"), "Row: 4294967302 is outside the valid range"},
      {params(R"({"name": "Time", "value": 1e400})"), "the number 1e400 is out of range"},
      {{"--set", "Time=1@4294967297", "--output", out}, "frame 4294967297 is out of range"},
      // The memory budget: a size that is no size, and a frame that does not fit.
      {{"--max-memory", "lots", "--output", out}, "--max-memory \"lots\""},
      {{"--max-memory", "20K", "--output", out},
       "a frame of 64x36 in 8-bit needs 54.0 KiB, more than the memory budget of 20.0 KiB (--max-memory)"},
      {{"--max-memory", "4K", "--output", out}, "the test card testcard:64x36 needs 9.0 KiB"},
      {{"--bogus", "--output", out}, "unknown option --bogus (fxhost render --help for usage)"},
      {{"--ouput", out}, "unknown option --ouput; did you mean --output? (fxhost render --help for usage)"},
  };
  // --quiet keeps standard error to the refusal alone (a successful quiet run writes nothing
  // there), and 64x36 fixes the frame size the memory-budget messages count with: 64 x 36 x 4
  // bytes is 9 KiB.
  for (const Case& c : cases) {
    std::vector<std::string> args{"render", "--quiet", "--size", "64x36"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Fxhost(args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.status, kExitBadInput);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The first newline is the last character, so the refusal is a single line that ends in a
    // newline.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;   // one line
    // A quoted empty value would show as "", the sign of a message built from an empty name.
    EXPECT_EQ(run.err.find("\"\""), std::string::npos) << run.err;  // no doubled quotes
    std::vector<std::string> files = folder.Files();
    // Removes what params() wrote, but keeps params.json, which also starts with "p".
    std::erase_if(files,
                  [](const std::string& name) { return name.starts_with("p") && name != "params.json"; });
    EXPECT_EQ(files, (std::vector<std::string>{"bad.json", "fifo.json", "in.png", "params.json"}));
  }
  // A render with no --output is refused as bad input.
  EXPECT_EQ(Fxhost({"render"}).status, kExitBadInput);  // no --output
  const Outcome no_command = Fxhost({"frobnicate"});
  EXPECT_EQ(no_command.status, kExitBadInput);
  // The whole of standard error is compared here, not a substring: the command name is quoted and
  // the line points to the top-level help.
  EXPECT_EQ(no_command.err, "fxhost: unknown command \"frobnicate\" (fxhost --help for usage)\n");
  // A plug-in path that does not exist is bad input, not a failed run.
  EXPECT_EQ(Fxhost({"info", "--plugin", "/no/such/plugin.so"}).status, kExitBadInput);
  // The usage hint names the command whose option was unknown.
  EXPECT_NE(Fxhost({"info", "--bogus"}).err.find("(fxhost info --help for usage)"), std::string::npos);
}

// --exr-type and --exr-compression reach the file the run writes: uncompressed half channels take half
// the bytes of float ones.
TEST(FxhostCli, ExrOptionsReachTheFile) {
  // Both files are written with compression "none", so their sizes follow from the bytes per
  // channel alone.
  const testing::TempFolder folder("exr-options");
  const std::filesystem::path half = folder / "half.exr", full = folder / "float.exr";
  // The two runs differ only in --exr-type; each must succeed before the sizes are compared.
  for (const auto& [file, type] : {std::pair{half, "half"}, std::pair{full, "float"}}) {
    const Outcome run =
        Render(folder, {"--exr-type", type, "--exr-compression", "none", "--output", file.string()});
    ASSERT_EQ(run.status, kExitOk) << run.err;
  }
  // The half file must be under 60% of the float one: a 100,000-byte float file allows at most
  // 59,999 bytes. Two bytes a channel against four gives about half, and the rest leaves room for
  // headers.
  EXPECT_LT(std::filesystem::file_size(half) * 10, std::filesystem::file_size(full) * 6);
}

TEST(FxhostCli, VersionAndRenderHelpWithExamples) {
  const Outcome version = Fxhost({"--version"});
  EXPECT_EQ(version.status, kExitOk);
  // The expected text joins string literals, so ZELKRA_PROJECT_VERSION must expand to a string
  // literal.
  EXPECT_EQ(version.out, "fxhost " ZELKRA_PROJECT_VERSION "\n");

  const Outcome help = Fxhost({"render", "--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_NE(help.out.find("-o,--output"), std::string::npos) << help.out;
  // It ends with the three examples, the last command line last.
  const std::size_t examples = help.out.rfind("Examples:\n");
  // rfind picks the last "Examples:" heading, so the count below starts in the final section.
  ASSERT_NE(examples, std::string::npos) << help.out;
  std::size_t command_lines = 0;
  // Each example is a line indented by two spaces that starts "fxhost render"; searching again
  // from at + 1 moves past the match just counted.
  for (std::size_t at = help.out.find("\n  fxhost render ", examples); at != std::string::npos;
       at = help.out.find("\n  fxhost render ", at + 1))
    ++command_lines;
  EXPECT_EQ(command_lines, 3u) << help.out;
  // The help's last line is the command_line of the last entry of RenderExamples(), so the help
  // ends on that list's final example.
  EXPECT_TRUE(help.out.ends_with(std::string(RenderExamples().back().command_line) + "\n")) << help.out;
}

// Every file a run writes gets its missing folder made: image frames, a movie, the report.
TEST(FxhostCli, MissingFoldersOfEveryOutputAreMade) {
  TempFolder folder("folders");
  // Frames always; a GIF movie only when ffmpeg is found on the path.
  std::vector<std::string> outputs{"frames/a/f_####.png"};
  if (FindProgram("ffmpeg")) outputs.push_back("movie/a/m.gif");
  for (const std::string& output : outputs) {
    // The report goes under reports/ in a folder named for the output's first component, for
    // example reports/frames/r.json, so every run has a missing report folder too.
    const std::filesystem::path report = folder / "reports" / output.substr(0, output.find('/')) / "r.json";
    const Outcome run = Fxhost({"render", "--quiet", "--size", "32x18", "--frames", "0-1", "-o",
                                (folder / output).string(), "--report", report.string()});
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(report)) << report;
  }
  // Frames 0-1 with #### give f_0000.png and f_0001.png; the second one shows the whole range was
  // written.
  EXPECT_TRUE(std::filesystem::is_regular_file(folder / "frames" / "a" / "f_0001.png"));
  if (outputs.size() > 1) {
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "movie" / "a" / "m.gif"));
  }
}

// Keyframes are evaluated per frame: each frame of an animated render is the single-frame render of
// its values, also at a frame rate whose seconds do not come out even.
TEST(FxhostCli, KeyframedFramesEqualSingleFramesOfTheirValues) {
  TempFolder animated("animated");
  // 29.97 fps gives frame times that are not whole seconds; both parameters are keyed at frames 0
  // and 4.
  ASSERT_EQ(Render(animated, {"--fps", "29.97", "--frames", "0-4", "--set", "Time=0@0,2@4", "--set",
                              "Missing Tile=0@0,100@4", "--output", "null"})
                .status,
            kExitOk);
  // One checksum line per frame, from 0 to 4.
  const std::vector<std::string> lines = Checksums(animated);
  ASSERT_EQ(lines.size(), 5u);
  // Values at frames 0-4 taken straight between the keys, for example Time at frame 1 is 0 + (2 -
  // 0) x 1/4 = 0.5.
  const std::vector<std::string> time{"0", "0.5", "1", "1.5", "2"};
  const std::vector<std::string> missing{"0", "25", "50", "75", "100"};
  for (int frame = 0; frame < 5; ++frame) {
    // A new folder each pass, so each single-frame run's checksums stand alone.
    TempFolder single("single");
    ASSERT_EQ(
        Render(single, {"--fps", "29.97", "--frame", std::to_string(frame), "--set", "Time=" + time[frame],
                        "--set", "Missing Tile=" + missing[frame], "--output", "null"})
            .status,
        kExitOk);
    // The single-frame render of frame N, with constant values, must give exactly the animated
    // run's line for frame N, frame number included.
    EXPECT_EQ(Checksums(single), std::vector<std::string>{lines[frame]});
  }
  // Only the part from "0x" is compared, so the frame numbers in front do not count: frames 1 and
  // 2 must differ in pixels.
  EXPECT_NE(lines[1].substr(lines[1].find("0x")), lines[2].substr(lines[2].find("0x")));  // it moves

  // Keys further apart than an int spans, beyond the host's 32-bit time at this rate: Time 5 at frame 0.
  TempFolder far("far"), five("five");
  // At frame 0, halfway between keys 4,000,000,000 frames apart, Time is 0 + 10 x 2,000,000,000 /
  // 4,000,000,000 = 5, so the far-keyed run must match a plain Time=5.
  const std::pair<TempFolder*, const char*> runs[] = {{&far, "Time=0@-2000000000,10@2000000000"},
                                                      {&five, "Time=5"}};
  for (const auto& [folder, time] : runs) {
    ASSERT_EQ(Render(*folder, {"--fps", "29.97", "--frame", "0", "--set", time, "--output", "null"}).status,
              kExitOk)
        << time;
  }
  // Equal checksums mean the far keys came out at 5 and not at a value wrapped by 32-bit
  // arithmetic.
  EXPECT_EQ(Checksums(far), Checksums(five));
}

TEST(FxhostCli, ParallelAndSerialRendersWriteTheSameFiles) {
  TempFolder serial("serial"), parallel("parallel");
  // Keyframed Time, a set Row, a test-card layer and Position=Behind, so that both runs use layers
  // and animation.
  const std::vector<std::string> common{"--frames", "0-5",
                                        "--set",    "Time=0@0,5@5",
                                        "--set",    "Row=4",
                                        "--set",    "Missing Tile Layer=testcard:40x30",
                                        "--set",    "Position=Behind"};
  // Builds the shared arguments plus --jobs and a numbered output in the given folder.
  auto args = [&](const TempFolder& folder, const char* jobs) {
    std::vector<std::string> a = common;
    a.insert(a.end(), {"--jobs", jobs, "--output", (folder / "f_####.png").string()});
    return a;
  };
  ASSERT_EQ(Render(serial, args(serial, "1")).status, kExitOk);
  ASSERT_EQ(Render(parallel, args(parallel, "2")).status, kExitOk);
  // Same checksum lines in the same order, whatever the number of jobs.
  EXPECT_EQ(Checksums(serial), Checksums(parallel));
  for (int frame = 0; frame <= 5; ++frame) {
    // Built as "f_000" plus one digit, which fits frames 0-9 only.
    const std::string name = "f_000" + std::to_string(frame) + ".png";
    // The files are byte for byte the same, not just their pixels.
    EXPECT_EQ(FileBytes(serial / name), FileBytes(parallel / name)) << name;
  }
  const nlohmann::json summary = ReadJson(parallel / "report.json")["summary"];
  EXPECT_EQ(summary["succeeded"], 6);
  // The report's summary lists nothing under held_at_end after a parallel run.
  EXPECT_TRUE(summary["held_at_end"].empty()) << summary.dump();
}

// What a deep render writes in the working space (the test card's sRGB; a float TIFF is otherwise
// linear) reads back as the very pixels the plug-in rendered.
TEST(FxhostCli, DeepFilesHoldTheRenderedPixelsExactly) {
  // A 16-bit PNG and a 32-bit TIFF, each in a new folder.
  for (const auto& [depth, name] : {std::pair{"16", "f.png"}, std::pair{"32", "f.tif"}}) {
    TempFolder folder("deep");
    // --output-space sRGB keeps the working space (the test card's), so nothing is converted on
    // the way to the file.
    ASSERT_EQ(Render(folder, {"--depth", depth, "--set", "Time=1.5", "--output-space", "sRGB", "--output",
                              (folder / name).string()})
                  .status,
              kExitOk);
    const host::WorldBuffer image = ReadImageFile(folder / name);
    // The checksum of the picture read back from the file, labelled frame 0, must equal the run's
    // checksum line for frame 0.
    EXPECT_EQ(FrameChecksumLine(0, image), Checksums(folder).at(0)) << name;
  }
}

TEST(FxhostCli, AFailedFrameFailsTheRunAndLeavesNoFile) {
  TempFolder folder("fault");
  // The third frame's pixel checkout fails (one per frame, in order with one job).
  const Outcome run =
      Render(folder, {"--jobs", "1", "--frames", "0-3", "--inject-fault", "checkout_layer_pixels:3",
                      "--output", (folder / "f_####.png").string()});
  // A single failed frame makes the whole run exit kExitFailed.
  EXPECT_EQ(run.status, kExitFailed);
  // The failure shows as the frame's index, 2, counting from frame 0.
  EXPECT_NE(run.err.find("frame 2: FAILED, result PF_Err_"), std::string::npos) << run.err;
  // The summary line counts 3 done and 1 failed out of 4.
  EXPECT_NE(run.err.find("fxhost: 4 frames: 3 done, 0 skipped, 1 failed; "), std::string::npos) << run.err;
  // Frame 2's file is not written and no part of it is left; the other frames and the report are.
  EXPECT_EQ(folder.Files(),
            (std::vector<std::string>{"f_0000.png", "f_0001.png", "f_0003.png", "report.json"}));
  // The report lists the failed frames and keeps a non-zero result for frame 2.
  const nlohmann::json report = ReadJson(folder / "report.json");
  EXPECT_EQ(report["summary"]["failed_frames"], nlohmann::json::array({2}));
  EXPECT_NE(report["frames"][2]["result"], 0);

  // A failed movie frame means no movie at all.
  TempFolder movie("fault-movie");
  // Two frames with the fault on the second checkout, so frame 1 fails and the movie it belonged
  // to is not written.
  EXPECT_EQ(Render(movie, {"--jobs", "1", "--frames", "0-1", "--inject-fault", "checkout_layer_pixels:2",
                           "--output", (movie / "m.gif").string()})
                .status,
            kExitFailed);
  EXPECT_EQ(movie.Files(), std::vector<std::string>{"report.json"});
}

// Names up to the file system's limit render: temporary names are shortened to fit, and a report's
// folder is made like the outputs'.
TEST(FxhostCli, LongNamesAndNewReportFoldersAreWritten) {
  TempFolder folder("long");
  // 240 bytes; with "-####.png" the name is 249 bytes, close to the 255-byte limit of common file
  // systems, so a longer temporary name would not fit.
  const std::string name(240, 'y');
  // 250 'r's plus ".json" make 255 bytes, in two folders that do not exist yet.
  const std::filesystem::path report = folder / "new" / "deeper" / (std::string(250, 'r') + ".json");
  // Numbered PNG and TIFF frames, then a GIF movie, all with the same long stem.
  for (const std::string& output : {name + "-####.png", name + "-####.tif", name + ".gif"}) {
    SCOPED_TRACE(output);
    const Outcome run = Fxhost({"render", "--quiet", "--size", "32x18", "--frames", "0-1", "--output",
                                (folder / output).string(), "--report", report.string()});
    // A GIF run whose error mentions ffmpeg is taken as ffmpeg missing and skipped.
    if (output.ends_with(".gif") && run.err.find("ffmpeg") != std::string::npos) continue;  // no ffmpeg
    EXPECT_EQ(run.status, kExitOk) << run.err;
    // The same report path is written again by each run; it must count both frames.
    EXPECT_EQ(ReadJson(report)["summary"]["succeeded"], 2);
  }
  std::vector<std::string> files = folder.Files();
  // Names starting with a dot are taken as temporaries; none may remain.
  for (const std::string& f : files) EXPECT_FALSE(f.starts_with(".")) << f;  // no temporary left
  EXPECT_GE(files.size(), 5u);  // new/, two frames in each format (and the movie with ffmpeg)
}

// Frames that do not fit the memory budget together render fewer at a time.
TEST(FxhostCli, TheMemoryBudgetLimitsFramesAtOnce) {
  // Working through the numbers: two frames take 2 x 36 + 18 = 90 KiB, within 100 KiB, while three
  // take 3 x 36 + 18 = 126 KiB, so --jobs 4 runs as 2.
  TempFolder folder("budget");
  // A 64x36 8-bit frame takes 36 KiB, the input it shares 18 KiB: 100 KiB hold two frames at once.
  const Outcome run =
      Render(folder, {"--frames", "0-5", "--jobs", "4", "--max-memory", "100K", "--output", "null"});
  EXPECT_EQ(run.status, kExitOk) << run.err;
  // The report gives the number of jobs actually used, not the number asked for.
  EXPECT_EQ(ReadJson(folder / "report.json")["run"]["jobs"], 2);
  // Fewer jobs at a time still render all six frames.
  EXPECT_EQ(ReadJson(folder / "report.json")["summary"]["succeeded"], 6);
}

TEST(FxhostCli, InjectedFaultsReachSetUpAndFramesAndAreChecked) {
  // The faults command lists host operations and the forms of a fault's count.
  const Outcome listed = Fxhost({"faults"});
  EXPECT_EQ(listed.status, kExitOk);
  EXPECT_NE(listed.out.find("host_new_handle"), std::string::npos) << listed.out;
  EXPECT_NE(listed.out.find("OP:N+"), std::string::npos) << listed.out;

  TempFolder folder("faults");
  const std::string output = (folder / "f_####.png").string();
  // "handel" is misspelt on purpose; the name is checked against the host operations before
  // anything runs.
  const Outcome misspelt = Render(folder, {"--inject-fault", "host_new_handel:1", "--output", output});
  EXPECT_EQ(misspelt.status, kExitBadInput);
  EXPECT_NE(misspelt.err.find("\"host_new_handel\" is not a host operation"), std::string::npos)
      << misspelt.err;
  // The refusal wrote nothing, not even a report.
  EXPECT_TRUE(folder.Files().empty());

  // Counted from the session's start, the first handle is global set-up's.
  const Outcome setup = Render(folder, {"--inject-fault", "host_new_handle:1", "--output", output});
  // A set-up fault is a failed run (kExitFailed), not bad input.
  EXPECT_EQ(setup.status, kExitFailed);
  EXPECT_NE(setup.err.find("global set-up failed: PF_Err_INTERNAL_STRUCT_DAMAGED (512)"), std::string::npos)
      << setup.err;

  // Counted from the first frame, the second frame's pixel checkout and every later one.
  const Outcome frames = Render(folder, {"--jobs", "1", "--frames", "0-2", "--inject-fault",
                                         "checkout_layer_pixels:2+@render", "--output", output});
  // "2+@render": from the second checkout counted from the first frame, every checkout fails.
  EXPECT_EQ(frames.status, kExitFailed);
  // With one job the checkouts come one per frame in order, so frames 1 and 2 fail and frame 0
  // does not.
  EXPECT_EQ(ReadJson(folder / "report.json")["summary"]["failed_frames"], nlohmann::json::array({1, 2}));
  // Only frame 0 and the report are present; the earlier set-up failure in this folder left no
  // file either.
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"f_0000.png", "report.json"}));
}

// Every run ends with a summary line (with --quiet only when a frame failed). A frame's time includes
// reading and writing, so it is never below the plug-in's own time beside it.
TEST(FxhostCli, SummaryLineAndWholeFrameTimes) {
  TempFolder folder("summary");
  const std::vector<std::string> args{"render",
                                      "--size",
                                      "32x18",
                                      "--frames",
                                      "0-2",
                                      "--report",
                                      (folder / "report.json").string(),
                                      "-o",
                                      (folder / "f_#.png").string()};
  // Not quiet, so standard error carries progress and the summary line.
  const Outcome run = Fxhost(args);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  // Standard error ends with the summary line, whose last word is the rate.
  ASSERT_TRUE(run.err.ends_with(" fps\n")) << run.err;
  // rfind starts before the final newline, so it finds the start of the last line; with a single
  // line it returns npos, and npos + 1 wraps to 0, the whole text.
  const std::string last = run.err.substr(run.err.rfind('\n', run.err.size() - 2) + 1);
  EXPECT_TRUE(last.starts_with("fxhost: 3 frames: 3 done, 0 skipped, 0 failed; ")) << run.err;
  const nlohmann::json report = ReadJson(folder / "report.json");
  for (const auto& frame : report["frames"]) {
    EXPECT_GT(frame["seconds"].get<double>(), 0) << frame.dump();
    // A frame's seconds include reading and writing, so they can never be below its
    // render_seconds.
    EXPECT_GE(frame["seconds"].get<double>(), frame["render_seconds"].get<double>()) << frame.dump();
  }

  std::vector<std::string> quiet = args;
  // Placed straight after "render", so --quiet is given to the render command.
  quiet.insert(quiet.begin() + 1, "--quiet");
  // A successful quiet run writes nothing at all to standard error.
  EXPECT_EQ(Fxhost(quiet).err, "");
}

// "none" clears a layer parameter, after a --params file or an earlier --set gave it a layer.
TEST(FxhostCli, NoneClearsALayerParameter) {
  TempFolder plain("plain"), cleared("cleared"), layered("layered");
  // A params file that gives the layer parameter a 40x30 test card.
  std::ofstream(layered / "p.json")
      << R"({"parameters": [{"name": "Missing Tile Layer", "value": "testcard:40x30"}]})";
  const std::string params = (layered / "p.json").string();
  ASSERT_EQ(Render(plain, {"--set", "Time=1.5", "--output", "null"}).status, kExitOk);
  ASSERT_EQ(Render(layered, {"--params", params, "--set", "Time=1.5", "--output", "null"}).status, kExitOk);
  // The later --set replaces the file's layer with "none".
  ASSERT_EQ(Render(cleared, {"--params", params, "--set", "Time=1.5", "--set", "Missing Tile Layer=none",
                             "--output", "null"})
                .status,
            kExitOk);
  // The layer changes the picture, so clearing it is visible.
  EXPECT_NE(Checksums(layered), Checksums(plain));
  // Cleared, the render is the same as one that never had a layer.
  EXPECT_EQ(Checksums(cleared), Checksums(plain));
}

TEST(FxhostCli, InfoJsonIsAParamsFileAndShowsVisibility) {
  TempFolder folder("info");
  // Values set on the command line, keyframes included, appear in info's JSON.
  const Outcome info = Fxhost({"info", "--json", "--set", "Row=5", "--set", "Time=0@0,4@3", "--set",
                               "Missing Tile Layer=testcard:32x18"});
  ASSERT_EQ(info.status, kExitOk) << info.err;
  const nlohmann::json json = nlohmann::json::parse(info.out);
  EXPECT_EQ(json["descriptor"]["name"], "Zelkra15puzzle");
  // With a Missing Tile Layer set, no parameter is hidden.
  for (const auto& p : json["parameters"]) EXPECT_FALSE(p["hidden"].get<bool>()) << p["name"];
  // Info's output is saved as is and used below as a --params file.
  std::ofstream(folder / "params.json") << info.out;

  TempFolder from_file("from-file"), from_sets("from-sets");
  ASSERT_EQ(Render(from_file,
                   {"--frames", "0-3", "--params", (folder / "params.json").string(), "--output", "null"})
                .status,
            kExitOk);
  ASSERT_EQ(Render(from_sets, {"--frames", "0-3", "--set", "Row=5", "--set", "Time=0@0,4@3", "--set",
                               "Missing Tile Layer=testcard:32x18", "--output", "null"})
                .status,
            kExitOk);
  // The saved JSON gives the same frames as the --set options it came from.
  EXPECT_EQ(Checksums(from_file), Checksums(from_sets));

  // Without a Missing Tile Layer the plug-in hides Position and Fit.
  const nlohmann::json plain = nlohmann::json::parse(Fxhost({"info", "--json"}).out);
  std::vector<std::string> hidden;
  for (const auto& p : plain["parameters"]) {
    if (p["hidden"].get<bool>()) hidden.push_back(p["name"]);
  }
  // Exactly these two are hidden, in the order info lists them.
  EXPECT_EQ(hidden, (std::vector<std::string>{"Position", "Fit"}));
}

// A re-run with --skip-existing renders only the frames whose files are missing, and writes them as
// the first run did.
TEST(FxhostCli, SkipExistingRendersOnlyTheMissingFrames) {
  TempFolder folder("skip");
  const std::string out = (folder / "f_####.png").string();
  // Keyframed Time, so each frame's checksum differs and a frame rendered from the wrong time
  // would show.
  const std::vector<std::string> args{"--frames", "0-3", "--set", "Time=0@0,3@3", "--output", out};
  ASSERT_EQ(Render(folder, args).status, kExitOk);
  const std::vector<std::string> first = Checksums(folder);
  const std::string frame3 = FileBytes(folder / "f_0003.png");
  // Frames 1 and 3 removed; 0 and 2 stay on disk.
  std::filesystem::remove(folder / "f_0001.png");
  std::filesystem::remove(folder / "f_0003.png");

  std::vector<std::string> again = args;
  again.push_back("--skip-existing");
  // The same arguments plus --skip-existing, into the same folder.
  const Outcome run = Render(folder, again);
  ASSERT_EQ(run.status, kExitOk) << run.err;
  const nlohmann::json report = ReadJson(folder / "report.json");
  EXPECT_EQ(report["summary"]["skipped"], 2);
  std::vector<std::string> statuses;
  for (const auto& frame : report["frames"]) statuses.push_back(frame["status"]);
  // One entry per frame in frame order: existing files are skipped, missing ones rendered.
  EXPECT_EQ(statuses, (std::vector<std::string>{"skipped", "rendered", "skipped", "rendered"}));
  // The re-rendered frames have the checksums they had in the first run.
  EXPECT_EQ(report["frames"][1]["checksum"], first[1]);
  EXPECT_EQ(report["frames"][3]["checksum"], first[3]);
  EXPECT_EQ(report["summary"]["skipped"], 2);
  // The re-written file is byte for byte the first run's.
  EXPECT_EQ(FileBytes(folder / "f_0003.png"), frame3);

  // Everything there: nothing rendered, still a success. A movie or null output cannot be resumed.
  EXPECT_EQ(Render(folder, again).status, kExitOk);
  // Every file is there, so all four frames are skipped and the run still succeeds.
  EXPECT_EQ(ReadJson(folder / "report.json")["summary"]["skipped"], 4);
  // A movie cannot be resumed frame by frame, so --skip-existing with one is refused.
  const Outcome movie = Render(folder, {"--skip-existing", "--output", (folder / "m.gif").string()});
  EXPECT_EQ(movie.status, kExitBadInput);
  EXPECT_NE(movie.err.find("--skip-existing needs image files"), std::string::npos) << movie.err;
}

// A shot rendered as three shares (one interleaved run of two) merges into the one-process render.
TEST(FxhostCli, SharesOfAShotMergeIntoTheWholeRender) {
  TempFolder whole("whole"), shares("shares");
  // Ten keyframed frames with no files; the whole render's checksums are the reference.
  const std::vector<std::string> shot{"--frames", "0-9", "--set", "Time=0@0,5@9", "--output", "null"};
  ASSERT_EQ(Render(whole, shot).status, kExitOk);

  // Runs one share of the shot with its own report in the shares folder and gives back only the
  // exit status.
  auto share = [&](const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args{"render", "--quiet",  "--size",
                                  "64x36",  "--report", (shares / name).string()};
    args.insert(args.end(), shot.begin(), shot.end());
    args.insert(args.end(), extra.begin(), extra.end());
    return Fxhost(args).status;
  };
  // Without --interleave, share 0/2 is a block of frames; the merge below with a alone shows it is
  // 0-4.
  ASSERT_EQ(share("a.json", {"--share", "0/2"}), kExitOk);
  ASSERT_EQ(share("b.json", {"--share", "0/2", "--interleave"}), kExitOk);  // 0,2,4,6,8 again
  ASSERT_EQ(share("c.json", {"--share", "1/2", "--interleave"}), kExitOk);  // 1,3,5,7,9
  const std::string a = (shares / "a.json").string(), b = (shares / "b.json").string(),
                    c = (shares / "c.json").string(), merged = (shares / "merged.json").string();
  // Half of 10 frames.
  EXPECT_EQ(ReadJson(a)["frames"].size(), 5u);

  // Frames 0-4 are in both a and b; the merge counts each frame once.
  const Outcome merge = Fxhost({"report", "merge", a, b, c, "--frames", "0-9", "--output", merged});
  EXPECT_EQ(merge.status, kExitOk) << merge.out << merge.err;
  // The first line counts the frames in the range given, and "shot complete" follows only when
  // none is missing.
  EXPECT_EQ(merge.out,
            "10 frames: 10 rendered, 0 skipped, 0 unreported, 0 failed, 0 missing (from 3 reports)\nshot "
            "complete\n");
  const nlohmann::json merged_report = ReadJson(merged);
  std::vector<std::string> lines;
  for (const auto& frame : merged_report["frames"]) lines.push_back(frame["checksum"]);
  // Merged frames in frame order carry the same checksums as the one-process render.
  EXPECT_EQ(lines, Checksums(whole));

  // Frames no report has: the merge names them and fails.
  const Outcome incomplete = Fxhost({"report", "merge", a, "--frames", "0-11"});
  // A range past the reports' frames fails the merge with kExitFailed.
  EXPECT_EQ(incomplete.status, kExitFailed);
  // Report a holds 0-4, so 5-11 is missing from the range 0-11.
  EXPECT_NE(incomplete.out.find("\nmissing: 5-11\n"), std::string::npos) << incomplete.out;
  // An unreadable frame range is bad input, not a failed merge.
  EXPECT_EQ(Fxhost({"report", "merge", a, "--frames", "0-x"}).status, kExitBadInput);

  // More tasks than frames: a task with none renders nothing and succeeds; its report tells the depth
  // asked for in bits, as every other report does.
  const Outcome none = Fxhost({"render", "--frames", "0-1", "--share", "2/3", "--depth", "16", "--output",
                               "null", "--report", (shares / "none.json").string()});
  // Share 2 of 3 over two frames gets none, and succeeds.
  EXPECT_EQ(none.status, kExitOk) << none.err;
  const nlohmann::json none_report = ReadJson(shares / "none.json");
  EXPECT_TRUE(none_report["frames"].empty());
  // Its report still gives the depth asked for, 16.
  EXPECT_EQ(none_report["run"]["depth"], 16);
  // The share index must be below the count, so 3/3 is refused.
  EXPECT_EQ(Fxhost({"render", "--share", "3/3", "--output", "null"}).status, kExitBadInput);
}

}  // namespace
}  // namespace fxhost
