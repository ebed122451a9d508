/*
 * Finds an executable in a list of folders and runs a program directly with its arguments, waiting
 * for it to end. FindProgram walks the separator-delimited search path in order and returns the
 * first regular file found; the one-argument overload supplies PATH. RunProgram spawns the child
 * without a shell on either platform and maps the outcome to an exit status or -1.
 */
#include "fxhost/files/program.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// Declared so posix_spawnp hands the child this process's current environment.
extern char** environ;
#endif

namespace fxhost {

std::optional<std::filesystem::path> FindProgram(std::string_view name, std::string_view search_path) {
#ifdef _WIN32
  constexpr char kSeparator = ';';
  // The name is given without ".exe"; it is appended here.
  const std::string file = std::string(name) + ".exe";
#else
  constexpr char kSeparator = ':';
  const std::string file(name);
#endif
  std::size_t start = 0;
  // Using <= lets the last entry after a trailing separator be read; "a::b" yields "a", "", "b",
  // and the empty entry is skipped.
  while (start <= search_path.size()) {
    const auto end = std::min(search_path.find(kSeparator, start), search_path.size());
    const std::string_view folder = search_path.substr(start, end - start);
    start = end + 1;
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / file;
    std::error_code error;
    if (!std::filesystem::is_regular_file(candidate, error)) continue;
#ifndef _WIN32
    // A file that exists but cannot be executed by this process is passed over.
    if (access(candidate.c_str(), X_OK) != 0) continue;
#endif
    return candidate;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> FindProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  return FindProgram(name, path ? path : "");
}

int RunProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return -1;
#ifdef _WIN32
  // The C runtime joins the arguments into one command line: quote each one.
  std::vector<std::string> quoted;
  for (const auto& a : arguments) quoted.push_back("\"" + a + "\"");
  std::vector<const char*> argv;
  for (const auto& a : quoted) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const intptr_t status = _spawnvp(_P_WAIT, arguments[0].c_str(), argv.data());
  return status < 0 ? -1 : static_cast<int>(status);
#else
  std::vector<char*> argv;
  for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A wait interrupted by a signal is retried; any other error gives -1.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  // A child killed by a signal also gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

}  // namespace fxhost
