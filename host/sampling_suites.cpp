#include "host/sampling_suites.h"

#include "host/area_sampling.h"
#include "host/call_context.h"
#include "host/effect.h"
#include "host/gate.h"
#include "host/not_provided.h"

namespace host {
namespace {

template <typename Pixel>
using Sample = PF_Err (*)(PF_Fixed, PF_Fixed, const PF_SampPB*, Pixel*);

// Whether the gate and the effect_ref check would let a call through untouched: the calling thread
// runs a command of the effect `effect_ref` names, and its session neither records, counts nor
// fails calls. Then gate and from_ref have nothing to do, and a sample a pixel skips them.
inline bool is_quiet_call_of(PF_ProgPtr effect_ref) {
  const CallContext* call = current_call();
  return call != nullptr && call->effect != nullptr && call->effect->effect_ref() == effect_ref &&
         gate_is_quiet(*call->session);
}

// The full way through: the gate under the operation's name, then refused for an effect_ref the
// session does not know. Out of line, so the quiet way below stays short.
template <typename Pixel, const char* kName, Sample<Pixel> kSample>
[[gnu::noinline]] PF_Err gated_area_sample(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y,
                                           const PF_SampPB* params, Pixel* dst) {
  if (auto fault = gate(kName, effect_ref, x, y)) return fault->code_or(PF_Err_INTERNAL_STRUCT_DAMAGED);
  if (Effect::from_ref(effect_ref) == nullptr) return PF_Err_BAD_CALLBACK_PARAM;
  return kSample(x, y, params, dst);
}

// One sampling operation of the suites: through the gate under its own name, refused for an
// effect_ref that is not the running command's, then the host's area sampling of its depth.
template <typename Pixel, const char* kName, Sample<Pixel> kSample>
PF_Err area_sample_operation(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                             Pixel* dst) {
  if (!is_quiet_call_of(effect_ref)) [[unlikely]]
    return gated_area_sample<Pixel, kName, kSample>(effect_ref, x, y, params, dst);
  return kSample(x, y, params, dst);
}

constexpr char kAreaSample[] = "area_sample";
constexpr char kAreaSample16[] = "area_sample16";
constexpr char kAreaSampleFloat[] = "area_sample_float";

constexpr PF_Sampling8Suite1 kSampling8Suite = {
    HOST_NOT_PROVIDED(PF_Sampling8Suite1, nn_sample), HOST_NOT_PROVIDED(PF_Sampling8Suite1, subpixel_sample),
    .area_sample = area_sample_operation<PF_Pixel, kAreaSample, area_sample8>};
constexpr PF_Sampling16Suite1 kSampling16Suite = {
    HOST_NOT_PROVIDED(PF_Sampling16Suite1, nn_sample16),
    HOST_NOT_PROVIDED(PF_Sampling16Suite1, subpixel_sample16),
    .area_sample16 = area_sample_operation<PF_Pixel16, kAreaSample16, area_sample16>};
constexpr PF_SamplingFloatSuite1 kSamplingFloatSuite = {
    HOST_NOT_PROVIDED(PF_SamplingFloatSuite1, nn_sample_float),
    HOST_NOT_PROVIDED(PF_SamplingFloatSuite1, subpixel_sample_float),
    .area_sample_float = area_sample_operation<PF_PixelFloat, kAreaSampleFloat, area_sample_float>};

}  // namespace

void register_sampling_suites(SuiteRegistry& registry) {
  registry.add(kPFSampling8Suite, kPFSampling8SuiteVersion1, &kSampling8Suite);
  registry.add(kPFSampling16Suite, kPFSampling16SuiteVersion1, &kSampling16Suite);
  registry.add(kPFSamplingFloatSuite, kPFSamplingFloatSuiteVersion1, &kSamplingFloatSuite);
}

}  // namespace host
