/*
 * Opens a plug-in library and takes it through global and parameter set-up in the constructor,
 * sequence set-up on request, and the set-downs in Close, which the destructor also calls. The
 * global_ and sequence_ flags record what is set up, so each set-down runs at most once, sequence
 * before global. A failed plug-in command becomes a PluginError whose text comes from
 * CommandFailure. After closing, HeldBy totals what the session's ledger still holds.
 */
#include "fxhost/commands/plugin_session.h"

#include <algorithm>

#include "fxhost/core/input_error.h"
#include "host/result_names.h"

namespace fxhost {
namespace {

// Turns a load failure into InputError, so it reads as a bad --plugin argument rather than a
// plug-in failure.
host::Module OpenModule(const std::filesystem::path& plugin) {
  try {
    return host::Module::open(plugin);
  } catch (const host::ModuleError& e) {
    throw InputError(std::string("--plugin: ") + e.what());
  }
}

}  // namespace

std::string CommandFailure(const std::string& command, const host::CommandResult& result) {
  std::string text = command + " failed: " + host::result_text(result.err);
  const std::string message = result.return_msg();
  // The plug-in's message is appended only when it is non-empty.
  if (!message.empty()) text += ": " + message;
  return text;
}

PluginSession::PluginSession(const std::filesystem::path& plugin, const host::EffectSettings& settings,
                             std::span<const host::FaultRule> faults)
    : module_(OpenModule(plugin)), effect_(module_, session_, settings) {
  // The fault rules are in place before global set-up, the first command sent.
  for (const host::FaultRule& rule : faults) session_.faults().fail(rule);
  session_.log().set_recording(false);  // fxhost reads no call log; kept, it would grow with every frame
  const host::CommandResult setup = effect_.global_setup();
  if (setup.err != PF_Err_NONE) throw PluginError(CommandFailure("global set-up", setup));
  global_ = true;
  const host::CommandResult params = effect_.params_setup();
  if (params.err != PF_Err_NONE) throw PluginError(CommandFailure("parameter set-up", params));
}

PluginSession::~PluginSession() {
  try {
    Close();
  } catch (...) {  // NOLINT(bugprone-empty-catch): a failed set-down while unwinding is not reported twice
  }
}

std::string PluginSession::About() {
  const host::CommandResult about = effect_.about();
  if (about.err != PF_Err_NONE) throw PluginError(CommandFailure("About", about));
  std::string text = about.return_msg();
  std::replace(text.begin(), text.end(), '\r', '\n');
  return text;
}

void PluginSession::SequenceSetup() {
  const host::CommandResult setup = effect_.sequence_setup();
  if (setup.err != PF_Err_NONE) throw PluginError(CommandFailure("sequence set-up", setup));
  sequence_ = true;
}

HeldResources PluginSession::Close() {
  std::string failure;
  if (sequence_) {
    // Each flag is cleared before its set-down runs, so a second Close never repeats it, even
    // after a failure.
    sequence_ = false;
    const host::CommandResult setdown = effect_.sequence_setdown();
    if (setdown.err != PF_Err_NONE) failure = CommandFailure("sequence set-down", setdown);
  }
  if (global_) {
    global_ = false;
    const host::CommandResult setdown = effect_.global_setdown();
    // Global set-down still runs when sequence set-down failed; only the first failure is thrown.
    if (setdown.err != PF_Err_NONE && failure.empty()) failure = CommandFailure("global set-down", setdown);
  }
  if (!failure.empty()) throw PluginError(failure);
  return HeldBy(session_.ledger());
}

HeldResources HeldBy(const host::Ledger& ledger) {
  HeldResources held;
  // Counts that map to the same name are summed.
  for (const host::HeldCount& count : ledger.held()) held[host::held_name(count)] += count.count;
  return held;
}

}  // namespace fxhost
