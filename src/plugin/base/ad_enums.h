#pragma once
// The plugin's classifications of ad units and requests. Log lines and object names print an
// enumerator by its exact name, so each has a name lookup.
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/core/codec.h"

namespace vh::VelmoraPlugin {

enum class MediationNetwork : std::int32_t { Admob = 0, AppLovinMax = 1 };

enum class AdType : std::int32_t {
  RewardedVideo = 0,
  Splash = 1,  // app-open
  Interstitial = 2,
  FullscreenVideo = 3,
  Banner = 4,
  Native = 5,
  NativeVideo = 6,
  BannerMPU = 7,
  InstreamVideo = 8,
  MREC = 9,
  Other = 10,
};

enum class AdPriority : std::int32_t { Hi = 0, Lo = 1, None = 2 };

enum class BannerFunctionToExecute : std::int32_t { Show = 0, Hide = 1, Destroy = 2 };

enum class AdManagerType : std::int32_t { Hybrid = 0, AdMob = 1, AppLovin = 2 };

std::string_view ToString(MediationNetwork v);
std::string_view ToString(AdType v);
std::string_view ToString(AdPriority v);
std::string_view ToString(BannerFunctionToExecute v);
std::string_view ToString(AdManagerType v);

}  // namespace vh::VelmoraPlugin

namespace vh {

// Content and the runner read and write these enumerations by name.
#define VH_ENUM_NAMES(E, ...)                                            \
  template <>                                                            \
  struct EnumNames<E> {                                                  \
    static constexpr std::pair<const char*, int> list[] = {__VA_ARGS__}; \
    static constexpr const std::pair<const char*, int>* names = list;    \
    static constexpr int count = sizeof(list) / sizeof(list[0]);         \
  };

VH_ENUM_NAMES(VelmoraPlugin::MediationNetwork, {"Admob", 0}, {"AppLovinMax", 1})
VH_ENUM_NAMES(VelmoraPlugin::AdType, {"RewardedVideo", 0}, {"Splash", 1}, {"Interstitial", 2}, {"FullscreenVideo", 3},
              {"Banner", 4}, {"Native", 5}, {"NativeVideo", 6}, {"BannerMPU", 7}, {"InstreamVideo", 8}, {"MREC", 9},
              {"Other", 10})
VH_ENUM_NAMES(VelmoraPlugin::AdPriority, {"Hi", 0}, {"Lo", 1}, {"None", 2})
VH_ENUM_NAMES(VelmoraPlugin::BannerFunctionToExecute, {"Show", 0}, {"Hide", 1}, {"Destroy", 2})
VH_ENUM_NAMES(VelmoraPlugin::AdManagerType, {"Hybrid", 0}, {"AdMob", 1}, {"AppLovin", 2})

}  // namespace vh
