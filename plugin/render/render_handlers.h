// The two doors to the render. The smart one in two passes: pre-render (frame settings, what the
// effect needs and produces) and render (the pixels). The classic one in one: PF_Cmd_RENDER, with
// the settings in params[]; its frame set-up and set-down keep nothing, so they have no handler.
#pragma once

#include "pf_host_interface.h"

PF_Err SmartPreRender(PF_InData* in_data, PF_OutData* out_data, PF_PreRenderExtra* extra);
PF_Err SmartRender(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra);
PF_Err ClassicRender(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
