/*
 * Fetches a plug-in library's raw descriptor bytes without running its code. On Windows it asks
 * the loaded module for the PIPL resource through FindResourceExA, LoadResource and LockResource,
 * then copies it out. Elsewhere it reads the whole library file into memory, and ElfSection walks
 * the ELF section header table, looking up each section's name in the section-name string table
 * until one matches. Offsets and sizes taken from the file are checked against the image size
 * before use. Each failure becomes a std::runtime_error that starts with the file name.
 */
#include "host/descriptor_reader.h"

#include <stdexcept>
#include <string>

#include "host/module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#endif

namespace host {

#ifdef _WIN32

std::vector<std::uint8_t> read_descriptor_resource(void* module) {
  const auto hmodule = static_cast<HMODULE>(module);
  constexpr WORD kEnglishUs = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
  // 16000 is the resource id and kEnglishUs is language 1033. A library that carries the resource
  // only under another id or language is reported as having none.
  HRSRC resource = FindResourceExA(hmodule, "PIPL", MAKEINTRESOURCEA(16000), kEnglishUs);
  if (resource == nullptr) throw std::runtime_error("library has no PIPL resource 16000 (language 1033)");
  const DWORD size = SizeofResource(hmodule, resource);
  HGLOBAL loaded = LoadResource(hmodule, resource);
  // LockResource is called only when LoadResource succeeded. A null pointer and an empty resource
  // both end in the same error.
  const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
  if (data == nullptr || size == 0) throw std::runtime_error("cannot load the PIPL resource");
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The range constructor copies the bytes into the vector, so the result does not point into the
  // module's memory.
  return {bytes, bytes + size};  // resources need no release
}

#else

namespace {

std::runtime_error elf_error(const std::string& source, const std::string& what) {
  return std::runtime_error(source + ": " + what);
}

// A copy of the object at `offset`, when the file holds it entirely.
template <typename T>
bool read_at(std::span<const std::uint8_t> image, std::uint64_t offset, T& out) {
  // The test uses two comparisons so that offset + sizeof(T) is never formed and cannot wrap. With
  // a 100-byte image, offset 90 and a 16-byte T, the remainder is 100 - 90 = 10, which is less
  // than 16, so the read is refused.
  if (offset > image.size() || image.size() - offset < sizeof(T)) return false;
  std::memcpy(&out, image.data() + offset, sizeof(T));
  return true;
}

}  // namespace

std::vector<std::uint8_t> read_elf_section(const std::filesystem::path& file, std::string_view name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw elf_error(file.string(), "cannot open");
  // The whole file is read at once, and later section offsets are checked against this in-memory
  // image.
  const std::vector<std::uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ElfSection(image, name, file.string());
}

std::vector<std::uint8_t> ElfSection(std::span<const std::uint8_t> image, std::string_view name,
                                     const std::string& source) {
  Elf64_Ehdr header;
  if (!read_at(image, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    throw elf_error(source, "not an ELF file");
  // The headers are copied byte for byte into Elf64 structures and never byte-swapped, so only
  // 64-bit little-endian files are accepted.
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
    throw elf_error(source, "not a 64-bit little-endian ELF file");
  // Any other entry size would place every header at the wrong offset. The name-table index must
  // also name a section that exists.
  if (header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum ||
      header.e_shoff > image.size())
    throw elf_error(source, "malformed section table");

  const auto section_header = [&](unsigned index) {
    Elf64_Shdr section;
    // The index times the entry size is computed in 64 bits, and read_at refuses an entry that
    // runs past the image.
    if (!read_at(image, header.e_shoff + std::uint64_t{index} * sizeof(Elf64_Shdr), section))
      throw elf_error(source, "section table beyond the end of the file");
    return section;
  };
  const auto in_file = [&](const Elf64_Shdr& section) {
    // SHT_NOBITS sections have no bytes in the file, so they count as outside it. The size test
    // subtracts for the same reason as read_at.
    return section.sh_type != SHT_NOBITS && section.sh_offset <= image.size() &&
           section.sh_size <= image.size() - section.sh_offset;
  };

  const Elf64_Shdr names = section_header(header.e_shstrndx);
  if (!in_file(names)) throw elf_error(source, "section names beyond the end of the file");
  const std::string_view name_table(reinterpret_cast<const char*>(image.data() + names.sh_offset),
                                    names.sh_size);

  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr section = section_header(i);
    // A name offset outside the string table skips that section instead of failing.
    if (section.sh_name >= name_table.size()) continue;
    const std::string_view rest = name_table.substr(section.sh_name);
    // A name ends at its NUL; one with no terminator runs to the end of the table.
    if (rest.substr(0, rest.find('\0')) != name) continue;
    if (!in_file(section))
      throw elf_error(source, "section " + std::string(name) + " beyond the end of the file");
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(section.sh_offset);
    return {begin, begin + static_cast<std::ptrdiff_t>(section.sh_size)};
  }
  throw elf_error(source, "no section " + std::string(name));
}

#endif

std::vector<std::uint8_t> read_descriptor(const Module& module) {
#ifdef _WIN32
  return read_descriptor_resource(module.native_handle());
#else
  // On Linux the bytes come from the file at module.path(), not from the library mapped in memory.
  return read_elf_section(module.path(), kDescriptorSection);
#endif
}

}  // namespace host
