/*
 * Builds a sorted map from key to text out of a JSON object, with the text entry point parsing
 * first and then sharing the same checks. The first bad entry throws, so a caller gets the
 * complete map or none.
 */
#include "platform/sim/remote_config_file.h"

#include <fmt/format.h>

#include "platform/core/content.h"

namespace vh::sim {

PublishedValues ParseRemoteConfigText(std::string_view text, const std::string& fileName) {
  return RemoteConfigValuesOf(ParseJsonWithComments(text, fileName), fileName);
}

PublishedValues RemoteConfigValuesOf(const nlohmann::json& j, const std::string& fileName) {
  if (!j.is_object()) throw ContentError(fmt::format("{}: expected an object of key: value, found {}", fileName, j.type_name()));
  PublishedValues out;
  for (const auto& [key, v] : j.items()) {
    if (key.empty()) throw ContentError(fmt::format("{}: a key must not be empty", fileName));
    // Numbers keep their JSON spelling through dump(), so 1.0 is published as "1.0", not "1".
    if (v.is_boolean()) out[key] = v.get<bool>() ? "true" : "false";
    else if (v.is_number()) out[key] = v.dump();
    else if (v.is_string()) out[key] = v.get<std::string>();
    else throw ContentError(fmt::format("{}: \"{}\": expected a boolean, number or string, found {}", fileName, key, v.type_name()));
  }
  return out;
}

}  // namespace vh::sim
