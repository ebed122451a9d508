#include "host/not_provided.h"

#include "host/gate.h"

namespace host {

void note_not_provided(std::string_view slot) {
  // A session whose log is not recording: only the fault plan counts the call.
  if (Session* session = Session::current(); session != nullptr && !session->log().recording()) {
    session->faults().on_call(slot);
    return;
  }
  pass_gate(slot, "not provided");
}

}  // namespace host
