#pragma once
// The main menu's outbound links. The targets are settings (content/settings.json, "menuLinks"):
//
//   "menuLinks": {
//     "playStoreDetailsUrl": "https://play.google.com/store/apps/details",
//     "playStoreDeveloperUrl": "https://play.google.com/store/apps/dev",
//     "developerId": "...", "packageId": "...", "crossPromotionPackageId": "...",
//     "privacyPolicyUrl": "https://..."
//   }
//
// Google Play pages take the query keys `id` and `gl`; every query value is percent-encoded, so a
// setting cannot add keys or break out of its parameter.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace vh {

// Percent-encodes a query key or value: everything but the unreserved characters (RFC 3986:
// letters, digits, "-", ".", "_", "~") becomes %XX, byte by byte.
std::string PercentEncode(std::string_view text);

// base + "?" (or "&" when base already has a query) + key=value pairs joined with "&", keys and
// values percent-encoded.
std::string UrlWithQuery(std::string_view base, const std::vector<std::pair<std::string, std::string>>& query);

enum class MenuLink { MoreGames, RateUs, PrivacyPolicy, CrossPromotion };

// The address a link opens, built from the settings' "menuLinks"; empty (with an error line) when a
// setting it needs is missing.
std::string MenuLinkUrl(const nlohmann::json& settings, MenuLink link);

}  // namespace vh
