/*
 * Keeps one outcome for each level, identified by the topmost object above the given component,
 * and lets the first claim stand. ClaimWin and ClaimFail both go through Claim, which returns the
 * stored outcome or records the wanted one; Of reads without recording.
 */
#include "toolkit/level_result.h"

#include <algorithm>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace vh {
namespace {

struct Entry {
  Handle root;
  LevelResult::Outcome outcome;
};

// A handful of entries at most (one a level played since the last prune).
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

Handle RootOf(const Component& c) {
  const Transform* t = &c.gameObject().transform();
  while (t->parent()) t = t->parent();
  return t->gameObject().handle();
}

Entry* Find(Handle root) {
  auto& entries = Entries();
  auto it = std::find_if(entries.begin(), entries.end(), [root](const Entry& e) { return e.root == root; });
  return it == entries.end() ? nullptr : &*it;
}

LevelResult::Outcome Claim(const Component& c, LevelResult::Outcome wanted) {
  const Handle root = RootOf(c);
  // After a fail, ClaimWin returns false, while a repeated ClaimFail returns true again.
  if (Entry* e = Find(root)) return e->outcome;
  auto& entries = Entries();
  // Entries whose root is gone are dropped only when a new one is added. Erasing and adding
  // invalidate pointers obtained from Find.
  std::erase_if(entries, [](const Entry& e) { return Object::Resolve(e.root) == nullptr; });
  entries.push_back({root, wanted});
  return wanted;
}

}  // namespace

bool LevelResult::ClaimWin(const Component& c) { return Claim(c, Outcome::Won) == Outcome::Won; }

bool LevelResult::ClaimFail(const Component& c) { return Claim(c, Outcome::Failed) == Outcome::Failed; }

LevelResult::Outcome LevelResult::Of(const Component& c) {
  const Entry* e = Find(RootOf(c));
  return e ? e->outcome : Outcome::Open;
}

}  // namespace vh
