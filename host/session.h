// One run of the host: the ledger, call log and fault plan, the suites on offer and the memory
// handles handed out. The functions the plug-in calls without any context argument (the basic
// suite, the handle suite, the ANSI functions) find their session through the calling thread:
// a CallScope sets it around each call into the plug-in.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/call_log.h"
#include "host/fault_plan.h"
#include "host/handle_store.h"
#include "host/ledger.h"
#include "host/suite_registry.h"
#include "pf_host_interface.h"

namespace host {

class Effect;
class Session;

// The host library is linked into programs, never into a library loaded at run time, so its
// thread-locals take the program's own model: one load relative to the thread pointer, where code
// built position-independent would otherwise set up a call to the run-time resolver, with the
// registers it saves, in every host call that reads them.
#if defined(__ELF__)
#define ZELKRA_HOST_TLS __attribute__((tls_model("initial-exec")))
#else
#define ZELKRA_HOST_TLS
#endif

namespace detail {
// The calling thread's current session and effect (see CallScope). Inline, as every host call
// reads them: a frame of a million tiles or samples makes millions of calls.
inline thread_local Session* tls_session ZELKRA_HOST_TLS = nullptr;
inline thread_local Effect* tls_effect ZELKRA_HOST_TLS = nullptr;
}  // namespace detail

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

  // Hands out the next plug-in id (1, 2, ...) to a plug-in registering under `name`.
  AEGP_PluginID register_plugin(std::string name);
  // The names plug-ins registered under, in order.
  std::vector<std::string> registrations() const;

  // The session and effect of the calling thread's current call into the plug-in, or null.
  static Session* current() { return detail::tls_session; }
  static Effect* current_effect() { return detail::tls_effect; }

 private:
  Ledger ledger_;
  CallLog log_;
  FaultPlan faults_;
  SuiteRegistry suites_;
  HandleStore handles_;
  mutable std::mutex registrations_mutex_;
  std::vector<std::string> registrations_;
};

// The current session; only valid after the gate let a call through (it refuses calls without one).
inline Session& current_session() {
  return *detail::tls_session;
}

// Makes `session` and `effect` the calling thread's current ones for its lifetime; nests.
class CallScope {
 public:
  CallScope(Session& session, Effect* effect);
  ~CallScope();
  CallScope(const CallScope&) = delete;
  CallScope& operator=(const CallScope&) = delete;

 private:
  Session* previous_session_;
  Effect* previous_effect_;
};

}  // namespace host
