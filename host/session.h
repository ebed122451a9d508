// One run of the host: the ledger, call log and fault plan, the suites on offer, the memory
// handles and worlds handed out and the effects made in it. The functions the plug-in calls without any
// context argument find their session through the calling thread's current call (call_context.h).
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/call_context.h"
#include "host/call_log.h"
#include "host/fault_plan.h"
#include "host/handle_store.h"
#include "host/ledger.h"
#include "host/suite_registry.h"
#include "host/world_registry.h"
#include "pf_host_interface.h"

namespace host {

class Session {
 public:
  // Offers every standard suite (see standard_suites.h).
  Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Ledger& ledger() { return ledger_; }
  CallLog& log() { return log_; }
  FaultPlan& faults() { return faults_; }
  SuiteRegistry& suites() { return suites_; }
  HandleStore& handles() { return handles_; }
  // The worlds handed to the plug-in outside a frame's own layers and output (world_registry.h).
  WorldRegistry& worlds() { return worlds_; }

  // Hands out the next plug-in id (1, 2, ...) to a plug-in registering under `name`.
  AEGP_PluginID register_plugin(std::string name);
  // The names plug-ins registered under, in order.
  std::vector<std::string> registrations() const;

  // The effect an effect reference names among the live effects of this session, or null.
  // Effects enter and leave the table as they are made and destroyed.
  Effect* find_effect(PF_ProgPtr effect_ref) const;
  void add_effect(PF_ProgPtr effect_ref, Effect& effect);
  void remove_effect(PF_ProgPtr effect_ref);

  // The session of the calling thread's current call into the plug-in, or null.
  static Session* current() {
    const CallContext* call = current_call();
    return call != nullptr ? call->session : nullptr;
  }

 private:
  Ledger ledger_;
  CallLog log_;
  FaultPlan faults_;
  SuiteRegistry suites_;
  HandleStore handles_;
  WorldRegistry worlds_;
  mutable std::mutex registrations_mutex_;
  std::vector<std::string> registrations_;
  mutable std::mutex effects_mutex_;
  std::unordered_map<PF_ProgPtr, Effect*> effects_;
};

// The current session; only valid after the gate let a call through (it refuses calls without one).
inline Session& current_session() {
  return *current_call()->session;
}

}  // namespace host
