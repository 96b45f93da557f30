#pragma once
// Audio clips are named; their length and how the desktop synthesizes them come from the clip table
// content/audio/clips.json:
//
//   {"clips": {"click": {"length": 0.06, "synth": "click", "frequency": 1800},
//              "music_menu": {"length": 8, "synth": "music", "tempo": 96, "notes": [60, 64, 67, 72]}}}
//
// Every clip has a "length" in seconds (a playing voice ends there unless it loops) and a "synth"
// kind; the other keys are parameters of that kind, read by the desktop mixer. Headless, only the
// length matters. A content field naming a clip the table lacks is a content error.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/codec.h"

namespace vh {

class Content;

struct AudioClipInfo {
  std::string name;
  float length = 1.0f;  // s
  std::string synth;    // "click", "notes", "noise", "alarm", "music", ...
  nlohmann::json params;  // the clip's whole entry
};

class AudioClipTable {
 public:
  static constexpr const char* kFile = "audio/clips.json";
  static constexpr float kUnknownLength = 1.0f;  // s, for a clip no table describes

  // The table of a content folder (parsed once per file version); an empty table when the content has
  // no clip file. Throws ContentError for a bad file.
  static std::shared_ptr<const AudioClipTable> For(const Content& content);
  static std::shared_ptr<const AudioClipTable> FromJson(const nlohmann::json& j, const std::string& fileForMessages);

  [[nodiscard]] const AudioClipInfo* Find(std::string_view name) const;
  [[nodiscard]] const std::vector<AudioClipInfo>& clips() const { return clips_; }
  [[nodiscard]] bool empty() const { return clips_.empty(); }

 private:
  std::vector<AudioClipInfo> clips_;
};

// A clip reference: its name, and its length once looked up.
struct AudioClip {
  std::string name;
  float length = -1.0f;  // s; below 0 until looked up in the running content's table

  AudioClip() = default;
  AudioClip(std::string clipName) : name(std::move(clipName)) {}  // NOLINT: implicit, a clip is its name
  AudioClip(const char* clipName) : name(clipName) {}             // NOLINT
  [[nodiscard]] bool IsNull() const { return name.empty(); }
  explicit operator bool() const { return !name.empty(); }
  // The length in seconds, from the running content's table (kUnknownLength if it has none).
  float Length();
};

template <>
struct Codec<AudioClip> {
  static std::string TypeName() { return "AudioClip"; }
  static void Load(AudioClip& v, const nlohmann::json& j, LoadContext& ctx);
  static std::string Text(const AudioClip& v) { return v.name.empty() ? "null" : v.name; }
  static void Parse(AudioClip& v, std::string_view s);
};

}  // namespace vh
