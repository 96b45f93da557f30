#pragma once
// The simulated Remote Config server's file (content/remote_config.json, or remote_config.json in the
// data directory, which replaces it when present): one JSON object, comments allowed, mapping each
// published key to a value.
//
//   { "Show_Ads": true, "Ad_Manager_Loading_Time": 1, "Greeting": "hello" }
//
// Values are booleans, numbers or strings and are published as the text the service stores: true ->
// "true", 1 -> "1", 1.5 -> "1.5", strings as they are. null, arrays, objects and empty keys are errors.
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vh::sim {

using PublishedValues = std::map<std::string, std::string, std::less<>>;

// Throws ContentError naming the file and the place ("remote_config.json:3:7: ..." or
// "remote_config.json: "Show_Ads": expected a boolean, number or string").
PublishedValues ParseRemoteConfigText(std::string_view text, const std::string& fileName);
PublishedValues RemoteConfigValuesOf(const nlohmann::json& j, const std::string& fileName);

}  // namespace vh::sim
