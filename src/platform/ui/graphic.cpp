/*
 * Registers the fields shared by graphics; NotCreatable keeps the base type itself from being
 * instantiated.
 */
#include "platform/ui/graphic.h"

#include "platform/core/reflection.h"

namespace vh {

void RegisterGraphic() {
  auto& r = TypeRegistry::Get();
  r.Register<Graphic>("Graphic")
      .NotCreatable()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace vh
