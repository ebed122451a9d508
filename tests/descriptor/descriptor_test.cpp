// The descriptor each plug-in library carries, read back from the built file, against the table
// written out by hand in descriptor_x64.hex / descriptor_x86.hex; and the host's parser of it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "hex_table.h"
#include "host/descriptor_parser.h"
#include "host/descriptor_reader.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the build-configured DESCRIPTOR_TABLES_DIR and a table's file name; the test at 232 builds
// the same path inline.
std::string TablePath(const char* name) {
  return std::string(DESCRIPTOR_TABLES_DIR) + "/" + name;
}

// One built library paired with its hand-written table and the values the parse test expects to
// differ between libraries: code key and spec version.
struct Variant {
  const char* library;
  const char* table;
  std::uint32_t code_key;
  std::uint16_t spec_major, spec_minor;
};

// Packs four characters with c[0] in bits 24–31 down to c[3] in bits 0–7. Each character goes
// through uint8_t first so a char above 0x7F cannot sign-extend into the higher bits; the array
// reference accepts only a four-character literal.
constexpr std::uint32_t FourCc(const char (&c)[5]) {
  return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
         std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
}

// Order matters: index 0 is the x64 library and index 1 the x86 one, and the tests at 173 and 232
// index them directly.
const Variant kVariants[] = {
    {ZELKRA_PLUGIN_CS5_PATH, "descriptor_x64.hex", FourCc("8664"), 13, 0},
    {ZELKRA_PLUGIN_32_PATH, "descriptor_x86.hex", FourCc("wx86"), 12, 10},
};

Bytes SectionOf(const Variant& variant) {
  return host::read_elf_section(variant.library, host::kDescriptorSection);
}

TEST(Descriptor, EachLibraryCarriesTheTableByteForByte) {
  for (const Variant& variant : kVariants) {
    const Bytes expected = ReadHexTable(TablePath(variant.table));
    // ASSERT returns from the whole test, so a table file of the wrong length stops before any
    // section is compared, and later variants are not checked either.
    ASSERT_EQ(expected.size(), 302u) << variant.table;
    EXPECT_EQ(SectionOf(variant), expected) << variant.library;
  }
}

TEST(Descriptor, VariantsDifferOnlyInCodeKeyAndSpecVersion) {
  const Bytes x64 = SectionOf(kVariants[0]);
  const Bytes x86 = SectionOf(kVariants[1]);
  // Equal sizes let the loop below index both sections with the same offset.
  ASSERT_EQ(x64.size(), x86.size());
  std::vector<std::size_t> differing;
  for (std::size_t i = 0; i < x64.size(); ++i) {
    // Every differing offset is collected, not just the first, so the expectation compares the
    // whole ascending set at once.
    if (x64[i] != x86[i]) differing.push_back(i);
  }
  // The four bytes of the fourth property's key, the major and the minor spec version.
  EXPECT_EQ(differing, (std::vector<std::size_t>{90, 91, 92, 93, 154, 156}));
}

TEST(Descriptor, ParsesIntoTheEffectsProperties) {
  for (const Variant& variant : kVariants) {
    // Labels each failure with the library path, which the expectations below do not print.
    SCOPED_TRACE(variant.library);
    const host::DescriptorProperties props = host::parse_descriptor(SectionOf(variant));
    EXPECT_EQ(props.kind, FourCc("eFKT"));
    EXPECT_EQ(props.name, "Zelkra15puzzle");
    EXPECT_EQ(props.category, "Zelkra");
    EXPECT_EQ(props.match_name, "Zelkra15puzzle by Dorvanelo");
    EXPECT_EQ(props.entry_point, "EntryPointFunc");
    EXPECT_EQ(props.code_key, variant.code_key);
    EXPECT_EQ(props.pipl_version_major, 2);
    EXPECT_EQ(props.pipl_version_minor, 0);
    EXPECT_EQ(props.spec_version_major, variant.spec_major);
    EXPECT_EQ(props.spec_version_minor, variant.spec_minor);
    EXPECT_EQ(props.version, 0x00080601u);
    EXPECT_EQ(props.info_flags, 0);
    EXPECT_EQ(props.out_flags, 0x06000040u);
    EXPECT_EQ(props.out_flags2, 0x00001400u);
    EXPECT_EQ(props.reserved_info, 8u);
  }
}

TEST(Descriptor, ParserRejectsTruncatedAndCorruptedData) {
  const Bytes good = ReadHexTable(TablePath("descriptor_x64.hex"));
  // Every proper prefix, from 0 bytes to one short of the full table, must throw; the full length
  // is parsed successfully only in the test at 185.
  for (std::size_t size = 0; size < good.size(); ++size) {
    EXPECT_THROW(host::parse_descriptor(std::span(good.data(), size)), std::runtime_error) << size;
  }

  struct Corruption {
    const char* what;
    std::vector<std::pair<std::size_t, std::uint8_t>> edits;  // offset, new value
  };
  const Corruption corruptions[] = {
      {"name's length byte past its property", {{46, 0xFF}}},
      {"name's property length past the end", {{45, 0xFF}}},
      {"one property more than there are", {{6, 13}}},
      {"unknown vendor code", {{10, 'X'}}},
      {"entry point without terminator", {{116, 'x'}, {117, 'x'}}},
      {"unknown resource format", {{0, 2}}},
  };
  for (const Corruption& corruption : corruptions) {
    // A fresh copy per case keeps edits from accumulating, so each case shows its one corruption
    // alone.
    Bytes bad = good;
    for (const auto& [offset, value] : corruption.edits) bad[offset] = value;
    EXPECT_THROW(host::parse_descriptor(bad), std::runtime_error) << corruption.what;
  }
}

TEST(Descriptor, ElfReaderReportsMissingFileAndSection) {
  EXPECT_THROW(host::read_elf_section("/nonexistent/library.so", ".pipl"), std::runtime_error);
  // The library exists and is ELF, so this throw can only come from the missing section.
  EXPECT_THROW(host::read_elf_section(kVariants[0].library, ".no_such_section"), std::runtime_error);
  const std::string table = std::string(DESCRIPTOR_TABLES_DIR) + "/descriptor_x64.hex";
  // The hex table exists but is text, so the reader must fail on the format rather than on opening
  // the file.
  EXPECT_THROW(host::read_elf_section(table, ".pipl"), std::runtime_error);  // not an ELF file
}

}  // namespace
