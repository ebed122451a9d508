/*
 * Builds the constant function tables of the handle, ANSI and utility suites, and registers them
 * by name and version in a suite registry. The world, sampling, effect and parameter-utility
 * suites come from their own registration functions. Slots the host does not implement are filled
 * with HOST_NOT_PROVIDED. The tables are namespace-scope constants, so every registry is handed
 * pointers to the same tables.
 */
#include "host/standard_suites.h"

#include "host/effect.h"
#include "host/host_functions.h"
#include "host/not_provided.h"
#include "host/sampling_suites.h"
#include "host/world_suites.h"

namespace host {

namespace {

// Resizing is the one handle operation not provided.
constexpr PF_HandleSuite1 kHandleSuite = {
    .host_new_handle = host_new_handle,
    .host_lock_handle = host_lock_handle,
    .host_unlock_handle = host_unlock_handle,
    .host_dispose_handle = host_dispose_handle,
    .host_get_handle_size = host_get_handle_size,
    HOST_NOT_PROVIDED(PF_HandleSuite1, host_resize_handle),
};

// The suite form of the utility callbacks' standard functions (the same slots, without the
// reserved word).
PF_ANSISuite1 make_ansi_suite() {
  // The suite reuses the utility callbacks' functions, so both routes behave alike.
  const PF_ANSICallbacks ansi = standard_ansi_callbacks();
  // The suite's field order differs from the callbacks', which is why asin and acos come last
  // here.
  return {ansi.atan, ansi.atan2,   ansi.ceil,   ansi.cos,   ansi.exp, ansi.fabs, ansi.floor,
          ansi.fmod, ansi.hypot,   ansi.log,    ansi.log10, ansi.pow, ansi.sin,  ansi.sqrt,
          ansi.tan,  ansi.sprintf, ansi.strcpy, ansi.asin,  ansi.acos};
}
// It is built by a function call during static initialization, which is why it is not constexpr.
const PF_ANSISuite1 kANSISuite = make_ansi_suite();

constexpr AEGP_UtilitySuite3 kUtilitySuite = {
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_ReportInfo),
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_GetDriverPluginInitFuncVersion),
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_GetDriverImplementationVersion),
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_StartQuietErrors),
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_EndQuietErrors),
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_StartUndoGroup),
    HOST_NOT_PROVIDED(AEGP_UtilitySuite3, AEGP_EndUndoGroup),
    .AEGP_RegisterWithAEGP = host_register_with_aegp};

}  // namespace

void register_handle_suites(SuiteRegistry& registry) {
  registry.add(kPFHandleSuite, kPFHandleSuiteVersion1, &kHandleSuite);
  // One table is registered under both versions, so a plug-in asking for either gets the same
  // functions.
  registry.add(kPFHandleSuite, kPFHandleSuiteVersion2, &kHandleSuite);
}

void register_ansi_suite(SuiteRegistry& registry) {
  registry.add(kPFANSISuite, kPFANSISuiteVersion1, &kANSISuite);
}

void register_utility_suite(SuiteRegistry& registry) {
  registry.add(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion3, &kUtilitySuite);
}

// The suites are added in this order when a Session is constructed.
void register_standard_suites(SuiteRegistry& registry) {
  register_handle_suites(registry);
  register_ansi_suite(registry);
  register_utility_suite(registry);
  register_world_suites(registry);
  register_sampling_suites(registry);
  register_aegp_effect_suites(registry);
  register_param_utils_suites(registry);
}

}  // namespace host
