/*
 * Reads the descriptor bytes from a loaded plug-in library and turns the parsed properties into a
 * flat JSON object for info's "descriptor" field. Four-byte codes become text, versions become
 * "major.minor" and flag words become eight-digit hex. A library without a descriptor gives an
 * empty object; a descriptor that fails to parse gives only an "error" field.
 */
#include "fxhost/commands/descriptor_json.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/descriptor_parser.h"
#include "host/descriptor_reader.h"

namespace fxhost {
namespace {

// Bytes are taken from the most significant one down, so they read in the order they are stored in
// the integer.
std::string FourCharCode(std::uint32_t code) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) text += static_cast<char>((code >> shift) & 0xFF);
  return text;
}

// Always eight hex digits: 5 becomes "0x00000005".
std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

std::string Version(unsigned major, unsigned minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

}  // namespace

nlohmann::json DescriptorJson(const host::Module& plugin) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = host::read_descriptor(plugin);
  } catch (const std::runtime_error&) {
    // An empty object, for which InfoTable prints no descriptor block.
    return nlohmann::json::object();  // no descriptor in this library
  }
  try {
    const host::DescriptorProperties d = host::parse_descriptor(bytes);
    return {{"kind", FourCharCode(d.kind)},
            {"name", d.name},
            {"category", d.category},
            {"match_name", d.match_name},
            {"entry_point", d.entry_point},
            {"code", FourCharCode(d.code_key)},
            {"pipl_version", Version(d.pipl_version_major, d.pipl_version_minor)},
            {"interface_version", Version(d.spec_version_major, d.spec_version_minor)},
            {"version", d.version},
            {"info_flags", Hex(d.info_flags)},
            {"out_flags", Hex(d.out_flags)},
            {"out_flags2", Hex(d.out_flags2)}};
  } catch (const std::runtime_error& e) {
    // A parse failure is reported inside the JSON instead of failing the info command.
    return {{"error", e.what()}};
  }
}

}  // namespace fxhost
