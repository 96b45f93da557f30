#include "platform/ui/ui_tweens.h"

#include "platform/core/math.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"

namespace vh::Tweens {

// The getters and setters capture their target by reference: the tween checks that the target is
// alive before every step.
Tweener FillAmount(Image& image, float end, float duration) {
  return Manager().Float(
      image, [&image] { return image.fillAmount(); }, [&image](float v) { image.SetFillAmount(v); },
      math::Clamp01(end), duration);
}

Tweener Fade(CanvasGroup& group, float alpha, float duration) {
  return Manager().Float(
      group, [&group] { return group.alpha(); }, [&group](float v) { group.SetAlpha(v); }, math::Clamp01(alpha),
      duration);
}

Tweener Fade(Graphic& graphic, float alpha, float duration) {
  return Manager().Float(
      graphic, [&graphic] { return graphic.color.a; }, [&graphic](float v) { graphic.color.a = v; }, alpha, duration);
}

}  // namespace vh::Tweens
