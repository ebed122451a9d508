// `fxhost render` in three steps: the plan (everything that can be checked is checked before the first
// frame: the frame list, the output names and folders, the plug-in, the settings, the layer files, the
// first input picture, the memory budget), the run (the frames rendered on the worker pool, each through
// the host's pre-render and render, and delivered to the run's sink as they finish, each file under its
// final name only when complete), and the finish (the movie completed, the set-downs, the report).
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "fxhost/commands/commands.h"
#include "fxhost/commands/frame_renderer.h"
#include "fxhost/commands/frame_sink.h"
#include "fxhost/commands/render_plan.h"
#include "fxhost/files/existing_outputs.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/frames/frame_log.h"
#include "fxhost/frames/progress.h"
#include "fxhost/frames/report.h"
#include "fxhost/frames/report_writer.h"
#include "fxhost/frames/run_summary.h"
#include "fxhost/frames/stop_signals.h"
#include "fxhost/frames/worker_pool.h"

namespace fxhost {
namespace {

// What the run came to: the frames that started (all of them unless the run was cut short by a signal
// or an output that failed), recorded as they finished, and the signal that stopped it, 0 for none.
struct RunOutcome {
  std::unique_ptr<FrameLog> log;
  int stop_signal = 0;
  std::chrono::steady_clock::time_point start;
  std::size_t failed() const { return log->counts().failed; }
};

// A farm task whose share of the frames is empty (more tasks than frames): nothing to render, which
// is not a failure; its report lists no frames.
int RenderNoFrames(const RenderPlan& plan, std::ostream& err) {
  err << "fxhost: share " << plan.options.share.value_or("")
      << " of the frames is empty: nothing to render\n";
  if (!plan.options.report.empty()) WriteReport(plan.options.report, ReportJson(plan.run, {}, 0, {}));
  return kExitOk;
}

void PrintFileNotes(const RenderPlan& plan, std::ostream& err) {
  if (plan.options.quiet) return;
  for (const std::string& note : TakeFileNotes()) err << "fxhost: note: " << note << "\n";
}

// Renders the frames to render, `plan.jobs` at a time, each delivered to `sink` as it finishes; the
// progress and the running report follow. Once a stop is asked or the sink can take no more, no new
// frame starts.
RunOutcome RunFrames(const RenderPlan& plan, RenderInputs& inputs, FrameSink& sink, std::ostream& err) {
  Progress progress(plan.frames.size(),
                    plan.options.quiet
                        ? ProgressMode::kQuiet
                        : (StderrIsTerminal() ? ProgressMode::kTerminal : ProgressMode::kLines),
                    err);
  RunOutcome run;
  run.log = std::make_unique<FrameLog>(plan.frames.size(), !plan.options.report.empty());
  std::optional<ReportWriter> report;
  if (!plan.options.report.empty()) report.emplace(plan.options.report, plan.run, *run.log);
  auto frame_done = [&](std::size_t i, const FrameResult& result) {
    progress.FrameDone(result);
    run.log->Add(i, result);
    if (report) report->FrameDone();
  };

  for (std::size_t i : plan.schedule.skipped) frame_done(i, SkippedFrame(plan.output, plan.frames[i]));
  FrameRenderer renderer(plan, inputs, sink);
  run.start = std::chrono::steady_clock::now();
  RunParallel(plan.schedule.to_render.size(), plan.jobs, [&](std::size_t k) {
    const std::size_t i = plan.schedule.to_render[k];
    if (StopSignals::Received() != 0 || sink.failed()) return;
    const FrameResult result = renderer.Render(i, plan.frames[i]);
    if (!result.succeeded) sink.FrameFailed();
    frame_done(i, result);
  });
  progress.Finish();
  PrintFileNotes(plan, err);

  run.stop_signal = StopSignals::Received();
  return run;
}

// Completes the sink's output. When it cannot be, no frame is in it: every frame the run started
// counts as failed, with the reason.
int FinishOutput(std::unique_ptr<FrameSink> sink, RunOutcome& run, std::ostream& err) {
  const RunCounts counts = run.log->counts();
  const std::string error =
      sink->Finish(counts.done + counts.skipped + counts.failed, counts.failed, run.stop_signal != 0);
  sink.reset();
  if (error.empty()) return counts.failed == 0 ? kExitOk : kExitFailed;
  err << "fxhost: " << error << "\n";
  run.log->FailAll(error);
  return kExitFailed;
}

// The sequence and global set-downs; returns what the host still holds after them, told on `err`.
HeldResources SetDown(PluginSession& plugin, int& status, std::ostream& err) {
  HeldResources held;
  try {
    held = plugin.Close();
  } catch (const PluginError& e) {
    err << "fxhost: " << e.what() << "\n";
    status = kExitFailed;
    held = HeldBy(plugin.session().ledger());
  }
  if (!held.empty()) {
    err << "fxhost: after the set-downs the host still holds:";
    for (const auto& [what, count] : held) err << " " << what << " (" << count << ")";
    err << "\n";
  }
  for (const std::string& misuse : plugin.session().ledger().misuse())
    err << "fxhost: host misuse: " << misuse << "\n";
  return held;
}

// The output completed, the set-downs, the report and the summary line; returns the exit status. A
// report that cannot be written fails the run, after the summary of the frames it would have told.
int FinishRender(const RenderPlan& plan, RenderInputs& inputs, std::unique_ptr<FrameSink> sink,
                 RunOutcome& run, std::ostream& err) {
  int status = FinishOutput(std::move(sink), run, err);
  const double wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
  inputs.layers.clear();
  const HeldResources held_at_end = SetDown(*inputs.plugin, status, err);

  std::string report_failure;
  if (!plan.options.report.empty()) {
    RunInfo info = plan.run;
    if (run.stop_signal != 0) info.stopped_by = SignalName(run.stop_signal);
    try {
      run.log->WriteReport(plan.options.report, info, wall_seconds, held_at_end, false);
    } catch (const std::exception& e) {
      report_failure = e.what();
      status = kExitFailed;
    }
  }
  if (!plan.options.quiet || run.failed() != 0 || !report_failure.empty())
    err << SummaryLine(run.log->counts(), wall_seconds) << "\n";
  if (!report_failure.empty()) err << "fxhost: " << report_failure << "\n";
  if (run.stop_signal != 0) {
    const RunCounts counts = run.log->counts();
    err << "fxhost: stopped by " << SignalName(run.stop_signal) << " after "
        << counts.done + counts.skipped + counts.failed << " of " << plan.frames.size() << " frames\n";
    return ExitStatusForSignal(run.stop_signal);
  }
  return status;
}

}  // namespace

int RenderCommand(const Options& options, std::span<const std::string> command_line, std::ostream& err) {
  const StopSignals stop_signals;
  RenderInputs inputs;
  const RenderPlan plan = PlanRender(options, command_line, inputs, err);
  if (plan.frames.empty()) return RenderNoFrames(plan, err);
  PrepareOutputs(plan, err);
  std::unique_ptr<FrameSink> sink = MakeFrameSink(plan);
  RunOutcome run = RunFrames(plan, inputs, *sink, err);
  return FinishRender(plan, inputs, std::move(sink), run, err);
}

}  // namespace fxhost
