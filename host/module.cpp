/*
 * Loads a plug-in library with the platform loader (LoadLibraryW on Windows, dlopen elsewhere),
 * finds its EntryPointFunc and wraps both in a Module. The Module's unique_ptr closes the library
 * through Closer when the Module is destroyed. open first checks the path on disk, so a missing
 * file, a directory or another kind of file each gets its own message before the loader runs.
 */
#include "host/module.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace host {

namespace {

constexpr const char* kEntryPointName = "EntryPointFunc";

#ifdef _WIN32
std::string last_error_text() {
  // The buffer starts zeroed, so if FormatMessageA writes nothing the returned text is empty.
  char text[512] = {};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, GetLastError(), 0, text,
                 sizeof(text), nullptr);
  return text;
}
void* open_library(const std::filesystem::path& path) {
  return LoadLibraryW(path.c_str());
}
void* find_symbol(void* library, const char* name) {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}
#else
std::string last_error_text() {
  const char* text = dlerror();
  // dlerror returns null when no error is pending, so a fixed text stands in.
  return text != nullptr ? text : "unknown error";
}
void* open_library(const std::filesystem::path& path) {
  // RTLD_NOW resolves every symbol at load time, so unresolved symbols fail here rather than
  // during a call; RTLD_LOCAL keeps the library's symbols out of later look-ups.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}
void* find_symbol(void* library, const char* name) {
  return dlsym(library, name);
}
#endif

}  // namespace

void Module::Closer::operator()(void* library) const {
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(library));
#else
  dlclose(library);
#endif
}

Module Module::open(const std::filesystem::path& path) {
  std::error_code ec;
  // The error_code overload does not throw; when status fails, the status it returns makes exists
  // false, so the not-found message is used.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) throw ModuleError("plug-in library not found: " + path.string());
  if (std::filesystem::is_directory(status))
    throw ModuleError("plug-in library " + path.string() + " is a directory");
  if (!std::filesystem::is_regular_file(status))
    throw ModuleError("plug-in library " + path.string() + " is not a regular file");
  // A bare file name would send the system loader through its search path (and possibly to another
  // library of that name than the one checked above): it names a file in the current folder.
  const std::filesystem::path file = path.has_parent_path() ? path : std::filesystem::path(".") / path;
  std::unique_ptr<void, Closer> library(open_library(file));
  if (!library) throw ModuleError("cannot load plug-in library " + path.string() + ": " + last_error_text());
  void* symbol = find_symbol(library.get(), kEntryPointName);
  if (symbol == nullptr) {
    throw ModuleError("plug-in library " + path.string() + " has no " + kEntryPointName);
  }
  return Module(path, std::move(library), reinterpret_cast<PF_EntryPointFunc>(symbol));
}

}  // namespace host
