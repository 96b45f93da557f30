/*
 * Reads the clip table and resolves clip names to lengths. For finds a content folder's file,
 * FromJson checks and converts it, and Find searches the result. AudioClip::Length looks its
 * length up on first use and keeps it, while the codec's Load and Parse check the name and fill
 * the length at once. With no content or no clip file an empty table stands in, and any non-empty
 * name then gets kUnknownLength.
 */
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <map>

#include "platform/core/content.h"
#include "platform/core/runtime.h"

namespace vh {
namespace {

// The stamp is the file's write time when the table was parsed; a different time on disk makes the
// entry stale.
struct CacheEntry {
  std::filesystem::file_time_type stamp;
  std::shared_ptr<const AudioClipTable> table;
};

std::shared_ptr<const AudioClipTable> EmptyTable() {
  static auto empty = AudioClipTable::FromJson(nlohmann::json::object({{"clips", nlohmann::json::object()}}), "");
  return empty;
}

// Length of the named clip in the content being loaded or run; known tells whether the table has it.
float LookUpLength(std::string_view name, bool& known) {
  // The length alone cannot tell a miss, since a listed clip may also last exactly kUnknownLength.
  known = false;
  const Content* content = Content::Current();
  if (!content) return AudioClipTable::kUnknownLength;
  auto table = AudioClipTable::For(*content);
  if (const AudioClipInfo* info = table->Find(name)) {
    known = true;
    return info->length;
  }
  return AudioClipTable::kUnknownLength;
}

}  // namespace

std::shared_ptr<const AudioClipTable> AudioClipTable::For(const Content& content) {
  static std::map<std::string, CacheEntry> cache;
  std::filesystem::path file = content.dir() / kFile;
  std::error_code ec;
  auto stamp = std::filesystem::last_write_time(file, ec);
  // Any failure to get the write time, a missing file included, counts as having no clip table.
  if (ec) return EmptyTable();
  std::string key = file.lexically_normal().string();
  auto it = cache.find(key);
  if (it != cache.end() && it->second.stamp == stamp) return it->second.table;
  auto table = FromJson(content.ReadJson(kFile), kFile);
  // Stored only after FromJson has succeeded, so a bad file throws again on the next call. Holders
  // of a replaced table keep it alive through their own pointer.
  cache[key] = CacheEntry{stamp, table};
  return table;
}

std::shared_ptr<const AudioClipTable> AudioClipTable::FromJson(const nlohmann::json& j, const std::string& file) {
  auto fail = [&](const std::string& place, const std::string& what) {
    throw ContentError(file + ": " + place + ": " + what);
  };
  if (!j.is_object() || !j.contains("clips") || !j["clips"].is_object())
    fail("/clips", "a clip table is an object with \"clips\": an object of clip name to clip");
  for (auto& [k, v] : j.items())
    if (k != "clips") fail("/" + k, "unknown key (expected \"clips\")");
  auto t = std::make_shared<AudioClipTable>();
  for (auto& [name, c] : j["clips"].items()) {
    std::string place = "/clips/" + name;
    if (name.empty()) fail(place, "a clip needs a name");
    if (!c.is_object()) fail(place, "a clip is an object with \"length\" and \"synth\"");
    // The comparisons are negated so that NaN fails too; 0 is refused and 1e6 still passes.
    if (!c.contains("length") || !c["length"].is_number() || !(c["length"].get<double>() > 0.0) ||
        !(c["length"].get<double>() <= 1e6))
      fail(place + "/length", "a clip needs a \"length\" above 0 s");
    if (!c.contains("synth") || !c["synth"].is_string()) fail(place + "/synth", "a clip needs a \"synth\" kind");
    AudioClipInfo info;
    info.name = name;
    info.length = c["length"].get<float>();
    info.synth = c["synth"].get<std::string>();
    info.params = c;
    t->clips_.push_back(std::move(info));
  }
  return t;
}

// The pointer leads into this table, so the caller must hold the table while using it.
const AudioClipInfo* AudioClipTable::Find(std::string_view name) const {
  for (const auto& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

float AudioClip::Length() {
  // Once filled, even with kUnknownLength, the length is not looked up again for this clip value.
  if (length < 0.0f) {
    bool known = false;
    length = LookUpLength(name, known);
  }
  return length;
}

void Codec<AudioClip>::Load(AudioClip& v, const nlohmann::json& j, LoadContext&) {
  if (j.is_null()) {
    v = AudioClip();
    return;
  }
  // An empty name already means no clip, so content has to write null for that.
  if (!j.is_string() || j.get<std::string>().empty()) ThrowTypeError(j, "a clip name or null");
  std::string name = j.get<std::string>();
  const Content* content = Content::Current();
  // The content's table as its first clip found it: a scene's every clip would otherwise look at
  // the file's time on disk again (the table read from the content is the same each time).
  auto table = content ? content->Shared<AudioClipTable>("audio clip table", "", [&] { return AudioClipTable::For(*content); })
                       : EmptyTable();
  const AudioClipInfo* info = table->Find(name);
  if (!info && !table->empty())
    throw ContentError("no audio clip named '" + name + "' in " + std::string(AudioClipTable::kFile));
  v.name = std::move(name);
  v.length = info ? info->length : AudioClipTable::kUnknownLength;
}

void Codec<AudioClip>::Parse(AudioClip& v, std::string_view s) {
  if (s == "null") {
    v = AudioClip();
    return;
  }
  bool known = false;
  float length = LookUpLength(s, known);
  const Content* content = Content::Current();
  if (!known && content && !AudioClipTable::For(*content)->empty())
    throw ValueError("no audio clip named '" + std::string(s) + "' in " + AudioClipTable::kFile);
  // Assigning a fresh clip resets the length to -1, so the length goes in afterwards. Both come
  // after the check, which leaves v untouched when it throws.
  v = AudioClip(std::string(s));
  v.length = length;
}

}  // namespace vh
