// The sound of a movie layer in fxhost's movies: copied as it is coded, cut to the frames rendered and
// in step with them, or left out with a note where the output cannot carry it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fxhost/files/program.h"
#include "fxhost_cli/run_fxhost.h"

namespace fxhost {
namespace {

using testing::TempFolder;

#if ZELKRA_IMAGE_FILES

// 48 frames at 24 fps of 64x36 with two seconds of 48 kHz mono sound, a chirp that never repeats (so
// a part of it shows where it was cut), coded as `audio` ("pcm_s16le", "aac"), starting `late` seconds
// after the first frame.
bool MakeClip(const std::filesystem::path& path, const std::string& audio, const std::string& late = "0") {
  const auto ffmpeg = FindProgram("ffmpeg");
  return ffmpeg && RunProgram({ffmpeg->string(),
                               "-hide_banner",
                               "-loglevel",
                               "error",
                               "-nostdin",
                               "-y",
                               "-f",
                               "lavfi",
                               "-i",
                               "testsrc2=s=64x36:r=24",
                               "-itsoffset",
                               late,
                               "-f",
                               "lavfi",
                               "-i",
                               "aevalsrc='sin(n*n/4e6)':s=48000:d=2",
                               "-frames:v",
                               "48",
                               "-c:v",
                               "mpeg4",
                               "-c:a",
                               audio,
                               path.string()}) == 0;
}

// What ffprobe says of a movie's sound: "codec start duration", "" for none.
std::string ProbeSound(const std::string& movie, const TempFolder& folder) {
  const std::string probe = (folder / "sound.txt").string();
  const std::string command =
      "ffprobe -v error -select_streams a -show_entries stream=codec_name,start_time,"
      "duration -of csv=p=0 \"" +
      movie + "\" > \"" + probe + "\"";
  if (std::system(command.c_str()) != 0) return "ffprobe failed";
  std::string text = FileBytes(probe);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// A movie's sound decoded to 16-bit mono samples, as bytes.
std::string Samples(const std::string& movie, const TempFolder& folder) {
  const std::string raw = (folder / "samples.raw").string();
  const auto ffmpeg = FindProgram("ffmpeg");
  if (!ffmpeg || RunProgram({ffmpeg->string(), "-hide_banner", "-loglevel", "error", "-nostdin", "-y", "-i",
                             movie, "-map", "0:a", "-f", "s16le", "-ac", "1", raw}) != 0)
    return "ffmpeg failed";
  return FileBytes(raw);
}

TEST(MovieSound, GoesIntoMoviesThatTakeItAndIsNamedWhereItCannot) {
  if (!FindProgram("ffmpeg") || !FindProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-sound");
  const std::string pcm = (folder / "layer_pcm.mov").string(), aac = (folder / "layer_aac.mp4").string();
  ASSERT_TRUE(MakeClip(pcm, "pcm_s16le"));
  ASSERT_TRUE(MakeClip(aac, "aac"));
  const std::string late = (folder / "layer_late.mov").string();
  ASSERT_TRUE(MakeClip(late, "pcm_s16le", "0.5"));
  struct Case {
    std::string layer, frames, output;
    std::vector<std::string> more;
    std::string sound;  // "codec,start,duration" as ffprobe says; "" for none
    std::string note;   // in the run's notes, "" for none
  };
  const Case cases[] = {
      {pcm, "12-35", "cut.mov", {}, "pcm_s16le,0.000000,1.000000", ""},
      {pcm + "@+6", "6-29", "offset.mov", {}, "pcm_s16le,0.000000,1.000000", ""},
      {late, "0-23", "late.mov", {}, "pcm_s16le,0.500000,0.500000", ""},
      {aac, "12-35", "aac.mp4", {}, "aac", ""},
      {aac, "12-35", "aac.mov", {}, "aac", ""},
      {pcm, "0-23", "silent.mov", {"--no-audio"}, "", ""},
      {pcm, "0-23", "pcm.mp4", {}, "", "a .mp4 movie does not take pcm_s16le as it is (write a .mov for it)"},
      {pcm, "0-1", "still_#.png", {}, "", "image files hold none"},
      {pcm, "0-10x2", "skips.mov", {}, "", "the frames listed skip frame numbers"},
      {pcm,
       "0-23",
       "fast.mov",
       {"--fps", "25"},
       "",
       "the movie plays at 25 fps, the layer's frames at 24 fps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const std::string output = (folder / c.output).string();
    std::vector<std::string> args{"render", "--layer", c.layer, "--frames", c.frames, "-o", output};
    args.insert(args.end(), c.more.begin(), c.more.end());
    const Outcome run = Fxhost(args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const std::string expected_note = c.note.empty() ? "" : "is not written: " + c.note;
    if (c.note.empty()) {
      EXPECT_EQ(run.err.find("sound of"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(expected_note), std::string::npos) << run.err;
    }
    if (c.output.ends_with(".png")) continue;
    const std::string sound = ProbeSound(output, folder);
    if (c.sound == "aac") {
      // Whole packets of 1024 samples (21 ms) that overlap the second the frames span.
      ASSERT_TRUE(sound.starts_with("aac,")) << sound;
      const double start = std::stod(sound.substr(4)),
                   duration = std::stod(sound.substr(sound.rfind(',') + 1));
      EXPECT_LE(std::abs(start), 0.022) << sound;
      EXPECT_NEAR(duration, 1.0, 0.045) << sound;
    } else {
      EXPECT_EQ(sound, c.sound);
    }
  }

  // PCM is cut to the sample: the second under frames 12-35 (with the offset, frames 6-29 of the render
  // read the same ones), from sample 24000 of the layer's.
  const std::string layer = Samples(pcm, folder);
  ASSERT_GE(layer.size(), 72000u * 2);
  const std::string under_frames = layer.substr(24000 * 2, 48000 * 2);
  EXPECT_TRUE(Samples((folder / "cut.mov").string(), folder) == under_frames);
  EXPECT_TRUE(Samples((folder / "offset.mov").string(), folder) == under_frames);
}

#endif

}  // namespace
}  // namespace fxhost
