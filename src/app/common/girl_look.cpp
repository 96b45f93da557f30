/*
 * Recolours the level's girl at draw time: the stored choice picks a row of a fixed table, and the
 * object's name and ancestors decide whether a colour from it applies.
 */
#include "app/common/girl_look.h"

#include "platform/core/game_object.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {
namespace {

struct Look {
  glm::vec3 dress, hair;
};
// Girls 1..3 of the shop, as their cards show them (content/scenes/MainMenu.json, GirlsPanel).
constexpr Look kLooks[] = {
    {{1.0f, 0.68f, 0.55f}, {0.92f, 0.76f, 0.38f}},
    {{0.74f, 0.6f, 0.95f}, {0.22f, 0.12f, 0.1f}},
    {{0.5f, 0.82f, 0.72f}, {0.62f, 0.22f, 0.1f}},
};

}  // namespace

// Takes a snapshot; a later change in the store needs a new GirlLook.
GirlLook GirlLook::FromStore() { return GirlLook(PlayerPrefs::Get(keys::GirlFriend)); }

std::optional<glm::vec3> GirlLook::Colour(std::string_view part, bool onGirl) const {
  if (!onGirl || girl_ < 2 || girl_ > 4) return std::nullopt;
  // Girls 2 to 4 map to rows 0 to 2, which the range test above guarantees.
  const Look& look = kLooks[girl_ - 2];
  if (part == "Body" || part == "Skirt") return look.dress;
  if (part == "Hair") return look.hair;
  return std::nullopt;
}

glm::vec4 GirlLook::Apply(const GameObject& go, glm::vec4 colour) const {
  if (girl_ < 2) return colour;
  bool onGirl = false;
  // Starts at the parent, so the object named "Girl" does not count as its own part.
  for (const Transform* t = go.transform().parent(); t && !onGirl; t = t->parent()) onGirl = t->gameObject().name == "Girl";
  if (auto c = Colour(go.name, onGirl)) return glm::vec4(*c, colour.a);
  return colour;
}

}  // namespace vh
