#include "plugin/ads/ad_id_list.h"

namespace vh::VelmoraPlugin {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<AdIdLine> ParseAdIdLines(std::string_view text) {
  std::vector<AdIdLine> out;
  std::size_t pos = 0;
  std::size_t number = 0;
  while (pos < text.size()) {
    ++number;
    // Lines end at "\n", "\r\n" or a lone "\r".
    std::size_t end = text.find_first_of("\r\n", pos);
    std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (end == std::string_view::npos) pos = text.size();
    else pos = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    std::string_view id = Trim(line);
    // A trimmed text is never blank, so length decides; the AdMob form must also name its publisher.
    bool max = id.size() == 16;
    bool admob = id.size() == 38 && id.find("ca-app-pub") != std::string_view::npos;
    if (max || admob) out.push_back(AdIdLine{std::string(line), std::string(id), number});
  }
  return out;
}

}  // namespace vh::VelmoraPlugin
