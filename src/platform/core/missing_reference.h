#pragma once
// The one rule for a scene reference a step needs. Set: the object. Empty or destroyed: the line
// "<object path>: <Class>.<field> is not set" is logged once per component and field, so a content
// error costs one line, not one a frame.
//
// Three ways to meet it, one line each:
//   - Need / NeedAt: nullptr, and the rest of the step goes on.
//       if (Image* heart = Need(heartImage, *this, "heartImage")) heart->SetEnabled(true);
//       if (auto* p = NeedAt(HeartParticles, 0, *this, "HeartParticles")) p->Play();  // "HeartParticles[0]"
//   - RefAt: the entry of a list a step cannot go on without; past the end or empty, it throws.
//       RefAt(Cutscenes, 1, "KissController", "Cutscenes").SetActive(true);
//   - `ref->` / `*ref` on a reference field: throws when the reference is empty or destroyed.
// What throws stops its step: the frame loop catches MissingReference around every callback and
// names the field through the component's registered fields (the throw carries the reference's
// address): "<path>: <Class>.<field> is not set", "... was destroyed", "<path>: <Class>.<field> has
// no element 3 (it has 2)", the same line Need logs. A reference that is no registered field (a
// local) gives its message and where it was met ("reference is not set in Level3Manager.Update").
// Every such line is logged once per component and text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace vh {

class Component;

void LogMissingReferenceOnce(const Component& owner, std::string_view field);

template <class T>
T* Need(const Ref<T>& ref, const Component& owner, std::string_view field) {
  T* p = ref.get();
  if (!p) LogMissingReferenceOnce(owner, field);
  return p;
}
// The same for entry i of a list of references ("HeartParticles[0]").
template <class T>
T* NeedAt(const std::vector<Ref<T>>& refs, std::size_t i, const Component& owner, std::string_view field) {
  T* p = i < refs.size() ? refs[i].get() : nullptr;
  if (!p) LogMissingReferenceOnce(owner, std::string(field) + "[" + std::to_string(i) + "]");
  return p;
}

// Entry i of a list of references, or MissingReference: "<Class>.<field> has no element <i> (it has
// <n>)" past the end, "<Class>.<field>[<i>] is not set" for an empty or destroyed entry (the texts a
// list that is no registered field is reported with).
[[noreturn]] void ThrowMissingEntry(std::string_view owner, std::string_view field, std::size_t i, std::size_t size,
                                    const void* where, MissingReference::Kind kind);
template <class T>
T& RefAt(const std::vector<Ref<T>>& refs, std::size_t i, std::string_view owner, std::string_view field) {
  if (i >= refs.size()) ThrowMissingEntry(owner, field, i, refs.size(), &refs, MissingReference::Kind::NoElement);
  T* p = refs[i].get();
  if (!p)
    ThrowMissingEntry(owner, field, i, refs.size(), &refs[i],
                      refs[i].handle().IsNull() ? MissingReference::Kind::NotSet : MissingReference::Kind::Destroyed);
  return *p;
}

// A MissingReference caught around code of `owner` (null: code of no component), met in `where`
// ("Level3Manager.Update", "a tween"): logged once as above.
void ReportMissingReference(const MissingReference& e, const Component* owner, std::string_view where);

}  // namespace vh
