/* Compile-time checks of the documented layout: offsets and sizes, and the values of the
 * four-character codes. Every translation unit that includes the host interface checks the table
 * of the target it is compiled for:
 *   64-bit Windows (the 13.0 deliverable) and native 64-bit Linux: layout_checks_win64.h. The Linux
 *     build keeps A_long at 32 bits and handles pointer-sized, so its offsets are the same.
 *   32-bit Windows (the 12.10 deliverable): layout_checks_win32.h. */
#pragma once

#include <stddef.h>

#include "aegp_suites.h"
#include "pf_basic_types.h"
#include "pf_commands.h"
#include "pf_params.h"
#include "pf_records.h"
#include "pf_smart_render.h"
#include "pf_suites.h"
#include "sp_basic_suite.h"

#ifdef __cplusplus
#define PF_LAYOUT_ASSERT(condition, what) static_assert(condition, what)
#else
#define PF_LAYOUT_ASSERT(condition, what) _Static_assert(condition, what)
#endif
#define PF_AT(record, field, offset) \
  PF_LAYOUT_ASSERT(offsetof(record, field) == (offset), #record "." #field " at " #offset)
#define PF_SIZE(record, size) PF_LAYOUT_ASSERT(sizeof(record) == (size), "sizeof " #record " is " #size)

/* The four-character codes: identifiers read big-endian, pixel formats as bytes in memory. */
PF_LAYOUT_ASSERT(PF_APPL_ID_AFTER_EFFECTS == 0x46585443u, "'FXTC' is 0x46585443");
PF_LAYOUT_ASSERT(PF_APPL_ID_PREMIERE == 0x50724D72u, "'PrMr' is 0x50724D72");
PF_LAYOUT_ASSERT(PF_PixelFormat_ARGB32 == 0x62677261, "\"argb\" in memory is 0x62677261");
PF_LAYOUT_ASSERT(PF_PixelFormat_ARGB64 == 0x36316561, "\"ae16\" in memory is 0x36316561");
PF_LAYOUT_ASSERT(PF_PixelFormat_ARGB128 == 0x32336561, "\"ae32\" in memory is 0x32336561");
PF_LAYOUT_ASSERT(PF_PixelFormat_INVALID == 0x66646162, "\"badf\" in memory is 0x66646162");

/* Scalars every target shares. */
PF_SIZE(A_long, 4);
PF_SIZE(A_HandleSize, 8);
PF_SIZE(PF_Pixel, 4);
PF_SIZE(PF_Pixel16, 8);
PF_SIZE(PF_PixelFloat, 16);
PF_SIZE(PF_LRect, 16);
PF_SIZE(PF_State, 16);
PF_SIZE(PF_CompositeMode, 12);
PF_SIZE(PF_RenderRequest, 44);
PF_SIZE(PF_CheckoutResult, 76);
PF_AT(PF_RenderRequest, field, 16);
PF_AT(PF_RenderRequest, channel_mask, 20);
PF_AT(PF_RenderRequest, preserve_rgb_of_zero_alpha, 24);
PF_AT(PF_CheckoutResult, max_result_rect, 16);
PF_AT(PF_CheckoutResult, ref_width, 44);
PF_AT(PF_ParamDef, ui_flags, 4);
PF_AT(PF_ParamDef, param_type, 12);
PF_AT(PF_ParamDef, name, 16);
PF_AT(PF_ParamDef, flags, 48);
PF_AT(PF_ParamDef, u, 56);
PF_AT(PF_SliderDef, value_str, 4);
PF_AT(PF_SliderDef, valid_min, 68);
PF_AT(PF_SliderDef, dephault, 84);
PF_AT(PF_FixedSliderDef, dephault, 84);
PF_AT(PF_FixedSliderDef, precision, 88);
PF_AT(PF_FixedSliderDef, display_flags, 90);
PF_AT(PF_FloatSliderDef, phase, 8);
PF_AT(PF_FloatSliderDef, value_desc, 16);
PF_AT(PF_FloatSliderDef, valid_min, 48);
PF_AT(PF_FloatSliderDef, dephault, 64);
PF_AT(PF_FloatSliderDef, precision, 68);
PF_AT(PF_FloatSliderDef, fs_flags, 72);
PF_AT(PF_FloatSliderDef, curve_tolerance, 76);
PF_SIZE(PF_FloatSliderDef, 88);
PF_AT(PF_PopupDef, num_choices, 4);
PF_AT(PF_PopupDef, dephault, 6);
PF_AT(PF_PopupDef, namesptr, 8);
PF_AT(PF_CheckBoxDef, dephault, 4);
PF_AT(PF_CheckBoxDef, nameptr, 8);
PF_AT(PF_SampPB, x_radius, 0);
PF_AT(PF_SampPB, y_radius, 4);
PF_AT(PF_SampPB, area, 8);

#if defined(_WIN64) || (defined(__x86_64__) && !defined(_WIN32))
#include "layout_checks_win64.h"
#elif defined(_WIN32) && defined(__i386__)
#include "layout_checks_win32.h"
#else
#error "no layout table for this target: add one from the documented layout"
#endif
