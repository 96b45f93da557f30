#pragma once
// Private to the physics folder: overlapping pairs of one fixed step, compared with the previous
// step's to give enter, stay and exit events. Pairs are keyed by the registration serials of their
// two colliders, so a collider that leaves the world and comes back is a new pair (a new enter).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace vh::detail {

enum class ContactKind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };

template <class C>
struct ContactPair {
  std::uint64_t key;  // lower serial in the high half
  C* a;               // the collider with the lower serial
  C* b;
  friend bool operator<(const ContactPair& x, const ContactPair& y) { return x.key < y.key; }
};

template <class C>
struct ContactEvent {
  ContactKind kind;
  C* a;
  C* b;
  std::uint32_t serialA;  // the registrations the event is about; stale ones are not delivered
  std::uint32_t serialB;
};

template <class C>
ContactPair<C> MakePair(C* x, std::uint32_t sx, C* y, std::uint32_t sy) {
  if (sx > sy) {
    std::swap(x, y);
    std::swap(sx, sy);
  }
  return ContactPair<C>{(static_cast<std::uint64_t>(sx) << 32) | sy, x, y};
}

template <class C>
ContactEvent<C> MakeEvent(ContactKind kind, const ContactPair<C>& p) {
  return ContactEvent<C>{kind, p.a, p.b, static_cast<std::uint32_t>(p.key >> 32),
                         static_cast<std::uint32_t>(p.key & 0xFFFFFFFFu)};
}

// Sorts and dedupes `current`, appends the events against `previous` (sorted): exits, then enters, then
// stays when `stay` is given, each in pair order. Then `current` becomes `previous` and is emptied.
// No allocation once the vectors have grown to the scene's pair count.
template <class C>
void DiffPairs(std::vector<ContactPair<C>>& previous, std::vector<ContactPair<C>>& current, ContactKind enter,
               const ContactKind* stay, ContactKind exit, std::vector<ContactEvent<C>>& out) {
  std::sort(current.begin(), current.end());
  current.erase(std::unique(current.begin(), current.end(),
                            [](const ContactPair<C>& x, const ContactPair<C>& y) { return x.key == y.key; }),
                current.end());
  auto contains = [](const std::vector<ContactPair<C>>& v, std::uint64_t key) {
    auto it = std::lower_bound(v.begin(), v.end(), key,
                               [](const ContactPair<C>& p, std::uint64_t k) { return p.key < k; });
    return it != v.end() && it->key == key;
  };
  for (const auto& p : previous)
    if (!contains(current, p.key)) out.push_back(MakeEvent(exit, p));
  for (const auto& p : current)
    if (!contains(previous, p.key)) out.push_back(MakeEvent(enter, p));
  if (stay)
    for (const auto& p : current)
      if (contains(previous, p.key)) out.push_back(MakeEvent(*stay, p));
  previous.swap(current);
  current.clear();
}

// Drops every pair of a registration without an event (a collider leaving the world silently).
template <class C>
void ForgetPairs(std::vector<ContactPair<C>>& pairs, std::uint32_t serial) {
  std::erase_if(pairs, [serial](const ContactPair<C>& p) {
    return static_cast<std::uint32_t>(p.key >> 32) == serial || static_cast<std::uint32_t>(p.key) == serial;
  });
}

}  // namespace vh::detail
