#include "platform/core/core_types.h"

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/reflection.h"

namespace vh {

void RegisterCoreTypes() {
  auto& r = TypeRegistry::Get();
  r.Register<Component>("Component").NotCreatable();
  r.Register<Transform>("Transform")
      .Inherits<Component>()
      .NotCreatable()
      .Field("localPosition", [](Transform& t) -> glm::vec3& { return t.EditLocalPosition(); })
      .Field("localRotation", [](Transform& t) -> glm::quat& { return t.EditLocalRotation(); })
      .Field("localScale", [](Transform& t) -> glm::vec3& { return t.EditLocalScale(); })
      .Property("position", [](Transform& t) { return t.position(); })
      // The object's own active flag, for event lists ("arg": false switches a one-shot prompt off).
      .HandlerFn<bool>("SetActive", [](Transform& t, bool on) { t.gameObject().SetActive(on); });
  r.Register<RectTransform>("RectTransform")
      .Inherits<Transform>()
      .NotCreatable()
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot);
}

}  // namespace vh
