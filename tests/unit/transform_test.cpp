// World values of a transform tree: kept between reads, and current after any change above them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "app/common/game_setup.h"
#include "platform/core/runtime.h"

namespace vh {
namespace {

// Pointers into objects the Runtime creates; they are set afresh for each case and are only good
// while that case's Runtime lives.
struct Tree {
  Transform* grandparent;
  Transform* parent;
  Transform* child;
  Transform* other;  // a second root, to re-parent under
};

// The grandchild's world matrix composed from the local matrices up its chain, as it stands now.
glm::mat4 Composed(const Transform& t) {
  return t.parent() ? Composed(*t.parent()) * t.localMatrix() : t.localMatrix();
}

// Multiplies from the root down, each parent on the left, since quaternion products depend on
// their order.
glm::quat ComposedRotation(const Transform& t) {
  return t.parent() ? ComposedRotation(*t.parent()) * t.localRotation() : t.localRotation();
}

// Scales multiply per axis and rotation plays no part: a child scaled (1, 0.5, 1) under a root
// scaled (1, 1, 4) gives (1, 0.5, 4).
glm::vec3 ComposedScale(const Transform& t) {
  return t.parent() ? ComposedScale(*t.parent()) * t.localScale() : t.localScale();
}

TEST(TransformWorldTest, AGrandchildsWorldValuesFollowEveryChangeAboveIt) {
  struct Case {
    std::string name;
    std::function<void(Tree&)> change;
  };
  // The Edit calls hand back a reference that is written after they return, so these cases check a
  // path in which no setter receives the new value.
  const std::vector<Case> cases = {
      {"grandparent moved by a setter", [](Tree& t) { t.grandparent->SetLocalPosition({4, -2, 7}); }},
      {"grandparent moved in place", [](Tree& t) { t.grandparent->EditLocalPosition().x += 3.0f; }},
      {"grandparent turned in place",
       [](Tree& t) { t.grandparent->EditLocalRotation() = glm::angleAxis(0.7f, glm::vec3(0, 1, 0)); }},
      {"grandparent scaled in place", [](Tree& t) { t.grandparent->EditLocalScale().y = 3.0f; }},
      {"grandparent turned by Rotate", [](Tree& t) { t.grandparent->Rotate({0, 30, 10}); }},
      {"parent moved by its world position", [](Tree& t) { t.parent->SetPosition({-1, 5, 2}); }},
      {"parent re-parented, keeping its local pose", [](Tree& t) { t.parent->SetParent(t.other, false); }},
      {"parent re-parented, then its new parent moved",
       [](Tree& t) {
         // The read after re-parenting fills the kept values again under the new parent, so the
         // next move has to make them stale a second time.
         t.parent->SetParent(t.other);
         (void)t.child->position();
         t.other->SetLocalPosition({0, 9, 0});
       }},
      {"grandchild made a root", [](Tree& t) { t.child->SetParent(nullptr, false); }},
      {"grandchild re-parented, then its old grandparent moved",
       [](Tree& t) {
         // Once the child has left, moving the old grandparent must not affect it, while turning
         // the new parent must.
         t.child->SetParent(t.other, false);
         (void)t.child->position();
         t.grandparent->SetLocalPosition({8, 8, 8});
         t.other->EditLocalRotation() = glm::angleAxis(-1.1f, glm::vec3(1, 0, 0));
       }},
  };
  RegisterAllTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new Runtime for each case keeps one change from leaking into the next.
    Runtime rt{RuntimeConfig{}};
    Tree t{};
    t.grandparent = &rt.CreateObject("grandparent").transform();
    t.parent = &rt.CreateObject("parent", t.grandparent).transform();
    t.child = &rt.CreateObject("child", t.parent).transform();
    t.other = &rt.CreateObject("other").transform();
    t.grandparent->SetLocalPosition({1, 2, 3});
    t.grandparent->SetLocalRotation(glm::angleAxis(0.4f, glm::normalize(glm::vec3(1, 1, 0))));
    t.grandparent->SetLocalScale({2, 2, 2});
    t.parent->SetLocalPosition({0, 1, 0});
    t.parent->SetLocalRotation(glm::angleAxis(-0.3f, glm::vec3(0, 0, 1)));
    t.child->SetLocalPosition({0.5f, 0, -1});
    t.child->SetLocalScale({1, 0.5f, 1});
    t.other->SetLocalPosition({-3, 0, 0});
    t.other->SetLocalScale({1, 1, 4});
    // Read first, so that what is kept from before the change would show.
    (void)t.child->localToWorldMatrix();
    (void)t.child->position();
    (void)t.child->rotation();
    (void)t.child->lossyScale();
    c.change(t);
    const glm::mat4 world = Composed(*t.child);
    const Transform* p = t.child->parent();
    // Exact comparison, with no tolerance: the kept matrix must come from the same products in the
    // same order as Composed, or rounding alone could fail it.
    EXPECT_EQ(t.child->localToWorldMatrix(), world);
    // The local position goes through the parent's matrix with w = 1, so translation counts; a
    // root has no parent, so its local position, here (0.5, 0, -1), is already its world position.
    EXPECT_EQ(t.child->position(),
              p ? glm::vec3(Composed(*p) * glm::vec4(t.child->localPosition(), 1.0f)) : t.child->localPosition());
    EXPECT_EQ(t.child->rotation(), ComposedRotation(*t.child));
    EXPECT_EQ(t.child->lossyScale(), ComposedScale(*t.child));
    EXPECT_EQ(t.child->TransformPoint({1, 1, 1}), glm::vec3(world * glm::vec4(1, 1, 1, 1)));
  }
}

}  // namespace
}  // namespace vh
