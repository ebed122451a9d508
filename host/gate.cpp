#include "host/gate.h"

#include <cstdio>

#include "host/session.h"

namespace host {

// Logs and checks a call in the current session. With no session the call is refused with a Fault
// carrying no code.
std::optional<Fault> pass_gate(std::string_view op, std::string args) {
  Session* session = Session::current();
  if (session == nullptr) {
    std::fprintf(stderr, "host: %.*s(%s) called outside any command; refused\n", static_cast<int>(op.size()),
                 op.data(), args.c_str());
    return Fault{};
  }
  session->log().record(op, std::move(args));
  return session->faults().on_call(op);
}

}  // namespace host
