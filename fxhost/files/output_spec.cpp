#include "fxhost/files/output_spec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include "fxhost/core/atomic_file.h"
#include "fxhost/core/file_identity.h"
#include "fxhost/core/folders.h"
#include "fxhost/core/input_error.h"
#include "fxhost/core/name_limit.h"
#include "fxhost/core/quoted.h"

namespace fxhost {
namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

constexpr std::array<std::pair<std::string_view, FileFormat>, 8> kImageExtensions{{
    {".png", FileFormat::kPng},
    {".tif", FileFormat::kTiff},
    {".tiff", FileFormat::kTiff},
    {".exr", FileFormat::kExr},
    {".jpg", FileFormat::kJpeg},
    {".jpeg", FileFormat::kJpeg},
    {".raw", FileFormat::kRaw},
    {".dpx", FileFormat::kDpx},
}};

}  // namespace

OutputSpec ParseOutputSpec(std::string_view pattern, std::size_t frame_count) {
  OutputSpec spec;
  spec.pattern = std::string(pattern);
  if (pattern == "null") return spec;
  if (pattern.empty()) throw InputError("--output: no file name given");

  const std::string extension = Lower(std::filesystem::path(spec.pattern).extension().string());
  if (extension == ".mp4" || extension == ".mov" || extension == ".gif") {
    // A movie's name has no frame number: a '%' that starts none ("50%/m.mp4") is only a character.
    bool numbered = false;
    try {
      numbered = ParseFramePattern(pattern).has_value();
    } catch (const InputError&) {
    }
    if (numbered)
      throw InputError("--output " + Quoted(spec.pattern) + ": a movie is one file, without a frame number");
    spec.kind = OutputKind::kMovie;
    spec.movie_format = extension.substr(1);
    return spec;
  }
  spec.frames = ParseFramePattern(pattern);
  const auto known = std::find_if(kImageExtensions.begin(), kImageExtensions.end(),
                                  [&](const auto& entry) { return entry.first == extension; });
  if (known == kImageExtensions.end()) {
    throw InputError("--output " + Quoted(spec.pattern) + ": unknown extension " + Quoted(extension) +
                     " (png, tif, tiff, exr, jpg, jpeg, dpx, raw, mp4, mov, gif, or null)");
  }
  if (!spec.frames && frame_count > 1) {
    throw InputError("--output " + Quoted(spec.pattern) + ": " + std::to_string(frame_count) +
                     " frames need a frame number in the name (a '#' run or %04d)");
  }
  spec.kind = OutputKind::kImages;
  spec.format = known->second;
  return spec;
}

std::filesystem::path OutputPathFor(const OutputSpec& spec, int frame) {
  return NormalPath(spec.frames ? ExpandFramePattern(*spec.frames, frame) : spec.pattern);
}

namespace {

// Every file the run writes: the movie, the one image, or each frame's image.
std::vector<std::filesystem::path> OutputFiles(const OutputSpec& spec, std::span<const int> frames) {
  std::vector<std::filesystem::path> outputs;
  if (spec.kind == OutputKind::kNull) return outputs;
  if (spec.kind == OutputKind::kMovie || !spec.frames) {
    outputs.push_back(NormalPath(spec.pattern));
  } else {
    for (int frame : frames) outputs.push_back(OutputPathFor(spec, frame));
  }
  return outputs;
}

// The files of `paths` that exist, as the system knows them (device and inode).
std::set<FileId> Identities(std::span<const std::filesystem::path> paths) {
  std::set<FileId> files;
  for (const auto& path : paths) {
    if (auto id = IdentityOf(path)) files.insert(std::move(*id));
  }
  return files;
}

// One file the run will write (`option` names it in messages): not fxhost's own file nor the plug-in,
// not an input, not a folder, a name the file system takes, in a folder that takes new files or can be
// made. `folders_checked` saves checking a folder twice.
void CheckOutputFile(std::string_view option, const std::filesystem::path& output,
                     const std::set<FileId>& input_files, std::set<std::filesystem::path>& folders_checked) {
  const std::string what = std::string(option) + " " + Quoted(output);
  if (const auto protected_file = ProtectedFileAt(output))
    throw InputError(what + " would overwrite " + *protected_file);
  if (const auto id = IdentityOf(output); id && input_files.contains(*id))
    throw InputError(what + " would overwrite an input file");
  // A device or a FIFO is written in place: no file is made in its folder (/dev), which is not probed.
  if (AtomicFile(output).streamed()) return;
  std::error_code error;
  if (std::filesystem::is_directory(output, error)) throw InputError(what + " is a folder");
  CheckNameLengths(output, option);
  std::filesystem::path folder = output.parent_path();
  if (folder.empty()) folder = ".";
  if (!folders_checked.insert(folder).second) return;
  // A folder that does not exist yet is made before the first frame (CreateOutputFolders).
  CheckFolderCanBeMade(output, what);
}

}  // namespace

void CheckOutputs(const OutputSpec& spec, std::span<const int> frames,
                  std::span<const std::filesystem::path> inputs) {
  const std::set<FileId> input_files = Identities(inputs);
  std::set<std::filesystem::path> folders_checked;
  const std::vector<std::filesystem::path> outputs = OutputFiles(spec, frames);
  for (const auto& output : outputs) CheckOutputFile("--output", output, input_files, folders_checked);
  // Two frames into one file: the later would replace the earlier, both reported written.
  if (outputs.size() < 2) return;
  std::map<std::filesystem::path, std::size_t> writers;
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const auto [it, is_new] = writers.try_emplace(CanonicalPath(outputs[i]), i);
    if (!is_new) {
      throw InputError("--output " + Quoted(spec.pattern) + ": frames " + std::to_string(frames[it->second]) +
                       " and " + std::to_string(frames[i]) + " would both be written to " +
                       Quoted(outputs[i]));
    }
  }
}

void CheckReportFile(const std::filesystem::path& report, const OutputSpec& spec, std::span<const int> frames,
                     std::span<const std::filesystem::path> inputs) {
  std::set<std::filesystem::path> folders_checked;
  CheckOutputFile("--report", report, Identities(inputs), folders_checked);
  // An output that exists is the same file by device and inode; one still to be made, by its name.
  const std::vector<std::filesystem::path> outputs = OutputFiles(spec, frames);
  const std::optional<FileId> report_id = IdentityOf(report);
  const std::filesystem::path report_path = CanonicalPath(report);
  for (const auto& output : outputs) {
    if (report_id ? IdentityOf(output) == report_id : CanonicalPath(output) == report_path)
      throw InputError("--report " + Quoted(report) + " would overwrite an output of the run");
  }
}

void CreateOutputFolders(const OutputSpec& spec, std::span<const int> frames) {
  MakeFoldersFor(OutputFiles(spec, frames));
}

void CreateReportFolder(const std::filesystem::path& report) {
  const std::filesystem::path files[] = {report};
  MakeFoldersFor(files);
}

}  // namespace fxhost
