/*
 * Holds one frei0r instance: its parameter values, the gap picture loaded from a file, and the
 * tile tables and pixel buffers each frame reuses. Render gets the frame's settings from
 * FrameSettingsAt and lays out the grid. It then builds the gap image from the file or from the
 * mixer's second input, walks the gap, and composes straight into the host's output buffer. The
 * file is loaded lazily the first time a frame needs it, and again only when the Gap Image name
 * changes. Buffers only grow, so frames of unchanged settings allocate nothing.
 */
#include "puzzle_instance.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "render/compose_frame.h"
#include "render/pixels/gap_image.h"
#include "render/pixels/gap_image_plan.h"
#include "render/puzzle/gap_walk.h"
#include "sampling/area_sampling.h"

namespace {

// The composition's host callbacks. frei0r offers no progress reporting, so each one returns 0 and
// does nothing.
PF_Err NoProgress(void*, int32_t, int32_t) {
  return 0;
}
PF_Err NothingToDispose(void*) {
  return 0;
}

// Fills image (the missing tile's size) with samples of src, as the plug-in samples the Missing
// Tile Layer.
void SampleGap(const sampling::SourceView& src, int32_t fit, const TileRect& tile,
               std::vector<RgbaPixel>& image) {
  // The buffer is kept between frames, so a gap tile of the same size reuses its memory.
  image.resize(static_cast<std::size_t>(tile.width) * tile.height);
  const GapImagePlan plan = PlanGapImage(src.width, src.height, tile.width, tile.height, fit);
  const PixelView<RgbaPixel> view{image.data(), tile.width, tile.height, tile.width};
  SampleGapImage(plan, view, [&](PF_Fixed x, PF_Fixed y, RgbaPixel* out) {
    *out = ToRgba(sampling::AreaSample<PF_Pixel>(src, x, y, plan.x_radius, plan.y_radius));
    return PF_Err{0};
  });
}

// Sets the pixels of cell in a frame of the given width to transparent black.
void ClearCell(const TileRect& cell, std::uint32_t* frame, int32_t width) {
  // Assumes the cell lies inside the frame. Each row clears cell.width x 4 bytes starting at
  // column cell.x.
  for (int32_t y = cell.y; y < cell.y + cell.height; ++y) {
    std::memset(frame + static_cast<std::size_t>(y) * width + cell.x, 0,
                static_cast<std::size_t>(cell.width) * 4);
  }
}

}  // namespace

// Parameters start at their defaults. No file is read until a frame asks for the gap picture.
PuzzleInstance::PuzzleInstance(std::uint32_t width, std::uint32_t height, GapSource gap_source)
    : width_(static_cast<std::int32_t>(width)),
      height_(static_cast<std::int32_t>(height)),
      gap_source_(gap_source),
      values_(DefaultModuleParamValues()) {}

bool PuzzleInstance::FrameSizeAllowed(std::uint32_t width, std::uint32_t height) {
  // The product is taken in 64 bits: 32768 x 32768 = 2^30 would overflow 32 bits, and it is
  // refused here although each side is allowed.
  return width >= 1 && height >= 1 && width <= kFrameMaxSide && height <= kFrameMaxSide &&
         std::uint64_t{width} * height <= kFrameMaxPixels;
}

void PuzzleInstance::SetParam(int index, const void* value) {
  if (index < 0 || index >= kModuleParamCount || value == nullptr) return;
  if (ModuleParamAt(index).type == ModuleParamType::kString) {
    // A null string clears the file name, which leaves the gap without a file picture.
    const char* text = *static_cast<const char* const*>(value);
    values_.gap_image = text != nullptr ? text : "";
  } else {
    // Stored exactly as given, NaN and out-of-range values included. FrameSettingsAt applies the
    // ranges on every frame.
    values_.number[index] = *static_cast<const double*>(value);
  }
}

void PuzzleInstance::GetParam(int index, void* value) const {
  if (index < 0 || index >= kModuleParamCount || value == nullptr) return;
  if (ModuleParamAt(index).type == ModuleParamType::kString) {
    *static_cast<const char**>(value) = values_.gap_image.c_str();
  } else {
    *static_cast<double*>(value) = values_.number[index];
  }
}

void PuzzleInstance::Warn(const std::string& message) {
  std::fprintf(stderr, "zelkra15puzzle: %s\n", message.c_str());
}

const GapPicture* PuzzleInstance::FilePicture() {
  if (values_.gap_image.empty()) return nullptr;
  // Loads again only when the name differs from the last one tried. A failure is remembered under
  // loaded_path_, so a bad file is neither reread nor warned about on every frame.
  if (!picture_tried_ || loaded_path_ != values_.gap_image) {
    loaded_path_ = values_.gap_image;
    picture_tried_ = true;
    std::string error;
    if (!LoadGapPicture(loaded_path_, &file_picture_, &error)) {
      Warn("gap image \"" + loaded_path_ + "\": " + error + "; the gap stays empty");
    }
  }
  // A failed load leaves the picture empty, and null tells Render there is no gap picture.
  return file_picture_.pixels.empty() ? nullptr : &file_picture_;
}

void PuzzleInstance::Render(double host_time, const std::uint32_t* in, const std::uint32_t* second,
                            std::uint32_t* out) {
  const std::size_t pixel_count = static_cast<std::size_t>(width_) * height_;
  const auto* input_pixels = reinterpret_cast<const RgbaPixel*>(in);
  // Rendering in place would let the composition overwrite input pixels it still has to read, so
  // the input is copied first.
  if (in == out) {
    input_copy_.assign(input_pixels, input_pixels + pixel_count);
    input_pixels = input_copy_.data();
  }
  PuzzleInfo info = FrameSettingsAt(values_, host_time);
  const int32_t tile_count = ClampGridSize(width_, height_, info.rows, info.columns);
  if (tile_count > kMaxTiles) {
    if (!warned_grid_) {
      Warn("a grid of " + std::to_string(tile_count) + " tiles is more than " + std::to_string(kMaxTiles) +
           "; the frame passes through unchanged");
      warned_grid_ = true;
    }
    // In place, the output already holds the input.
    if (in != out) std::memcpy(out, in, pixel_count * 4);
    return;
  }

  // resize only reallocates when the grid grows past what earlier frames needed.
  grid_.resize(static_cast<std::size_t>(tile_count));
  current_order_.resize(grid_.size());
  previous_order_.resize(grid_.size());
  const int32_t missing = LayOutTiles(width_, height_, info.rows, info.columns, info.missing_tile,
                                      grid_.data(), current_order_.data(), previous_order_.data());
  const MoveStep step = FrameMoveStep(info.time, std::ceil(info.time), std::floor(info.time));

  // The gap image, from the file or the second input, the plug-in's pixels in both cases.
  sampling::SourceView source{nullptr, 0, 0, 0};
  if (gap_source_ == GapSource::kFile) {
    if (const GapPicture* picture = FilePicture()) {
      // The row stride is in bytes: width x 4 for the packed ARGB pixels.
      source = {picture->pixels.data(), picture->width, picture->height,
                static_cast<A_long>(picture->width * sizeof(PF_Pixel))};
    }
  } else if (second != nullptr) {
    // The mixer's input is converted to ARGB on every frame, because the sampler reads the
    // plug-in's pixel order.
    second_input_.resize(pixel_count);
    const auto* rgba = reinterpret_cast<const RgbaPixel*>(second);
    for (std::size_t i = 0; i < pixel_count; ++i) second_input_[i] = ToArgb(rgba[i]);
    source = {second_input_.data(), width_, height_, static_cast<A_long>(width_ * sizeof(PF_Pixel))};
  }
  PixelView<const RgbaPixel> gap_view{nullptr, 0, 0, 0};
  // Without a source the gap view stays null, and the gap is composed with no picture in it.
  if (source.data != nullptr) {
    const TileRect& tile = grid_[static_cast<std::size_t>(missing)];
    SampleGap(source, info.fit, tile, gap_image_);
    gap_view = {gap_image_.data(), tile.width, tile.height, tile.width};
  }

  const GapWalkResult walk =
      WalkGap(GapWalkSettings{info.seed, info.return_flag, info.rows, info.columns, step.move_count, missing},
              current_order_.data(), previous_order_.data());
  const PuzzleFrame frame{grid_.data(), current_order_.data(), previous_order_.data(),
                          info.rows,    info.columns,          tile_count,
                          missing,      step.move_fraction,    info.position};
  // The composition draws on a cleared frame, but every cell except the two of the last move is then
  // copied over whole (a drawing reaching into a third cell is copied over there, or drawn over that
  // cell's copy): clearing those two gives the same pixels as clearing the frame.
  if (walk.gap_position != walk.previous_gap_position) {
    ClearCell(grid_[static_cast<std::size_t>(walk.gap_position)], out, width_);
    ClearCell(grid_[static_cast<std::size_t>(walk.previous_gap_position)], out, width_);
  }
  const ComposeHost host{nullptr, NoProgress, NothingToDispose};
  // Input and output share the frame's width as their row stride in pixels, because frei0r frames
  // are packed.
  ComposeFrame<RgbaPixel>(frame, PixelView<const RgbaPixel>{input_pixels, width_, height_, width_},
                          PixelView<RgbaPixel>{reinterpret_cast<RgbaPixel*>(out), width_, height_, width_},
                          gap_view, host, 0);
}
