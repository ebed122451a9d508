// Area sampling in the three depths: the work behind the host's area_sample, area_sample16 and
// area_sample_float. The effect's gap image is made of these samples.
//
// The rule is sampling::AreaSample's (sampling/area_sampling.h), over the sampling block's source
// world with its radii. Only the radii and the source of the sampling block are used; its other
// fields (area, edge behaviour, compositing, mask, tables) are ignored.
//
// Each function returns 0 and writes the sample to *dst, or returns PF_Err_BAD_CALLBACK_PARAM for
// a null block, source or destination, a negative radius, or a source that is not a live world of
// this host in the function's depth (see host/known_worlds.h). On an error a
// non-null *dst is set to transparent black. Inline, so the sampling suites' operations, called
// once a pixel, reach the rule with no call between.
#pragma once

#include "host/known_worlds.h"
#include "pf_host_interface.h"
#include "sampling/area_sampling.h"

namespace host {
namespace area_sampling_detail {

template <typename Pixel>
using Rule = Pixel (*)(const sampling::SourceView&, PF_Fixed, PF_Fixed, PF_Fixed, PF_Fixed);

// The rule over `world`, the source of `params` (null when none was found).
template <typename Pixel, Rule<Pixel> kRule>
inline PF_Err SampleWorld(const WorldBuffer* world, PF_Fixed x, PF_Fixed y, const PF_SampPB& params,
                          Pixel* dst) {
  if (world == nullptr || world->depth() != PixelTraits<Pixel>::kDepth) return PF_Err_BAD_CALLBACK_PARAM;
  const PF_EffectWorld& src = *params.src;
  *dst = kRule({src.data, src.width, src.height, src.rowbytes}, x, y, params.x_radius, params.y_radius);
  return PF_Err_NONE;
}

// CheckedSample past its checks of the block, for a source that is not the world the call found
// last: the full look-up. Out of line, so that the usual way saves nothing for it.
template <typename Pixel, Rule<Pixel> kRule>
[[gnu::noinline]] PF_Err SampleLookedUp(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, Pixel* dst) {
  return SampleWorld<Pixel, kRule>(find_world(*params->src), x, y, *params, dst);
}

template <typename Pixel, Rule<Pixel> kRule>
inline PF_Err CheckedSample(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, Pixel* dst) {
  if (dst == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  *dst = Pixel{};
  if (params == nullptr || params->src == nullptr || params->x_radius < 0 || params->y_radius < 0)
    return PF_Err_BAD_CALLBACK_PARAM;
  const WorldBuffer* world = find_last_world(*params->src);
  if (world == nullptr) [[unlikely]]
    return SampleLookedUp<Pixel, kRule>(x, y, params, dst);
  return SampleWorld<Pixel, kRule>(world, x, y, *params, dst);
}

}  // namespace area_sampling_detail

inline PF_Err area_sample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst) {
  return area_sampling_detail::CheckedSample<PF_Pixel, sampling::AreaSample<PF_Pixel>>(x, y, params, dst);
}
inline PF_Err area_sample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst) {
  return area_sampling_detail::CheckedSample<PF_Pixel16, sampling::AreaSample<PF_Pixel16>>(x, y, params, dst);
}
inline PF_Err area_sample_float(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst) {
  return area_sampling_detail::CheckedSample<PF_PixelFloat, sampling::AreaSample<PF_PixelFloat>>(x, y, params,
                                                                                                 dst);
}

// The same with sampling::PlainAreaSample, the rule computed pixel by pixel: the reference the
// functions above are tested against.
inline PF_Err PlainAreaSample8(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst) {
  return area_sampling_detail::CheckedSample<PF_Pixel, sampling::PlainAreaSample<PF_Pixel>>(x, y, params,
                                                                                            dst);
}
inline PF_Err PlainAreaSample16(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel16* dst) {
  return area_sampling_detail::CheckedSample<PF_Pixel16, sampling::PlainAreaSample<PF_Pixel16>>(x, y, params,
                                                                                                dst);
}
inline PF_Err PlainAreaSampleFloat(PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_PixelFloat* dst) {
  return area_sampling_detail::CheckedSample<PF_PixelFloat, sampling::PlainAreaSample<PF_PixelFloat>>(
      x, y, params, dst);
}

}  // namespace host
