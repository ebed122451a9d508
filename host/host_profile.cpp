/*
 * Builds the two fixed host profiles and maps names to profiles, and protocols to names, in both
 * directions. Each look-up scans a short fixed list in order, and a name that matches nothing
 * gives an empty optional.
 */
#include "host/host_profile.h"

namespace host {

HostProfile after_effects_profile() {
  return {"after-effects",
          A_long(PF_APPL_ID_AFTER_EFFECTS),
          {PF_PLUG_IN_VERSION, PF_PLUG_IN_SUBVERS},
          1,
          30,
          true,
          RenderProtocol::kSmart,
          PixelDepth::kFloat};
}

HostProfile premiere_profile() {
  // Premiere's default frame time is 1001 of 60000 seconds, about 0.0167 s, which is 59.94 frames
  // per second.
  return {"premiere", A_long(PF_APPL_ID_PREMIERE), {13, 4},          1001, 60000,
          false,      RenderProtocol::kClassic,    PixelDepth::k8Bit};
}

std::optional<HostProfile> host_profile_named(std::string_view name) {
  for (const HostProfile& profile : {after_effects_profile(), premiere_profile()}) {
    if (profile.name == name) return profile;
  }
  return std::nullopt;
}

std::string_view protocol_name(RenderProtocol protocol) {
  // Every value other than kClassic is named "smart", so protocol_named finds both enumerators.
  return protocol == RenderProtocol::kClassic ? "classic" : "smart";
}

std::optional<RenderProtocol> protocol_named(std::string_view name) {
  for (const RenderProtocol protocol : {RenderProtocol::kSmart, RenderProtocol::kClassic}) {
    if (protocol_name(protocol) == name) return protocol;
  }
  return std::nullopt;
}

}  // namespace host
