// The one place every host operation passes through before it does anything: the call is logged
// with its arguments, counted, and checked against the fault plan of the calling thread's session.
//
//   PF_Handle host_new_handle(A_HandleSize size) {
//     if (auto fault = gate("host_new_handle", size)) return nullptr;  // fails its own way
//     ...
//
// The operation name is its stable name for logs and fault plans: the host function's own name.
// A call made outside any command (no current session) is reported on stderr and fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/call_log.h"
#include "host/fault_plan.h"
#include "host/session.h"

namespace host {

std::optional<Fault> pass_gate(std::string_view op, std::string args);

// The gate of a call that is logged (or refused, outside any session): its arguments formatted.
// Kept out of line, and given its arguments (numbers, pointers, strings) by value, so the
// operations that pass the gate millions of times a frame (an area sample a pixel, a progress call
// a tile) stay small when the log is off: nothing of this path is prepared before it is taken.
template <typename... Args>
[[gnu::noinline]] std::optional<Fault> pass_gate_recorded(std::string_view op, Args... args) {
  return pass_gate(op, describe_args(args...));
}

// Whether a call in `session` would pass the gate with nothing to do: a session whose log is not recording
// and whose fault plan is quiet. An operation made once a tile may test this first and keep the whole gate
// out of its way.
inline bool gate_is_quiet(Session& session) {
  return !session.log().recording() && session.faults().quiet();
}

// Inline in every operation, so that the common case costs two loads and a test where an operation is
// made once a pixel.
template <typename... Args>
[[gnu::always_inline]] inline std::optional<Fault> gate(std::string_view op, const Args&... args) {
  // A session whose log is not recording: the arguments are not even formatted.
  if (Session* session = Session::current(); session != nullptr && !session->log().recording()) [[likely]]
    return session->faults().on_call(op);
  return pass_gate_recorded(op, args...);
}

}  // namespace host
