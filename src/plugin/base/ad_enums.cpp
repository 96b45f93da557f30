#include "plugin/base/ad_enums.h"

namespace vh::VelmoraPlugin {
namespace {

template <class E>
std::string_view NameOf(E v) {
  for (int i = 0; i < EnumNames<E>::count; ++i)
    if (EnumNames<E>::names[i].second == static_cast<int>(v)) return EnumNames<E>::names[i].first;
  return "";  // a value outside the enumeration prints as nothing rather than a wrong name
}

}  // namespace

std::string_view ToString(MediationNetwork v) { return NameOf(v); }
std::string_view ToString(AdType v) { return NameOf(v); }
std::string_view ToString(AdPriority v) { return NameOf(v); }
std::string_view ToString(BannerFunctionToExecute v) { return NameOf(v); }
std::string_view ToString(AdManagerType v) { return NameOf(v); }

}  // namespace vh::VelmoraPlugin
