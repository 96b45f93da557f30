#pragma once
// Base of everything that lives in a scene (game objects and components), addressed by small
// generation-checked handles so that a stale reference is detected instead of dereferenced.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace vh {

struct Handle {
  std::uint32_t index = 0;       // slot in the object table; 0 is the null handle
  std::uint32_t generation = 0;  // bumped every time the slot is reused
  friend bool operator==(Handle, Handle) = default;
  [[nodiscard]] bool IsNull() const { return index == 0; }
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  [[nodiscard]] Handle handle() const { return handle_; }
  // True once Destroy has been requested; the object goes away at the end of the frame.
  [[nodiscard]] bool IsDestroyRequested() const { return destroyRequested_; }

  // The live object behind a handle, or nullptr when it has been destroyed. Inline: every Ref
  // dereference comes through here, many times a frame.
  static Object* Resolve(Handle h);
  // Calls visit for every live object, in slot order (for rare lookups such as naming the field a
  // missing reference belongs to).
  static void ForEachLive(void (*visit)(Object&, void*), void* context);

 private:
  friend class Runtime;
  Handle handle_;
  bool destroyRequested_ = false;
};

namespace detail {
// One slot of the process-wide object table. Slot 0 stays empty (generation 1), so that the null
// handle (generation 0) resolves to nothing without a test of its own.
struct ObjectSlot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};
// The table's slots as Resolve reads them; object.cpp keeps these in step as the table grows.
inline const ObjectSlot* g_objectSlots = nullptr;
inline std::uint32_t g_objectSlotCount = 0;
}  // namespace detail

inline Object* Object::Resolve(Handle h) {
  if (h.index >= detail::g_objectSlotCount) return nullptr;
  const detail::ObjectSlot& s = detail::g_objectSlots[h.index];
  return s.generation == h.generation ? s.object : nullptr;
}

// Raised when game code dereferences a reference whose object is gone or was never set. The frame
// loop catches it around every callback and logs it once per component, field and message (see
// missing_reference.h), and the callback's other work goes on in the next frame.
//
// A reference that throws gives its own address (or, for a list entry that is not there, the list's
// and the entry's index), so that the catch can name the component's field it is.
class MissingReference : public std::runtime_error {
 public:
  enum class Kind : std::uint8_t { NotSet, Destroyed, NoElement };
  using std::runtime_error::runtime_error;
  MissingReference(const char* what, const void* where, Kind kind, std::size_t element = 0, std::size_t size = 0)
      : std::runtime_error(what), where_(where), kind_(kind), element_(element), size_(size) {}
  MissingReference(const std::string& what, const void* where, Kind kind, std::size_t element = 0,
                   std::size_t size = 0)
      : std::runtime_error(what), where_(where), kind_(kind), element_(element), size_(size) {}

  // The Ref (or the list of them, for NoElement) that failed; nullptr when the thrower gave none.
  [[nodiscard]] const void* where() const { return where_; }
  [[nodiscard]] Kind kind() const { return kind_; }
  // For NoElement: the index asked for and the list's length.
  [[nodiscard]] std::size_t element() const { return element_; }
  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  const void* where_ = nullptr;
  Kind kind_ = Kind::NotSet;
  std::size_t element_ = 0, size_ = 0;
};

// A weak, typed reference to a scene object or component. Set from content (an object path) or from
// code; it reads as null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* p) : handle_(p ? static_cast<const Object*>(p)->handle() : Handle{}) {}  // NOLINT: implicit on purpose

  [[nodiscard]] T* get() const { return static_cast<T*>(Object::Resolve(handle_)); }
  [[nodiscard]] T& operator*() const { return *checked(); }
  T* operator->() const { return checked(); }
  explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] Handle handle() const { return handle_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }

 private:
  T* checked() const {
    T* p = get();
    if (!p) ThrowMissing();
    return p;
  }
  [[noreturn]] void ThrowMissing() const {
    if (handle_.IsNull()) throw MissingReference("reference is not set", this, MissingReference::Kind::NotSet);
    throw MissingReference("referenced object was destroyed", this, MissingReference::Kind::Destroyed);
  }
  Handle handle_;
};

}  // namespace vh
