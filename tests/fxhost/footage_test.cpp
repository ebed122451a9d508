// Footage: movies read frame-exactly, frame offsets of layers, the frames a sequence has, colour
// spaces and their conversions, and what a movie written does differently from the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>

#include "effect_params.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/layer_pictures.h"
#include "fxhost/files/movie_reader.h"
#include "fxhost/files/movie_writer.h"
#include "fxhost/files/program.h"
#include "fxhost/files/test_card.h"
#include "fxhost/frames/frame_ranges.h"
#include "fxhost/frames/layer_time.h"
#include "sampling/channel.h"
#include "test_movies.h"
#include "world_pixels.h"

namespace fxhost {
namespace {

using testing::MakeMovie;
using testing::TempFolder;

TEST(LayerOffset, FollowsTheNameUnlessTheWholeNameIsAFile) {
  TempFolder folder("offset");
  std::ofstream(folder / "logo@+2.png") << "x";
  const std::string base = folder.path().string();
  struct Case {
    std::string text;
    LayerSource::Kind kind;
    std::string path;  // relative to the folder
    int offset;
  };
  const std::vector<Case> cases{
      {"plate.png@+3", LayerSource::Kind::kFile, "plate.png", 3},
      {"shot/f_%04d.png@+1", LayerSource::Kind::kSequence, "shot/f_%04d.png", 1},
      {"clip.MOV@-12", LayerSource::Kind::kMovie, "clip.MOV", -12},
      {"icon@2x.png", LayerSource::Kind::kFile, "icon@2x.png", 0},
      {"logo@+2.png", LayerSource::Kind::kFile, "logo@+2.png", 0},
      {"clip.mkv", LayerSource::Kind::kMovie, "clip.mkv", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const LayerSource source = ParseLayerSource(c.text, {}, folder.path());
    EXPECT_EQ(source.kind, c.kind);
    EXPECT_EQ(source.path, (folder / c.path).string());
    EXPECT_EQ(source.offset, c.offset);
    EXPECT_EQ(LayerSourceText(source), c.text);  // kept as given
  }
  EXPECT_EQ(ParseLayerSource("/abs/plate.png", {}, folder.path()).path, "/abs/plate.png");
  EXPECT_EQ(ParseLayerSource("plate.png", {}).path, "plate.png");
  EXPECT_THROW(ParseLayerSource("plate.png@+99999999999", {}), InputError);
  EXPECT_EQ(FileFrameFor(ParseLayerSource("f_####.png@-5", {}), 2), -3);
}

TEST(ExistingFrames, ListsTheSequenceFramesOnDisk) {
  TempFolder folder("frames");
  for (int frame : {1, 2, 3, 7, 10, 11}) {
    char name[32];
    std::snprintf(name, sizeof name, "f_%04d.png", frame);
    std::ofstream(folder / name) << "x";
  }
  std::ofstream(folder / "f_12.png") << "x";    // not padded as the pattern pads
  std::ofstream(folder / "g_0004.png") << "x";  // another sequence
  const auto pattern = ParseFramePattern((folder / "f_####.png").string());
  const std::vector<int> frames = ExistingFrames(*pattern);
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 7, 10, 11}));
  EXPECT_EQ(FrameRangesText(frames), "1-3,7,10-11");
  EXPECT_EQ(FrameRangesText(std::vector<int>{-2, -1, 0}), "-2-0");

  // A sequence numbered from 1 rendered from frame 0: the error names what exists; the offset reads it.
  try {
    LayerPictures pictures(ParseLayerSource((folder / "f_####.png").string(), {}), std::vector<int>{0, 1, 2},
                           "--layer");
    ADD_FAILURE() << "frame 0 does not exist";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("f_0000.png\" does not exist (the sequence has frames 1-3,7,10-11"),
              std::string::npos)
        << e.what();
  }
}

#if ZELKRA_IMAGE_FILES

// The grey level each test movie frame has: frame N is N * 5 (see MakeMovie).
int LevelOf(const host::WorldBuffer& image) {
  return host::visit_depth(image.depth(), [&]<typename Pixel>() {
    const Pixel& p = image.at<Pixel>(image.width() / 2, image.height() / 2);
    return static_cast<int>(std::lround(sampling::convert_channel<float>(p.red) * 255.0));
  });
}

TEST(MovieReader, ReadsEveryFrameExactlyInAnyOrder) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-in");
  struct Case {
    std::string name;
    std::string codec;  // ffmpeg arguments
    host::PixelDepth depth;
  };
  const std::vector<Case> cases{
      // Key frames every 7 frames and B-frames: seeking must land on the exact frame.
      {"clip.mp4", "-c:v libx264 -g 7 -bf 2 -pix_fmt yuv420p", host::PixelDepth::k8Bit},
      {"clip.mov", "-c:v prores_ks -profile:v 4444 -pix_fmt yuva444p10le", host::PixelDepth::k16Bit},
      // Matroska keeps no frame count: the packets are counted.
      {"clip.mkv", "-c:v ffv1 -pix_fmt yuv420p", host::PixelDepth::k8Bit},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = folder / c.name;
    ASSERT_TRUE(MakeMovie(path, 48, 64, 36, c.codec));
    MovieReader movie(path);
    EXPECT_EQ(movie.frame_count(), 48);
    EXPECT_EQ(movie.depth(), c.depth);
    EXPECT_EQ(movie.colour_space(), "sRGB");
    for (int frame : {0, 1, 2, 10, 3, 40, 47, 20, 21, 22, 5, 46, 47, 0}) {
      const host::WorldBuffer image = movie.Frame(frame);
      EXPECT_EQ(image.width(), 64);
      EXPECT_NEAR(LevelOf(image), frame * 5, 2) << "frame " << frame;
    }
    EXPECT_THROW(movie.Frame(48), InputError);
  }
  EXPECT_THROW(MovieReader(folder / "missing.mov"), InputError);
}

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Runs ffmpeg with `args` (quiet, overwriting); whether it succeeded.
bool Ffmpeg(std::vector<std::string> args) {
  args.insert(args.begin(),
              {FindProgram("ffmpeg")->string(), "-hide_banner", "-loglevel", "error", "-nostdin", "-y"});
  return RunProgram(args) == 0;
}

// A movie's colour tags give its space and the matrix its pixels are read with; a high dynamic range
// transfer is refused when it is opened.
TEST(MovieReader, ColourTagsNameTheSpaceAndTheMatrix) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("colour-tags");
  struct Case {
    std::string primaries, transfer, matrix;  // ffmpeg's names; matrix "" for an untagged movie
    std::string space, tags;                  // read; space "" when refused, tags then the message
  };
  const std::vector<Case> cases{
      {"bt709", "bt709", "bt709", "Rec709",
       "BT.709 primaries, BT.709 transfer, BT.709 matrix, limited range"},
      {"smpte170m", "smpte170m", "smpte170m", "Rec709",
       "BT.601 primaries, BT.601 transfer, BT.601 matrix, limited range"},
      {"bt2020", "bt2020-10", "bt2020nc", "Rec709",
       "BT.2020 primaries, BT.2020 transfer, BT.2020 matrix, limited range"},
      {"bt709", "linear", "bt709", "linear",
       "BT.709 primaries, linear transfer, BT.709 matrix, limited range"},
      {"", "", "", "sRGB", ""},
      {"bt2020", "smpte2084", "bt2020nc", "", "its transfer is PQ (SMPTE ST 2084)"},
      {"bt2020", "arib-std-b67", "bt2020nc", "", "its transfer is HLG (ARIB STD-B67)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.transfer.empty() ? "untagged" : c.transfer);
    const std::filesystem::path path = folder / ("red_" + c.transfer + ".mkv");
    // Pure red converted to YUV with the tagged matrix: another matrix reads it back as 231-244 red,
    // with up to 14 of green.
    std::vector<std::string> args{"-f",        "lavfi", "-i",   "color=c=red:s=16x16:r=24",
                                  "-frames:v", "1",     "-c:v", "ffv1"};
    if (c.matrix.empty()) {
      args.insert(args.end(), {"-pix_fmt", "yuv444p"});
    } else {
      args.insert(args.end(), {"-vf",
                               "scale=out_color_matrix=" + (c.matrix == "bt2020nc" ? "bt2020" : c.matrix) +
                                   ":out_range=tv,format=yuv444p",
                               "-color_primaries", c.primaries, "-color_trc", c.transfer, "-colorspace",
                               c.matrix, "-color_range", "tv"});
    }
    args.push_back(path.string());
    ASSERT_TRUE(Ffmpeg(args));
    if (c.space.empty()) {
      try {
        MovieReader refused(path);
        ADD_FAILURE() << "read";
      } catch (const InputError& e) {
        EXPECT_NE(std::string(e.what()).find(c.tags), std::string::npos) << e.what();
      }
      continue;
    }
    MovieReader movie(path);
    EXPECT_EQ(movie.colour_space(), c.space);
    EXPECT_EQ(movie.colour_tags(), c.tags);
    const host::WorldBuffer red = movie.Frame(0);
    const PF_Pixel pixel = red.at<PF_Pixel>(8, 8);
    EXPECT_GE(pixel.red, 250);
    EXPECT_LE(std::max(pixel.green, pixel.blue), 3);
  }
}

// A grey source whose frame N has level N * 5 + `base`, as MakeMovie's.
std::string GreySource(int base = 0) {
  return "color=c=black:s=64x48:r=24,format=rgba,geq=r='N*5+" + std::to_string(base) + "':g='N*5+" +
         std::to_string(base) + "':b='N*5+" + std::to_string(base) + "':a=255";
}

// Movies whose frames are not simply N / rate apart: frame F is the F-th frame the movie shows, counted
// before anything is decoded, and a frame that cannot be shown as it was made is an error.
TEST(MovieReader, FramesAreTheOnesTheMovieShows) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-timing");
  struct Case {
    std::string name;
    std::function<bool(const std::filesystem::path&)> make;
    int frames;                               // as the movie shows them
    std::vector<std::pair<int, int>> levels;  // frame, its grey level, read in this order
    std::string refused;                      // opening or reading refused with this, instead
    std::uint64_t max_bytes = kNoMemoryLimit;
  };
  const auto h264 = std::vector<std::string>{"-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv420p"};
  const auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<Case> cases{
      {"variable rate: 12 frames 1/24 s apart, then 8 frames 2/24 s apart",
       [&](const std::filesystem::path& p) {
         return Ffmpeg(with({"-f", "lavfi", "-i", GreySource(), "-frames:v", "20", "-vf",
                             "setpts='if(lt(N,12),N,12+2*(N-12))/24/TB'", "-fps_mode", "passthrough"},
                            with(h264, {p.string()})));
       },
       20,
       {{2, 10}, {13, 65}, {19, 95}, {12, 60}},
       ""},
      {"two clips joined into one transport stream, with B-frames",
       [&](const std::filesystem::path& p) {
         const auto a = folder / "a.ts", b = folder / "b.ts";
         const std::vector<std::string> codec{"-c:v", "libx264", "-qp", "0",        "-bf",
                                              "2",    "-g",      "6",   "-pix_fmt", "yuv420p"};
         if (!Ffmpeg(
                 with({"-f", "lavfi", "-i", GreySource(), "-frames:v", "12"}, with(codec, {a.string()}))) ||
             !Ffmpeg(
                 with({"-f", "lavfi", "-i", GreySource(120), "-frames:v", "12"}, with(codec, {b.string()}))))
           return false;
         std::ofstream(p, std::ios::binary)
             << std::ifstream(a, std::ios::binary).rdbuf() << std::ifstream(b, std::ios::binary).rdbuf();
         return true;
       },
       24,
       {{0, 0}, {5, 25}, {12, 120}, {23, 175}, {3, 15}, {14, 130}},
       ""},
      {"an mp4 cut with an edit list from its 13th frame",
       [&](const std::filesystem::path& p) {
         const auto whole = folder / "whole.mp4";
         return Ffmpeg(with({"-f", "lavfi", "-i", GreySource(), "-frames:v", "24", "-g", "24"},
                            with(h264, {whole.string()}))) &&
                Ffmpeg({"-ss", "0.5", "-i", whole.string(), "-c", "copy", p.string()});
       },
       12,
       {{0, 60}, {11, 115}, {5, 85}},
       ""},
      {"a picture beyond the memory budget, refused from its header",
       [&](const std::filesystem::path& p) {
         return Ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=6000x6000:r=24", "-frames:v", "1", "-c:v",
                        "mjpeg", p.string()});
       },
       1,
       {},
       "decoding its 6000x6000 frames needs",
       50u << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path =
        folder / (std::to_string(&c - cases.data()) + (c.name.starts_with("two") ? ".ts" : ".mp4"));
    ASSERT_TRUE(c.make(path));
    try {
      MovieReader movie(path, c.max_bytes);
      EXPECT_EQ(c.refused, "") << "not refused";
      EXPECT_EQ(movie.frame_count(), c.frames);
      for (const auto& [frame, level] : c.levels) EXPECT_NEAR(LevelOf(movie.Frame(frame)), level, 2) << frame;
    } catch (const InputError& e) {
      EXPECT_NE(c.refused, "") << e.what();
      EXPECT_NE(std::string(e.what()).find(c.refused), std::string::npos) << e.what();
    }
  }
}

// A quarter turn in the display matrix is applied as players apply it: 64x48 stored, 48x64 shown,
// the stored left half (white) on top.
TEST(MovieReader, ADisplayMatrixTurnsThePicture) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-turned");
  const auto path = folder / "turned.mp4";
  ASSERT_TRUE(
      Ffmpeg({"-f", "lavfi", "-i",
              "color=c=black:s=64x48:r=24,format=rgba,geq=r='if(lt(X,32),255,0)':g='if(lt(X,32),255,"
              "0)':b='if(lt(X,32),255,0)':a=255",
              "-frames:v", "1", "-c:v", "libx264", "-qp", "0", "-pix_fmt", "yuv444p", path.string()}));
  // The track header's matrix of a phone turned a quarter clockwise (what its camera writes).
  std::string bytes = FileBytes(path);
  const std::size_t header = bytes.find("tkhd");
  ASSERT_NE(header, std::string::npos);
  std::string matrix;
  for (const std::int32_t v : {0, 65536, 0, -65536, 0, 0, 0, 0, 1 << 30}) {
    const auto u = static_cast<std::uint32_t>(v);
    matrix += {static_cast<char>(u >> 24), static_cast<char>(u >> 16), static_cast<char>(u >> 8),
               static_cast<char>(u)};
  }
  bytes.replace(header + 4 + 40, matrix.size(),
                matrix);  // after version, times, track, duration, layer, volume
  std::ofstream(path, std::ios::binary) << bytes;

  MovieReader movie(path);
  EXPECT_EQ(movie.width(), 48);
  EXPECT_EQ(movie.height(), 64);
  const host::WorldBuffer frame = movie.Frame(0);
  ASSERT_EQ(frame.depth(), host::PixelDepth::k8Bit);
  ASSERT_EQ(frame.width(), 48);
  EXPECT_GT(frame.at<PF_Pixel>(24, 4).red, 200);  // top: the stored left half
  EXPECT_LT(frame.at<PF_Pixel>(24, 60).red, 50);  // bottom: the stored right half
}

// A key frame damaged on the disk: the frames the decoder can only conceal are errors, not pictures.
TEST(MovieReader, AFrameTheDecoderFlagsDamagedIsRefused) {
  if (!FindProgram("ffmpeg") || !FindProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-damaged");
  const auto path = folder / "damaged.mp4";
  ASSERT_TRUE(Ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x120:r=24", "-frames:v", "6", "-g", "24", "-c:v",
                      "libx264", "-pix_fmt", "yuv420p", path.string()}));
  // The first packet's place in the file, from ffprobe: its middle is turned over.
  const auto probe = folder / "packets.txt";
  ASSERT_EQ(RunProgram({"sh", "-c",
                        FindProgram("ffprobe")->string() +
                            " -v error -select_streams v -show_entries packet=pos,size -of csv=p=0 '" +
                            path.string() + "' > '" + probe.string() + "'"}),
            0);
  long long pos = 0, size = 0;
  char comma = 0;
  std::ifstream(probe) >> size >> comma >> pos;  // in the order of ffprobe's fields
  ASSERT_GT(size, 200);
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  file.seekp(pos + size / 2);
  file << std::string(64, '\x5a');
  file.close();

  int refused = 0;
  for (int frame = 0; frame < 6; ++frame) {
    try {
      MovieReader movie(path);
      movie.Frame(frame);
    } catch (const InputError& e) {
      ++refused;
      EXPECT_NE(std::string(e.what()).find("damaged.mp4\": "), std::string::npos) << e.what();
    }
  }
  EXPECT_GE(refused, 1) << "every frame read as good";
}

TEST(LayerPictures, MovieFramesFollowTheOffsetAndShortMoviesAreRefused) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-layer");
  ASSERT_TRUE(MakeMovie(folder / "clip.mp4", 48, 64, 36, "-c:v libx264 -g 12"));
  const std::string clip = (folder / "clip.mp4").string();
  LayerPictures pictures(ParseLayerSource(clip + "@+10", {}), std::vector<int>{0, 1, 2, 3, 4, 5}, "--layer",
                         3);
  pictures.Open();
  EXPECT_NEAR(LevelOf(pictures.first()), 50, 2);
  // Workers ask out of order; frames decoded on the way are kept for them.
  for (int frame : {1, 3, 2, 5, 4, 0}) EXPECT_NEAR(LevelOf(pictures.Picture(frame)), (frame + 10) * 5, 2);

  try {
    LayerPictures too_short(ParseLayerSource(clip, {}), std::vector<int>{0, 59}, "--layer");
    too_short.Open();
    ADD_FAILURE() << "the movie is shorter than the frames";
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("has 48 frames (0-47), the render reads its frames 0-59"),
              std::string::npos)
        << e.what();
  }
  LayerPictures before_start(ParseLayerSource(clip + "@-1", {}), std::vector<int>{0}, "--layer");
  EXPECT_THROW(before_start.Open(), InputError);
}

// A layer at another rate shows, at each render frame, its frame on screen at that time.
TEST(LayerTime, ALayerAtAnotherRateIsReadAtTheRendersTime) {
  const double ntsc_film = 24000.0 / 1001, ntsc_video = 30000.0 / 1001;
  struct Case {
    double render_rate, layer_rate;
    int frame, shown;
  };
  const std::vector<Case> cases{
      // 25 fps footage in a 23.976 render runs ahead by one frame in 24.
      {ntsc_film, 25, 0, 0},
      {ntsc_film, 25, 1, 1},
      {ntsc_film, 25, 23, 23},
      {ntsc_film, 25, 24, 25},
      {ntsc_film, 25, 100, 104},
      {ntsc_film, 25, 239, 249},
      // Slower footage holds frames; whole frames that land on a rounding error are on time.
      {25, 24, 25, 24},
      {25, 24, 26, 24},
      {ntsc_video, ntsc_film, 5, 4},
      {29.97, ntsc_film, 5, 4},
      {50, 25, 3, 1},
      {12.5, 25, 3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.layer_rate) + " in " + std::to_string(c.render_rate) + ", frame " +
                 std::to_string(c.frame));
    EXPECT_TRUE(RatesDiffer(c.render_rate, c.layer_rate));
    EXPECT_EQ(FrameAtRenderTime(c.frame, c.render_rate, c.layer_rate), c.shown);
  }
  EXPECT_FALSE(RatesDiffer(ntsc_film, 23.976));  // the same rate written two ways
  EXPECT_FALSE(RatesDiffer(24, 0));              // a movie that does not say its rate
  EXPECT_THROW(FrameAtRenderTime(2'000'000'000, 1, 1000), InputError);
}

TEST(LayerPictures, AMovieAtAnotherRateIsReadByTimeUnlessFrameForFrame) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("layer-rate");
  ASSERT_TRUE(MakeMovie(folder / "gap25.mkv", 60, 16, 16, "-vf setpts=N/25/TB -r 25 -c:v ffv1"));
  const std::string clip = (folder / "gap25.mkv").string();
  const std::vector<int> frames{0, 23, 24, 47};
  struct Case {
    std::string source;
    bool frame_for_frame;
    std::vector<int> shown;  // the movie's frame for each of `frames`
    std::string note;
  };
  const std::vector<Case> cases{
      {clip, false, {0, 23, 25, 49}, "read at the render's time (render frame 47 shows its frame 49;"},
      {clip + "@+2", false, {2, 25, 27, 51}, "render frame 47 shows its frame 51"},
      {clip, true, {0, 23, 24, 47}, "read frame for frame (--layer-rate-mode frames), slower"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source + (c.frame_for_frame ? " frame for frame" : " by time"));
    TakeFileNotes();
    LayerPictures pictures(ParseLayerSource(c.source, {}), frames, "Missing Tile Layer", 3, kNoMemoryLimit,
                           24000.0 / 1001, c.frame_for_frame);
    pictures.Open();
    const std::vector<std::string> notes = TakeFileNotes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_NE(notes[0].find("plays at 25 fps, the render at 23.976"), std::string::npos) << notes[0];
    EXPECT_NE(notes[0].find(c.note), std::string::npos) << notes[0];
    for (std::size_t i = 0; i < frames.size(); ++i)
      EXPECT_NEAR(LevelOf(pictures.Picture(frames[i])), c.shown[i] * 5, 2) << "render frame " << frames[i];
  }
  // At its own rate it needs no note.
  LayerPictures same(ParseLayerSource(clip, {}), frames, "--layer", 3, kNoMemoryLimit, 25);
  same.Open();
  EXPECT_TRUE(TakeFileNotes().empty());
}

TEST(Colour, ConvertsBetweenNamedSpacesAndKeepsSameSpacePixels) {
  const host::WorldBuffer grey = testing::WorldOf<PF_Pixel>(2, 1, {{255, 238, 238, 238}, {64, 0, 128, 255}});
  const host::WorldBuffer linear = ConvertColour(grey, "sRGB", "linear", host::PixelDepth::kFloat);
  ASSERT_EQ(linear.depth(), host::PixelDepth::kFloat);
  EXPECT_NEAR(linear.at<PF_PixelFloat>(0, 0).red, 0.8550f, 0.0005f);
  EXPECT_NEAR(linear.at<PF_PixelFloat>(1, 0).green, 0.2158f, 0.0005f);
  EXPECT_FLOAT_EQ(linear.at<PF_PixelFloat>(1, 0).alpha, 64.0f / 255.0f);  // alpha as it is
  // Back, names in any case.
  EXPECT_TRUE(testing::SamePixels(ConvertColour(linear, "Linear", "srgb", host::PixelDepth::k8Bit), grey));
  EXPECT_TRUE(testing::SamePixels(ConvertColour(grey, "sRGB", "sRGB", host::PixelDepth::k8Bit), grey));
  // Converted a band of rows at a time: a picture taller than a band is the same, row by row, as one
  // converted a row at a time.
  const host::WorldBuffer card = MakeTestCard({19, 37}, host::PixelDepth::k16Bit);
  const host::WorldBuffer whole = ConvertColour(card, "sRGB", "linear", host::PixelDepth::k8Bit);
  for (int y = 0; y < card.height(); ++y) {
    const host::WorldBuffer row =
        ConvertColour(FrameRows(card).band(y, 1), "sRGB", "linear", host::PixelDepth::k8Bit);
    ASSERT_EQ(std::memcmp(FrameRows(row).row(0), FrameRows(whole).row(y), FrameRows(row).row_bytes()), 0)
        << y;
  }
  // Handed over band by band (as a movie takes a converted frame), in float: the whole conversion's
  // values, every row once and in order, for another space and for the same one.
  for (const char* to : {"linear", "sRGB"}) {
    const host::WorldBuffer expected = ConvertColour(card, "sRGB", to, host::PixelDepth::kFloat);
    int next = 0;
    ConvertColourBands(card, "sRGB", to, [&](int first, const FrameRows& band) {
      ASSERT_EQ(first, next);
      ASSERT_EQ(band.depth, host::PixelDepth::kFloat);
      for (int y = 0; y < band.height; ++y)
        ASSERT_EQ(std::memcmp(band.row(y), FrameRows(expected).row(first + y), band.row_bytes()), 0) << to;
      next += band.height;
    });
    EXPECT_EQ(next, card.height()) << to;
  }

  EXPECT_EQ(CheckColourSpace("LINEAR", "--working-space"), "linear");
  try {
    CheckColourSpace("ACES-ish", "--working-space");
    ADD_FAILURE();
  } catch (const InputError& e) {
    EXPECT_NE(std::string(e.what()).find("--working-space: unknown colour space \"ACES-ish\""),
              std::string::npos);
  }
  const std::pair<FileFormat, host::PixelDepth> linear_files[] = {
      {FileFormat::kExr, host::PixelDepth::kFloat}, {FileFormat::kTiff, host::PixelDepth::kFloat}};
  for (const auto& [format, depth] : linear_files) EXPECT_EQ(FormatColourSpace(format, depth), "linear");
  const std::pair<FileFormat, host::PixelDepth> srgb_files[] = {
      {FileFormat::kPng, host::PixelDepth::k16Bit},
      {FileFormat::kJpeg, host::PixelDepth::k8Bit},
      {FileFormat::kTiff, host::PixelDepth::k16Bit}};
  for (const auto& [format, depth] : srgb_files) EXPECT_EQ(FormatColourSpace(format, depth), "sRGB");
}

TEST(Colour, FilesSayTheirSpace) {
  TempFolder folder("colour-files");
  const host::WorldBuffer picture = testing::WorldOf<PF_PixelFloat>(1, 1, {{1, 0.5f, 0.5f, 0.5f}});
  const std::pair<const char*, std::string> cases[] = {
      {"a.png", "sRGB"}, {"a.exr", "linear"}, {"a.tif", "linear"}, {"b.png", "linear"}};
  for (const auto& [name, space] : cases) {
    const FileFormat format = std::string(name).ends_with(".exr")   ? FileFormat::kExr
                              : std::string(name).ends_with(".tif") ? FileFormat::kTiff
                                                                    : FileFormat::kPng;
    // b.png is tagged linear: its metadata wins over its format.
    WriteImageFile(folder / name, picture, format, std::string(name) == "b.png" ? "linear" : "");
    std::string read_space;
    ReadImageFile(folder / name, &read_space);
    EXPECT_EQ(read_space, space) << name;
  }
}

TEST(MovieNotes, SayWhenTheMovieDiffersFromTheFrames) {
  const OutputSpec mp4 = ParseOutputSpec("out.mp4", 3), mov = ParseOutputSpec("out.mov", 3);
  const std::vector<int> steps{0, 2, 4}, run{0, 1, 2};
  EXPECT_TRUE(MovieNotes(mp4, 64, 36, run, 24).empty());
  EXPECT_TRUE(MovieNotes(mov, 65, 37, run, 24).empty());
  const auto odd = MovieNotes(mp4, 65, 37, run, 24);
  ASSERT_EQ(odd.size(), 1u);
  EXPECT_NE(odd[0].find("is 66x38: the 65x37 frames are padded"), std::string::npos) << odd[0];
  const auto stepped = MovieNotes(mov, 64, 36, steps, 29.97);
  ASSERT_EQ(stepped.size(), 1u);
  EXPECT_NE(stepped[0].find("plays the 3 frames listed one after another at 29.97 fps"), std::string::npos);

  // A GIF's frame times are whole hundredths of a second up to 655.35 s, and under 2/100 s players
  // slow them.
  const OutputSpec gif = ParseOutputSpec("out.gif", 3);
  const struct {
    double fps;
    const char* said;  // nullptr: no note
  } kGifRates[] = {{25, nullptr},
                   {50, nullptr},
                   {24, "plays 24 fps only on average"},
                   {59.94, "cannot play at 59.94 fps"},
                   {1000, "cannot play at 1000 fps"},
                   {0.0016, nullptr},  // 625 s a frame
                   {0.001, "shows each frame for 655.35 s, not 1000 s as 0.001 fps would"}};
  for (const auto& c : kGifRates) {
    const auto notes = MovieNotes(gif, 64, 36, run, c.fps);
    if (c.said == nullptr) {
      EXPECT_TRUE(notes.empty()) << c.fps;
    } else {
      ASSERT_EQ(notes.size(), 1u) << c.fps;
      EXPECT_NE(notes[0].find(c.said), std::string::npos) << notes[0];
    }
  }
}

#endif

}  // namespace
}  // namespace fxhost
