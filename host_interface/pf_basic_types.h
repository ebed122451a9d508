/* Scalar types, four-character codes, rectangles, pixels, worlds and handles of the effect host
 * interface. Declarations only; shared by the plug-in and the host. Compiles as C and C++.
 *
 * Every record here is laid out as the application's published interface lays it out: fields in
 * the documented order and types, reserved fields included, so that a record the application fills
 * or reads has the application's size and offsets in both deliverables. Sources: the SDK guide
 * (ae-plugins.docsforadobe.dev, "PF_EffectWorld / PF_LayerDef", "Basic Data Types") and the
 * bindgen listings of the Rust crates after-effects-sys and premiere-sys on docs.rs. The offsets
 * are pinned per target in layout_checks_*.h. */
#pragma once

#include <stdint.h>

/* Interface generation. The older generation (12.10) is selected with PF_GENERATION_12_10.
 * Between the two generations records only grow by appending fields and a suite's table is fixed
 * by its version number, so one set of declarations serves both: the newer records declared whole
 * are what the newer application hands over, and the older application's records are a prefix of
 * them. */
#ifdef PF_GENERATION_12_10
#define PF_PLUG_IN_VERSION 12
#define PF_PLUG_IN_SUBVERS 10
#else
#define PF_PLUG_IN_VERSION 13
#define PF_PLUG_IN_SUBVERS 0
#endif

typedef int32_t A_long;
typedef uint32_t A_u_long;
typedef int16_t A_short;
typedef uint16_t A_u_short;
typedef char A_char;
typedef unsigned char A_u_char;
typedef unsigned char A_Boolean;
typedef double A_FpLong;
typedef float A_FpShort;
typedef uint64_t A_u_longlong;
typedef intptr_t A_intptr_t;
typedef A_long A_Err;
/* The size of a handle. The documentation gives it as a 64-bit unsigned number (A_u_longlong);
 * it does not say whether the 32-bit generation already used 64 bits. Both deliverables pass
 * 64 bits: on 64-bit Windows that is the documented width, and on 32-bit Windows (cdecl, caller
 * pops, little-endian) a callee that reads a 32-bit size reads the low half of it, whereas passing
 * 32 bits to a callee that reads 64 would hand it garbage in the high half. */
typedef A_u_longlong A_HandleSize;

typedef char PF_Boolean; /* the documentation types it A_char */
typedef A_FpLong PF_FpLong;
typedef A_FpShort PF_FpShort;
typedef A_long PF_Err;
typedef A_long PF_ParamIndex;
typedef A_long PF_ParamValue;
typedef A_long PF_Quality;
typedef A_long PF_ModeFlags;
typedef A_long PF_InFlags;
typedef A_u_long PF_UFixed;
typedef A_long A_AppID;

/* Signed 16.16 fixed-point number. */
typedef A_long PF_Fixed;
#define PF_Fixed_ONE ((PF_Fixed)0x10000)

/* Opaque reference to one effect instance during one command; handed back on every callback. */
typedef struct _PF_ProgressInfo* PF_ProgPtr;

/* A relocatable host memory block: one dereference reaches the block. */
typedef void** PF_Handle;

/* Four-character codes follow two documented conventions.
 * Identifiers (application ids, descriptor keys): the 32-bit value of the characters read
 * big-endian, so 'PrMr' is 0x50724D72 whatever the processor. */
#define PF_FOURCC(a, b, c, d) \
  ((A_u_long)(((A_u_long)(a) << 24) | ((A_u_long)(b) << 16) | ((A_u_long)(c) << 8) | (A_u_long)(d)))
/* Pixel formats: the four characters as bytes in memory, read as one 32-bit number on the
 * little-endian processors of both deliverables, so "argb" is 0x62677261. */
#define PF_FOURCC_BYTES(a, b, c, d) \
  ((A_u_long)((A_u_long)(a) | ((A_u_long)(b) << 8) | ((A_u_long)(c) << 16) | ((A_u_long)(d) << 24)))

typedef struct {
  A_long left, top, right, bottom;
} PF_LRect;
typedef PF_LRect PF_Rect;
typedef PF_Rect PF_UnionableRect;

typedef struct {
  A_long h, v;
} PF_Point;

typedef struct {
  A_long num;
  A_u_long den;
} PF_RationalScale;

typedef struct {
  PF_FpLong mat[3][3];
} PF_FloatMatrix;

/* Pixels: channels in the order alpha, red, green, blue; straight (not premultiplied) colour. */
typedef struct {
  A_u_char alpha, red, green, blue; /* full scale 255 */
} PF_Pixel;
typedef PF_Pixel PF_Pixel8;
typedef PF_Pixel PF_UnionablePixel;

typedef struct {
  A_u_short alpha, red, green, blue; /* full scale 32768 */
} PF_Pixel16;

#define PF_MAX_CHAN8 255
#define PF_MAX_CHAN16 32768

typedef struct {
  PF_FpShort alpha, red, green, blue; /* full scale 1.0 */
} PF_PixelFloat;
typedef PF_PixelFloat PF_Pixel32;

typedef PF_Pixel* PF_PixelPtr;

/* How one world is composited onto another (transfer mode, opacity). */
typedef A_long PF_TransferMode;
typedef PF_TransferMode PF_XferMode;
typedef struct {
  PF_TransferMode xfer;
  A_long rand_seed;
  A_u_char opacity;
  PF_Boolean rgb_only;
  A_u_short opacitySu;
} PF_CompositeMode;

typedef A_long PF_PixelFormat;
#define PF_PixelFormat_ARGB32 ((PF_PixelFormat)PF_FOURCC_BYTES('a', 'r', 'g', 'b'))
#define PF_PixelFormat_ARGB64 ((PF_PixelFormat)PF_FOURCC_BYTES('a', 'e', '1', '6'))
#define PF_PixelFormat_ARGB128 ((PF_PixelFormat)PF_FOURCC_BYTES('a', 'e', '3', '2'))
#define PF_PixelFormat_INVALID ((PF_PixelFormat)PF_FOURCC_BYTES('b', 'a', 'd', 'f'))

typedef A_long PF_WorldFlags;
#define PF_WorldFlag_DEEP 1L
#define PF_WorldFlag_WRITEABLE 2L

typedef A_long PF_NewWorldFlags;
#define PF_NewWorldFlag_NONE 0L
#define PF_NewWorldFlag_CLEAR_PIXELS 1L
#define PF_NewWorldFlag_DEEP_PIXELS 2L

/* An effect world: pixel (x, y) is at byte offset y * rowbytes + x * (bytes per pixel) of data.
 * The reserved members belong to the application; a host that hands out worlds leaves them zero. */
typedef struct {
  void* reserved0;
  void* reserved1;
  PF_WorldFlags world_flags;
  PF_PixelPtr data;
  A_long rowbytes;
  A_long width;
  A_long height;
  PF_UnionableRect extent_hint;
  void* platform_ref;
  A_long reserved_long1;
  void* reserved_long4;
  PF_RationalScale pix_aspect_ratio;
  void* reserved_long2;
  A_long origin_x;
  A_long origin_y;
  A_long reserved_long3;
  A_long dephault;
} PF_LayerDef;
typedef PF_LayerDef PF_EffectWorld;

/* A world with a mask, for the transfer callbacks. */
typedef struct {
  PF_EffectWorld mask;
  PF_Point offset;
  A_long what_is_mask;
} PF_MaskWorld;

/* Audio in the in and out records (this effect has none; the host leaves them zero). */
typedef A_short PF_SoundFormat;
typedef A_short PF_SoundSampleSize;
typedef A_short PF_SoundChannels;
typedef struct {
  PF_FpLong rateF;
  PF_SoundChannels num_channels;
  PF_SoundFormat format;
  PF_SoundSampleSize sample_size;
} PF_SoundFormatInfo;
typedef struct {
  PF_SoundFormatInfo fi;
  A_long num_samples;
  void* dataP;
} PF_SoundWorld;
typedef struct _PF_LayerAudio* PF_LayerAudio;
typedef void* PF_SndSamplePtr;

typedef A_long PF_Field;
#define PF_Field_FRAME 0L
#define PF_Field_UPPER 1L
#define PF_Field_LOWER 2L

typedef A_long PF_ChannelMask;
#define PF_ChannelMask_ALPHA 1L
#define PF_ChannelMask_RED 2L
#define PF_ChannelMask_GREEN 4L
#define PF_ChannelMask_BLUE 8L
#define PF_ChannelMask_ARGB 15L
