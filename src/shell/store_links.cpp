/*
 * Builds the menu's link addresses from settings. MenuLinkUrl picks the setting names for a link;
 * store pages then go through UrlWithQuery, which encodes each key and value, while the privacy
 * policy address is returned as it is stored. A missing setting gives an empty string.
 */
#include "shell/store_links.h"

#include <fmt/format.h>

#include "platform/core/log.h"

namespace vh {
namespace {

constexpr const char* kCountry = "US";  // the menu always asks for the US store front

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// A string setting of "menuLinks", or empty with an error naming it.
std::string Setting(const nlohmann::json& settings, const char* key) {
  if (settings.is_object()) {
    auto links = settings.find("menuLinks");
    if (links != settings.end() && links->is_object()) {
      auto v = links->find(key);
      // A value of another type or an empty string counts as not set, so it falls through to the
      // error.
      if (v != links->end() && v->is_string() && !v->get<std::string>().empty()) return v->get<std::string>();
    }
  }
  Debug::LogError(fmt::format("settings: \"menuLinks\".\"{}\" is not set; the link stays closed", key));
  return {};
}

std::string PlayStorePage(const nlohmann::json& settings, const char* baseKey, const char* idKey) {
  std::string base = Setting(settings, baseKey);
  std::string id = Setting(settings, idKey);
  // Both settings are read before this test, so if both are missing, each gets its own error line.
  if (base.empty() || id.empty()) return {};
  return UrlWithQuery(base, {{"id", id}, {"gl", kCountry}});
}

}  // namespace

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Where char is signed, bytes from 0x80 up are negative and would give a negative index into
    // kHex after the shift.
    auto c = static_cast<unsigned char>(ch);
    if (IsUnreserved(c)) {
      out += ch;
    } else {
      out += '%';
      // The high four bits come first: a space, 0x20, becomes %20, and the UTF-8 bytes C3 A9
      // become %C3%A9.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string UrlWithQuery(std::string_view base, const std::vector<std::pair<std::string, std::string>>& query) {
  std::string url(base);
  // Only the first pair may need "?"; after it the separator is always "&". An empty query returns
  // the base unchanged.
  char sep = base.find('?') == std::string_view::npos ? '?' : '&';
  for (const auto& [key, value] : query) {
    url += sep;
    url += PercentEncode(key);
    url += '=';
    url += PercentEncode(value);
    sep = '&';
  }
  return url;
}

std::string MenuLinkUrl(const nlohmann::json& settings, MenuLink link) {
  switch (link) {
    case MenuLink::MoreGames:
      return PlayStorePage(settings, "playStoreDeveloperUrl", "developerId");
    case MenuLink::RateUs:
      return PlayStorePage(settings, "playStoreDetailsUrl", "packageId");
    case MenuLink::CrossPromotion:
      return PlayStorePage(settings, "playStoreDetailsUrl", "crossPromotionPackageId");
    case MenuLink::PrivacyPolicy:
      return Setting(settings, "privacyPolicyUrl");
  }
  // Reached only by a value outside the four enumerators, since every case returns.
  return {};
}

}  // namespace vh
