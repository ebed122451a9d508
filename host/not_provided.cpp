#include "host/not_provided.h"

#include "host/gate.h"

namespace host {

void note_not_provided(std::string_view slot) {
  if (!gate_records()) {
    pass_gate_unrecorded(slot);
    return;
  }
  pass_gate(slot, "not provided");
}

}  // namespace host
