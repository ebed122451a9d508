/* Parameter definitions: the record a plug-in fills to declare a parameter and receives when it
 * checks one out. */
#pragma once

#include "pf_basic_types.h"

#define PF_MAX_EFFECT_NAME_LEN 31
#define PF_MAX_EFFECT_PARAM_NAME_LEN 31
#define PF_MAX_PARAM_VALUE_LEN 31
#define PF_MAX_PARAM_DESCRIPTION_LEN 31
#define PF_MAX_EFFECT_MSG_LEN 255

typedef A_long PF_ParamType;
enum {
  PF_Param_LAYER = 0,
  PF_Param_SLIDER = 1,
  PF_Param_FIX_SLIDER = 2,
  PF_Param_CHECKBOX = 4,
  PF_Param_POPUP = 7,
  PF_Param_FLOAT_SLIDER = 10
};

typedef A_long PF_ParamFlags;
typedef A_long PF_ParamUIFlags;

typedef A_short PF_ValueDisplayFlags;
#define PF_ValueDisplayFlag_NONE 0
#define PF_ValueDisplayFlag_PERCENT 1

enum { PF_Precision_INTEGER = 0, PF_Precision_TENTHS = 1, PF_Precision_HUNDREDTHS = 2 };

typedef A_u_long PF_FSliderFlags;
#define PF_FSliderFlag_NONE 0L
#define PF_FSliderFlag_WANT_PHASE 1L

#define PF_LayerDefault_NONE 0L
#define PF_LayerDefault_MYSELF (-1L)

typedef A_short PF_Precision;

typedef struct {
  PF_ParamValue value;
  A_char value_str[PF_MAX_PARAM_VALUE_LEN + 1];
  A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
  PF_ParamValue valid_min, valid_max;
  PF_ParamValue slider_min, slider_max;
  PF_ParamValue dephault;
} PF_SliderDef;

typedef struct {
  PF_Fixed value;
  A_char value_str[PF_MAX_PARAM_VALUE_LEN + 1];
  A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
  PF_Fixed valid_min, valid_max;
  PF_Fixed slider_min, slider_max;
  PF_Fixed dephault;
  PF_Precision precision;
  PF_ValueDisplayFlags display_flags;
} PF_FixedSliderDef;

/* useExponent and exponent were appended by later generations; an older application neither reads
 * nor writes them, and the union they sit in is as large either way (see layout_checks_*.h). */
typedef struct {
  PF_FpLong value;
  PF_FpLong phase;
  A_char value_desc[PF_MAX_PARAM_DESCRIPTION_LEN + 1];
  PF_FpShort valid_min, valid_max;
  PF_FpShort slider_min, slider_max;
  PF_FpShort dephault;
  PF_Precision precision;
  PF_ValueDisplayFlags display_flags;
  PF_FSliderFlags fs_flags;
  PF_FpShort curve_tolerance;
  PF_Boolean useExponent;
  PF_FpShort exponent;
} PF_FloatSliderDef;

typedef struct {
  PF_Fixed value;
  PF_Fixed dephault;
  PF_Fixed valid_min, valid_max;
} PF_AngleDef;

/* The label pointer sits in a one-member union (documented as u.nameptr); it is declared without
 * the union's name, which gives the same layout. */
typedef struct {
  PF_ParamValue value;
  PF_Boolean dephault;
  A_char reserved;
  A_short reserved1;
  union {
    const A_char* nameptr; /* label shown beside the box */
  };
} PF_CheckBoxDef;

typedef struct {
  PF_UnionablePixel value;
  PF_UnionablePixel dephault;
} PF_ColorDef;

typedef struct {
  PF_Fixed x_value, y_value;
  A_char reserved[3];
  PF_Boolean restrict_bounds;
  PF_Fixed x_dephault, y_dephault;
} PF_PointDef;

/* Choices separated by '|', numbered from 1; the same one-member union as the checkbox's label. */
typedef struct {
  PF_ParamValue value;
  A_short num_choices;
  A_short dephault;
  union {
    const A_char* namesptr;
  };
} PF_PopupDef;

typedef PF_Handle PF_ArbitraryH;
typedef struct {
  A_short id;
  A_short pad;
  PF_ArbitraryH dephault;
  PF_ArbitraryH value;
  void* refconPV;
} PF_ArbitraryDef;

typedef A_u_long PF_PathID;
typedef struct {
  PF_PathID path_id;
  A_long reserved0;
  A_long dephault;
} PF_PathDef;

typedef struct {
  PF_ParamValue value;
  union {
    const A_char* namesptr;
  };
} PF_ButtonDef;

typedef struct {
  PF_FpLong x_value, y_value, z_value;
  PF_FpLong x_dephault, y_dephault, z_dephault;
  char reserved[16];
} PF_Point3DDef;

/* Every member of the documented union is declared: its size is that of its largest member, and
 * the application writes a whole definition into one the plug-in allocates. */
typedef union {
  PF_LayerDef ld; /* a layer: its pixel data is null while no layer delivers pixels */
  PF_SliderDef sd;
  PF_FixedSliderDef fd;
  PF_AngleDef ad;
  PF_CheckBoxDef bd;
  PF_ColorDef cd;
  PF_PointDef td;
  PF_PopupDef pd;
  PF_FloatSliderDef fs_d;
  PF_ArbitraryDef arb_d;
  PF_PathDef path_d;
  PF_ButtonDef button_d;
  PF_Point3DDef point3d_d;
} PF_ParamDefUnion;

typedef A_long PF_ChangeFlags;

typedef struct {
  union {
    A_long id;
    PF_ChangeFlags change_flags;
  } uu;
  PF_ParamUIFlags ui_flags;
  A_short ui_width;
  A_short ui_height;
  PF_ParamType param_type;
  A_char name[PF_MAX_EFFECT_PARAM_NAME_LEN + 1];
  PF_ParamFlags flags;
  A_long unused;
  PF_ParamDefUnion u;
} PF_ParamDef, *PF_ParamDefPtr, **PF_ParamList;

/* Special parameter indices for PF_HasParamChanged of PF_ParamUtilsSuite1. The current listing numbers
 * these -2, -3, -4 after a PF_ParamIndex_NONE of -1 that came with PF_ParamUtilsSuite3, whose
 * PF_GetCurrentState takes a parameter index; the documentation does not give the numbering the
 * first table used. The values below are the ones this plug-in has always sent (-3: every parameter,
 * honouring the exclusions) and the host answers to. */
#define PF_ParamIndex_CHECK_ALL (-1L)
#define PF_ParamIndex_CHECK_ALL_EXCEPT_LAYER_PARAMS (-2L)
#define PF_ParamIndex_CHECK_ALL_HONOR_EXCLUDE (-3L)
