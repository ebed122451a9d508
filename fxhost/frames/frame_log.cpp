/*
 * Keeps a run's per-frame results. Add, under the mutex, updates the counts, failed frames and
 * render time. When there is a spool, it also appends the frame's indented JSON entry to the
 * temporary file and notes the entry's offset and length by index. A spool error is kept rather
 * than thrown, until WriteReport. WriteReport writes the report through an AtomicFile, streaming
 * the entries back in index order, skipping frames never recorded, then appending the summary
 * object. After FailAll, entries that succeeded are rewritten as failed as they are read back.
 */
#include "fxhost/frames/frame_log.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "fxhost/core/atomic_file.h"
#include "fxhost/core/folders.h"

namespace fxhost {
namespace {

// `entry` indented as a frame entry of the report's "frames" list (two levels down).
std::string FrameEntryText(const nlohmann::json& entry) {
  // The first line is indented here and each later line after its newline, so the entry nests at
  // four spaces inside the list.
  std::string text = "    ";
  for (const char c : ReportText(entry)) {
    text += c;
    if (c == '\n') text += "    ";
  }
  return text;
}

std::string SystemReason() {
  // Callers clear errno before each write or read, so a failure that sets no errno gets the
  // generic reason, not a stale one.
  return errno != 0 ? std::strerror(errno) : "write failed";
}

// Moves `file`'s position to `offset` from its start, past 2 GiB too.
bool SeekTo(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
  return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
  return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

}  // namespace

FrameLog::FrameLog(std::size_t frame_count, bool keep_entries) {
  if (!keep_entries) return;
  spool_.reset(std::tmpfile());
  // With no spool the vectors are still sized, but with spool_error_ set Add stores no entries and
  // WriteReport throws.
  if (!spool_) spool_error_ = "no temporary file for its frames: " + SystemReason();
  offsets_.assign(frame_count, 0);
  lengths_.assign(frame_count, 0);
}

FrameLog::~FrameLog() = default;

void FrameLog::Add(std::size_t index, const FrameResult& frame) {
  const std::lock_guard lock(mutex_);
  CountFrame(counts_, frame);
  if (!frame.succeeded) failed_frames_.push_back(frame.frame);
  render_seconds_ += frame.render_seconds;
  // Once the spool has failed, later frames are only counted; their entries are dropped.
  if (!spool_ || !spool_error_.empty()) return;
  const std::string text = FrameEntryText(FrameResultJson(frame));
  errno = 0;
  // Entry reads move the same file's position, so each write seeks back to the spool's end first.
  // A length must also fit the uint32 kept for it.
  if (text.size() > std::numeric_limits<std::uint32_t>::max() || !SeekTo(spool_.get(), spool_size_) ||
      std::fwrite(text.data(), 1, text.size(), spool_.get()) != text.size()) {
    spool_error_ = "its frames could not be kept: " + SystemReason();
    return;
  }
  // The length becomes nonzero only after a complete write, so WriteReport can take 0 as not
  // recorded; a written entry holds at least its indent.
  offsets_.at(index) = spool_size_;
  lengths_.at(index) = static_cast<std::uint32_t>(text.size());
  spool_size_ += text.size();
}

std::string FrameLog::Entry(std::size_t index) const {
  std::string text(lengths_[index], '\0');
  errno = 0;
  if (!SeekTo(spool_.get(), offsets_[index]) ||
      std::fread(text.data(), 1, text.size(), spool_.get()) != text.size())
    throw std::runtime_error("its frames could not be read back: " + SystemReason());
  return text;
}

void FrameLog::FailAll(std::string message) {
  const std::lock_guard lock(mutex_);
  // Done and skipped frames move into failed. The spooled entries stay as written and are changed
  // only as WriteReport reads them.
  counts_.failed += counts_.done + counts_.skipped;
  counts_.done = counts_.skipped = 0;
  failure_ = std::move(message);
}

RunCounts FrameLog::counts() const {
  const std::lock_guard lock(mutex_);
  return counts_;
}

void FrameLog::WriteReport(const std::filesystem::path& path, const RunInfo& run, double wall_seconds,
                           const HeldResources& held_at_end, bool partial) const {
  const std::lock_guard lock(mutex_);
  const std::string& failure = failure_;
  if (!spool_error_.empty()) throw std::runtime_error(CannotWrite(path, spool_error_));
  if (!spool_) throw std::runtime_error(CannotWrite(path, "the run kept no frames for a report"));
  MakeFoldersFor(std::span(&path, 1));
  AtomicFile file(path);
  // The report's keys in the order its JSON text has them (sorted): "frames" first, streamed here a
  // frame at a time, then the rest as one object.
  file.Write("{\n  \"frames\": [");
  std::vector<int> failed_frames = failed_frames_;
  // With a failure, the failed list is rebuilt from the spool, where every recorded frame ends up
  // failed.
  if (!failure.empty()) failed_frames.clear();
  long long frames = 0;
  // Buffered writes must reach the file before Entry reads it back with fread.
  if (std::fflush(spool_.get()) != 0)
    throw std::runtime_error(CannotWrite(path, "its frames could not be kept: " + SystemReason()));
  for (std::size_t i = 0; i < lengths_.size(); ++i) {
    if (lengths_[i] == 0) continue;
    std::string entry;
    try {
      entry = Entry(i);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(CannotWrite(path, e.what()));
    }
    if (!failure.empty()) {
      nlohmann::json frame = nlohmann::json::parse(entry);
      if (frame["succeeded"].get<bool>()) {
        frame["succeeded"] = false;
        frame["status"] = "failed";
        frame["message"] = failure;
        entry = FrameEntryText(frame);
      }
      // Every recorded frame is added here, skipped ones too, while the summary's skipped count is
      // 0 after FailAll.
      failed_frames.push_back(frame["frame"].get<int>());
    }
    file.Write(frames == 0 ? "\n" : ",\n");
    file.Write(entry);
    ++frames;
  }
  // An empty list closes as "[]".
  file.Write(frames == 0 ? "]" : "\n  ]");
  std::sort(failed_frames.begin(), failed_frames.end());
  nlohmann::json rest = {
      {"fxhost_report", 1},
      {"run", RunJson(run)},
      {"summary", SummaryJson(frames, failed_frames, static_cast<long long>(counts_.skipped), wall_seconds,
                              render_seconds_, held_at_end)},
  };
  if (partial) rest["partial"] = true;
  if (!run.stopped_by.empty()) rest["summary"]["stopped_by"] = run.stopped_by;
  const std::string text = ReportText(rest);
  file.Write(",\n");
  // The remaining keys sort after "frames", so joining them here after a comma gives one object.
  file.Write(std::string_view(text).substr(2));  // without the opening "{\n"
  file.Write("\n");
  file.Commit();
}

}  // namespace fxhost
