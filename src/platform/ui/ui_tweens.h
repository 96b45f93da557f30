#pragma once
// Tweens of UI values, on the running runtime's tween manager; each dies with its target.
//
//   Tweens::FillAmount(*heart, 1.0f, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
//   Tweens::Fade(*group, 1.0f, 0.25f).SetEase(Ease::Linear);
#include "platform/core/tween.h"

namespace vh {

class CanvasGroup;
class Graphic;
class Image;

namespace Tweens {
// The end is clamped to 0..1 (a fill can show no more than the whole image).
Tweener FillAmount(Image& image, float end, float duration);
// The group's alpha (clamped to 0..1 like the group's own setter).
Tweener Fade(CanvasGroup& group, float alpha, float duration);
// The alpha of an image's or a text's colour.
Tweener Fade(Graphic& graphic, float alpha, float duration);
}  // namespace Tweens

}  // namespace vh
