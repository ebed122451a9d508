/*
 * Keeps fault rules by operation name, a call count for every operation, and a snapshot of those
 * counts at each mark. A rule tied to a mark counts from that snapshot. on_counted_call bumps the
 * count first and then tries the operation's rules in the order they were added. clear empties all
 * three maps, so quiet() holds again when counting is off.
 */
#include "host/fault_plan.h"

namespace host {

void FaultPlan::fail(std::string op, long nth, Repeat repeat, std::optional<int32_t> code) {
  fail(FaultRule{std::move(op), nth, repeat, code, {}});
}

void FaultPlan::fail(FaultRule rule) {
  std::lock_guard lock(mutex_);
  // Copied first because the rule itself is moved into the vector in the same statement.
  std::string op = rule.op;
  rules_[std::move(op)].push_back(std::move(rule));
  has_rules_.store(true, std::memory_order_relaxed);
}

std::optional<long> FaultPlan::counted(const FaultRule& rule, long calls) const {
  // Example: the mark was first reached when op had 3 calls; call 5 counts as 2, so nth = 2 fails
  // it.
  if (rule.counted_from.empty()) return calls;
  const auto mark = marks_.find(rule.counted_from);
  // The mark has not been reached yet, so no call counts for this rule.
  if (mark == marks_.end()) return std::nullopt;
  const auto before = mark->second.find(rule.op);
  // An operation never called before the mark counts from zero.
  return calls - (before == mark->second.end() ? 0 : before->second);
}

std::optional<Fault> FaultPlan::on_counted_call(std::string_view op) {
  std::lock_guard lock(mutex_);
  auto counts = counts_.find(op);
  if (counts == counts_.end()) counts = counts_.emplace(std::string(op), Counts{}).first;
  const long calls = ++counts->second.calls;

  auto rules = rules_.find(op);
  if (rules == rules_.end()) return std::nullopt;
  for (const FaultRule& rule : rules->second) {
    const std::optional<long> n = counted(rule, calls);
    if (!n) continue;
    // The first matching rule decides; later rules are not tried for this call.
    if (*n == rule.nth || (rule.repeat == Repeat::FromThenOn && *n > rule.nth)) {
      ++counts->second.failed;
      return Fault{rule.code};
    }
  }
  return std::nullopt;
}

void FaultPlan::mark(std::string_view mark) {
  std::lock_guard lock(mutex_);
  // Only the first reach takes a snapshot.
  if (marks_.find(mark) != marks_.end()) return;
  auto& calls = marks_[std::string(mark)];
  for (const auto& [op, counts] : counts_) calls.emplace(op, counts.calls);
}

long FaultPlan::calls(std::string_view op) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(op);
  return it == counts_.end() ? 0 : it->second.calls;
}

long FaultPlan::failed(std::string_view op) const {
  std::lock_guard lock(mutex_);
  auto it = counts_.find(op);
  return it == counts_.end() ? 0 : it->second.failed;
}

void FaultPlan::clear() {
  std::lock_guard lock(mutex_);
  rules_.clear();
  counts_.clear();
  marks_.clear();
  has_rules_.store(false, std::memory_order_relaxed);
}

}  // namespace host
