// The frei0r entry points of both modules, built twice from this file: the filter
// (zelkra15puzzle.so, gap picture from a file) and, with ZELKRA_FREI0R_MIXER=1, the two-input mixer
// (zelkra15puzzle_gap.so, the second input is the gap picture). No C++ exception ever leaves an
// entry point: a frame that cannot be rendered (no memory) is passed through unchanged.
#include <cstring>
#include <new>

#include "module_params.h"
#include "puzzle_instance.h"

// The header declares the entry points without C linkage of its own.
extern "C" {
#include <frei0r.h>
}

#ifndef ZELKRA_FREI0R_MIXER
// Left undefined, the build is the filter. Any nonzero value turns kMixer on, and that switches
// the plug-in's name, its type and its explanation text, the source of the gap picture, and
// whether f0r_update2 passes its second frame on.
#define ZELKRA_FREI0R_MIXER 0
#endif

namespace {

// Fixed when the module is compiled, so every instance that f0r_construct makes in one module
// takes the gap picture from the same place.
constexpr bool kMixer = ZELKRA_FREI0R_MIXER != 0;
constexpr PuzzleInstance::GapSource kGapSource =
    kMixer ? PuzzleInstance::GapSource::kSecondInput : PuzzleInstance::GapSource::kFile;

// Maps the table's parameter types to frei0r's type codes. kDouble breaks out of the switch to
// share the final return, so any value that matches none of the cases is also reported as a
// double.
int TypeOf(ModuleParamType type) {
  switch (type) {
    case ModuleParamType::kBool:
      return F0R_PARAM_BOOL;
    case ModuleParamType::kString:
      return F0R_PARAM_STRING;
    case ModuleParamType::kDouble:
      break;
  }
  return F0R_PARAM_DOUBLE;
}

// Copies the input to the output unchanged, FrameBytes() long: width x height x 4, e.g. 1920 x
// 1080 gives 8294400 bytes. When the host renders in place (in == out), the output already holds
// the input, so nothing is copied.
void PassThrough(f0r_instance_t instance, const uint32_t* in, uint32_t* out) {
  if (instance == nullptr || in == nullptr || out == nullptr || in == out) return;
  const auto* puzzle = static_cast<PuzzleInstance*>(instance);
  std::memcpy(out, in, puzzle->FrameBytes());
}

// Every exception from Render is caught here (such as std::bad_alloc while the tables grow), so
// none crosses into the C host, and the frame passes through. second is null for the filter and
// for a mixer call that has no second frame.
void RenderFrame(f0r_instance_t instance, double time, const uint32_t* in, const uint32_t* second,
                 uint32_t* out) {
  if (instance == nullptr || in == nullptr || out == nullptr) return;
  try {
    static_cast<PuzzleInstance*>(instance)->Render(time, in, second, out);
  } catch (...) {
    PassThrough(instance, in, out);
  }
}

}  // namespace

extern "C" {

// Returns 1 and does no setup: all state lives in the instances.
__attribute__((visibility("default"))) int f0r_init() {
  return 1;
}

__attribute__((visibility("default"))) void f0r_deinit() {}

// Every string handed out here is a literal, so the pointers stay valid after the call returns.
__attribute__((visibility("default"))) void f0r_get_plugin_info(f0r_plugin_info_t* info) {
  if (info == nullptr) return;
  info->name = kMixer ? "zelkra15puzzle_gap" : "zelkra15puzzle";
  info->author = "Zelkra15puzzle";
  info->plugin_type = kMixer ? F0R_PLUGIN_TYPE_MIXER2 : F0R_PLUGIN_TYPE_FILTER;
  info->color_model = F0R_COLOR_MODEL_RGBA8888;
  info->frei0r_version = FREI0R_MAJOR_VERSION;
  info->major_version = 1;
  info->minor_version = 0;
  info->num_params = kModuleParamCount;
  info->explanation = kMixer ? "A sliding-tile puzzle; the second input fills the gap"
                             : "A sliding-tile puzzle; a picture file may fill the gap";
}

// An index outside 0 ... kModuleParamCount - 1 leaves *info as the host passed it.
__attribute__((visibility("default"))) void f0r_get_param_info(f0r_param_info_t* info, int param_index) {
  if (info == nullptr || param_index < 0 || param_index >= kModuleParamCount) return;
  const ModuleParamInfo& param = ModuleParamAt(param_index);
  info->name = param.name;
  info->type = TypeOf(param.type);
  info->explanation = param.explanation;
}

// Returns null, which the host sees as a failed construction, both for a frame size outside
// kFrameMaxSide and kFrameMaxPixels and when allocation fails (nothrow new).
__attribute__((visibility("default"))) f0r_instance_t f0r_construct(unsigned int width, unsigned int height) {
  if (!PuzzleInstance::FrameSizeAllowed(width, height)) return nullptr;
  return new (std::nothrow) PuzzleInstance(width, height, kGapSource);
}

// Deleting a null instance does nothing.
__attribute__((visibility("default"))) void f0r_destruct(f0r_instance_t instance) {
  delete static_cast<PuzzleInstance*>(instance);
}

// param points to a double for number and bool parameters and to a char* for the string. SetParam
// reads it according to the table's type for param_index.
__attribute__((visibility("default"))) void f0r_set_param_value(f0r_instance_t instance, f0r_param_t param,
                                                                int param_index) {
  if (instance == nullptr) return;
  try {
    static_cast<PuzzleInstance*>(instance)->SetParam(param_index, param);
  } catch (...) {
    // No memory for a file name: the parameter keeps its value.
  }
}

// For the string parameter, the host receives the instance's own character buffer. It stays valid
// until the Gap Image value is set again or the instance is destroyed.
__attribute__((visibility("default"))) void f0r_get_param_value(f0r_instance_t instance, f0r_param_t param,
                                                                int param_index) {
  if (instance == nullptr) return;
  static_cast<const PuzzleInstance*>(instance)->GetParam(param_index, param);
}

__attribute__((visibility("default"))) void f0r_update(f0r_instance_t instance, double time,
                                                       const uint32_t* inframe, uint32_t* outframe) {
  RenderFrame(instance, time, inframe, nullptr, outframe);
}

// The third input is never read. In the filter build the second frame is dropped too, so the gap
// picture comes only from the Gap Image file.
__attribute__((visibility("default"))) void f0r_update2(f0r_instance_t instance, double time,
                                                        const uint32_t* inframe1, const uint32_t* inframe2,
                                                        const uint32_t* /*inframe3*/, uint32_t* outframe) {
  RenderFrame(instance, time, inframe1, kMixer ? inframe2 : nullptr, outframe);
}

}  // extern "C"
