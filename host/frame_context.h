// The host's state of one frame being rendered, in three parts by job: its layers and their
// checkouts (frame_layers.h), the worlds the plug-in makes (frame_worlds.h), and progress and
// cancellation (frame_progress.h). render_frame owns it for the frame's life and names it in the
// call context of the frame's commands, where the render callbacks find it; frames on several
// threads never see each other's.
#pragma once

#include "host/effect.h"
#include "host/frame_layers.h"
#include "host/frame_progress.h"
#include "host/frame_worlds.h"
#include "host/render_frame.h"

namespace host {

class FrameContext {
 public:
  // `request` must outlive the frame. Throws as FrameLayers does.
  FrameContext(Effect& effect, const FrameRequest& request)
      : layers_(effect, request),
        worlds_(effect.session().ledger(), effect.session().worlds()),
        progress_(request.test_hooks ? &*request.test_hooks : nullptr) {}
  FrameContext(const FrameContext&) = delete;
  FrameContext& operator=(const FrameContext&) = delete;

  // The frame the current call renders for the effect effect_ref names, or null (the misuse noted).
  static FrameContext* current(PF_ProgPtr effect_ref);

  FrameLayers& layers() { return layers_; }
  const FrameLayers& layers() const { return layers_; }
  FrameWorlds& worlds() { return worlds_; }
  FrameProgress& progress() { return progress_; }

 private:
  FrameLayers layers_;
  FrameWorlds worlds_;
  FrameProgress progress_;
};

}  // namespace host
