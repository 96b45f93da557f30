/*
 * Registers the UI types in one call by running each type's own function; Graphic and Selectable
 * go in ahead of Text and Slider, which name them as their bases.
 */
#include "platform/ui/ui_types.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/particle_image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_polish.h"

namespace vh {

void RegisterUiTypes() {
  RegisterCanvas();
  RegisterGraphic();
  RegisterImage();
  RegisterText();
  RegisterSelectable();
  RegisterButton();
  RegisterSlider();
  RegisterCanvasGroup();
  RegisterParticleImage();
  RegisterUiPolishTypes();
}

}  // namespace vh
