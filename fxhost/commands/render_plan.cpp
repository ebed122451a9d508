/*
 * Settles a render before its first frame. PlanRender runs a fixed sequence: source defaults, the
 * run info from the command line, the host and protocol, the frames and output, then the plug-in
 * load, the layers opened and checked against the outputs, their first pictures read, and finally
 * size, depth, colour, notes, sound and how many frames render at once. Each step writes into the
 * RenderPlan that later steps read, while the plug-in and layers go into the caller's
 * RenderInputs. PrepareOutputs is a separate call that clears leftovers and makes folders for the
 * plan's outputs.
 */
#include "fxhost/commands/render_plan.h"

#include <algorithm>
#include <climits>

#include "fxhost/cli/fault_option.h"
#include "fxhost/commands/host_params.h"
#include "fxhost/commands/sound_plan.h"
#include "fxhost/commands/source_defaults.h"
#include "fxhost/core/file_identity.h"
#include "fxhost/core/folders.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/memory_budget.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/files/image_files.h"
#include "fxhost/files/leftovers.h"
#include "fxhost/files/movie_writer.h"
#include "fxhost/frames/frame_list.h"
#include "fxhost/frames/report_merge.h"
#include "host/app_id.h"
#include "host/host_profile.h"

namespace fxhost {
namespace {

void Note(const RenderPlan& plan, std::ostream& err, const std::string& note) {
  // Under --quiet every note is dropped; errors still throw.
  if (!plan.options.quiet) err << "fxhost: note: " << note << "\n";
}

// The report's account of the run as the command line gives it; the plan adds what the plug-in and
// the layers tell.
RunInfo CommandLineRun(const Options& options, std::span<const std::string> command_line) {
  RunInfo run;
  run.plugin = options.plugin;
  run.command.assign(command_line.begin(), command_line.end());
  // A depth of 0 means none was asked for; PlanRender overwrites it with the depth actually
  // chosen.
  run.depth = options.depth ? host::bits_per_channel(*options.depth) : 0;
  run.fps = options.fps;
  // Set to 0 until PlanJobs has fitted the jobs to the memory budget.
  run.jobs = 0;
  run.output = options.output;
  // With --share the report records the whole shot's frame list, compacted, with "0" when --frames
  // is absent.
  if (options.share) run.shot_frames = CompactFrameList(ParseFrameList(options.frames.value_or("0")));
  return run;
}

// What the command line alone tells: the frames, their times, the output and its codec.
void PlanFramesAndOutput(RenderPlan& plan) {
  const Options& options = plan.options;
  // The output is parsed for a frame count of 1 only to learn its kind, because the frames are not
  // known yet.
  if (options.share && ParseOutputSpec(options.output, 1).kind == OutputKind::kMovie) {
    throw InputError("--share " + Quoted(*options.share) + " with the movie " + Quoted(options.output) +
                     ": a movie is one file, which tasks cannot write in shares; render image files per "
                     "task (--output f_####.png) and make the movie from them afterwards");
  }
  plan.frames = FramesToRender(options);
  // An empty list means this task's share has no frames, so time, output and codec are left unset.
  if (plan.frames.empty()) return;
  plan.time = TimeBaseForFps(options.fps);
  for (int frame : plan.frames) FrameTime(plan.time, frame);
  // The output is parsed again, now with the real frame count.
  plan.output = ParseOutputSpec(options.output, plan.frames.size());
  plan.output.exr = ParseExrSettings(options.exr_type, options.exr_compression, plan.output.format);
  if (plan.output.kind == OutputKind::kMovie) {
    MovieCodecFor(plan.output, options.codec);
  } else if (!options.codec.empty() || options.crf >= 0) {
    throw InputError(std::string(options.codec.empty() ? "--crf" : "--codec") +
                     " is for movies (.mov, .mp4, .gif)");
  }
  // Raw images skip PrepareImageFiles; every other image format runs it.
  if (plan.output.kind == OutputKind::kImages && plan.output.format != FileFormat::kRaw) PrepareImageFiles();
}

// The host fxhost poses as, the protocol it asks for frames in and the deepest depth they give,
// checked against the depth asked for before anything is read.
void PlanHost(RenderPlan& plan) {
  const Options& options = plan.options;
  const host::HostProfile profile = HostProfileOf(options.host);
  host::EffectSettings settings = host::settings_for(profile);
  if (!options.render_protocol.empty()) {
    const std::optional<host::RenderProtocol> protocol = host::protocol_named(options.render_protocol);
    if (!protocol)
      throw InputError("--render-protocol " + Quoted(options.render_protocol) + ": smart or classic");
    // Classic may be asked of any host, but smart only of a host whose profile renders smart.
    if (*protocol == host::RenderProtocol::kSmart && profile.protocol != host::RenderProtocol::kSmart) {
      throw InputError("--render-protocol smart: --host " + options.host +
                       " has no smart rendering (SmartFX)");
    }
    settings.render_protocol = *protocol;
  }
  // This comparison relies on the PixelDepth order: 8-bit, then 16-bit, then float.
  if (options.depth && *options.depth > profile.deepest) {
    throw InputError("--depth " + std::to_string(host::bits_per_channel(*options.depth)) + ": --host " +
                     options.host + " renders in 8-bit only");
  }
  if (options.depth == host::PixelDepth::kFloat &&
      settings.render_protocol == host::RenderProtocol::kClassic) {
    throw InputError("--depth 32: the classic render protocol renders in 8 or 16-bit (float needs smart)");
  }
  plan.host = settings;
  // Classic caps the deepest depth at 16-bit. For example, a profile whose deepest is float gives
  // 16-bit under classic, and PlanRender later lowers the render depth to this with a note.
  plan.deepest = settings.render_protocol == host::RenderProtocol::kClassic
                     ? std::min(profile.deepest, host::PixelDepth::k16Bit)
                     : profile.deepest;
  plan.run.host = options.host;
  plan.run.render_protocol = std::string(host::protocol_name(settings.render_protocol));
}

void LoadPlugin(const RenderPlan& plan, RenderInputs& inputs) {
  const Options& options = plan.options;
  host::EffectSettings settings = plan.host;
  // --app-id replaces the profile's application id; the plan's own host settings are left
  // unchanged.
  if (!options.app_id.empty()) settings.appl_id = host::app_id_from_code(options.app_id);
  settings.time_step = plan.time.time_step;
  settings.time_scale = plan.time.time_scale;
  settings.current_time = FrameTime(plan.time, plan.frames.front());
  // The total time is (the run's last frame + 1) × time_step, computed in long long and clamped to
  // INT32_MAX so it fits an A_long. For example, last frame 99 with time_step 1001 gives 100100.
  settings.total_time = static_cast<A_long>(
      std::min<long long>(static_cast<long long>(plan.frames.back() + 1) * plan.time.time_step, INT32_MAX));
  const std::vector<host::FaultRule> faults = ParseFaultOptions(options.inject_faults);
  // The session is constructed in place inside `inputs`, which owns it from here on.
  PluginSession& plugin = inputs.plugin.emplace(options.plugin, settings, faults);
  // The plug-in's file is registered under "the plug-in", so that checks against overwriting can
  // name it.
  ProtectFile(plugin.path(), "the plug-in");
  // fxhost never reads the call log, nor call counts unless it injects faults: a frame makes a call
  // per gap pixel and per tile, and keeping them would cost more than the frame.
  plugin.session().log().set_recording(false);
  plugin.session().faults().set_counting(false);
}

// Every file the run reads, which no output may overwrite.
std::vector<std::filesystem::path> InputFiles(const Options& options, const RenderInputs& inputs) {
  std::vector<std::filesystem::path> files;
  for (const RenderLayer& layer : inputs.layers) {
    for (const auto& file : layer.pictures->files()) files.push_back(file);
  }
  // The params file is an input too, so no output may overwrite it.
  if (!options.params_file.empty()) files.emplace_back(options.params_file);
  files.push_back(inputs.plugin->path());
  return files;
}

// What every frame shares: the first input picture and the still layers' worlds.
std::uint64_t SharedBytes(const host::WorldBuffer& first, const std::vector<RenderLayer>& layers,
                          host::PixelDepth depth) {
  // The first input picture counts at its own depth, while still layers count at the render depth
  // they were converted to.
  std::uint64_t bytes = PictureBytes(first.width(), first.height(), first.depth());
  for (const RenderLayer& layer : layers) {
    if (layer.still) bytes += PictureBytes(layer.still->width(), layer.still->height(), depth);
  }
  return bytes;
}

// How many frames render at once, and what each may take, within the memory budget.
void PlanJobs(RenderPlan& plan, const RenderInputs& inputs, std::ostream& err) {
  const Options& options = plan.options;
  const std::uint64_t budget = options.max_memory != 0 ? options.max_memory : DefaultMemoryBudget();
  // The request is clamped between 1 and the number of frames to render. For example, --jobs 8
  // with 3 frames left gives 3, and 0 frames left gives 1.
  const int asked =
      std::max(1, std::min<int>(options.jobs, static_cast<int>(plan.schedule.to_render.size())));
  const std::uint64_t shared = SharedBytes(inputs.layers[0].pictures->first(), inputs.layers, plan.depth);
  plan.jobs =
      JobsWithinBudget(budget, shared, FrameBytes(plan.width, plan.height, plan.depth), asked,
                       "a frame of " + std::to_string(plan.width) + "x" + std::to_string(plan.height) +
                           " in " + std::to_string(host::bits_per_channel(plan.depth)) + "-bit");
  if (plan.jobs < asked && !options.quiet) {
    err << "fxhost: " << plan.jobs << " frames at a time fit the memory budget of " << FormatBytes(budget)
        << " (--max-memory), not " << asked << "\n";
  }
  // Each job gets an equal share of what the shared pictures leave. For example, a 9 GB budget
  // with 1 GB shared and 4 jobs gives 2 GB per frame.
  plan.frame_budget = (budget - shared) / static_cast<std::uint64_t>(plan.jobs);
}

}  // namespace

RenderPlan PlanRender(const Options& given, std::span<const std::string> command_line, RenderInputs& inputs,
                      std::ostream& err) {
  RenderPlan plan;
  std::string defaults_note;
  // Options the command line left empty are filled from what the input source tells, and that is
  // reported as a note.
  plan.options = WithSourceDefaults(given, defaults_note);
  if (!defaults_note.empty()) Note(plan, err, defaults_note);
  const Options& options = plan.options;
  plan.run = CommandLineRun(options, command_line);
  // The host is checked before the frames, so an impossible --depth or protocol stops the run
  // before any file is read.
  PlanHost(plan);
  PlanFramesAndOutput(plan);
  // An empty share returns before the plug-in loads, which leaves `inputs` empty.
  if (plan.frames.empty()) return plan;
  LoadPlugin(plan, inputs);
  PluginSession& plugin = *inputs.plugin;

  // The settings and the files they name.
  const std::vector<ParamInfo> params = ParamInfosFromStore(plugin.effect().params());
  const std::vector<ParamSetting> param_settings = SettingsFromOptions(options, params);
  inputs.layers =
      OpenRenderLayers(options, param_settings, plan.frames, static_cast<std::size_t>(options.jobs) + 1);
  const std::vector<std::filesystem::path> input_files = InputFiles(options, inputs);
  // The outputs and the report are checked against every input file before any picture is read.
  CheckOutputs(plan.output, plan.frames, input_files);
  if (!options.report.empty()) CheckReportFile(options.report, plan.output, plan.frames, input_files);
  ReadRenderLayers(options, params, inputs.layers);
  // The schedule needs the layers read first; with --skip-existing, outputs already present are
  // left out of to_render.
  plan.schedule = PlanFrames(plan.output, plan.frames, options.skip_existing);

  // The input layer's first picture gives the composition's size, its colour space the working space
  // (unless --working-space) and its depth the render's (unless --depth).
  const host::WorldBuffer& first = inputs.layers[0].pictures->first();
  plan.width = first.width();
  plan.height = first.height();
  plan.depth = RenderDepth(options, inputs.layers[0]);
  // When the chosen depth is deeper than the host and protocol give, it is lowered to the deepest
  // they give and the user is told.
  if (plan.depth > plan.deepest) {
    plan.depth = plan.deepest;
    Note(plan, err,
         "rendering in " + std::to_string(host::bits_per_channel(plan.depth)) + "-bit, the deepest --host " +
             options.host + " with the " + plan.run.render_protocol + " render protocol gives");
  }
  // Colour is chosen after the depth is settled, because image output spaces depend on the depth
  // the files are written in.
  plan.colour = ChooseColour(options, inputs.layers, plan.output, plan.depth);
  // The effect's size is set before SequenceSetup and before any frame, taken from the input's
  // first picture.
  plugin.effect().settings().width = plan.width;
  plugin.effect().settings().height = plan.height;
  // Stills are converted only now that both the working space and the final depth are known.
  PrepareStillLayers(inputs.layers, plan.depth, plan.colour.working);
  for (const std::string& note :
       MovieNotes(plan.output, plan.width, plan.height, plan.frames, options.fps, options.codec))
    Note(plan, err, note);
  std::string sound_note;
  plan.sound = PlanSound(options, plan.frames, plan.output, sound_note);
  if (!sound_note.empty()) Note(plan, err, sound_note);
  if (const std::string note = ColourNote(inputs.layers, plan.colour); !note.empty()) Note(plan, err, note);
  for (const std::string& note : TakeFileNotes()) Note(plan, err, note);

  // Sequence setup comes before ApplySettings, which sets the parameters for the frames and time
  // base.
  plugin.SequenceSetup();
  ApplySettings(plugin.effect().params(), param_settings, plan.frames, plan.time);
  // PlanJobs comes last because it needs the schedule, the size, the depth and the converted
  // stills, which SharedBytes counts.
  PlanJobs(plan, inputs, err);

  // The run info made from the command line is updated with what was actually chosen.
  plan.run.plugin = plugin.path().string();
  plan.run.depth = host::bits_per_channel(plan.depth);
  plan.run.width = plan.width;
  plan.run.height = plan.height;
  plan.run.jobs = plan.jobs;
  return plan;
}

void PrepareOutputs(const RenderPlan& plan, std::ostream& err) {
  const Options& options = plan.options;
  std::vector<std::filesystem::path> outputs;
  if (plan.output.kind != OutputKind::kNull) {
    // A null output writes no frame files, so only the report, if any, is checked for leftovers.
    for (int frame : plan.frames) outputs.push_back(OutputPathFor(plan.output, frame));
  }
  if (!options.report.empty()) outputs.emplace_back(options.report);
  if (const auto removed = RemoveLeftovers(outputs); !removed.empty() && !options.quiet) {
    // Only the first removed file is named; ", ..." stands for the rest.
    err << "fxhost: note: removed " << removed.size() << " temporary file" << (removed.size() > 1 ? "s" : "")
        << " that an earlier run left unfinished: \"" << removed.front().string() << "\""
        << (removed.size() > 1 ? ", ..." : "") << "\n";
  }
  CreateOutputFolders(plan.output, plan.frames);
  if (!options.report.empty()) CreateReportFolder(options.report);
}

}  // namespace fxhost
