/*
 * Registers a plug-in name with the current session and writes back the ID that the session
 * assigns, after gate has had its chance to fail the call.
 */
#include "host/gate.h"
#include "host/host_functions.h"
#include "host/session.h"

namespace host {

A_Err host_register_with_aegp(AEGP_GlobalRefcon global_refcon, const A_char* plugin_name,
                              AEGP_PluginID* plugin_id) {
  if (auto fault = gate("AEGP_RegisterWithAEGP", global_refcon, plugin_name))
    return fault->code_or(A_Err_GENERIC);
  // A null name or null out-pointer fails with A_Err_GENERIC, and success returns 0.
  if (plugin_name == nullptr || plugin_id == nullptr) return A_Err_GENERIC;
  *plugin_id = current_session().register_plugin(plugin_name);
  return 0;
}

}  // namespace host
