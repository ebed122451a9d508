// The program's side of the image library module (see image_library.h): the module opened on first
// use, and the functions of image_files.h and colour.h that need it, forwarded to it. What can be
// answered without the library (raw frames, two names of one colour space) is answered here, so the
// common renders never open it.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>

#include "fxhost/cli/input_error.h"
#include "fxhost/cli/memory_budget.h"
#include "fxhost/cli/quoted.h"
#include "fxhost/cli/text_compare.h"
#include "fxhost/files/atomic_file.h"
#include "fxhost/files/colour.h"
#include "fxhost/files/file_notes.h"
#include "fxhost/files/image_convert.h"
#include "fxhost/files/image_library.h"
#include "fxhost/files/library_messages.h"

namespace fxhost {

// What the module takes from the program, one function of each of the program's files it uses:
// referenced here, so that every program that can open the module (any that links this file) has
// them, whatever else it uses. Opening the module names any that is missing.
extern const void* const kImageLibraryTakes[];
const void* const kImageLibraryTakes[] = {
    reinterpret_cast<const void*>(&WriteFileAtomically),
    reinterpret_cast<const void*>(&CheckMemory),
    reinterpret_cast<const void*>(&FlattenOnBlack8),
    reinterpret_cast<const void*>(
        static_cast<void (*)(const std::filesystem::path&, const Image&)>(&WriteRawFile)),
    reinterpret_cast<const void*>(&OneLineMessage),
    reinterpret_cast<const void*>(&AddFileNote),
    reinterpret_cast<const void*>(&FormatColourSpace),
    reinterpret_cast<const void*>(&DepthOf),
    reinterpret_cast<const void*>(&FileDepth),
    reinterpret_cast<const void*>(static_cast<Image (*)(const FrameRows&, int, int)>(&ImageOfRows)),
};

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

const ImageLibraryFunctions& OpenImageLibrary() {
  const std::filesystem::path path = ModulePath();
  if (const std::string fault = ModuleFault(path); !fault.empty())
    throw InputError("image files and colour conversions need " + Quoted(path.string()) + ", which " + fault);
  // Kept open until the program ends: the library's own state lives as long as the program.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* failure = module == nullptr ? dlerror() : nullptr;
  using Entry = const ImageLibraryFunctions* (*)();
  const auto entry = module != nullptr ? reinterpret_cast<Entry>(dlsym(module, kImageLibraryEntry)) : nullptr;
  if (entry == nullptr) {
    throw InputError("image files and colour conversions need " + Quoted(path.string()) + ", which " +
                     (failure != nullptr ? "cannot be loaded: " + std::string(failure)
                                         : std::string("is not fxhost's image library module")));
  }
  return *entry();
}

}  // namespace

const ImageLibraryFunctions& ImageLibrary() {
  // Opened once. A failed opening throws, and leaves the static to be initialised again by the
  // next caller, which then throws the same message.
  static const ImageLibraryFunctions& functions = OpenImageLibrary();
  return functions;
}

bool ImageFilesAvailable() {
  return true;
}

void PrepareImageFiles() {
  ImageLibrary();
}

Image ReadImageFile(const std::filesystem::path& path, std::uint64_t max_bytes, std::string* colour_space) {
  return ImageLibrary().read_image_file(path, max_bytes, colour_space);
}

void WriteImageFile(const std::filesystem::path& path, const Image& image, FileFormat format,
                    std::string_view colour_space) {
  if (format == FileFormat::kRaw) return WriteRawFile(path, image);
  ImageLibrary().write_image_file(path, image, format, colour_space);
}

void WriteImageFile(const std::filesystem::path& path, const FrameRows& rows, FileFormat format,
                    std::string_view colour_space) {
  if (format == FileFormat::kRaw) return WriteRawFile(path, rows);
  ImageLibrary().write_image_rows(path, rows, format, colour_space);
}

std::string KnownColourSpace(std::string_view name) {
  if (name.empty()) return {};
  return ImageLibrary().known_colour_space(name);
}

std::string CheckColourSpace(std::string_view name, std::string_view what) {
  return ImageLibrary().check_colour_space(name, what);
}

bool SameColourSpace(std::string_view a, std::string_view b) {
  if (EqualNoCase(a, b)) return true;  // as the library's answers it, without opening it
  return ImageLibrary().same_colour_space(a, b);
}

Image ConvertColour(const Image& image, std::string_view from, std::string_view to, host::PixelDepth depth) {
  if (EqualNoCase(from, to)) return ConvertDepth(image, depth);  // as the library's answers it
  return ImageLibrary().convert_colour(image, from, to, depth);
}

}  // namespace fxhost
