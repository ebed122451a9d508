// The image library module (see image_library.h), opened on first use and kept open until the program
// ends: the library's own state lives as long as the program.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "fxhost/core/input_error.h"
#include "fxhost/core/quoted.h"
#include "fxhost/files/image_library.h"

namespace fxhost {

namespace {

std::filesystem::path ModulePath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Always a path, never a bare name the loader would look for on its own search path.
  return (error ? std::filesystem::path(".") : program.parent_path()) / kImageLibraryModule;
}

// What is wrong with the module file at `path` as the loader would map it, "" when nothing is: a
// truncated copy maps without complaint and ends the program with SIGBUS on first use, so the file is
// checked against its own header first (every segment and the section table inside the file).
std::string ModuleFault(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};  // missing or unreadable: the loader says why
  ElfW(Ehdr) header{};
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  if (in.gcount() != static_cast<std::streamsize>(sizeof header) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return "is not a shared library";
  if (header.e_ident[EI_CLASS] != (sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32) ||
      header.e_phentsize != sizeof(ElfW(Phdr)) ||
      (header.e_shnum != 0 && header.e_shentsize != sizeof(ElfW(Shdr))))
    return "is not a shared library of this program's kind";
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(path, error);
  if (error) return {};
  std::uint64_t needed = std::uint64_t{header.e_shoff} + std::uint64_t{header.e_shnum} * header.e_shentsize;
  needed =
      std::max(needed, std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * header.e_phentsize);
  if (std::uint64_t{header.e_phoff} + std::uint64_t{header.e_phnum} * header.e_phentsize <= size) {
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    for (int i = 0; i < header.e_phnum && in; ++i) {
      ElfW(Phdr) segment{};
      in.read(reinterpret_cast<char*>(&segment), sizeof segment);
      if (in) needed = std::max(needed, std::uint64_t{segment.p_offset} + segment.p_filesz);
    }
  }
  if (size < needed) {
    return "is damaged: " + std::to_string(size) + " bytes where its header needs " + std::to_string(needed) +
           " (an interrupted copy? copy it again from the build)";
  }
  return {};
}

ImageLibrary& OpenImageLibrary() {
  const std::filesystem::path path = ModulePath();
  if (const std::string fault = ModuleFault(path); !fault.empty())
    throw InputError("image files and colour conversions need " + Quoted(path.string()) + ", which " + fault);
  // Lazily bound: opening it binds the symbols of some 260 libraries, most of the cost of a run that
  // reads a picture; functions of the module are bound when first called.
  void* module = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  const char* failure = module == nullptr ? dlerror() : nullptr;
  using Factory = ImageLibrary* (*)();
  const auto factory =
      module != nullptr ? reinterpret_cast<Factory>(dlsym(module, kImageLibraryFactory)) : nullptr;
  ImageLibrary* library = factory != nullptr ? factory() : nullptr;
  if (library == nullptr) {
    throw InputError("image files and colour conversions need " + Quoted(path.string()) + ", which " +
                     (failure != nullptr ? "cannot be loaded: " + std::string(failure)
                                         : std::string("is not fxhost's image library module")));
  }
  return *library;
}

}  // namespace

ImageLibrary& Images() {
  // Opened once. A failed opening throws, and leaves the static to be initialised again by the
  // next caller, which then throws the same message.
  static ImageLibrary& library = OpenImageLibrary();
  return library;
}

}  // namespace fxhost
