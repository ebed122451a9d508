/*
 * Reads the properties the host needs from a plug-in's binary descriptor resource: a 10-byte
 * little-endian header holding format 1 and a property count, then properties that each have a
 * 16-byte header and padded data. Reader bounds every read, both of the whole resource and of each
 * property's data, and any fault throws std::runtime_error with its offset. Recognised keys fill
 * DescriptorProperties; the rest are skipped.
 */
#include "host/descriptor_parser.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace host {
namespace {

constexpr std::uint32_t four_cc(const char (&code)[5]) {
  return std::uint32_t{static_cast<unsigned char>(code[0])} << 24 |
         std::uint32_t{static_cast<unsigned char>(code[1])} << 16 |
         std::uint32_t{static_cast<unsigned char>(code[2])} << 8 |
         std::uint32_t{static_cast<unsigned char>(code[3])};
}

// [[noreturn]] lets terminated() end in a call to this function without a return statement.
[[noreturn]] void malformed(std::size_t offset, std::string_view what) {
  throw std::runtime_error("descriptor malformed at offset " + std::to_string(offset) + ": " +
                           std::string(what));
}

// Little-endian reads within one byte range; every read is checked against its end.
struct Reader {
  std::span<const std::uint8_t> bytes;
  std::size_t base = 0;  // offset of bytes[0] in the whole descriptor, for messages

  void need(std::size_t offset, std::size_t size) const {
    // Checking offset > size first keeps size - offset from wrapping below zero.
    if (offset > bytes.size() || bytes.size() - offset < size)
      malformed(base + offset, "data runs past its end");
  }
  std::uint16_t u16(std::size_t offset) const {
    need(offset, 2);
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
  }
  std::uint32_t u32(std::size_t offset) const {
    // Both halves go through u16, so each one is bounds-checked.
    return std::uint32_t{u16(offset)} | std::uint32_t{u16(offset + 2)} << 16;
  }
  // Length byte, then the characters.
  std::string counted() const {
    need(0, 1);
    // The length byte gives the count: a length of 5 needs bytes 1 to 5 present.
    need(1, bytes[0]);
    return {reinterpret_cast<const char*>(bytes.data() + 1), bytes[0]};
  }
  // Characters up to a zero byte.
  std::string terminated() const {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == 0) return {reinterpret_cast<const char*>(bytes.data()), i};
    }
    malformed(base, "string without terminator");
  }
};

}  // namespace

DescriptorProperties parse_descriptor(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeaderSize = 10;
  constexpr std::size_t kPropertyHeaderSize = 16;
  const Reader whole{bytes};
  if (whole.u16(0) != 1) malformed(0, "unknown resource format");
  // The count comes from the file, but the loop cannot run past the data: each property moves
  // offset on by at least 16 bytes until it reaches the end, where need throws.
  const std::uint32_t count = whole.u32(6);

  DescriptorProperties props;
  bool have_entry_point = false;
  std::size_t offset = kHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    whole.need(offset, kPropertyHeaderSize);
    if (whole.u32(offset) != four_cc("8BIM")) malformed(offset, "unknown vendor code");
    const std::uint32_t key = whole.u32(offset + 4);
    const std::uint32_t length = whole.u32(offset + 12);
    const std::size_t data_offset = offset + kPropertyHeaderSize;
    whole.need(data_offset, length);
    const Reader data{bytes.subspan(data_offset, length), data_offset};

    // A repeated key overwrites the value read before it.
    switch (key) {
      case four_cc("kind"):
        props.kind = data.u32(0);
        break;
      case four_cc("name"):
        props.name = data.counted();
        break;
      case four_cc("catg"):
        props.category = data.counted();
        break;
      case four_cc("eMNA"):
        props.match_name = data.counted();
        break;
      case four_cc("8664"):
      case four_cc("wx86"):
        props.entry_point = data.terminated();
        // Either key gives the entry point; code_key keeps whichever came last.
        props.code_key = key;
        have_entry_point = true;
        break;
      case four_cc("ePVR"):
        props.pipl_version_major = data.u16(0);
        props.pipl_version_minor = data.u16(2);
        break;
      case four_cc("eSVR"):
        props.spec_version_major = data.u16(0);
        props.spec_version_minor = data.u16(2);
        break;
      case four_cc("eVER"):
        props.version = data.u32(0);
        break;
      case four_cc("eINF"):
        props.info_flags = data.u16(0);
        break;
      case four_cc("eGLO"):
        props.out_flags = data.u32(0);
        break;
      case four_cc("eGL2"):
        props.out_flags2 = data.u32(0);
        break;
      case four_cc("aeFL"):
        props.reserved_info = data.u32(0);
        break;
      default:
        break;  // not used by the host
    }
    // Data is padded to a multiple of 4; the last property may end without its padding.
    const std::size_t padded = (std::size_t{length} + 3) / 4 * 4;
    // Clamping to the end lets the last property lack its padding; any further property then fails
    // the need check.
    offset = std::min(data_offset + padded, bytes.size());
  }
  // A kind of 0 or an empty name counts as missing, whether the property was present or not.
  if (props.kind == 0) malformed(offset, "no kind property");
  if (props.name.empty()) malformed(offset, "no name property");
  if (!have_entry_point) malformed(offset, "no entry point property for x86-64 or x86");
  return props;
}

}  // namespace host
