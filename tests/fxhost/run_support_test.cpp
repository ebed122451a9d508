// What a render runs on besides the plug-in: the worker pool, progress, the report and movies.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "effect_params.h"
#include "fxhost/core/input_error.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/movie_reader.h"
#include "fxhost/files/movie_writer.h"
#include "fxhost/files/program.h"
#include "fxhost/files/test_card.h"
#include "fxhost/frames/progress.h"
#include "fxhost/frames/report.h"
#include "fxhost/frames/run_summary.h"
#include "fxhost/frames/worker_pool.h"
#include "host/world_convert.h"

namespace fxhost {
namespace {

TEST(WorkerPool, ResultsInItemOrderWhateverTheThreads) {
  for (int jobs : {1, 2, 7}) {
    std::vector<int> results(50, -1);
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    RunParallel(results.size(), jobs, [&](std::size_t i) {
      const int now = ++running;
      most = std::max(most.load(), now);
      std::this_thread::sleep_for(std::chrono::microseconds((i * 37) % 200));
      results[i] = static_cast<int>(i * i);
      --running;
    });
    for (std::size_t i = 0; i < results.size(); ++i) ASSERT_EQ(results[i], static_cast<int>(i * i)) << jobs;
    EXPECT_LE(most.load(), jobs);
  }
  EXPECT_GE(DefaultJobs(), 1);
}

TEST(WorkerPool, AFailingTaskStopsNewWorkAndIsRethrown) {
  std::atomic<int> started{0};
  try {
    RunParallel(1000, 3, [&](std::size_t i) {
      ++started;
      if (i == 5) throw std::runtime_error("frame 5");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    ADD_FAILURE() << "the failure was lost";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "frame 5");
  }
  EXPECT_LT(started.load(), 500);  // 1000 tasks of 1 ms on 3 threads would take over 300 ms
}

TEST(Progress, OnePlainLinePerFrameOrFailuresOnly) {
  FrameResult ok{3, true, 0, "", 0.25, "3, 8, 4x4, 0x00000001", "out/f_0003.png", {}, 0.3125};
  FrameResult failed{4, false, 512, "Memory Error!", 0.1, "", "", {}};
  std::ostringstream lines;
  Progress plain(2, ProgressMode::kLines, lines);
  plain.FrameDone(ok);
  plain.FrameDone(failed);
  plain.Finish();
  EXPECT_EQ(lines.str(),
            "frame 3: ok, 0.312 s (render 0.250 s), out/f_0003.png\nframe 4: FAILED, result "
            "PF_Err_INTERNAL_STRUCT_DAMAGED (512), Memory Error!\n");

  std::ostringstream quiet;
  Progress q(2, ProgressMode::kQuiet, quiet);
  q.FrameDone(ok);
  q.FrameDone(failed);
  EXPECT_EQ(quiet.str(), "frame 4: FAILED, result PF_Err_INTERNAL_STRUCT_DAMAGED (512), Memory Error!\n");

  EXPECT_EQ(ProgressLine(12, 24, 4.0), "frames 12/24  3.0 fps  0:04 left");
  EXPECT_EQ(ProgressLine(1, 24, 0.0), "frames 1/24  0.0 fps");  // no time measured yet: no estimate
  EXPECT_EQ(ProgressLine(24, 24, 4.0), "frames 24/24  6.0 fps");
  EXPECT_EQ(FormatDuration(3723), "1:02:03");
}

TEST(Progress, SummaryLineCountsDoneSkippedAndFailed) {
  std::vector<FrameResult> frames(6);
  for (int i : {0, 1, 2, 3}) frames[i].succeeded = true;
  frames[3].skipped = true;  // its output was there
  EXPECT_EQ(CountFrames(frames), (RunCounts{3, 1, 2}));
  // Frames per second over the frames rendered (done and failed), not the skipped ones.
  EXPECT_EQ(SummaryLine(CountFrames(frames), 2.0),
            "fxhost: 6 frames: 3 done, 1 skipped, 2 failed; 2.00 s, 2.5 fps");
  EXPECT_EQ(SummaryLine(CountFrames(frames), 3723),
            "fxhost: 6 frames: 3 done, 1 skipped, 2 failed; 1:02:03, 0.0 fps");
  EXPECT_EQ(SummaryLine(RunCounts{}, 0), "fxhost: 0 frames: 0 done, 0 skipped, 0 failed; 0.00 s, 0.0 fps");
}

TEST(Report, FramesAndSummary) {
  const std::vector<FrameResult> frames = {
      {0, true, 0, "", 0.5, "0, 8, 4x4, 0x0000abcd", "f_0.png", {}, 0.75},
      {1, false, 512, "Memory Error!", 0.25, "", "", {{"handles", 2}}},
  };
  const RunInfo run{"p.so",    {"fxhost", "render"}, 8,       4,  4, 24, 2,
                    "f_#.png", "after-effects",      "smart", "", ""};
  const nlohmann::json report = ReportJson(run, frames, 2.0, {{"handles", 1}});
  EXPECT_EQ(report["frames"][1]["result"], 512);
  EXPECT_EQ(report["frames"][1]["held"]["handles"], 2);
  EXPECT_EQ(report["frames"][0]["checksum"], "0, 8, 4x4, 0x0000abcd");
  EXPECT_EQ(report["frames"][0]["seconds"], 0.75);
  EXPECT_EQ(report["frames"][0]["render_seconds"], 0.5);
  EXPECT_EQ(report["summary"]["failed"], 1);
  EXPECT_EQ(report["summary"]["failed_frames"], nlohmann::json::array({1}));
  EXPECT_EQ(report["summary"]["frames_per_second"], 1.0);
  EXPECT_EQ(report["summary"]["held_at_end"]["handles"], 1);
}

// A stop asked while another program runs (ffmpeg making a movie) ends that program instead of waiting.
TEST(Program, AStopEndsTheProgramItWaitsFor) {
  const auto sleep = FindProgram("sleep");
  if (!sleep) GTEST_SKIP() << "no sleep program";
  static std::atomic<int> asked{0};
  EXPECT_EQ(RunProgram({sleep->string(), "600"}, [] { return ++asked > 3; }), -1);
  EXPECT_EQ(RunProgram({sleep->string(), "0"}, [] { return false; }), 0);
}

MovieSettings Settings(int width, int height, double fps, int jobs) {
  MovieSettings settings;
  settings.width = width;
  settings.height = height;
  settings.fps = fps;
  settings.jobs = jobs;
  return settings;
}

// Frames handed over from several threads in any order make one movie of them in order; an abandoned
// movie or one whose frames did not all arrive leaves nothing.
TEST(Movie, FramesInAnyOrderMakeOneMovieAndFailuresLeaveNothing) {
#if ZELKRA_IMAGE_FILES
  const testing::TempFolder folder("movie");
  for (const char* name : {"demo.gif", "demo.mov", "demo.mp4"}) {
    const OutputSpec spec = ParseOutputSpec((folder / name).string(), 9);
    MovieWriter writer(spec, Settings(63, 35, 12, 3));
    RunParallel(9, 3, [&](std::size_t i) {
      std::this_thread::sleep_for(std::chrono::milliseconds((8 - i) * 3));  // later frames come first
      writer.WriteFrame(i, MakeTestCard({63, 35}, host::PixelDepth::k8Bit));
    });
    writer.Finish(9);
    EXPECT_GT(std::filesystem::file_size(folder / name), 100u) << name;
  }
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"demo.gif", "demo.mov", "demo.mp4"}));

  // A rendered frame's padded rows make the same movie as the same pixels unpadded.
  const host::WorldBuffer card = MakeTestCard({63, 35}, host::PixelDepth::k8Bit);
  const std::ptrdiff_t stride = 63 * 4 + 12;
  std::vector<std::byte> argb(static_cast<std::size_t>(stride) * 35);
  for (int y = 0; y < 35; ++y) std::memcpy(argb.data() + y * stride, FrameRows(card).row(y), 63 * 4);
  const FrameRows rows{argb.data(), stride, 63, 35, host::PixelDepth::k8Bit};
  std::string bytes[2];
  for (int way = 0; way < 2; ++way) {
    const std::filesystem::path path = folder / ("way" + std::to_string(way) + ".mov");
    MovieWriter writer(ParseOutputSpec(path.string(), 2), Settings(63, 35, 24, 1));
    for (std::size_t i = 0; i < 2; ++i) writer.WriteFrame(i, way == 0 ? rows : FrameRows(card));
    writer.Finish(2);
    std::ifstream in(path, std::ios::binary);
    bytes[way].assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_GT(bytes[0].size(), 1000u);
  EXPECT_TRUE(bytes[0] == bytes[1]) << "padded and plain rows make different movies";

  const testing::TempFolder failed("movie-failed");
  const OutputSpec spec = ParseOutputSpec((failed / "m.mov").string(), 3);
  {
    MovieWriter abandoned(spec, Settings(64, 36, 24, 2));
    abandoned.WriteFrame(0, MakeTestCard({64, 36}, host::PixelDepth::k8Bit));
    abandoned.Abandon();
    abandoned.WriteFrame(1, MakeTestCard({64, 36}, host::PixelDepth::k8Bit));
    EXPECT_THROW(abandoned.Finish(2), std::runtime_error);
  }
  {
    MovieWriter short_of_frames(spec, Settings(64, 36, 24, 2));
    short_of_frames.WriteFrame(0, MakeTestCard({64, 36}, host::PixelDepth::k16Bit));
    EXPECT_THROW(short_of_frames.Finish(3), std::runtime_error);
  }
  { MovieWriter never_finished(spec, Settings(64, 36, 24, 2)); }
  EXPECT_TRUE(failed.Files().empty());
#else
  EXPECT_THROW(MovieWriter(ParseOutputSpec("m.mov", 1), MovieSettings{}), InputError);
#endif
}

// A codec that shares chroma between columns (4:2:2) or columns and rows (4:2:0) pads an odd-sized
// frame with black, and the last odd column and row share their chroma with that black alone, not with
// whatever lies past them. A frame white but for red at the start of each row: its right part, whose
// chroma is neutral as black's is, stays white to the last pixel.
TEST(Movie, AnOddSizedFrameIsPaddedWithBlackAndNothingElse) {
#if ZELKRA_IMAGE_FILES
  const testing::TempFolder folder("movie-odd");
  host::WorldBuffer white(63, 35, host::PixelDepth::k8Bit);
  for (int y = 0; y < 35; ++y) {
    int x = 0;
    for (PF_Pixel8& p : white.row<PF_Pixel8>(y))
      p = x++ < 4 ? PF_Pixel8{255, 255, 0, 0} : PF_Pixel8{255, 255, 255, 255};
  }
  for (const char* name : {"odd.mp4", "odd.mov"}) {
    const std::filesystem::path path = folder / name;
    MovieSettings settings = Settings(63, 35, 24, 1);
    if (path.extension() == ".mov") settings.codec = "prores_422hq";
    if (path.extension() == ".mp4") settings.crf = 0;  // lossless: no ringing where white meets black
    MovieWriter writer(ParseOutputSpec(path.string(), 2), settings);
    for (std::size_t i = 0; i < 2; ++i) writer.WriteFrame(i, white);
    writer.Finish(2);
    MovieReader reader(path);
    ASSERT_GE(reader.width(), 63);
    ASSERT_GE(reader.height(), 35);
    for (int index = 0; index < 2; ++index) {
      const host::WorldBuffer frame = host::convert_world(reader.Frame(index), host::PixelDepth::k8Bit);
      int worst = 0;
      for (int y = 0; y < 35; ++y) {
        const auto row = frame.row<PF_Pixel8>(y);
        for (int x = 32; x < 63; ++x) {
          const PF_Pixel8& p = row[static_cast<std::size_t>(x)];
          worst = std::max({worst, 255 - p.red, 255 - p.green, 255 - p.blue});
        }
      }
      EXPECT_LE(worst, 3) << name << " frame " << index;
    }
  }
#endif
}

}  // namespace
}  // namespace fxhost
