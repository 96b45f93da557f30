/*
 * Renders AdMob values as text for logs and wrappers, and looks up the SDK through the current
 * runtime. A response becomes one JSON object, with the filling adapter's fields nested inside it
 * when there is an adapter.
 */
#include "platform/sdk/admob.h"

#include <nlohmann/json.hpp>

#include "platform/core/runtime.h"

namespace vh::sdk::admob {
namespace {

// Each inner pair starts with a string, so the nested braces build a JSON object, not an array.
nlohmann::json AdapterJson(const AdapterResponseInfo& a) {
  return {{"Adapter", a.adapterClassName},         {"Latency", a.latencyMillis},
          {"Ad Source Name", a.adSourceName},      {"Ad Source ID", a.adSourceId},
          {"Ad Source Instance Name", a.adSourceInstanceName}, {"Ad Source Instance ID", a.adSourceInstanceId}};
}

}  // namespace

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

std::string_view ToString(AdValue::PrecisionType p) {
  switch (p) {
    case AdValue::PrecisionType::Unknown: return "Unknown";
    case AdValue::PrecisionType::Estimated: return "Estimated";
    case AdValue::PrecisionType::PublisherProvided: return "PublisherProvided";
    case AdValue::PrecisionType::Precise: return "Precise";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

std::string_view ToString(AppState s) { return s == AppState::Foreground ? "Foreground" : "Background"; }

std::string ToString(const ResponseInfo& info) {
  nlohmann::json j;
  j["Response ID"] = info.responseId;
  if (info.loadedAdapterResponseInfo) {
    j["Mediation Adapter Class Name"] = info.loadedAdapterResponseInfo->adapterClassName;
    j["Loaded Adapter Response"] = AdapterJson(*info.loadedAdapterResponseInfo);
  } else {
    // An explicit null keeps this key present when nothing filled, while the class-name key is
    // left out.
    j["Loaded Adapter Response"] = nullptr;
  }
  return j.dump();
}

MobileAds* Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetSubsystem<MobileAds>() : nullptr;
}

}  // namespace vh::sdk::admob
