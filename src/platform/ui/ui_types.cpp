/*
 * Describes the UI components to the type registry, so their values can be reached and their
 * actions called by name. Plain members are registered directly, while values kept behind a getter
 * and setter go through an Accessor. Bases are registered ahead of the types that inherit from
 * them, and the presentational helpers follow at the end of the same call.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/reflection.h"
#include "platform/ui/accessor_field.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/float_event_list.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_polish.h"

namespace vh {

void RegisterUiTypes() {
  auto& r = TypeRegistry::Get();
  r.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
  // Not creatable by itself; it exists here so that Image and Text can inherit its colour and
  // raycast fields.
  r.Register<Graphic>("Graphic")
      .NotCreatable()
      .Field("color", &Graphic::color)
      .Field("raycastTarget", &Graphic::raycastTarget);
  // fillAmount is wrapped in an Accessor so that a write goes through SetFillAmount; the other
  // fill settings are plain members.
  r.Register<Image>("Image")
      .Inherits<Graphic>()
      .Field("sprite", &Image::sprite)
      .Field("fillAmount", [](Image& i) { return Accessor(i, &Image::fillAmount, &Image::SetFillAmount); })
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise);
  r.Register<Text>("Text")
      .Inherits<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);
  r.Register<Selectable>("Selectable").NotCreatable().Field("interactable", &Selectable::interactable);
  r.Register<Button>("Button")
      .Inherits<Selectable>()
      .Field("onClick", &Button::onClick)
      .Field("onPress", &Button::onPress)
      .Field("onRelease", &Button::onRelease)
      .Property("pressed", [](Button& b) { return b.pressed(); });
  // The range, wholeNumbers and value are written through the slider's setters, so the slider's
  // own handling of a change is not bypassed. normalizedValue has only a getter because it follows
  // from the others.
  r.Register<Slider>("Slider")
      .Inherits<Selectable>()
      .Field("minValue", [](Slider& s) { return Accessor(s, &Slider::minValue, &Slider::SetMinValue); })
      .Field("maxValue", [](Slider& s) { return Accessor(s, &Slider::maxValue, &Slider::SetMaxValue); })
      .Field("wholeNumbers", [](Slider& s) { return Accessor(s, &Slider::wholeNumbers, &Slider::SetWholeNumbers); })
      .Field("value", [](Slider& s) { return Accessor(s, &Slider::value, &Slider::SetValue); })
      .Field("onValueChanged", &Slider::onValueChanged)
      .Property("normalizedValue", [](Slider& s) { return s.normalizedValue(); });
  r.Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", [](CanvasGroup& g) { return Accessor(g, &CanvasGroup::alpha, &CanvasGroup::SetAlpha); })
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  // Play and Stop are handlers, callable by name, while isPlaying can only be read.
  r.Register<ParticleImage>("ParticleImage")
      .Field("playOnAwake", &ParticleImage::playOnAwake)
      .Field("loop", &ParticleImage::loop)
      .Field("duration", &ParticleImage::duration)
      .Property("isPlaying", [](ParticleImage& p) { return p.isPlaying(); })
      .Handler("Play", &ParticleImage::Play)
      .Handler("Stop", &ParticleImage::Stop);
  // One call to RegisterUiTypes therefore covers the helpers too; their fields refer to types
  // registered above, such as Image, Slider and Text.
  RegisterUiPolishTypes();
}

}  // namespace vh
