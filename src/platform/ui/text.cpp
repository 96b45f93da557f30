/*
 * Makes Text known to the type registry, with its string, size and alignment, as a Graphic.
 */
#include "platform/ui/text.h"

#include "platform/core/reflection.h"

namespace vh {

void RegisterText() {
  auto& r = TypeRegistry::Get();
  r.Register<Text>("Text")
      .Inherits<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
}

}  // namespace vh
