/* Application-level suites: registration, effect and stream references, stream flags. Each table is
 * the one its requested version number selects, with every slot in the documented order up to the
 * last one this effect uses (later slots exist in the application's table; a plug-in never reads
 * past what it calls). Sources: docs.rs after-effects-sys (AEGP_UtilitySuite3, AEGP_StreamSuite2,
 * AEGP_DynamicStreamSuite2, AEGP_EffectSuite2/3, AEGP_PFInterfaceSuite1 and the kAEGP...Version
 * constants that map table names to version numbers) and the SDK guide's AEGP suite pages. */
#pragma once

#include "pf_basic_types.h"
#include "pf_commands.h"
#include "pf_params.h"

/* The host hands out this ID on registration, and the plug-in passes it back as aegp_plugin_id. */
typedef A_long AEGP_PluginID;
typedef void* AEGP_GlobalRefcon;
/* Each handle points to an incomplete struct, so handles are distinct types that a plug-in cannot
   look inside and cannot mix up at compile time. */
typedef struct _AEGP_EffectRefH* AEGP_EffectRefH;
typedef struct _AEGP_StreamRefH* AEGP_StreamRefH;
typedef struct _AEGP_LayerH* AEGP_LayerH;
typedef struct _AEGP_MaskRefH* AEGP_MaskRefH;
/* These are plain A_long aliases, so the compiler does not tell them apart from each other or from
   A_long. */
typedef A_long AEGP_LayerStream;
typedef A_long AEGP_MaskStream;
typedef A_long AEGP_KeyInterpolationMask;
typedef A_long AEGP_StreamGroupingType;
typedef A_long AEGP_InstalledEffectKey;
typedef A_long AEGP_EffectIndex;
typedef A_long AEGP_EffectFlags;
/* Passed by pointer to AEGP_EffectCallGeneric. */
typedef struct {
  A_long value;
  A_u_long scale;
} A_Time;
/* State for quieting errors; only passed by pointer here. */
typedef struct AEGP_ErrReportState AEGP_ErrReportState;

/* The flag values are separate bits, so AEGP_DynStreamFlags can hold several at once, tested with
   a bitwise AND; AEGP_SetDynamicStreamFlag takes one at a time. */
typedef A_long AEGP_DynStreamFlags;
#define AEGP_DynStreamFlag_ACTIVE_EYEBALL 1L
#define AEGP_DynStreamFlag_HIDDEN 2L
#define AEGP_DynStreamFlag_DISABLED 16L

/* "AEGP Utility Suite" version 7 is the table the listing calls AEGP_UtilitySuite3
 * (kAEGPUtilitySuiteVersion3 is 7). */
#define kAEGPUtilitySuite "AEGP Utility Suite"
/* This number, with the suite name, is what AcquireSuite looks up, so the registry needs a table
   under exactly this pair. */
#define kAEGPUtilitySuiteVersion3 7
/* A plug-in reads each slot by its offset in the struct, so inserting, removing or reordering a
   slot sends every later call to the wrong function; the same holds for each table below. */
typedef struct {
  A_Err (*AEGP_ReportInfo)(AEGP_PluginID aegp_plugin_id, const A_char* info_stringZ);
  A_Err (*AEGP_GetDriverPluginInitFuncVersion)(A_short* major_versionPS, A_short* minor_versionPS);
  A_Err (*AEGP_GetDriverImplementationVersion)(A_short* major_versionPS, A_short* minor_versionPS);
  A_Err (*AEGP_StartQuietErrors)(AEGP_ErrReportState* err_stateP);
  A_Err (*AEGP_EndQuietErrors)(A_Boolean report_quieted_errorsB, AEGP_ErrReportState* err_stateP);
  A_Err (*AEGP_StartUndoGroup)(const A_char* undo_nameZ);
  A_Err (*AEGP_EndUndoGroup)(void);
  /* host_register_with_aegp has exactly this signature and fills this slot. */
  A_Err (*AEGP_RegisterWithAEGP)(AEGP_GlobalRefcon global_refcon, const A_char* plugin_nameZ,
                                 AEGP_PluginID* plugin_id);
} AEGP_UtilitySuite3;

#define kAEGPPFInterfaceSuite "AEGP PF Interface Suite"
#define kAEGPPFInterfaceSuiteVersion1 1
/* Joins a PF_ProgPtr effect_ref to the application-level layer and effect handles. */
typedef struct {
  A_Err (*AEGP_GetEffectLayer)(PF_ProgPtr effect_ref, AEGP_LayerH* layerPH);
  A_Err (*AEGP_GetNewEffectForEffect)(AEGP_PluginID aegp_plugin_id, PF_ProgPtr effect_ref,
                                      AEGP_EffectRefH* effectPH);
} AEGP_PFInterfaceSuite1;

/* "AEGP Stream Suite" version 7 is AEGP_StreamSuite2 (kAEGPStreamSuiteVersion2 is 7). */
#define kAEGPStreamSuite "AEGP Stream Suite"
/* As with the utility suite, the version number is not the number in the table's name. */
#define kAEGPStreamSuiteVersion2 7
typedef struct {
  A_Err (*AEGP_IsStreamLegal)(AEGP_LayerH layerH, AEGP_LayerStream which_stream, A_Boolean* is_legalP);
  A_Err (*AEGP_CanVaryOverTime)(AEGP_StreamRefH streamH, A_Boolean* can_varyPB);
  A_Err (*AEGP_GetValidInterpolations)(AEGP_StreamRefH streamH,
                                       AEGP_KeyInterpolationMask* valid_interpolationsP);
  A_Err (*AEGP_GetNewLayerStream)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                  AEGP_LayerStream which_stream, AEGP_StreamRefH* streamPH);
  A_Err (*AEGP_GetEffectNumParamStreams)(AEGP_EffectRefH effect_refH, A_long* num_paramsPL);
  A_Err (*AEGP_GetNewEffectStreamByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                          PF_ParamIndex param_index, AEGP_StreamRefH* streamPH);
  A_Err (*AEGP_GetNewMaskStream)(AEGP_PluginID aegp_plugin_id, AEGP_MaskRefH mask_refH,
                                 AEGP_MaskStream which_stream, AEGP_StreamRefH* mask_streamPH);
  /* Takes a stream handle from any of the slots above that write one out. */
  A_Err (*AEGP_DisposeStream)(AEGP_StreamRefH streamH);
} AEGP_StreamSuite2;

#define kAEGPDynamicStreamSuite "AEGP Dynamic Stream Suite"
/* Here the version number matches the number in the table's name. */
#define kAEGPDynamicStreamSuiteVersion2 2
typedef struct {
  A_Err (*AEGP_GetNewStreamRefForLayer)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                        AEGP_StreamRefH* streamPH);
  A_Err (*AEGP_GetStreamDepth)(AEGP_StreamRefH streamH, A_long* depthPL);
  A_Err (*AEGP_GetStreamGroupingType)(AEGP_StreamRefH streamH, AEGP_StreamGroupingType* group_typeP);
  A_Err (*AEGP_GetNumStreamsInGroup)(AEGP_StreamRefH streamH, A_long* num_streamsPL);
  A_Err (*AEGP_GetDynamicStreamFlags)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* stream_flagsP);
  /* undoableB and setB are separate booleans, so a single call both chooses set or clear and
     chooses whether it is undoable. */
  A_Err (*AEGP_SetDynamicStreamFlag)(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag,
                                     A_Boolean undoableB, A_Boolean setB);
} AEGP_DynamicStreamSuite2;

#define kAEGPEffectSuite "AEGP Effect Suite"
/* Only the version 2 layout is declared here. */
#define kAEGPEffectSuiteVersion2 2
typedef struct {
  A_Err (*AEGP_GetLayerNumEffects)(AEGP_LayerH layerH, A_long* num_effectsPL);
  A_Err (*AEGP_GetLayerEffectByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_LayerH layerH,
                                      AEGP_EffectIndex layer_effect_indexL, AEGP_EffectRefH* effectPH);
  A_Err (*AEGP_GetInstalledKeyFromLayerEffect)(AEGP_EffectRefH effect_refH,
                                               AEGP_InstalledEffectKey* installed_effect_keyP);
  A_Err (*AEGP_GetEffectParamUnionByIndex)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                           PF_ParamIndex param_index, PF_ParamType* param_typeP,
                                           PF_ParamDefUnion* uP0);
  A_Err (*AEGP_GetEffectFlags)(AEGP_EffectRefH effect_refH, AEGP_EffectFlags* effect_flagsP);
  A_Err (*AEGP_SetEffectFlags)(AEGP_EffectRefH effect_refH, AEGP_EffectFlags effect_flags_set_mask,
                               AEGP_EffectFlags effect_flags);
  A_Err (*AEGP_ReorderEffect)(AEGP_EffectRefH effect_refH, A_long effect_indexL);
  /* The time is passed by pointer to const, and effect_extraPV carries command-specific data
     untyped. */
  A_Err (*AEGP_EffectCallGeneric)(AEGP_PluginID aegp_plugin_id, AEGP_EffectRefH effect_refH,
                                  const A_Time* timePT, PF_Cmd effect_cmd, void* effect_extraPV);
  A_Err (*AEGP_DisposeEffect)(AEGP_EffectRefH effect_refH);
} AEGP_EffectSuite2;
