#include "shell/menu_polish.h"

#include <cctype>

#include "platform/core/text.h"

#include <fmt/format.h>

#include "platform/core/reflection.h"
#include "platform/device/device.h"
#include "platform/store/player_prefs.h"
#include "shell/store_keys.h"

namespace vh {

void VibrationSwitch::Awake() {
  on_ = PlayerPrefs::Get(keys::Vibration) != 0;
  Device::Current().SetHapticsEnabled(on_);
  Show();
}

void VibrationSwitch::Update() {
  // The slider takes the press at the pointer's place; the switch flips on the press wherever it is
  // and keeps the slider showing its state while held.
  bool pressed = slider && slider->pressed();
  if (pressed && !wasPressed_) Toggle();
  wasPressed_ = pressed;
  Show();
}

void VibrationSwitch::Toggle() {
  on_ = !on_;
  PlayerPrefs::Set(keys::Vibration, on_ ? 1 : 0);
  Device::Current().SetHapticsEnabled(on_);
  Show();
}

void VibrationSwitch::Show() {
  if (slider) slider->SetValueWithoutNotify(on_ ? slider->maxValue() : slider->minValue());
  if (label) label->text = on_ ? "On" : "Off";
}

void HapticsSetting::Apply() { Device::Current().SetHapticsEnabled(PlayerPrefs::Get(keys::Vibration) != 0); }

void StoredVolume::Apply() {
  // The menu reads 0.75 when the music volume was never stored; so does the game.
  if (source) source->volume = PlayerPrefs::Get(keys::Volume, 0.75f) * scale;
}

namespace {

// The balance's format: one replacement field for an int, with widths and precisions of at most
// kMaxFormatWidth ("{:1500000000}" would build gigabytes a frame) and no width taken from an argument.
constexpr unsigned long kMaxFormatWidth = 256;

std::string CheckCashFormat(const std::string& format) {
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '{') continue;
    if (i + 1 < format.size() && format[i + 1] == '{') {
      ++i;
      continue;
    }
    const std::size_t close = format.find('}', i);
    const std::size_t colon = format.find(':', i);
    if (close == std::string::npos) break;  // fmt reports it below
    if (colon < close) {
      const std::string_view spec(format.data() + colon + 1, close - colon - 1);
      if (spec.find('{') != std::string_view::npos)
        return fmt::format("'{}': a width or precision taken from an argument", TextExcerpt(format));
      for (std::size_t k = 0; k < spec.size();) {
        if (!std::isdigit(static_cast<unsigned char>(spec[k]))) {
          ++k;
          continue;
        }
        std::size_t end = k;
        while (end < spec.size() && std::isdigit(static_cast<unsigned char>(spec[end]))) ++end;
        if (end - k > 4 || std::stoul(std::string(spec.substr(k, end - k))) > kMaxFormatWidth)
          return fmt::format("'{}': a width or precision above {}", TextExcerpt(format), kMaxFormatWidth);
        k = end;
      }
    }
    i = close;
  }
  try {
    (void)fmt::format(fmt::runtime(format), 0);
  } catch (const fmt::format_error& e) {
    return fmt::format("'{}' is not a format for the balance ({})", TextExcerpt(format), e.what());
  }
  return {};
}

}  // namespace

void CashLabel::Show() {
  if (!text) return;
  try {
    text->text = fmt::format(fmt::runtime(format), PlayerPrefs::Get(keys::Cash));
  } catch (const fmt::format_error&) {
    text->text = std::to_string(PlayerPrefs::Get(keys::Cash));
  }
}

bool GirlCardView::owned() const {
  if (girl <= 0) return true;
  // As the menu shows it: the most recently bought girl, or a card whose lock is off.
  return PlayerPrefs::Get(keys::GirlUnlocked) == girl || (lock && !lock->activeSelf());
}

bool GirlCardView::chosen() const {
  // The menu stores 1 for the starting girl and 2..4 for the three others; nothing chosen is hers.
  int g = PlayerPrefs::Get(keys::GirlFriend);
  return girl <= 0 ? g <= 1 : g == girl + 1;
}

void GirlCardView::Show() {
  bool c = chosen();
  if (status) status->text = c ? "\u2665 Chosen" : owned() ? "Owned" : "Not yet yours";
  if (frame) frame->color = c ? chosenColor : normalColor;
}

void RegisterMenuPolishTypes() {
  auto& r = TypeRegistry::Get();
  r.Register<VibrationSwitch>("VibrationSwitch")
      .Field("slider", &VibrationSwitch::slider)
      .Field("label", &VibrationSwitch::label)
      .Property("isOn", [](VibrationSwitch& s) { return s.isOn(); })
      .Handler("Toggle", &VibrationSwitch::Toggle);
  r.Register<HapticsSetting>("HapticsSetting");
  r.Register<StoredVolume>("StoredVolume").Field("source", &StoredVolume::source).Field("scale", &StoredVolume::scale);
  r.Register<CashLabel>("CashLabel")
      .Field("text", &CashLabel::text)
      .Field("format", &CashLabel::format, &CheckCashFormat)
      .Property("shown", [](CashLabel& l) { return l.text ? l.text->text : std::string(); });
  r.Register<GirlCardView>("GirlCardView")
      .Field("girl", &GirlCardView::girl)
      .Field("lock", &GirlCardView::lock)
      .Field("status", &GirlCardView::status)
      .Field("frame", &GirlCardView::frame)
      .Field("normalColor", &GirlCardView::normalColor)
      .Field("chosenColor", &GirlCardView::chosenColor)
      .Property("owned", [](GirlCardView& v) { return v.owned(); })
      .Property("chosen", [](GirlCardView& v) { return v.chosen(); })
      .Property("statusText", [](GirlCardView& v) { return v.status ? v.status->text : std::string(); });
}

}  // namespace vh
