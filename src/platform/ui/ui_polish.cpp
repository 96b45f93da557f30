/*
 * Drives small display components that turn elapsed time or the state of other objects into a
 * fill, a caption, an alpha, a scale, a rotation or a sound. Apart from HideWhenUsed, which acts
 * when its handler is called, they work from the per-frame callbacks. Several first save what the
 * content set and compute later frames from that saved value, not from their own last output, so
 * the save has to come before the first write.
 */
#include "platform/ui/ui_polish.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/clock.h"
#include "platform/core/reflection.h"

namespace vh {

void SliderFill::Apply() {
  auto* image = gameObject().GetComponent<Image>();
  if (!image || !slider) return;
  image->fillMethod = FillMethod::Horizontal;
  image->fillOrigin = 0;
  float t = slider->normalizedValue();
  // A slider can hold NaN; the bar then shows empty.
  image->SetFillAmount(std::isnan(t) ? 0.0f : t);
}

void FillOverTime::OnEnable() {
  elapsed_ = 0.0f;
  // Applied at once, so a bar that is shown again does not keep its old fill until the next
  // Update.
  Apply();
}

void FillOverTime::Update() {
  elapsed_ += Time::deltaTime();
  Apply();
}

void FillOverTime::Apply() {
  auto* image = gameObject().GetComponent<Image>();
  if (!image) return;
  // Quick at first, slowing towards maxFill: a bar that visibly moves and never claims to be done.
  float t = duration > 0.0f ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  // An ease-out curve. With a duration of 5 and a maxFill of 0.95, 2.5 s gives t = 0.5, a curve
  // value of 0.75 and a fill of 0.7125. A duration of zero or less goes straight to maxFill.
  float shown = maxFill * (1.0f - (1.0f - t) * (1.0f - t));
  // Taken after the curve, so the followed image can carry the bar beyond maxFill.
  if (follow) shown = std::max(shown, follow->fillAmount());
  image->SetFillAmount(shown);
}

void Spin::Update() {
  Transform& t = transform();
  // Scaled by the frame time, so the speed does not depend on the frame rate: -270 degrees a
  // second over 0.1 s turns by -27.
  t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degreesPerSecond * Time::deltaTime()), glm::vec3(0, 0, 1)));
}

void HideWhenUsed::Hide() {
  // Walks the whole subtree with its own stack instead of recursion. The cast below picks out
  // whatever derives from Graphic, so images and texts are treated alike.
  std::vector<Transform*> open{&transform()};
  while (!open.empty()) {
    Transform* t = open.back();
    open.pop_back();
    for (const auto& c : t->gameObject().components())
      if (auto* g = dynamic_cast<Graphic*>(c.get())) g->color.a = 0.0f;
    for (Transform* child : t->children()) open.push_back(child);
  }
}

void TakeRowWhenHidden::Awake() {
  // LateUpdate adds the offset to this saved position. Added to the current one, it would move the
  // object further each frame.
  if (RectTransform* r = gameObject().rectTransform()) rest_ = r->anchoredPosition;
}

void TakeRowWhenHidden::LateUpdate() {
  RectTransform* r = gameObject().rectTransform();
  if (!r || !above) return;
  // Only the other object's own switch counts: hiding a parent of it does not move this row.
  r->anchoredPosition = above->activeSelf() ? rest_ : rest_ + offset;
}

void TextsForActive::Awake() {
  if (title) restTitle_ = title->text;
  if (tip) restTip_ = tip->text;
}

void TextsForActive::Update() {
  int found = -1;
  // The order of the list is its priority: the first active entry wins, even if later ones are
  // active too.
  for (std::size_t i = 0; i < when.size(); ++i)
    if (when[i] && when[i]->activeInHierarchy()) {
      found = static_cast<int>(i);
      break;
    }
  // Texts are written only when the entry changes. Since shown_ starts at -2, which no search
  // returns, the first Update always gets past this test.
  if (found == shown_) return;
  shown_ = found;
  // Falls back to the saved text when no entry is active, when the list is too short or when its
  // string is empty, so titles and tips may be shorter than the list of objects.
  auto pick = [&](const std::vector<std::string>& list, const std::string& rest) {
    if (found < 0 || static_cast<std::size_t>(found) >= list.size() || list[static_cast<std::size_t>(found)].empty())
      return rest;
    return list[static_cast<std::size_t>(found)];
  };
  if (title) title->text = pick(titles, restTitle_);
  if (tip) tip->text = pick(tips, restTip_);
}

void PulseScale::Awake() { rest_ = transform().localScale(); }

void PulseScale::Update() {
  if (hideWhenPressed && hideWhenPressed->pressed()) {
    // Put back to rest before going off, so the object does not return at a size from mid-pulse.
    transform().SetLocalScale(rest_);
    gameObject().SetActive(false);
    return;
  }
  if (showWhile && !showWhile->activeInHierarchy()) {
    // Scaled to nothing instead of switched off, so this Update can keep watching for showWhile to
    // return. The pulse then starts again from the rest scale.
    transform().SetLocalScale(glm::vec3(0.0f));
    time_ = 0.0f;
    return;
  }
  time_ += Time::deltaTime();
  float phase = period > 0.0f ? time_ / period : 0.0f;
  // One full sine wave per period. With an amplitude of 0.12 and a period of 0.9, the peak of 1.12
  // comes at 0.225 s. A period of zero or less holds the phase at 0, and so the rest scale.
  float k = 1.0f + amplitude * std::sin(phase * 6.2831853f);
  transform().SetLocalScale(rest_ * glm::vec3(k, k, 1.0f));
}

// An unset reference reads as false, so it can never produce an edge.
AudioCue::State AudioCue::Read() const {
  State s;
  s.active = whenActive && whenActive->activeInHierarchy();
  s.pressed = whenPressed && whenPressed->pressed();
  s.shown = whenShown && whenShown->alpha() > 0.5f;
  s.particles = whenParticles && whenParticles->isPlaying();
  return s;
}

void AudioCue::Update() {
  State now = Read();
  // Only a change from off to on counts. Start takes the first sample, so what is already on by
  // then stays silent, and several edges in one frame play the source once.
  bool edge = (now.active && !last_.active) || (now.pressed && !last_.pressed) || (now.shown && !last_.shown) ||
              (now.particles && !last_.particles);
  last_ = now;
  if (!edge || !source) return;
  source->Play();
  ++plays_;
}

void FillPercentLabel::Show() {
  if (!source || !text) return;
  float f = source->fillAmount();
  // NaN is caught first because lround has no defined result for it. Otherwise the nearest whole
  // percent is shown: 0.426 gives 43.
  int percent = std::isnan(f) ? 0 : static_cast<int>(std::lround(f * 100.0f));
  if (!made_ || percent != shownPercent_ || format != shownFormat_) {
    made_ = true;
    shownPercent_ = percent;
    shownFormat_ = format;
    std::string n = std::to_string(percent);
    shown_ = format;
    // Only the first {} is replaced; a format without one shows the bare number.
    if (auto at = shown_.find("{}"); at != std::string::npos) shown_.replace(at, 2, n);
    else shown_ = n;
  }
  // Written every frame, as before: a text changed by other code meanwhile is put back.
  text->text = shown_;
}

float LookWarning::AngleToTarget() const {
  if (!watcher || !target) return -1.0f;
  glm::vec3 f = watcher->forward();
  glm::vec3 d = target->position() - watcher->position();
  glm::vec2 a(f.x, f.z), b(d.x, d.z);
  // With the watcher facing straight up or down, or the target directly above or below it, there
  // is no direction on the floor to compare, and normalizing would divide by almost zero.
  if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return -1.0f;
  float c = glm::dot(glm::normalize(a), glm::normalize(b));
  // Rounding can push the dot product just past 1, where acos would return NaN.
  return glm::degrees(std::acos(std::clamp(c, -1.0f, 1.0f)));
}

void LookWarning::OnEnable() {
  // The alphas are read only once. Show(0) below sets them to 0, so reading them again on a later
  // enable would save 0 and the warning would never be visible.
  if (!baseRead_) {
    if (image) imageAlpha_ = image->color.a;
    if (label) labelAlpha_ = label->color.a;
    baseRead_ = true;
  }
  last_ = AngleToTarget();
  warning_ = false;
  time_ = 0.0f;
  Show(0.0f);
}

void LookWarning::Show(float k) {
  if (image) image->color.a = imageAlpha_ * k;
  if (label) label->color.a = labelAlpha_ * k;
}

void LookWarning::Update() {
  float angle = AngleToTarget();
  if (clock) {
    // The turn is due: inside the window of the loop, and the target not in sight yet.
    float t = clock->GetNormalizedTime(0);
    // Keeps only the position within the current loop: 2.3 becomes 0.3.
    t = std::isfinite(t) ? t - std::floor(t) : 0.0f;
    // An angle of -1, meaning unknown, does not count as in sight, so the window alone then
    // decides. The window includes warnFrom but not warnTo; equal ends never warn.
    warning_ = t >= warnFrom && t < warnTo && !(angle >= 0.0f && angle <= insideAngle);
  } else {
    // Turning towards the target (the angle shrinks) and near it, but not yet seeing it.
    bool approaching = angle >= 0.0f && last_ >= 0.0f && angle < last_ - 1e-3f;
    bool band = angle > insideAngle && angle <= warnAngle;
    // Inside the band, a change of no more than 0.001 degrees keeps the last answer, so a pause in
    // the turn does not end the warning. With the default angles, going from 80 to 70 starts it,
    // staying at 70 keeps it and reaching 29 ends it.
    if (!band) warning_ = false;
    else if (approaching) warning_ = true;
    else if (angle > last_ + 1e-3f) warning_ = false;  // turning away again
  }
  last_ = angle;
  time_ = warning_ ? time_ + Time::deltaTime() : 0.0f;
  // Each warning starts at full alpha, as its time begins near 0, and swings between 1.0 and 0.1
  // of the content's alpha, so it never vanishes between flashes.
  Show(warning_ ? 0.55f + 0.45f * std::cos(time_ * flashRate * 6.2831853f) : 0.0f);
}

void RegisterUiPolishTypes() {
  auto& r = TypeRegistry::Get();
  // Reads the image on the component's own object, so the property reports the fill it really has,
  // or 0 without an image.
  auto shownFill = [](const Component& c) {
    const auto* image = c.gameObject().GetComponent<Image>();
    return image ? image->fillAmount() : 0.0f;
  };
  r.Register<SliderFill>("SliderFill")
      .Field("slider", &SliderFill::slider)
      .Property("fillAmount", [shownFill](SliderFill& f) { return shownFill(f); });
  r.Register<FillOverTime>("FillOverTime")
      .Field("duration", &FillOverTime::duration)
      .Field("maxFill", &FillOverTime::maxFill)
      .Field("follow", &FillOverTime::follow)
      .Property("elapsed", [](FillOverTime& f) { return f.elapsed(); })
      .Property("fillAmount", [shownFill](FillOverTime& f) { return shownFill(f); });
  r.Register<HideWhenUsed>("HideWhenUsed").Handler("Hide", &HideWhenUsed::Hide);
  r.Register<TakeRowWhenHidden>("TakeRowWhenHidden")
      .Field("above", &TakeRowWhenHidden::above)
      .Field("offset", &TakeRowWhenHidden::offset);
  r.Register<TextsForActive>("TextsForActive")
      .Field("when", &TextsForActive::when)
      .Field("titles", &TextsForActive::titles)
      .Field("tips", &TextsForActive::tips)
      .Field("title", &TextsForActive::title)
      .Field("tip", &TextsForActive::tip);
  r.Register<Spin>("Spin").Field("degreesPerSecond", &Spin::degreesPerSecond);
  r.Register<PulseScale>("PulseScale")
      .Field("amplitude", &PulseScale::amplitude)
      .Field("period", &PulseScale::period)
      .Field("hideWhenPressed", &PulseScale::hideWhenPressed)
      .Field("showWhile", &PulseScale::showWhile);
  r.Register<AudioCue>("AudioCue")
      .Field("source", &AudioCue::source)
      .Field("whenActive", &AudioCue::whenActive)
      .Field("whenPressed", &AudioCue::whenPressed)
      .Field("whenShown", &AudioCue::whenShown)
      .Field("whenParticles", &AudioCue::whenParticles)
      .Property("plays", [](AudioCue& c) { return c.plays(); });
  r.Register<FillPercentLabel>("FillPercentLabel")
      .Field("source", &FillPercentLabel::source)
      .Field("text", &FillPercentLabel::text)
      .Field("format", &FillPercentLabel::format);
  r.Register<LookWarning>("LookWarning")
      .Field("watcher", &LookWarning::watcher)
      .Field("target", &LookWarning::target)
      .Field("insideAngle", &LookWarning::insideAngle)
      .Field("warnAngle", &LookWarning::warnAngle)
      .Field("flashRate", &LookWarning::flashRate)
      .Field("clock", &LookWarning::clock)
      .Field("warnFrom", &LookWarning::warnFrom)
      .Field("warnTo", &LookWarning::warnTo)
      .Field("image", &LookWarning::image)
      .Field("label", &LookWarning::label)
      .Property("warning", [](LookWarning& w) { return w.warning(); })
      .Property("angle", [](LookWarning& w) { return w.AngleToTarget(); });
}

}  // namespace vh
