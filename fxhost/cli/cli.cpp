/*
 * Defines the command line: the info, render and faults subcommands, and their options, which
 * write into one Options struct. Most options store their text, and a few parse it at once (depth,
 * memory size). Each subcommand's callback runs after parsing and records which command was
 * chosen, so options.command is set only once parsing succeeds. After that, FramesToRender and
 * SettingsFromOptions turn the parsed options into the frame list and the parameter settings.
 * Validators reject bad values before any callback runs.
 */
#include "fxhost/cli/cli.h"

#include <system_error>

#include "fxhost/cli/colour_options.h"
#include "fxhost/cli/help_text.h"
#include "fxhost/cli/plugin_info_json.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/frames/frame_list.h"
#include "fxhost/frames/frame_share.h"

namespace fxhost {

// Example: a program at /opt/tools/fxhost gives /opt/tools/ followed by the library's file name
// for this platform.
std::filesystem::path DefaultPluginPath(const std::filesystem::path& program) {
#ifdef _WIN32
  constexpr const char* kLibrary = "Zelkra15puzzle_CS5.dll";
#else
  constexpr const char* kLibrary = "Zelkra15puzzle_CS5.so";
#endif
  return program.parent_path() / kLibrary;
}

std::filesystem::path ProgramPath(const char* argv0) {
  std::error_code error;
#ifndef _WIN32
  // /proc/self/exe names the real executable even when it was started through PATH or a symlink.
  // Where that link cannot be read, argv0 is used instead.
  if (auto self = std::filesystem::read_symlink("/proc/self/exe", error); !error) return self;
#endif
  // A null argv0 counts as empty. If the path cannot be made absolute, it is returned as given.
  auto absolute = std::filesystem::absolute(argv0 ? argv0 : "", error);
  return error ? std::filesystem::path(argv0 ? argv0 : "") : absolute;
}

void BuildCli(CLI::App& app, Options& options) {
  app.description("fxhost: runs the Zelkra15puzzle effect plug-in outside the application.");
  // Exactly one subcommand is accepted, so a bare fxhost or two subcommands is a parse error.
  app.require_subcommand(1);
  app.allow_extras();  // unknown arguments are named by ParseCommandLine, with suggestions
  app.set_version_flag("--version", VersionLine(), "Show fxhost's version and exit");

  // Uses options.plugin as it stands when BuildCli runs, so the caller must set the default path
  // first.
  const std::string plugin_help = "The plug-in library (default: " + options.plugin + ")";
  // An empty string means the value is accepted; any other string is the error shown. "XXXX" is
  // the value's name in the help text.
  auto app_id_check = CLI::Validator(
      [](std::string& value) {
        return value.size() == 4 ? std::string() : "must be four characters, e.g. PrMr";
      },
      "XXXX");

  CLI::App* info = app.add_subcommand("info", "Show the plug-in's About text, descriptor and parameters");
  info->add_option("--plugin", options.plugin, plugin_help);
  info->add_option("--app-id", options.app_id, "Pose as the host with this application id (e.g. PrMr)")
      ->check(app_id_check);
  info->add_option("--host", options.host,
                   "Pose as this host: after-effects (default) or premiere (no AEGP suites: the parameters' "
                   "visibility as Premiere Pro shows it)")
      ->check(CLI::IsMember({"after-effects", "premiere"}));
  info->add_flag("--json", options.json, "The same as JSON (a valid starting point for render --params)");
  info->add_option("--set", options.sets,
                   "Set a parameter by name, as render does: the parameter list shows it")
      ->allow_extra_args(false);
  info->add_option("--params", options.params_file,
                   "Parameter settings from a JSON file, as render reads them")
      ->check(CLI::ExistingFile);
  info->callback([&options] { options.command = "info"; });

  CLI::App* render = app.add_subcommand("render", "Render frames of the effect into image files or a movie");
  render->footer(RenderHelpFooter());
  render->add_option("--plugin", options.plugin, plugin_help);
  render->add_option("--layer", options.layer,
                     "The input layer: an image file, a sequence (frame_####.png, frame_%04d.png), a movie "
                     "(.mov .mp4 .mkv ...) or testcard:WxH (default: the built-in test card); FILE@+N "
                     "reads the file's frame F+N at frame F");
  render->add_option("--size", options.size_text, "The test card's size, WxH")
      ->default_str(options.size_text)
      ->check(CLI::Validator(
          [](std::string& value) {
            // Parsing is the check: an InputError's message becomes the command line's error text.
            try {
              ParseImageSize(value);
              return std::string();
            } catch (const InputError& e) {
              return std::string(e.what());
            }
          },
          "WxH"));
  render
      ->add_option_function<int>(
          "--depth", [&options](const int& bits) { options.depth = host::depth_from_bits(bits); },
          "The world depth: 8, 16 or 32 (default: the input's)")
      ->check(CLI::IsMember({8, 16, 32}));
  render
      ->add_option("--set", options.sets,
                   "Set a parameter by name: NAME=VALUE, or keyframes NAME=V@F,V@F,... (repeatable)")
      ->allow_extra_args(false);
  render
      ->add_option("--params", options.params_file,
                   "Parameter settings from a JSON file (as info --json writes)")
      ->check(CLI::ExistingFile);
  // --frames and --frame both write options.frames, and excludes makes giving both an error.
  auto* frames = render->add_option_function<std::string>(
      "--frames", [&options](const std::string& list) { options.frames = list; },
      "Frames to render, e.g. 0-99, or 1-10x2,20,30-40 (every second of 1-10, also "
      "written 1-10:2; default: every frame of a movie or sequence layer, else frame 0)");
  render
      ->add_option_function<int>(
          "--frame", [&options](const int& frame) { options.frames = std::to_string(frame); },
          "One frame to render")
      ->excludes(frames);
  render
      ->add_option_function<double>(
          "--fps",
          [&options](const double& fps) {
            options.fps = fps;
            // fps_given records an explicit rate, so the render callback does not replace it with
            // the premiere host's rate.
            options.fps_given = true;
          },
          "The composition's frame rate (default: a movie layer's own, else 24)")
      ->check(CLI::Range(0.001, 1000.0));
  render
      ->add_option_function<std::string>(
          "--layer-rate-mode",
          [&options](const std::string& mode) { options.layers_frame_for_frame = mode == "frames"; },
          "How a movie layer at another frame rate than --fps is read: time (default: the frame on screen "
          "at each render frame's time, as After Effects conforms footage) or frames (frame N of the "
          "render reads its frame N, so it plays faster or slower)")
      ->check(CLI::IsMember({"time", "frames"}));
  render
      ->add_option("-o,--output", options.output,
                   "Output files: a '#' run or %04d becomes the frame number; .png .tif .exr .jpg .dpx, a "
                   ".mp4, .mov (ProRes 4444 with alpha) or .gif movie, or null")
      ->required();
  render->add_option("--codec", options.codec,
                     "A movie's codec: for .mov prores_4444 (default, with alpha), prores_4444xq, "
                     "prores_422hq, prores_422, dnxhr_sq, dnxhr_hq, dnxhr_hqx, dnxhr_444; for .mp4 h264");
  render->add_flag("--no-audio", options.no_audio,
                   "Leave the input movie's sound out of a .mov or .mp4 output (by default it is copied "
                   "as it is coded, the part under the frames rendered)");
  render->add_option("--crf", options.crf, "H.264's quality for .mp4: 0 (lossless) to 51 (default 23)")
      ->check(CLI::Range(0, 51));
  render->add_option("--exr-type", options.exr_type, "EXR output's channels: float (default) or half");
  render->add_option(
      "--exr-compression", options.exr_compression,
      "EXR output's compression: zip (default), zips, piz, rle, none, or the lossy pxr24, b44, "
      "b44a, dwaa, dwab");
  // Shows the default taken from options.jobs; the accepted range is 1 ... 1024.
  render->add_option("--jobs", options.jobs, "Frames rendered in parallel")
      ->default_str(std::to_string(options.jobs))
      ->check(CLI::Range(1, 1024));
  render->add_flag("--quiet", options.quiet, "Show failures only");
  render->add_option("--report", options.report,
                     "Write a JSON report: per frame result, time, checksum, "
                     "what the host still held");
  render
      ->add_option_function<std::string>(
          "--max-memory", [&options](const std::string& size) { options.max_memory = ParseMemorySize(size); },
          "The memory the render may take, e.g. 8G or 512M: a picture or frame that needs more is refused "
          "before it is allocated, and fewer frames render at once when they would not fit together")
      ->default_str(FormatBytes(DefaultMemoryBudget()) + ", half the machine's memory");
  AddColourOptions(*render, options);
  render->add_option("--app-id", options.app_id, "Pose as the host with this application id (e.g. PrMr)")
      ->check(app_id_check);
  render
      ->add_option(
          "--host", options.host,
          "Pose as this host, as its documentation describes it: after-effects (default) or premiere "
          "(Premiere Pro: application id PrMr, version 13.4, 59.94 fps unless --fps or a movie "
          "says otherwise, no AEGP suites, the classic render protocol, 8-bit only)")
      ->check(CLI::IsMember({"after-effects", "premiere"}));
  render
      ->add_option("--render-protocol", options.render_protocol,
                   "How frames are asked for: smart (pre-render and smart render, After Effects' default) or "
                   "classic (frame set-up, render and set-down, as hosts without SmartFX send; 8 and 16-bit)")
      ->check(CLI::IsMember({"smart", "classic"}));
  render->add_flag("--skip-existing", options.skip_existing,
                   "Do not render frames whose output file exists (resuming an interrupted run)");
  auto* share = render->add_option_function<std::string>(
      "--share", [&options](const std::string& text) { options.share = text; },
      "Render only task I's share of the frames, of N tasks (I from 0): a contiguous chunk, e.g. 1/4 for a "
      "farm's second task (image files only: a movie is one file)");
  // --interleave alone is an error: it only changes how --share divides the frames.
  render->add_flag("--interleave", options.interleave, "With --share: every N-th frame from the I-th on")
      ->needs(share);
  render
      ->add_option("--inject-fault", options.inject_faults,
                   "Testing aid: make host operations fail, OP:N, OP:N+, OP:N@render (fxhost faults "
                   "lists the operations)")
      ->group("Testing");
  app.add_subcommand("faults", "List the host operations render --inject-fault can make fail")
      ->callback([&options] { options.command = "faults"; });

  render->callback([&options] {
    options.command = "render";
    // The validator only checked the text, so the size is parsed again here to store it. This
    // callback runs after every option has been read, so fps_given is final. Example: the premiere
    // host without --fps gets 60000 / 1001 ≈ 59.94 frames per second.
    options.size = ParseImageSize(options.size_text);
    // Premiere Pro's frames carry NTSC time values: 1001 of 60000 units a frame.
    if (options.host == "premiere" && !options.fps_given) options.fps = 60000.0 / 1001.0;
  });
  AddReportCommands(app, options);
}

std::vector<int> FramesToRender(const Options& options) {
  // Without --frames or --frame the list is just frame 0.
  const std::vector<int> frames = options.frames ? ParseFrameList(*options.frames) : std::vector<int>{0};
  if (!options.share) return frames;
  // The share is taken from the list already parsed, so --share divides exactly the frames named.
  return ShareOfFrames(frames, ParseFrameShare(*options.share), options.interleave);
}

std::vector<ParamSetting> SettingsFromOptions(const Options& options, std::span<const ParamInfo> params) {
  std::vector<ParamSetting> settings;
  // The file's settings come first, then each --set is merged in command-line order.
  if (!options.params_file.empty()) settings = ReadParamsFile(options.params_file, params, options.size);
  for (const std::string& set : options.sets)
    MergeSetting(settings, ParseSetArgument(set, params, options.size));
  return settings;
}

}  // namespace fxhost
