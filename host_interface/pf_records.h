/* The records passed with every command (PF_InData, PF_OutData), their callback tables, and the
 * entry point's signature, declared whole as the application lays them out (SDK guide pages
 * "PF_InData", "PF_OutData", "Interaction Callback Functions", "Graphics Utility Callbacks";
 * docs.rs after-effects-sys / premiere-sys: PF_InData, PF_OutData, PF_InteractCallbacks,
 * _PF_UtilCallbacks, PF_ANSICallbacksBlock, PF_ColorCallbacks, PF_SampPB). */
#pragma once

#include "pf_commands.h"
#include "pf_params.h"

/* Declared only by name so that PF_InData can carry a pointer to the basic suite; every handler
   shown hands that pointer to SuiteHandler. */
struct SPBasicSuite;

/* Left incomplete here because register_ui takes only a pointer to it. */
typedef struct _PF_CustomUIInfo PF_CustomUIInfo;

/* Callbacks for parameters, cancellation, progress and audio. The documentation gives three
 * reserved string slots and ten reserved slots after the nine callbacks; the application places the
 * whole table by value at the start of PF_InData, so every later field depends on that count. */
typedef struct {
  /* Fills param with the value of parameter index at what_time, where time_step and time_scale
     give the time base; checkin_param takes a PF_ParamDef pointer of the same type back. */
  PF_Err (*checkout_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                           A_u_long time_scale, PF_ParamDef* param);
  PF_Err (*checkin_param)(PF_ProgPtr effect_ref, PF_ParamDef* param);
  PF_Err (*add_param)(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
  PF_Err (*abort)(PF_ProgPtr effect_ref);
  /* Reports progress as current out of total, so 50 of 200 is a quarter done. */
  PF_Err (*progress)(PF_ProgPtr effect_ref, A_long current, A_long total);
  PF_Err (*register_ui)(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info);
  /* The PF_LayerAudio stored through audio is the value that checkin_layer_audio and
     get_audio_data later take by value, not by pointer. */
  PF_Err (*checkout_layer_audio)(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long start_time,
                                 A_long duration, A_u_long time_scale, PF_UFixed rate,
                                 A_long bytes_per_sample, A_long num_channels, A_long fmt_signed,
                                 PF_LayerAudio* audio);
  PF_Err (*checkin_layer_audio)(PF_ProgPtr effect_ref, PF_LayerAudio audio);
  PF_Err (*get_audio_data)(PF_ProgPtr effect_ref, PF_LayerAudio audio, PF_SndSamplePtr* data0,
                           A_long* num_samples0, PF_UFixed* rate0, A_long* bytes_per_sample0,
                           A_long* num_channels0, A_long* fmt_signed0);
  /* These thirteen pointer-sized slots keep utils and every later field of PF_InData at the
     offsets the application uses; adding or removing one shifts them all. */
  void* reserved_str[3];
  void* reserved[10];
} PF_InteractCallbacks;

/* The host's standard C functions, nineteen in the documented order. The utility callbacks carry
 * them followed by one reserved word; the "PF ANSI Suite" carries them alone. */
#define PF_ANSI_FUNCTION_SLOTS                                \
  A_FpLong (*atan)(A_FpLong);                                 \
  A_FpLong (*atan2)(A_FpLong y, A_FpLong x);                  \
  A_FpLong (*ceil)(A_FpLong);                                 \
  A_FpLong (*cos)(A_FpLong);                                  \
  A_FpLong (*exp)(A_FpLong);                                  \
  A_FpLong (*fabs)(A_FpLong);                                 \
  A_FpLong (*floor)(A_FpLong);                                \
  A_FpLong (*fmod)(A_FpLong x, A_FpLong y);                   \
  A_FpLong (*hypot)(A_FpLong x, A_FpLong y);                  \
  A_FpLong (*log)(A_FpLong);                                  \
  A_FpLong (*log10)(A_FpLong);                                \
  A_FpLong (*pow)(A_FpLong x, A_FpLong y);                    \
  A_FpLong (*sin)(A_FpLong);                                  \
  A_FpLong (*sqrt)(A_FpLong);                                 \
  A_FpLong (*tan)(A_FpLong);                                  \
  int (*sprintf)(A_char * buffer, const A_char* format, ...); \
  A_char* (*strcpy)(A_char * dest, const A_char* src);        \
  A_FpLong (*asin)(A_FpLong);                                 \
  A_FpLong (*acos)(A_FpLong);

/* The slot list followed by one long word; this is the form that PF_UtilCallbacks embeds by value. */
typedef struct {
  PF_ANSI_FUNCTION_SLOTS
  A_long unused_longA[1];
} PF_ANSICallbacks;
/* Same layout under a second name. */
typedef PF_ANSICallbacks PF_ANSICallbacksBlock;

/* Colour-space conversions of 8-bit pixels. */
typedef struct {
  /* The HLS and YIQ forms are written to, or read from, a caller-supplied array of PF_Fixed, one
     element per component. */
  PF_Err (*RGBtoHLS)(PF_ProgPtr effect_ref, PF_Pixel* rgb, PF_Fixed* hls);
  PF_Err (*HLStoRGB)(PF_ProgPtr effect_ref, PF_Fixed* hls, PF_Pixel* rgb);
  PF_Err (*RGBtoYIQ)(PF_ProgPtr effect_ref, PF_Pixel* rgb, PF_Fixed* yiq);
  PF_Err (*YIQtoRGB)(PF_ProgPtr effect_ref, PF_Fixed* yiq, PF_Pixel* rgb);
  /* These four return their measure through the A_long out-parameter; the PF_Err result carries
     only success or failure. */
  PF_Err (*Luminance)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* lum100);
  PF_Err (*Hue)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* hue);
  PF_Err (*Lightness)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* lightness);
  PF_Err (*Saturation)(PF_ProgPtr effect_ref, PF_Pixel* rgb, A_long* saturation);
} PF_ColorCallbacks;

/* Area sampling: everything but the radii and the source is neutral at zero. */
typedef A_u_long PF_SampleEdgeBehav;
/* begin_sampling and end_sampling take this record through a mutable pointer, while the sample
   calls take it as const and so cannot change it between samples. */
typedef struct {
  /* Radii are PF_Fixed, which is 16.16 fixed point, so a radius of 1.5 pixels is 1.5 × 65536 =
     98304. */
  PF_Fixed x_radius;
  PF_Fixed y_radius;
  PF_Fixed area;
  PF_EffectWorld* src;
  PF_SampleEdgeBehav samp_behave;
  A_long allow_asynch;
  A_long motion_blur;
  PF_CompositeMode comp_mode;
  PF_PixelPtr mask0;
  A_u_char* fcm_table;
  A_u_char* fcd_table;
  /* Eight reserved words keep the record at the size the application reads. */
  A_long reserved[8];
} PF_SampPB;

typedef A_u_long PF_KernelFlags;
typedef A_long PF_CallbackID;
typedef A_long PF_PlatDataID;
/* An opaque pointer type: get_callback_addr stores a function address here, and that address must
   be cast to the function's real type before any call. */
typedef struct PF_YouMustCastThisToActualFunctionType* PF_CallbackFunc;
/* The per-pixel callback of iterate and the iterate_origin calls. It receives the caller's refcon,
   the pixel's x and y, and the matching source and destination pixels. */
typedef PF_Err (*PF_IteratePixel8Func)(void* refcon, A_long x, A_long y, PF_Pixel* in, PF_Pixel* out);
typedef PF_Err (*PF_IteratePixel16Func)(void* refcon, A_long x, A_long y, PF_Pixel16* in, PF_Pixel16* out);
/* The callback of iterate_generic. It receives the refcon plus the thread index, the iteration and
   the count that its parameter names give. */
typedef PF_Err (*PF_IterateGenericFunc)(void* refcon, A_long thread_index, A_long i, A_long iterations);

/* Declared ahead so that the iterate callbacks can take the whole input record, which is defined
   after this table. */
struct PF_InData;

/* Graphics, memory and standard functions. The table ends in one reserved word. */
typedef struct _PF_UtilCallbacks {
  PF_Err (*begin_sampling)(PF_ProgPtr effect_ref, PF_Quality qual, PF_ModeFlags mf, PF_SampPB* params);
  PF_Err (*subpixel_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                            PF_Pixel* dst_pixel);
  PF_Err (*area_sample)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                        PF_Pixel* dst_pixel);
  /* A pointer-sized placeholder that keeps end_sampling and every later callback at their offsets. */
  void* get_batch_func_is_deprecated;
  PF_Err (*end_sampling)(PF_ProgPtr effect_ref, PF_Quality qual, PF_ModeFlags mf, PF_SampPB* params);
  PF_Err (*composite_rect)(PF_ProgPtr effect_ref, PF_Rect* src_rect, A_long src_opacity,
                           PF_EffectWorld* source_wld, A_long dest_x, A_long dest_y, PF_Field field_rdr,
                           PF_XferMode xfer_mode, PF_EffectWorld* dest_wld);
  PF_Err (*blend)(PF_ProgPtr effect_ref, const PF_EffectWorld* src1, const PF_EffectWorld* src2,
                  PF_Fixed ratio, PF_EffectWorld* dst);
  PF_Err (*convolve)(PF_ProgPtr effect_ref, PF_EffectWorld* src, const PF_Rect* area, PF_KernelFlags flags,
                     A_long kernel_size, void* a_kernel, void* r_kernel, void* g_kernel, void* b_kernel,
                     PF_EffectWorld* dst);
  PF_Err (*copy)(PF_ProgPtr effect_ref, PF_EffectWorld* src, PF_EffectWorld* dst, PF_Rect* src_r,
                 PF_Rect* dst_r);
  PF_Err (*fill)(PF_ProgPtr effect_ref, const PF_Pixel* color, const PF_Rect* dst_rect,
                 PF_EffectWorld* world);
  PF_Err (*gaussian_kernel)(PF_ProgPtr effect_ref, A_FpLong kRadius, PF_KernelFlags flags,
                            A_FpLong multiplier, A_long* diameter, void* kernel);
  /* Unlike most entries, this takes the whole in_data rather than effect_ref; the other iterate
     variants below do the same. */
  PF_Err (*iterate)(struct PF_InData* in_data, A_long progress_base, A_long progress_final,
                    PF_EffectWorld* src, const PF_Rect* area, void* refcon, PF_IteratePixel8Func pix_fn,
                    PF_EffectWorld* dst);
  PF_Err (*premultiply)(PF_ProgPtr effect_ref, A_long forward, PF_EffectWorld* dst);
  PF_Err (*premultiply_color)(PF_ProgPtr effect_ref, PF_EffectWorld* src, const PF_Pixel* color,
                              A_long forward, PF_EffectWorld* dst);
  PF_Err (*new_world)(PF_ProgPtr effect_ref, A_long width, A_long height, PF_NewWorldFlags flags,
                      PF_EffectWorld* world);
  PF_Err (*dispose_world)(PF_ProgPtr effect_ref, PF_EffectWorld* world);
  PF_Err (*iterate_origin)(struct PF_InData* in_data, A_long progress_base, A_long progress_final,
                           PF_EffectWorld* src, const PF_Rect* area, const PF_Point* origin, void* refcon,
                           PF_IteratePixel8Func pix_fn, PF_EffectWorld* dst);
  PF_Err (*iterate_lut)(struct PF_InData* in_data, A_long progress_base, A_long progress_final,
                        PF_EffectWorld* src, const PF_Rect* area, A_u_char* a_lut0, A_u_char* r_lut0,
                        A_u_char* g_lut0, A_u_char* b_lut0, PF_EffectWorld* dst);
  PF_Err (*transfer_rect)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags m_flags, PF_Field field,
                          const PF_Rect* src_rec, const PF_EffectWorld* src_world,
                          const PF_CompositeMode* comp_mode, const PF_MaskWorld* mask_world0, A_long dest_x,
                          A_long dest_y, PF_EffectWorld* dst_world);
  PF_Err (*transform_world)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags m_flags, PF_Field field,
                            const PF_EffectWorld* src_world, const PF_CompositeMode* comp_mode,
                            const PF_MaskWorld* mask_world0, const PF_FloatMatrix* matrices,
                            A_long num_matrices, PF_Boolean src2dst_matrix, const PF_Rect* dest_rect,
                            PF_EffectWorld* dst_world);
  /* These four handle functions are in the same order as the first four slots of PF_HandleSuite1. */
  PF_Handle (*host_new_handle)(A_HandleSize size);
  void* (*host_lock_handle)(PF_Handle pf_handle);
  void (*host_unlock_handle)(PF_Handle pf_handle);
  void (*host_dispose_handle)(PF_Handle pf_handle);
  PF_Err (*get_callback_addr)(PF_ProgPtr effect_ref, PF_Quality quality, PF_ModeFlags mode_flags,
                              PF_CallbackID which_callback, PF_CallbackFunc* fn_ptr);
  PF_Err (*app)(PF_ProgPtr, A_long, ...);
  /* Embedded by value: nineteen function pointers plus one long word. colorCB and every later slot
     therefore start only after that whole block. */
  PF_ANSICallbacks ansi;
  /* Also embedded by value, as eight function pointers, before get_platform_data. */
  PF_ColorCallbacks colorCB;
  PF_Err (*get_platform_data)(PF_ProgPtr effect_ref, PF_PlatDataID which, void* data);
  A_HandleSize (*host_get_handle_size)(PF_Handle pf_handle);
  PF_Err (*iterate_origin_non_clip_src)(struct PF_InData* in_data, A_long progress_base,
                                        A_long progress_final, PF_EffectWorld* src, const PF_Rect* area,
                                        const PF_Point* origin, void* refcon, PF_IteratePixel8Func pix_fn,
                                        PF_EffectWorld* dst);
  /* Takes neither effect_ref nor in_data, only the iteration count, the refcon and the callback. */
  PF_Err (*iterate_generic)(A_long iterationsL, void* refconPV, PF_IterateGenericFunc fn_func);
  PF_Err (*host_resize_handle)(A_HandleSize new_sizeL, PF_Handle* handlePH);
  PF_Err (*subpixel_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                              PF_Pixel16* dst_pixel);
  PF_Err (*area_sample16)(PF_ProgPtr effect_ref, PF_Fixed x, PF_Fixed y, const PF_SampPB* params,
                          PF_Pixel16* dst_pixel);
  PF_Err (*fill16)(PF_ProgPtr effect_ref, const PF_Pixel16* color, const PF_Rect* dst_rect,
                   PF_EffectWorld* world);
  PF_Err (*premultiply_color16)(PF_ProgPtr effect_ref, PF_EffectWorld* src, const PF_Pixel16* color,
                                A_long forward, PF_EffectWorld* dst);
  PF_Err (*iterate16)(struct PF_InData* in_data, A_long progress_base, A_long progress_final,
                      PF_EffectWorld* src, const PF_Rect* area, void* refcon, PF_IteratePixel16Func pix_fn,
                      PF_EffectWorld* dst);
  PF_Err (*iterate_origin16)(struct PF_InData* in_data, A_long progress_base, A_long progress_final,
                             PF_EffectWorld* src, const PF_Rect* area, const PF_Point* origin, void* refcon,
                             PF_IteratePixel16Func pix_fn, PF_EffectWorld* dst);
  PF_Err (*iterate_origin_non_clip_src16)(struct PF_InData* in_data, A_long progress_base,
                                          A_long progress_final, PF_EffectWorld* src, const PF_Rect* area,
                                          const PF_Point* origin, void* refcon, PF_IteratePixel16Func pix_fn,
                                          PF_EffectWorld* dst);
  PF_Err (*get_pixel_data8)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_Pixel8** pixPP);
  PF_Err (*get_pixel_data16)(PF_EffectWorld* worldP, PF_PixelPtr pixelsP0, PF_Pixel16** pixPP);
  /* The single reserved word that ends the table. */
  A_long reserved[1];
} PF_UtilCallbacks;

typedef struct {
  A_short major;
  A_short minor;
} PF_SpecVersion;

/* What the application hands the plug-in with every command. The application fills it; the
 * plug-in reads it. Fields after pica_basicP were appended by later generations. */
typedef struct PF_InData {
  /* Placed by value at offset zero, so its size (nine callbacks plus thirteen reserved pointers)
     decides where utils begins. */
  PF_InteractCallbacks inter;
  /* A pointer rather than an embedded table; About's non-32-bit build calls ansi.sprintf through
     it. */
  PF_UtilCallbacks* utils;
  /* The value that nearly every callback takes as its first argument. */
  PF_ProgPtr effect_ref;
  PF_Quality quality;
  PF_SpecVersion version;
  A_long serial_num;
  A_AppID appl_id;
  A_long num_params;
  A_long reserved;
  A_long what_cpu;
  A_long what_fpu;
  /* The callbacks pair such times with a time_scale. For example, with time_scale 30, a
     current_time of 45 is 1.5 seconds. */
  A_long current_time;
  A_long time_step;
  A_long total_time;
  A_long local_time_step;
  A_u_long time_scale;
  PF_Field field;
  PF_Fixed shutter_angle;
  A_long width;
  A_long height;
  PF_Rect extent_hint;
  A_long output_origin_x;
  A_long output_origin_y;
  PF_RationalScale downsample_x;
  PF_RationalScale downsample_y;
  PF_RationalScale pixel_aspect_ratio;
  PF_InFlags in_flags;
  /* Handles the plug-in stored in PF_OutData come back here: GlobalSetdown disposes of
     global_data, and SequenceSetdown disposes of sequence_data, each only when it is non-null. */
  PF_Handle global_data;
  PF_Handle sequence_data;
  PF_Handle frame_data;
  A_long start_sampL;
  A_long dur_sampL;
  A_long total_sampL;
  PF_SoundWorld src_snd;
  /* Each handler builds its SuiteHandler from this pointer, and the SuiteHandler constructor
     throws PF_Err_BAD_CALLBACK_PARAM when it is null. */
  struct SPBasicSuite* pica_basicP;
  A_long pre_effect_source_origin_x;
  A_long pre_effect_source_origin_y;
  PF_Fixed shutter_phase;
} PF_InData;

/* What the plug-in hands back. The application allocates it and reads it after every command. */
typedef struct {
  /* GlobalSetup stores effect_properties::kVersion here. */
  A_u_long my_version;
  /* The extra char holds the terminating null, so a name can be at most PF_MAX_EFFECT_NAME_LEN
     characters. */
  A_char name[PF_MAX_EFFECT_NAME_LEN + 1];
  /* GlobalSetup hands over its GlobalData handle here, already unlocked; the host gives it back as
     in_data->global_data. */
  PF_Handle global_data;
  A_long num_params;
  /* SequenceSetup stores its unlocked SequenceData handle here. */
  PF_Handle sequence_data;
  A_long flat_sdata_size;
  PF_Handle frame_data;
  A_long width;
  A_long height;
  PF_Point origin;
  /* GlobalSetup ORs effect_properties::kOutFlags into this field, which keeps any bits already
     set. */
  PF_OutFlags out_flags;
  /* About formats text into this buffer with the host's sprintf, which is given no length, so the
     text has to fit in PF_MAX_EFFECT_MSG_LEN characters plus the null. */
  A_char return_msg[PF_MAX_EFFECT_MSG_LEN + 1];
  A_long start_sampL;
  A_long dur_sampL;
  PF_SoundWorld dest_snd;
  /* GlobalSetup ORs effect_properties::kOutFlags2 into this field in the same way. */
  PF_OutFlags2 out_flags2;
} PF_OutData;

/* The extra record of PF_Cmd_USER_CHANGED_PARAM: the parameter the user changed. */
typedef struct {
  /* UserChangedParam receives this record through the entry point's extra argument. */
  PF_ParamIndex param_index;
} PF_UserChangedParamExtra;

/* The plug-in's one export. */
typedef PF_Err (*PF_EntryPointFunc)(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data,
                                    PF_ParamDef* params[], PF_LayerDef* output, void* extra);
