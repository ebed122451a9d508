/*
 * Answers the about command by writing the effect's name, version and a message into return_msg.
 * The 32-bit build formats it through the acquired ANSI suite, and other builds use the utility
 * callbacks' sprintf.
 */
#include "entry/lifecycle.h"
#include "entry/suite_handler.h"
#include "entry/variant.h"

PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* /*params*/[], PF_LayerDef* /*output*/) {
#if ZELKRA_VARIANT_32BIT
  SuiteHandler suites(in_data->pica_basicP);
  suites.ANSISuite()->sprintf(out_data->return_msg, "%s, v%d.%d\r%s", "Zelkra15Puzzle", 1, 0, "Diridiridar!");
#else
  in_data->utils->ansi.sprintf(out_data->return_msg, "%s, v%d.%d%d\r%s", "Zelkra15puzzle", 1, 0, 0,
                               "Diridiridar!");
#endif
  return PF_Err_NONE;
}
