// `fxhost report merge`: its options (declared in cli.h, with the other commands').
#include "fxhost/cli/cli.h"

namespace fxhost {

// Adds "report", which needs exactly one subcommand, with "merge" under it. The merge callback
// runs only when merge was parsed, so options.command is set to "report merge" only then.
void AddReportCommands(CLI::App& app, Options& options) {
  CLI::App* report = app.add_subcommand("report", "Work with render reports (--report files)");
  report->require_subcommand(1);
  CLI::App* merge = report->add_subcommand(
      "merge",
      "Merge the reports of a shot rendered in pieces into one, in frame order, naming the frames missing or "
      "failed. Exit status: 0 when every frame of the shot is there; 1 when the shot is not complete (a "
      "frame missing or failed, or, without the shot's frame list, a report cut short or with no frames); "
      "2 for bad input; 3 when the merged report (--output) cannot be written");
  // ExistingFile makes parsing refuse any report path that is not an existing file.
  merge->add_option("reports", options.reports, "The reports, oldest first (a later one's frames win)")
      ->check(CLI::ExistingFile);
  // The function runs only when --frames is given, so options.frames keeps its earlier value
  // otherwise.
  merge->add_option_function<std::string>(
      "--frames", [&options](const std::string& list) { options.frames = list; },
      "The shot's frames, as render takes them (default: the whole list that renders with --share "
      "recorded, else the frames the reports name)");
  merge->add_option("--output", options.merged_report, "Write the merged report to this JSON file");
  merge->callback([&options] { options.command = "report merge"; });
}

}  // namespace fxhost
