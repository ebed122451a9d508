// fxhost on footage as a user has it: movies in and out, sequences numbered from 1, colour spaces,
// settings files used from another folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

#include "fxhost/files/image_convert.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/movie_reader.h"
#include "fxhost/files/output_spec.h"
#include "fxhost/files/program.h"
#include "fxhost/test_movies.h"
#include "fxhost_cli/child_process.h"
#include "fxhost_cli/run_fxhost.h"
#include "sampling/channel.h"

namespace fxhost {
namespace {

using testing::ChildProcess;
using testing::MakeMovie;
using testing::TempFolder;

#if ZELKRA_IMAGE_FILES

// Frame F of the render reads frame F (+ the offset) of the movie, in the input layer and in a layer
// parameter, with one worker or several.
TEST(FootageCli, MovieFramesMoveWithTheRender) {
  if (!FindProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-render");
  const std::string clip = (folder / "clip.mp4").string();
  ASSERT_TRUE(MakeMovie(clip, 24, 64, 36, "-c:v libx264 -g 5 -bf 2 -pix_fmt yuv420p"));

  TempFolder serial("serial"), parallel("parallel"), offset("offset");
  ASSERT_EQ(Render(serial, {"--layer", clip, "--frames", "0-5", "--output", "null"}).status, kExitOk);
  const std::vector<std::string> lines = Checksums(serial);
  std::set<std::string> crcs;
  for (const std::string& line : lines) crcs.insert(line.substr(line.find("0x")));
  EXPECT_EQ(crcs.size(), 6u) << "every frame shows its own movie frame";
  ASSERT_EQ(Render(parallel, {"--layer", clip, "--frames", "0-5", "--jobs", "2", "--output", "null"}).status,
            kExitOk);
  EXPECT_EQ(Checksums(parallel), lines);
  ASSERT_EQ(Render(offset, {"--layer", clip + "@+2", "--frames", "0-3", "--output", "null"}).status, kExitOk);
  for (int frame = 0; frame < 4; ++frame) {
    const std::string moved = Checksums(offset)[frame], plain = lines[frame + 2];
    EXPECT_EQ(moved.substr(moved.find("0x")), plain.substr(plain.find("0x"))) << frame;
  }

  // A movie as the gap layer: frames differ too.
  TempFolder gap("movie-gap");
  ASSERT_EQ(
      Render(gap, {"--set", "Missing Tile Layer=" + clip, "--frames", "0-1", "--output", "null"}).status,
      kExitOk);
  EXPECT_NE(Checksums(gap)[0].substr(10), Checksums(gap)[1].substr(10));

  const Outcome too_short = Render(serial, {"--layer", clip, "--frames", "0-30", "--output", "null"});
  EXPECT_EQ(too_short.status, kExitBadInput);
  EXPECT_NE(too_short.err.find("has 24 frames (0-23), the render reads its frames 0-30 (31 frames)"),
            std::string::npos)
      << too_short.err;
}

TEST(FootageCli, ASequenceNumberedFromOneRendersFromFrameZeroWithAnOffset) {
  TempFolder folder("sequence");
  for (int frame = 1; frame <= 3; ++frame)
    WriteImageFile(folder / ("f_000" + std::to_string(frame) + ".png"),
                   host::WorldBuffer(8, 6, host::PixelDepth::k8Bit), FileFormat::kPng);
  const std::string sequence = (folder / "f_%04d.png").string();
  const Outcome missing = Render(folder, {"--layer", sequence, "--frames", "0-2", "--output", "null"});
  EXPECT_EQ(missing.status, kExitBadInput);
  EXPECT_NE(missing.err.find("f_0000.png\" does not exist (the sequence has frames 1-3;"), std::string::npos)
      << missing.err;
  EXPECT_EQ(Render(folder, {"--layer", sequence + "@+1", "--frames", "0-2", "--output", "null"}).status,
            kExitOk);
}

// A flat picture of sRGB 238 is everywhere the effect leaves a picture pixel (opaque).
std::vector<float> OpaqueReds(const std::filesystem::path& path) {
  const host::WorldBuffer image = ReadImageFile(path);
  std::vector<float> reds;
  host::visit_depth(image.depth(), [&]<typename Pixel>() {
    for (int y = 0; y < image.height(); ++y) {
      for (const Pixel& p : image.row<Pixel>(y)) {
        if (sampling::convert_channel<float>(p.alpha) == 1.0f)
          reds.push_back(sampling::convert_channel<float>(p.red));
      }
    }
  });
  return reds;
}

TEST(FootageCli, ColourIsConvertedToEachFilesSpace) {
  TempFolder folder("colour");
  host::WorldBuffer flat(16, 12, host::PixelDepth::k8Bit);
  flat.fill(PF_Pixel{255, 238, 238, 238});
  const std::string png = (folder / "flat.png").string();
  WriteImageFile(png, flat, FileFormat::kPng);
  struct Case {
    std::vector<std::string> args;
    std::string output;
    float red;
  };
  const std::vector<Case> cases{
      {{}, "out.exr", 0.8550f},                                   // sRGB PNG to linear EXR
      {{}, "out.png", 238 / 255.0f},                              // the same space: as it is
      {{"--working-space", "linear"}, "lin.png", 238 / 255.0f},   // there and back
      {{"--input-space", "linear"}, "tagged.exr", 238 / 255.0f},  // the PNG said to be linear
      {{"--output-space", "linear"}, "lin_out.png", 0.8550f},     // a linear PNG, as asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    std::vector<std::string> args{"--layer", png, "--output", (folder / c.output).string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Render(folder, args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const std::vector<float> reds = OpaqueReds(folder / c.output);
    ASSERT_FALSE(reds.empty());
    for (float red : reds) ASSERT_NEAR(red, c.red, 0.0005f);
  }
  std::string space;
  ReadImageFile(folder / "lin_out.png", &space);
  EXPECT_EQ(space, "linear");

  // The working space renders in float; same-space renders keep the input's depth and checksums.
  TempFolder same("same"), null("null");
  ASSERT_EQ(Render(same, {"--layer", png, "--output", (same / "f.png").string()}).status, kExitOk);
  ASSERT_EQ(Render(null, {"--layer", png, "--output", "null"}).status, kExitOk);
  EXPECT_EQ(Checksums(same), Checksums(null));
  EXPECT_EQ(ReadJson(same / "report.json")["run"]["depth"], 8);
  ASSERT_EQ(Render(null, {"--layer", png, "--working-space", "linear", "--output", "null"}).status, kExitOk);
  EXPECT_EQ(ReadJson(null / "report.json")["run"]["depth"], 32);

  const Outcome unknown = Render(folder, {"--working-space", "ACES-ish", "--output", "null"});
  EXPECT_EQ(unknown.status, kExitBadInput);
  EXPECT_NE(unknown.err.find("--working-space: unknown colour space \"ACES-ish\""), std::string::npos)
      << unknown.err;
  EXPECT_EQ(unknown.err.find('\n'), unknown.err.size() - 1);
}

// Each built-in output space works end to end, and fxhost reads its own file back in the space it was
// written in (an EXR keeps the name in a header attribute of its own; a movie in its metadata, since
// its colour tags cannot tell sRGB from Rec709).
TEST(FootageCli, EachBuiltInOutputSpaceIsWrittenAndReadBackAsItself) {
  TempFolder folder("output-spaces");
  for (const std::string space : {"sRGB", "linear", "Rec709"}) {
    for (const std::string format : {"png", "exr", "mov", "mp4"}) {
      SCOPED_TRACE(space + " " + format);
      const std::filesystem::path file = folder / (space + "." + format);
      const Outcome run = Render(folder, {"--output-space", space, "--output", file.string()});
      ASSERT_EQ(run.status, kExitOk) << run.err;
      std::string read;
      if (format == "mov" || format == "mp4") {
        read = MovieReader(file).colour_space();
      } else {
        ReadImageFile(file, &read);
      }
      EXPECT_EQ(read, space);
    }
  }
}

// A space of the colour configuration $OCIO names is written into a movie by that name, and a movie
// used as a layer is read in it.
TEST(FootageCli, AConfigurationsSpaceIsNamedInTheMovie) {
  if (!FindProgram("ffprobe")) GTEST_SKIP() << "ffprobe is not installed";
  TempFolder folder("ocio-space");
  const std::filesystem::path config = folder / "config.ocio";
  std::ofstream(config) << R"(ocio_profile_version: 1
roles:
  default: linear
  reference: linear
  scene_linear: linear
displays:
  screen:
    - !<View> {name: raw, colorspace: linear}
colorspaces:
  - !<ColorSpace>
    name: linear
    bitdepth: 32f
  - !<ColorSpace>
    name: sRGB
    bitdepth: 32f
    to_reference: !<ExponentTransform> {value: [2.2, 2.2, 2.2, 1]}
  - !<ColorSpace>
    name: halved
    bitdepth: 32f
    from_reference: !<MatrixTransform> {matrix: [0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1]}
)";
  const std::string movie = (folder / "halved.mov").string();
  // In processes of their own: the configuration is read once a process.
  auto run = [&](std::vector<std::string> args) {
    args.insert(args.begin(), {"render", "--plugin", ZELKRA_PLUGIN_CS5_PATH, "--size", "64x36"});
    ChildProcess fxhost(ZELKRA_FXHOST_PATH, args, folder / "stderr.txt");
    Outcome outcome;
    outcome.status = fxhost.Wait();
    outcome.err = fxhost.Output();
    return outcome;
  };
  setenv("OCIO", config.c_str(), 1);
  const Outcome written = run({"--output-space", "halved", "--output", movie});
  const Outcome read = run({"--layer", movie, "--output", (folder / "again.png").string()});
  unsetenv("OCIO");
  ASSERT_EQ(written.status, kExitOk) << written.err;
  ASSERT_EQ(read.status, kExitOk) << read.err;
  const std::string probe = (folder / "probe.txt").string();
  ASSERT_EQ(std::system(("ffprobe -v error -show_entries format_tags=com.zelkra.colour_space -of "
                         "default=nw=1 \"" +
                         movie + "\" > \"" + probe + "\"")
                            .c_str()),
            0);
  EXPECT_EQ(FileBytes(probe), "TAG:com.zelkra.colour_space=halved\n");
  EXPECT_NE(read.err.find("colour: --layer halved,"), std::string::npos) << read.err;
}

TEST(FootageCli, ParamsFilePathsAreTakenInTheFilesFolder) {
  TempFolder folder("params-paths");
  std::filesystem::create_directories(folder / "shot");
  WriteImageFile(folder / "shot" / "gap.png", host::WorldBuffer(8, 6, host::PixelDepth::k8Bit),
                 FileFormat::kPng);
  std::ofstream(folder / "shot" / "params.json")
      << R"({"parameters": [{"name": "Missing Tile Layer", "value": "gap.png"}]})";
  const std::string params = (folder / "shot" / "params.json").string();
  EXPECT_EQ(Render(folder, {"--params", params, "--output", "null"}).status, kExitOk);
  const Outcome info = Fxhost({"info", "--json", "--params", params});
  ASSERT_EQ(info.status, kExitOk) << info.err;
  const nlohmann::json described = nlohmann::json::parse(info.out);
  for (const auto& p : described["parameters"]) {
    if (p["name"] == "Missing Tile Layer") {
      // By its absolute path: the document loads from any folder it is saved in.
      EXPECT_EQ(p["value"], (folder / "shot" / "gap.png").string());
    }
  }
  std::filesystem::create_directories(folder / "elsewhere");
  std::ofstream(folder / "elsewhere" / "saved.json") << info.out;
  EXPECT_EQ(
      Render(folder, {"--params", (folder / "elsewhere" / "saved.json").string(), "--output", "null"}).status,
      kExitOk);
}

// What ffprobe says of a movie's video stream: "key=value" lines.
std::string Probe(const std::string& movie, const TempFolder& folder) {
  const std::string probe = (folder / "probe.txt").string();
  const std::string command =
      "ffprobe -v error -select_streams v:0 -show_entries "
      "stream=codec_name,profile,width,height,pix_fmt,r_frame_rate,"
      "color_range,color_space,color_transfer,color_primaries -of default=nw=1 \"" +
      movie + "\" > \"" + probe + "\"";
  return std::system(command.c_str()) == 0 ? FileBytes(probe) : "ffprobe failed";
}

// Tagged video goes through as video with its primaries, named in the colour note; a PQ movie is refused in
// one line before any frame, and nothing is written.
TEST(FootageCli, ColourTagsAreNamedCarriedAndRefused) {
  if (!FindProgram("ffmpeg") || !FindProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("colour-tags-cli");
  ASSERT_TRUE(MakeMovie(folder / "pq.mp4", 2, 32, 18,
                        "-c:v libx264 -color_primaries bt2020 -color_trc smpte2084 -colorspace bt2020nc"));
  struct Case {
    std::string primaries, transfer, matrix;  // ffmpeg's names
    std::string note;                         // the colour note's words on the input layer
  };
  const std::vector<Case> cases{
      {"bt709", "bt709", "bt709", "BT.709 primaries, BT.709 transfer, BT.709 matrix"},
      // Primaries are not converted: the movie out keeps the input's.
      {"bt2020", "bt2020-10", "bt2020nc", "BT.2020 primaries, BT.2020 transfer, BT.2020 matrix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.primaries);
    const std::filesystem::path clip = folder / (c.primaries + ".mp4");
    ASSERT_TRUE(MakeMovie(clip, 2, 32, 18,
                          "-vf scale=out_color_matrix=" + c.matrix.substr(0, 6) +
                              ",format=yuv420p -c:v libx264 " + "-color_primaries " + c.primaries +
                              " -color_trc " + c.transfer + " -colorspace " + c.matrix));
    const std::string out = (folder / (c.primaries + ".mov")).string();
    const Outcome video = Fxhost({"render", "--layer", clip.string(), "--output", out});
    ASSERT_EQ(video.status, kExitOk) << video.err;
    EXPECT_NE(video.err.find("colour: --layer Rec709 (tagged " + c.note +
                             ", limited range), working space Rec709, output Rec709"),
              std::string::npos)
        << video.err;
    EXPECT_EQ(MovieReader(out).colour_space(), "Rec709");
    const std::string probed = Probe(out, folder);
    for (const std::string& tag : std::vector<std::string>{"color_space=bt709", "color_transfer=bt709",
                                                           "color_primaries=" + c.primaries})
      EXPECT_NE(probed.find(tag), std::string::npos) << probed;
  }

  const std::string refused_out = (folder / "refused.mov").string();
  const Outcome pq = Render(folder, {"--layer", (folder / "pq.mp4").string(), "--output", refused_out});
  EXPECT_EQ(pq.status, kExitBadInput);
  EXPECT_NE(pq.err.find("pq.mp4\": its transfer is PQ (SMPTE ST 2084), high dynamic range"),
            std::string::npos)
      << pq.err;
  EXPECT_EQ(pq.err.find('\n'), pq.err.size() - 1) << pq.err;
  EXPECT_FALSE(std::filesystem::exists(refused_out));
}

// How far a movie frame decoded is from the frame rendered, in 8-bit levels: `blocks`, the mean
// difference of 8x8 blocks' mean colour over black (4:2:0 moves colour across sharp edges but keeps a
// block's mean; a wrong matrix or range moves it), and `most`, the largest difference of a channel of a
// pixel (alpha included).
struct Difference {
  double blocks = 0;
  int most = 0;
};
// A picture's pixels as 8-bit red, green, blue, alpha: over black (alpha then opaque), or straight.
struct Packed8 {
  int width;
  std::vector<std::uint8_t> bytes;
  Packed8(const host::WorldBuffer& image, bool over_black) : width(image.width()) {
    const FilePixels file{host::PixelDepth::k8Bit, 4, false, over_black};
    const std::size_t row = PackedRowBytes(image.width(), file);
    bytes.resize(row * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) PackRow(image, y, file, bytes.data() + y * row);
  }
  int at(int x, int y, int c) const { return bytes[(static_cast<std::size_t>(y) * width + x) * 4 + c]; }
};

Difference Compare(const host::WorldBuffer& rendered, const host::WorldBuffer& decoded) {
  const Packed8 a(rendered, true), b(decoded, true), a_alpha(rendered, false), b_alpha(decoded, false);
  const int width = rendered.width(), height = rendered.height();
  Difference d;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) d.most = std::max(d.most, std::abs(a.at(x, y, c) - b.at(x, y, c)));
      d.most = std::max(d.most, std::abs(a_alpha.at(x, y, 3) - b_alpha.at(x, y, 3)));
    }
  }
  double sum = 0;
  int count = 0;
  for (int by = 0; by + 8 <= height; by += 8) {
    for (int bx = 0; bx + 8 <= width; bx += 8) {
      for (int c = 0; c < 3; ++c) {
        int difference = 0;
        for (int y = by; y < by + 8; ++y) {
          for (int x = bx; x < bx + 8; ++x) difference += a.at(x, y, c) - b.at(x, y, c);
        }
        sum += std::abs(difference) / 64.0;
        ++count;
      }
    }
  }
  d.blocks = sum / std::max(1, count);
  return d;
}

// Movies out: the codec and its exact rate, the colour tags of the frames' space, padding for H.264,
// and frames that decode (through the tags) to the frames rendered within the codec's tolerance.
TEST(FootageCli, MoviesOutCarryTheirRateAndColourTagsAndDecodeToTheRenderedFrames) {
  if (!FindProgram("ffmpeg") || !FindProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("movie-out");
  struct Case {
    std::string movie;
    std::vector<std::string> args, codec;  // for the movie and its frames; for the movie alone
    std::vector<std::string> probed;
    double blocks;  // the tolerances, in 8-bit levels (see Difference); 255: colour over black
    int most;
  };
  const std::vector<std::string> rec709{"color_range=tv", "color_space=bt709", "color_transfer=bt709",
                                        "color_primaries=bt709"};
  auto with_rec709 = [&](std::vector<std::string> probed) {
    probed.insert(probed.end(), rec709.begin(), rec709.end());
    return probed;
  };
  const std::vector<Case> cases{
      {"alpha.mov",
       {"--depth", "16", "--fps", "29.97"},
       {},
       with_rec709({"codec_name=prores", "profile=4444", "width=257", "height=121", "pix_fmt=yuva444p",
                    "r_frame_rate=30000/1001"}),
       1,
       4},
      {"odd.mp4",
       {"--fps", "23.976"},
       {},
       with_rec709(
           {"codec_name=h264", "width=258", "height=122", "pix_fmt=yuv420p", "r_frame_rate=24000/1001"}),
       4,
       255},
      {"linear.mov",
       {"--output-space", "linear", "--depth", "16"},
       {},
       {"color_space=bt709", "color_transfer=linear", "color_primaries=bt709"},
       1,
       4},
      {"xq.mov", {}, {"--codec", "prores_4444xq"}, with_rec709({"profile=XQ", "pix_fmt=yuva444p"}), 1, 4},
      {"hq.mov",
       {},
       {"--codec", "prores_422hq"},
       with_rec709({"profile=HQ", "width=258", "pix_fmt=yuv422p10"}),
       3,
       255},
      {"422.mov",
       {},
       {"--codec", "prores_422"},
       with_rec709({"profile=Standard", "pix_fmt=yuv422p10"}),
       3,
       255},
      {"sq.mov",
       {},
       {"--codec", "dnxhr_sq"},
       with_rec709({"profile=DNXHR SQ", "width=258", "pix_fmt=yuv422p"}),
       3,
       255},
      {"hqx.mov",
       {},
       {"--codec", "dnxhr_hqx"},
       with_rec709({"profile=DNXHR HQX", "pix_fmt=yuv422p10"}),
       3,
       255},
      {"444.mov",
       {},
       {"--codec", "dnxhr_444"},
       with_rec709({"profile=DNXHR 444", "width=257", "pix_fmt=yuv444p10"}),
       1,
       255},
      {"crf.mp4", {}, {"--crf", "0"}, with_rec709({"codec_name=h264", "pix_fmt=yuv420p"}), 3, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.movie);
    const std::string movie = (folder / c.movie).string(), frames = (folder / (c.movie + "_#.png")).string();
    std::vector<std::string> args{"render", "--size", "257x121", "--frames", "0-4:2", "--jobs", "2"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> as_movie = args, as_frames = args;
    as_movie.insert(as_movie.end(), c.codec.begin(), c.codec.end());
    as_movie.insert(as_movie.end(), {"--output", movie});
    as_frames.insert(as_frames.end(), {"--quiet", "--output", frames});
    const Outcome made = Fxhost(as_movie);
    ASSERT_EQ(made.status, kExitOk) << made.err;
    ASSERT_EQ(Fxhost(as_frames).status, kExitOk);
    if (c.movie == "odd.mp4") {
      EXPECT_NE(made.err.find("note: \"" + movie + "\" is 258x122: the 257x121 frames are padded"),
                std::string::npos)
          << made.err;
      EXPECT_NE(made.err.find("plays the 3 frames listed one after another at 23.976 fps"),
                std::string::npos);
    }
    const std::string probed = Probe(movie, folder);
    for (const std::string& expected : c.probed)
      EXPECT_NE(probed.find(expected), std::string::npos) << expected << "\n" << probed;

    MovieReader reader(movie);
    EXPECT_EQ(reader.frame_count(), 3);
    for (int i = 0; i < 3; ++i) {
      const host::WorldBuffer rendered = ReadImageFile(OutputPathFor(ParseOutputSpec(frames, 3), i * 2));
      const Difference d = Compare(rendered, reader.Frame(i));
      EXPECT_LE(d.blocks, c.blocks) << "frame " << i;
      EXPECT_LE(d.most, c.most) << "frame " << i;
    }
  }
  // The .mov keeps the gap's transparency and more than 8 bits.
  MovieReader alpha(folder / "alpha.mov");
  EXPECT_EQ(alpha.depth(), host::PixelDepth::k16Bit);
}

// Without --fps a movie's own rate (exact N*1000/1001 kept), without --frames every frame of a movie or
// sequence after its offset, with a note naming what was taken; still pictures and the test card keep
// frame 0 at 24 fps.
TEST(FootageCli, DefaultsComeFromTheInputLayer) {
  if (!FindProgram("ffmpeg") || !FindProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed";
  TempFolder folder("source-defaults");
  const std::string clip = (folder / "clip.mp4").string();
  ASSERT_TRUE(MakeMovie(clip, 12, 32, 18, "-c:v libx264 -bf 2 -pix_fmt yuv420p -r 24000/1001"));
  for (int frame = 1001; frame <= 1003; ++frame)
    WriteImageFile(folder / ("s_" + std::to_string(frame) + ".png"),
                   host::WorldBuffer(32, 18, host::PixelDepth::k8Bit), FileFormat::kPng);
  const std::string still = (folder / "s_1001.png").string(), sequence = (folder / "s_####.png").string();
  struct Case {
    std::vector<std::string> args;
    std::string first_and_last;  // of the frames rendered
    double fps;
    std::string note;  // "" for none
  };
  const std::vector<Case> cases{
      {{"--layer", clip}, "0-11", 24000 / 1001.0, "--fps 23.976 and --frames 0-11 from the input layer"},
      // At another rate the clip lasts as long as it plays, unless it is read frame for frame.
      {{"--layer", clip, "--fps", "30"}, "0-15", 30, "note: --frames 0-15 from the input layer"},
      {{"--layer", clip, "--fps", "30", "--layer-rate-mode", "frames"},
       "0-11",
       30,
       "note: --frames 0-11 from the input layer"},
      {{"--layer", clip, "--frames", "2-3"},
       "2-3",
       24000 / 1001.0,
       "note: --fps 23.976 from the input layer"},
      {{"--layer", clip, "--frames", "2-3", "--fps", "25"}, "2-3", 25, ""},
      {{"--layer", clip + "@+4"}, "0-7", 24000 / 1001.0, "--frames 0-7 from the input layer"},
      {{"--layer", sequence}, "1001-1003", 24, "note: --frames 1001-1003 from the input layer"},
      {{"--layer", still}, "0-0", 24, ""},
      {{"--size", "32x18"}, "0-0", 24, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[c.args.size() - 1]);
    std::vector<std::string> args{"render", "--output", "null", "--report",
                                  (folder / "report.json").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Outcome run = Fxhost(args);
    ASSERT_EQ(run.status, kExitOk) << run.err;
    const nlohmann::json report = ReadJson(folder / "report.json");
    const auto& frames = report["frames"];
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(std::to_string(frames.front()["frame"].get<int>()) + "-" +
                  std::to_string(frames.back()["frame"].get<int>()),
              c.first_and_last);
    EXPECT_NEAR(report["run"]["fps"].get<double>(), c.fps, 1e-9);
    if (c.note.empty()) {
      EXPECT_EQ(run.err.find("from the input layer"), std::string::npos) << run.err;
    } else {
      EXPECT_NE(run.err.find(c.note), std::string::npos) << run.err;
    }
  }
  // The movie made from the clip plays at its exact rate.
  const std::string movie = (folder / "out.mov").string();
  ASSERT_EQ(Fxhost({"render", "--quiet", "--layer", clip, "--output", movie}).status, kExitOk);
  const std::string probed = Probe(movie, folder);
  EXPECT_NE(probed.find("r_frame_rate=24000/1001"), std::string::npos) << probed;
  EXPECT_EQ(MovieReader(movie).frame_count(), 12);
}

// A small file system of its own (tmpfs), mounted while the test runs: only as root, as CI runs.
class SmallDisk {
 public:
  SmallDisk(const std::filesystem::path& where, const std::string& options) : where_(where) {
    std::filesystem::create_directories(where);
    mounted_ =
        geteuid() == 0 &&
        std::system(
            ("mount -t tmpfs -o " + options + " tmpfs \"" + where.string() + "\" 2>/dev/null").c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) std::system(("umount \"" + where_.string() + "\"").c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  std::filesystem::path where_;
  bool mounted_ = false;
};

// A movie that cannot be written fails the run with one line naming the movie and the reason, leaves
// nothing behind, and no frame is reported as done; a folder with '%' in its name is only a name.
TEST(FootageCli, MovieWritesFailWithTheReasonAndLeaveNothing) {
  TempFolder folder("movie-disk");
  struct Case {
    std::string disk;  // mount options, "" for the test's own folder
    std::string movie;
    int status;
    std::string said;
  };
  const std::vector<Case> cases{
      {"", "50%/m.mp4", kExitOk, ""},
      {"", "%d %s/m.mov", kExitOk, ""},
      {"size=48k", "m.mov", kExitFailed, "No space left on device"},
      {"size=4k", "m.mp4", kExitFailed, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disk + " " + c.movie);
    const std::filesystem::path where = folder / (c.disk.empty() ? "here" : "disk");
    const SmallDisk disk(where, c.disk.empty() ? "size=1m" : c.disk);
    if (!c.disk.empty() && !disk.mounted()) {
      std::cout << "skipped (needs root to mount a small disk): " << c.disk << " " << c.movie << "\n";
      continue;
    }
    const std::string movie = (where / c.movie).string();
    const Outcome run =
        Fxhost({"render", "--quiet", "--size", "320x180", "--report", (folder / "report.json").string(),
                "--frames", "0-11", "--jobs", "2", "--output", movie});
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == kExitOk) {
      EXPECT_GT(std::filesystem::file_size(movie), 1000u);
      continue;
    }
    EXPECT_NE(run.err.find("\"" + movie + "\""), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.said + "\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(".part"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find(" 0 failed"), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::is_empty(where));
    if (c.status == kExitFailed) {
      const nlohmann::json report = ReadJson(folder / "report.json");
      EXPECT_EQ(report["summary"]["failed"], report["frames"].size());
      EXPECT_GT(report["frames"].size(), 0u);
    }
  }
}

#endif

}  // namespace
}  // namespace fxhost
