// What a host is, as its documentation describes it: the application id and interface version it
// puts in in_data, the time values of its frames, whether it serves the AEGP suites, how it asks
// for frames (the smart protocol, or the classic frame set-up, render and set-down) and the deepest
// pixels it renders. After Effects is the host library's default; Premiere Pro is the other host
// the effect is made for ("Premiere Pro & Other Hosts" in the effect SDK's guide): application id
// 'PrMr', version 13.4, no AEGP suite, no SmartFX, 8-bit only.
#pragma once

#include <optional>
#include <string_view>

#include "host/pixel_depth.h"
#include "pf_host_interface.h"

namespace host {

enum class RenderProtocol {
  kSmart,    // PF_Cmd_SMART_PRE_RENDER, then PF_Cmd_SMART_RENDER
  kClassic,  // PF_Cmd_FRAME_SETUP, PF_Cmd_RENDER, PF_Cmd_FRAME_SETDOWN, settings in params[]
};

struct HostProfile {
  std::string_view name;  // as fxhost's --host names it
  A_long appl_id;
  PF_SpecVersion version;
  A_long time_step;  // the time values of its frames when nothing else sets them
  A_u_long time_scale;
  bool serves_aegp;
  RenderProtocol protocol;
  PixelDepth deepest;
};

// After Effects: the interface version the plug-in is built for, all suites, smart rendering, float.
HostProfile after_effects_profile();
// Premiere Pro CC and later: 'PrMr' 13.4, NTSC time (1001 of 60000), no AEGP suite, classic, 8-bit.
HostProfile premiere_profile();
// The profile named "after-effects" or "premiere"; none for another name.
std::optional<HostProfile> host_profile_named(std::string_view name);

// "smart" or "classic", and back; none for another name.
std::string_view protocol_name(RenderProtocol protocol);
std::optional<RenderProtocol> protocol_named(std::string_view name);

}  // namespace host
