#pragma once
// What the ad networks tell about a paid impression, as the analytics and attribution wrappers read
// it. The AdMob and MAX SDK interfaces hand these out with their paid / revenue callbacks; they are
// plain data, so the services can be tested without an ad network.
#include <cstdint>
#include <optional>
#include <string>

namespace vh::sdk {

namespace admob {

// The value of one paid event.
struct AdValue {
  enum class PrecisionType : std::uint8_t { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
  std::int64_t value = 0;    // micros of currencyCode (2500 = 0.0025 units)
  std::string currencyCode;  // ISO 4217, "USD"
  PrecisionType precision = PrecisionType::Unknown;
};

// The mediation adapter that served an ad.
struct AdapterResponseInfo {
  std::string adapterClassName;
  std::string adSourceId;    // the ad source's id in the mediation group
  std::string adSourceName;  // "AdMob Network", "AppLovin", ...
  std::string adSourceInstanceId;
  std::string adSourceInstanceName;
  std::int64_t latencyMillis = 0;  // ms
};

// What a load returned: the response id and the adapter that filled it (none when nothing filled).
struct ResponseInfo {
  std::string responseId;
  std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;

  [[nodiscard]] const AdapterResponseInfo* GetLoadedAdapterResponseInfo() const {
    return loadedAdapterResponseInfo ? &*loadedAdapterResponseInfo : nullptr;
  }
};

}  // namespace admob

namespace max {

// MAX's impression data of one ad (also what its revenue-paid callback carries).
struct AdInfo {
  std::string adUnitIdentifier;  // the MAX ad-unit id
  std::string adFormat;          // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"
  std::string networkName;       // the network that served the ad: "AppLovin", "AdMob", ...
  std::string networkPlacement;  // the placement id on that network
  std::string placement;         // the app's own placement name, often empty
  std::string creativeIdentifier;
  double revenue = 0.0;          // USD for this one impression (not an eCPM)
  std::string revenuePrecision;  // "publisher_defined", "exact", "estimated", "undefined"
};

}  // namespace max

}  // namespace vh::sdk
