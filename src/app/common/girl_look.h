#pragma once
// The girlfriend the player chose in the menu ("GirlFriend": 1 the first girl, 2..4 the girls bought
// in the shop) is the one the levels show: the front ends draw the level's girl (an object named
// "Girl") with her dress ("Body", "Skirt") and hair ("Hair") in that girl's colours, the colours of
// her card in the shop. The first girl keeps the colours the content gives her. Only the picture
// changes; no material or store value is written.
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace vh {

class GameObject;

class GirlLook {
 public:
  explicit GirlLook(int girlFriend) : girl_(girlFriend) {}
  // The chosen girl as the store has it now.
  [[nodiscard]] static GirlLook FromStore();

  // The colour to draw a part in: `part` is the object's name, `onGirl` whether it lies under an
  // object named "Girl"; nothing when the content's own colour stays.
  [[nodiscard]] std::optional<glm::vec3> Colour(std::string_view part, bool onGirl) const;
  // The same for a scene object, its alpha kept.
  [[nodiscard]] glm::vec4 Apply(const GameObject& go, glm::vec4 colour) const;

 private:
  int girl_;
};

}  // namespace vh
