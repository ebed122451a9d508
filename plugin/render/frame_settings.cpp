/*
 * Turns the frame's parameter values into puzzle settings, and helps with render rectangles and
 * the frame-settings handle. FrameValuesOf reads each control's union member by index.
 * MakePuzzleInfo copies those values, passes time and seed through FoldNegativeTime, and turns the
 * fixed percentage into a fraction.
 */
#include "render/frame_settings.h"

#include "render/puzzle/tile_grid.h"

namespace {

bool IsEmpty(const PF_LRect& r) {
  return r.left >= r.right || r.top >= r.bottom;
}

}  // namespace

void FoldNegativeTime(PuzzleInfo& info) {
  FoldNegativeTime(info.time, info.seed);
}

FrameParamValues FrameValuesOf(const PF_ParamDef* const (&by_index)[kParamCount]) {
  FrameParamValues v{};
  v.time = by_index[kParamTime]->u.fs_d.value;
  v.missing_tile = by_index[kParamMissingTile]->u.fd.value;
  v.seed = by_index[kParamSeed]->u.sd.value;
  v.rows = by_index[kParamRow]->u.sd.value;
  v.columns = by_index[kParamColumn]->u.sd.value;
  v.return_flag = by_index[kParamReturn]->u.bd.value;
  v.position = by_index[kParamPosition]->u.pd.value;
  v.fit = by_index[kParamFit]->u.bd.value;
  return v;
}

PuzzleInfo MakePuzzleInfo(const FrameParamValues& values) {
  PuzzleInfo info{};
  info.time = values.time;
  info.rows = values.rows;
  info.columns = values.columns;
  info.seed = values.seed;
  FoldNegativeTime(info);
  info.return_flag = values.return_flag;
  // Fixed 16.16 percent to a fraction: 6553600 is 100.0, and times 0.01 that gives 1.0.
  info.missing_tile = static_cast<double>(values.missing_tile) / 65536.0 * 0.01;
  info.position = values.position;
  info.fit = values.fit;
  return info;
}

void UnionLRect(const PF_LRect& src, PF_LRect& dst) {
  // An empty dst is replaced by src outright; an empty src leaves dst unchanged.
  if (IsEmpty(dst)) {
    dst = src;
  } else if (!IsEmpty(src)) {
    if (src.left < dst.left) dst.left = src.left;
    if (src.top < dst.top) dst.top = src.top;
    if (src.right > dst.right) dst.right = src.right;
    if (src.bottom > dst.bottom) dst.bottom = src.bottom;
  }
}

void DeleteFrameSettings(void* pre_render_data) {
  auto* handle = static_cast<PF_Handle>(pre_render_data);
  // A null handle, or one whose block is gone, is left alone.
  if (handle == nullptr || *handle == nullptr) return;
  const auto* block = static_cast<const FrameSettingsBlock*>(*handle);
  const auto unlock = block->unlock;  // read first: an unlocked block may move
  const auto dispose = block->dispose;
  // Unlock comes before dispose, and each is skipped when the block holds none.
  if (unlock != nullptr) unlock(handle);
  if (dispose != nullptr) dispose(handle);
}
