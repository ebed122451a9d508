// Area sampling in the three depths: the work behind the host's area_sample, area_sample16 and
// area_sample_float. The effect's gap image is made of these samples.
//
// The rule is sampling::AreaSample's (sampling/area_sampling.h), over the sampling block's source
// world with its radii. Only the radii and the source of the sampling block are used; its other
// fields (area, edge behaviour, compositing, mask, tables) are ignored.
#pragma once

#include "pf_host_interface.h"

namespace host {

// Each returns 0 and writes the sample to *dst, or returns PF_Err_BAD_CALLBACK_PARAM for a null
// block, source or destination, a negative radius, or a source that is not a live world of this
// host in the function's depth (see find_depth in host/world_buffer.h). On an error a non-null
// *dst is set to transparent black.
PF_Err area_sample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst);
PF_Err area_sample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst);
PF_Err area_sample_float(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst);

// The same with sampling::PlainAreaSample, the rule computed pixel by pixel: the reference the
// functions above are tested against.
PF_Err PlainAreaSample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst);
PF_Err PlainAreaSample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst);
PF_Err PlainAreaSampleFloat(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst);

}  // namespace host
