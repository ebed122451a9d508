#include "fxhost/files/leftovers.h"

#include <map>
#include <set>
#include <string>
#include <system_error>

#include "fxhost/core/atomic_file.h"

namespace fxhost {

std::vector<std::filesystem::path> RemoveLeftovers(std::span<const std::filesystem::path> outputs) {
  // The beginning of each output's temporary names (".NAME.part-"), by folder: each folder is listed once.
  std::map<std::filesystem::path, std::set<std::string>> prefixes;
  for (const std::filesystem::path& output : outputs) {
    const AtomicFile file(output);
    if (file.streamed()) continue;
    // The temporary name less its unique ending: ".NAME.part-" (TemporaryNamePrefix of the file written).
    const std::string temp = file.temp_path().filename().string();
    prefixes[file.temp_path().parent_path()].insert(temp.substr(0, temp.rfind(".part-") + 6));
  }
  std::vector<std::filesystem::path> removed;
  for (const auto& [folder, names] : prefixes) {
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    if (error) continue;
    for (const auto& entry : entries) {
      const std::string name = entry.path().filename().string();
      const auto candidate = names.upper_bound(name);
      // The longest prefix at or before `name` in order is the only one that can begin it.
      if (candidate == names.begin() || !name.starts_with(*std::prev(candidate))) continue;
      if (RemoveIfLeftover(entry.path())) removed.push_back(folder / name);
    }
  }
  return removed;
}

}  // namespace fxhost
