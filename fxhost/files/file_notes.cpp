#include "fxhost/files/file_notes.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace fxhost {
namespace {

std::mutex notes_mutex;
std::vector<std::string> pending_notes;
std::vector<std::string> made_notes;  // every note ever made, so that each is told once

}  // namespace

void AddFileNote(std::string note) {
  const std::lock_guard lock(notes_mutex);
  if (std::find(made_notes.begin(), made_notes.end(), note) != made_notes.end()) return;
  made_notes.push_back(note);
  pending_notes.push_back(std::move(note));
}

std::vector<std::string> TakeFileNotes() {
  const std::lock_guard lock(notes_mutex);
  return std::exchange(pending_notes, {});
}

}  // namespace fxhost
