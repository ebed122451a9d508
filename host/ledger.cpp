/*
 * Counts what is held per resource kind and key in an ordered map guarded by one mutex, and keeps
 * a list of misuse messages beside it. acquire adds one and release takes one away, erasing an
 * entry when it reaches zero, so held() and clean() see only what is still out. Every public
 * method takes the same lock.
 */
#include "host/ledger.h"

namespace host {

const char* resource_name(Resource kind) {
  switch (kind) {
    case Resource::Handle:
      return "handle";
    case Resource::LockedHandle:
      return "locked handle";
    case Resource::Suite:
      return "suite";
    case Resource::ParamCheckout:
      return "parameter checkout";
    case Resource::LayerCheckout:
      return "layer checkout";
    case Resource::World:
      return "world";
    case Resource::EffectRef:
      return "effect reference";
    case Resource::StreamRef:
      return "stream reference";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "unknown";
}

std::string held_name(const HeldCount& held) {
  std::string name = resource_name(held.kind);
  if (!held.key.empty()) name += " " + held.key;
  return name;
}

std::string describe(const HeldCount& held) {
  return held_name(held) + ": " + std::to_string(held.count);
}

void Ledger::acquire(Resource kind, std::string_view key) {
  std::lock_guard lock(mutex_);
  // operator[] creates a new kind and key at zero, so the first acquire gives a count of 1.
  ++counts_[{kind, std::string(key)}];
}

bool Ledger::release(Resource kind, std::string_view key) {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(std::pair{kind, std::string(key)});
  // A missing entry and a zero count both mean nothing is held: the counts stay as they are and
  // only the misuse is noted.
  if (it == counts_.end() || it->second == 0) {
    std::string what = std::string("release of a ") + resource_name(kind);
    if (!key.empty()) what += " " + std::string(key);
    misuse_.push_back(what + " that is not held");
    return false;
  }
  // Erasing at zero keeps held() free of empty entries and lets clean() just test the map for
  // emptiness.
  if (--it->second == 0) counts_.erase(it);
  return true;
}

void Ledger::note_misuse(std::string what) {
  std::lock_guard lock(mutex_);
  misuse_.push_back(std::move(what));
}

long Ledger::count(Resource kind) const {
  std::lock_guard lock(mutex_);
  long total = 0;
  // Adds up every key of the kind: "suite A v1" at 1 and "suite B v2" at 2 give 3.
  for (const auto& [id, n] : counts_) {
    if (id.first == kind) total += n;
  }
  return total;
}

long Ledger::count(Resource kind, std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(std::pair{kind, std::string(key)});
  return it == counts_.end() ? 0 : it->second;
}

std::vector<HeldCount> Ledger::held() const {
  std::lock_guard lock(mutex_);
  std::vector<HeldCount> held;
  for (const auto& [id, n] : counts_) held.push_back({id.first, id.second, n});
  return held;
}

std::vector<std::string> Ledger::misuse() const {
  std::lock_guard lock(mutex_);
  return misuse_;
}

bool Ledger::clean() const {
  std::lock_guard lock(mutex_);
  return counts_.empty() && misuse_.empty();
}

}  // namespace host
