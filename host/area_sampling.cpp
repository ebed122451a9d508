/*
 * Carries out the host's area-sampling callbacks in 8-bit, 16-bit and float pixels. Each entry
 * point checks the sampling block and its source world, then reads the sample from the source
 * through a sampling rule chosen at compile time. AreaSample serves the host callbacks and
 * PlainAreaSample serves the Plain variants.
 */
#include "host/area_sampling.h"

#include "host/world_buffer.h"
#include "sampling/area_sampling.h"

namespace host {
namespace {

// What a sample reads, checked: null for a call the host refuses (the error in *error).
template <typename Pixel>
const PF_EffectWorld* CheckedSource(const PF_SampPB* params, Pixel* dst, PF_Err* error) {
  *error = PF_Err_BAD_CALLBACK_PARAM;
  // The error is set to PF_Err_BAD_CALLBACK_PARAM first, so every early return below reports it;
  // with no destination there is nothing to clear.
  if (dst == nullptr) return nullptr;
  *dst = Pixel{};
  if (params == nullptr || params->src == nullptr || params->x_radius < 0 || params->y_radius < 0)
    return nullptr;
  // *dst already holds transparent black, so a source in another depth fails with that left in
  // place.
  if (!has_depth(*params->src, PixelTraits<Pixel>::kDepth)) return nullptr;
  *error = PF_Err_NONE;
  return params->src;
}

template <typename Pixel,
          Pixel (*kSample)(const sampling::SourceView&, PF_Fixed, PF_Fixed, PF_Fixed, PF_Fixed)>
PF_Err sample(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, Pixel* dst) {
  PF_Err error = PF_Err_NONE;
  const PF_EffectWorld* src = CheckedSource(params, dst, &error);
  if (src == nullptr) return error;
  // The view is the source world's data, size and row stride; of the block, only the radii reach
  // the rule.
  const sampling::SourceView view{src->data, src->width, src->height, src->rowbytes};
  *dst = kSample(view, x, y, params->x_radius, params->y_radius);
  return PF_Err_NONE;
}

}  // namespace

PF_Err area_sample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst) {
  return sample<PF_Pixel, sampling::AreaSample<PF_Pixel>>(x, y, params, dst);
}

PF_Err area_sample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst) {
  return sample<PF_Pixel16, sampling::AreaSample<PF_Pixel16>>(x, y, params, dst);
}

PF_Err area_sample_float(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst) {
  return sample<PF_PixelFloat, sampling::AreaSample<PF_PixelFloat>>(x, y, params, dst);
}

PF_Err PlainAreaSample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst) {
  return sample<PF_Pixel, sampling::PlainAreaSample<PF_Pixel>>(x, y, params, dst);
}

PF_Err PlainAreaSample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst) {
  return sample<PF_Pixel16, sampling::PlainAreaSample<PF_Pixel16>>(x, y, params, dst);
}

PF_Err PlainAreaSampleFloat(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst) {
  return sample<PF_PixelFloat, sampling::PlainAreaSample<PF_PixelFloat>>(x, y, params, dst);
}

}  // namespace host
