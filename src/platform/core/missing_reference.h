#pragma once
// The one rule for a scene reference a step needs. Set: the object. Empty or destroyed: nullptr,
// and the line "<object path>: <Class>.<field> is not set" is logged once per component and field,
// so a content error costs one line, not one a frame, and the rest of the step goes on.
//
//   if (Image* heart = Need(heartImage, *this, "heartImage")) heart->SetEnabled(true);
//   if (auto* p = NeedAt(HeartParticles, 0, *this, "HeartParticles")) p->Play();  // "HeartParticles[0]"
//
// A step that cannot go on without an entry of a list takes it with RefAt, which throws
// MissingReference naming the class, the field and the entry.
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
// <n>)" past the end, "<Class>.<field>[<i>] is not set" for an empty or destroyed entry.
[[noreturn]] void ThrowMissingEntry(std::string_view owner, std::string_view field, std::size_t i, std::size_t size,
                                    bool pastTheEnd);
template <class T>
T& RefAt(const std::vector<Ref<T>>& refs, std::size_t i, std::string_view owner, std::string_view field) {
  if (i >= refs.size()) ThrowMissingEntry(owner, field, i, refs.size(), true);
  T* p = refs[i].get();
  if (!p) ThrowMissingEntry(owner, field, i, refs.size(), false);
  return *p;
}

}  // namespace vh
