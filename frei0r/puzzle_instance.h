// One effect instance inside a frei0r host: its parameter values, the gap picture it has loaded,
// and what a frame needs (tile tables, the gap image), kept between frames so a frame allocates
// nothing once the sizes are known. Instances share nothing: several may render at once on
// different threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gap_picture.h"
#include "module_params.h"
#include "render/puzzle/tile_grid.h"
#include "rgba_pixel.h"

// Frames larger than this are refused at construction (sides up to 32768, 2^28 pixels in all).
inline constexpr std::uint32_t kFrameMaxSide = 32768;
inline constexpr std::uint64_t kFrameMaxPixels = std::uint64_t{1} << 28;
// A grid of more tiles than this (24 bytes of tables each: 96 MiB) is not made: the frame passes
// through unchanged, with one warning. Only frames over 2048 pixels on both sides can reach it.
inline constexpr std::int64_t kMaxTiles = std::int64_t{1} << 22;

class PuzzleInstance {
 public:
  // Where the gap picture comes from: a file named by the Gap Image parameter (the filter), or the
  // host's second input (the mixer).
  enum class GapSource { kFile, kSecondInput };

  PuzzleInstance(std::uint32_t width, std::uint32_t height, GapSource gap_source);

  // Whether a frame of this size is one an instance is made for.
  static bool FrameSizeAllowed(std::uint32_t width, std::uint32_t height);

  std::size_t FrameBytes() const { return static_cast<std::size_t>(width_) * height_ * 4; }

  void SetParam(int index, const void* value);
  void GetParam(int index, void* value) const;

  // Renders one frame at the host's time. in, second (the mixer's gap input; may be null) and out
  // are width x height RGBA frames; out may be the same buffer as in.
  void Render(double host_time, const std::uint32_t* in, const std::uint32_t* second, std::uint32_t* out);

 private:
  // The gap picture of the Gap Image file, loaded once per file name; one warning per failure.
  const GapPicture* FilePicture();
  void Warn(const std::string& message);

  std::int32_t width_;
  std::int32_t height_;
  GapSource gap_source_;
  ModuleParamValues values_;

  std::string loaded_path_;  // the file gap_picture_ holds (or failed to load)
  bool picture_tried_ = false;
  GapPicture file_picture_;

  std::vector<TileRect> grid_;
  std::vector<std::int32_t> current_order_;
  std::vector<std::int32_t> previous_order_;
  std::vector<RgbaPixel> gap_image_;
  std::vector<PF_Pixel> second_input_;  // the mixer's gap input in the plug-in's pixel order
  std::vector<RgbaPixel> input_copy_;   // the input, when the host renders in place
  bool warned_grid_ = false;
};
