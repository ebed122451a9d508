#pragma once
// What a run that was killed (SIGKILL, a power cut) leaves: the hidden temporary files it was writing
// (see AtomicFile). The next run over the same outputs removes them.

#include <filesystem>
#include <span>
#include <vector>

namespace fxhost {

// Removes the temporary files left beside `outputs` by an earlier run writing them, and returns their
// names. Files that cannot be removed are left and not returned.
std::vector<std::filesystem::path> RemoveLeftovers(std::span<const std::filesystem::path> outputs);

}  // namespace fxhost
