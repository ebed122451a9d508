/* Effect suites: handles, worlds, area sampling, standard functions, parameter state. Each table
 * has every slot of its version in the documented order (SDK guide "Memory Allocation", "PF World
 * Suite", "Sampling Image Pixels", "PF ANSI Suite", "Parameter Supervision"; docs.rs
 * after-effects-sys: PF_HandleSuite1, PF_WorldSuite1/2, PF_Sampling8Suite1, PF_Sampling16Suite1,
 * PF_SamplingFloatSuite1, PF_ANSICallbacksSuite1, PF_ParamUtilsSuite1). */
#pragma once

#include "pf_basic_types.h"
#include "pf_params.h"
#include "pf_records.h"

/* Handle suite. The table the listing calls PF_HandleSuite1 is served under version number 2 (its
 * constant kPFHandleSuiteVersion1 is 2). Version 1, which the 32-bit deliverable asks for, is the
 * older generation's table; the documentation shows only the newer one. The plug-in uses its first
 * four slots, which the older table had in the same order (the utility callbacks, which predate
 * both, list the same four functions in this order). */
#define kPFHandleSuite "PF Handle Suite"
#define kPFHandleSuiteVersion1 1
#define kPFHandleSuiteVersion2 2
typedef struct {
  PF_Handle (*host_new_handle)(A_HandleSize size);
  void* (*host_lock_handle)(PF_Handle pf_handle);
  void (*host_unlock_handle)(PF_Handle pf_handle);
  void (*host_dispose_handle)(PF_Handle pf_handle);
  A_HandleSize (*host_get_handle_size)(PF_Handle pf_handle);
  PF_Err (*host_resize_handle)(A_HandleSize new_sizeL, PF_Handle* handlePH);
} PF_HandleSuite1;

#define kPFWorldSuite "PF World Suite"
#define kPFWorldSuiteVersion1 1
#define kPFWorldSuiteVersion2 2
typedef struct {
  PF_Err (*new_world)(PF_ProgPtr effect_ref, A_long width, A_long height, PF_NewWorldFlags flags,
                      PF_EffectWorld* world);
  PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
} PF_WorldSuite1;

typedef struct {
  PF_Err (*PF_NewWorld)(PF_ProgPtr effect_ref, A_long widthL, A_long heightL, PF_Boolean clear_pixB,
                        PF_PixelFormat pixel_format, PF_EffectWorld* worldP);
  PF_Err (*PF_DisposeWorld)(PF_ProgPtr effect_ref, PF_EffectWorld* worldP);
  PF_Err (*PF_GetPixelFormat)(const PF_EffectWorld* worldP, PF_PixelFormat* pixel_formatP);
} PF_WorldSuite2;

/* Sampling: nearest neighbour, subpixel, then area, in each depth. */
#define kPFSampling8Suite "PF Sampling8 Suite"
#define kPFSampling8SuiteVersion1 1
typedef struct {
  PF_Err (*nn_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params, PF_Pixel* dst);
  PF_Err (*subpixel_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                            PF_Pixel* dst);
  PF_Err (*area_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                        PF_Pixel* dst);
} PF_Sampling8Suite1;

#define kPFSampling16Suite "PF Sampling16 Suite"
#define kPFSampling16SuiteVersion1 1
typedef struct {
  PF_Err (*nn_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                        PF_Pixel16* dst);
  PF_Err (*subpixel_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                              PF_Pixel16* dst);
  PF_Err (*area_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                          PF_Pixel16* dst);
} PF_Sampling16Suite1;

#define kPFSamplingFloatSuite "PF SamplingFloat Suite"
#define kPFSamplingFloatSuiteVersion1 1
typedef struct {
  PF_Err (*nn_sample_float)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                            PF_PixelFloat* dst);
  PF_Err (*subpixel_sample_float)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                                  PF_PixelFloat* dst);
  PF_Err (*area_sample_float)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                              PF_PixelFloat* dst);
} PF_SamplingFloatSuite1;

/* The standard C functions as a suite: the utility callbacks' ansi table without its reserved word. */
#define kPFANSISuite "PF ANSI Suite"
#define kPFANSISuiteVersion1 1
typedef struct {
  PF_ANSI_FUNCTION_SLOTS
} PF_ANSICallbacksSuite1;
typedef PF_ANSICallbacksSuite1 PF_ANSISuite1;

/* The host's snapshot of an effect's parameters; opaque to the plug-in. */
typedef struct {
  A_u_long reserved[4];
} PF_State;

/* Parameter utilities. The table the listing calls PF_ParamUtilsSuite1 is served under version
 * number 2 (kPFParamUtilsSuiteVersion1 is 2); version 1, which the 32-bit deliverable asks for, is
 * the older generation's, not shown by the documentation. The plug-in uses slots 1 and 2. */
#define kPFParamUtilsSuite "PF Param Utils Suite"
#define kPFParamUtilsSuiteVersion1 1
#define kPFParamUtilsSuiteVersion2 2
typedef struct {
  PF_Err (*PF_UpdateParamUI)(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* defP);
  PF_Err (*PF_GetCurrentState)(PF_ProgPtr effect_ref, PF_State* stateP);
  PF_Err (*PF_HasParamChanged)(PF_ProgPtr effect_ref, const PF_State* stateP, PF_ParamIndex param_index,
                               PF_Boolean* changedPB);
} PF_ParamUtilsSuite1;
