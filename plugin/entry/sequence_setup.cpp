/*
 * Creates and frees the per-sequence handle. Setup first disposes of any incoming sequence data
 * through setdown, then allocates, locks and fills a SequenceData and hands it to the host
 * unlocked. Setdown disposes of the incoming handle only when one is present.
 */
#include "entry/lifecycle.h"
#include "entry/new_handle.h"
#include "entry/plugin_data.h"
#include "entry/suite_handler.h"

PF_Err SequenceSetup(PF_InData* in_data, PF_OutData* out_data) {
  SuiteHandler suites(in_data->pica_basicP);
  // Runs first, so that a handle the host passes in is disposed of before a new one replaces it.
  PF_Err err = SequenceSetdown(in_data, out_data);
  if (err != PF_Err_NONE) return err;

  const PF_HandleSuite1* handle_suite = suites.HandleSuite();
  NewHandle handle;
  if (!handle.Make(HandleFunctionsOf(handle_suite), sizeof(SequenceData))) return PF_Err_OUT_OF_MEMORY;
  auto* sequence = static_cast<SequenceData*>(handle.Lock());
  // Without a lock nothing is stored and the result stays 0; the handle goes back to the host.
  if (sequence == nullptr) return err;
  sequence->placeholder = 0;
  out_data->sequence_data = handle.HandOver();
  handle_suite->host_unlock_handle(out_data->sequence_data);
  return err;
}

PF_Err SequenceSetdown(PF_InData* in_data, PF_OutData* /*out_data*/) {
  if (in_data->sequence_data == nullptr) return PF_Err_NONE;
  SuiteHandler suites(in_data->pica_basicP);
  suites.HandleSuite()->host_dispose_handle(in_data->sequence_data);
  return PF_Err_NONE;
}
