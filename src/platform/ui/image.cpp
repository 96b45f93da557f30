/*
 * Registers the image's fields on top of those of Graphic; fillAmount goes through its accessor so
 * that loaded values are clamped like those set by code.
 */
#include "platform/ui/image.h"

#include "platform/core/reflection.h"
#include "platform/ui/accessor_field.h"

namespace vh {

void RegisterImage() {
  auto& r = TypeRegistry::Get();
  r.Register<Image>("Image")
      .Inherits<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", [](Image& i) { return Accessor(i, &Image::fillAmount, &Image::SetFillAmount); })
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise);
}

}  // namespace vh
