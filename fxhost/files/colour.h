#pragma once
// Colour spaces by name, through the image library's colour configuration (OpenColorIO: the configuration
// the OCIO environment variable names, else OpenImageIO's built-in one with "linear", "sRGB" and
// "Rec709"; a build without the image library knows "sRGB" and "linear" alone). Every picture fxhost
// reads is in the space its file's metadata says or its format implies; the effect renders in one
// working space; every file written is converted to its own space and tagged with it.

#include <string>
#include <string_view>

#include "fxhost/core/frame_rows.h"
#include "fxhost/files/image_files.h"
#include "host/world_buffer.h"

namespace fxhost {

inline constexpr std::string_view kSrgb = "sRGB";
inline constexpr std::string_view kLinear = "linear";
inline constexpr std::string_view kRec709 = "Rec709";  // video's curve, of BT.709, BT.601 and BT.2020

// The space a file of `format` holding `depth` is in when its metadata names none: linear for EXR and
// float files, sRGB for PNG, JPEG, 8- and 16-bit TIFF and movies; raw frames hold the working space.
std::string FormatColourSpace(FileFormat format, host::PixelDepth depth);

// The configuration's name of the space `name` (any case), or "" when the configuration has none.
std::string KnownColourSpace(std::string_view name);

// KnownColourSpace(name), or InputError "`what`: unknown colour space ... (the configuration has ...)".
std::string CheckColourSpace(std::string_view name, std::string_view what);

// Whether two names are the same space (the configuration's names compared ignoring case). Names equal
// but for case are answered without the image library.
bool SameColourSpace(std::string_view a, std::string_view b);

// A world of `depth` holding `rows` converted from space `from` to space `to`. The same space converts the
// depth alone (each channel by sampling::convert_channel); another space converts straight colour in
// float, alpha unchanged, a band of rows at a time (no float copy of the whole picture). Throws
// InputError when the configuration has no conversion between the two.
host::WorldBuffer ConvertColour(const FrameRows& rows, std::string_view from, std::string_view to,
                                host::PixelDepth depth);
// `rows` converted from space `from` to space `to` in float (the values ConvertColour gives in float),
// handed to `take` a band of rows at a time: for writers that need no converted copy of the picture.
void ConvertColourBands(const FrameRows& rows, std::string_view from, std::string_view to,
                        const TakeBand& take);
// The same, keeping `world` itself when nothing is to be converted.
host::WorldBuffer ConvertColour(host::WorldBuffer&& world, std::string_view from, std::string_view to,
                                host::PixelDepth depth);

}  // namespace fxhost
