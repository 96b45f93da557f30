/*
 * Holding fills a meter over time: the handlers only change state, and Update turns that state
 * into fill each frame. Progress is stored in the fill image itself, so without one nothing
 * accumulates.
 */
#include "app/examples/example_ui_components.h"

#include <nlohmann/json.hpp>

namespace vh {

void HoldMeter::Update() {
  if (!held || !fill || full) return;
  // Scaled by frame time, so the default rate of 0.5 fills an empty meter in about 2 seconds at
  // any frame rate.
  fill->SetFillAmount(fill->fillAmount() + rate * Time::deltaTime());
  if (fill->fillAmount() < 1.0f) return;
  // Latched so the log and burst happen once per fill; Reset clears it.
  full = true;
  Debug::Log("Meter full");
  if (sparkles) sparkles->Play();
}

void HoldMeter::Hold() {
  held = true;
  Debug::Log("Meter held");
}

void HoldMeter::Let() {
  held = false;
  Debug::Log("Meter let go");
}

void HoldMeter::Click() { ++clicks; }

// Leaves held alone, so a meter still held starts filling again on the next Update.
void HoldMeter::Reset() {
  ++resets;
  full = false;
  if (fill) fill->SetFillAmount(0.0f);
  if (sparkles) sparkles->Stop();
  Debug::Log("Meter reset");
}

void HoldMeter::SetRate(float perSecond) {
  rate = perSecond;
  Debug::Logf("Meter rate {}", FormatFloat(perSecond));
}

void RegisterExampleUiComponents() {
  TypeRegistry::Get()
      .Register<HoldMeter>("HoldMeter")
      .Field("fill", &HoldMeter::fill)
      .Field("sparkles", &HoldMeter::sparkles)
      .Field("rate", &HoldMeter::rate)
      .Field("held", &HoldMeter::held)
      .Field("full", &HoldMeter::full)
      .Field("clicks", &HoldMeter::clicks)
      .Field("resets", &HoldMeter::resets)
      .Property("level", [](HoldMeter& m) { return m.level(); })
      .Handler("Hold", &HoldMeter::Hold)
      .Handler("Let", &HoldMeter::Let)
      .Handler("Click", &HoldMeter::Click)
      .Handler("Reset", &HoldMeter::Reset)
      .Handler("SetRate", &HoldMeter::SetRate);
}

}  // namespace vh
