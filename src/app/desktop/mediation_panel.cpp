#include "app/desktop/mediation_panel.h"

#include <chrono>

#include <imgui.h>

#include "app/common/ad_debugger.h"
#include "platform/core/runtime.h"
#include "platform/core/safe_file.h"
#include "platform/sim/ad_network_hub.h"
#include "plugin/ads/abstract_ad.h"

namespace vh::desktop {
namespace {

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string Text(const nlohmann::json& v) {
  if (v.is_null()) return "-";
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v.get<double>());
    return buf;
  }
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

VelmoraPlugin::AbstractAd* UnitNamed(Runtime& rt, const std::string& classification) {
  for (auto* ad : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true))
    if (ad->Classification() == classification) return ad;
  return nullptr;
}

void Bool(const char* label, const nlohmann::json& v) {
  bool on = v.is_boolean() && v.get<bool>();
  ImGui::TextColored(on ? ImVec4(0.4f, 0.9f, 0.4f, 1.0f) : ImVec4(0.6f, 0.6f, 0.6f, 1.0f), "%s %s", label, on ? "yes" : "no");
}

}  // namespace

void MediationPanel::Draw(Runtime& rt) {
  double now = WallSeconds();
  if (readAt_ < 0 || now - readAt_ >= kRefreshSeconds) {
    report_ = DescribeAdDebug(rt);
    readAt_ = now;
  }
  if (ImGui::Button("Copy report (JSON)")) Copy(rt);
  if (!copied_.empty()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", copied_.c_str());
  }
  if (const auto& m = report_["manager"]; m.is_object()) {
    Bool("rewarded ready:", m["rewarded_ready"]);
    ImGui::SameLine();
    Bool("  reward callback pending:", m["reward_callback_pending"]);
    ImGui::SameLine();
    Bool("  IsAppInBackgroundForShowingAds:", m["IsAppInBackgroundForShowingAds"]);
  }
  if (ImGui::CollapsingHeader("Networks", ImGuiTreeNodeFlags_DefaultOpen)) Networks();
  if (ImGui::CollapsingHeader("Units", ImGuiTreeNodeFlags_DefaultOpen)) Units(rt);
  if (ImGui::CollapsingHeader("Request timeline")) Timeline();
}

void MediationPanel::Networks() {
  for (const auto& [name, n] : report_["networks"].items()) {
    ImGui::Text("%s: %s, initialised in %s s, test mode %s", name.c_str(), Text(n["state"]).c_str(),
                Text(n.value("init_seconds", nlohmann::json())).c_str(), n.value("test_mode", false) ? "on" : "off");
    ImGui::Indent();
    for (const auto& a : n["adapters"]) ImGui::BulletText("%s: %s", Text(a["adapter"]).c_str(), Text(a["status"]).c_str());
    for (const auto& id : n["test_device_ids"]) ImGui::BulletText("test device %s", Text(id).c_str());
    ImGui::Unindent();
  }
}

void MediationPanel::Units(Runtime& rt) {
  for (const auto& [unit, u] : report_["units"].items()) {
    std::string head = unit + (u.value("AdReady", false) ? "  [ready]" : "") + (u.value("load_in_flight", false) ? "  [loading]" : "");
    if (!ImGui::TreeNode(unit.c_str(), "%s", head.c_str())) continue;
    ImGui::Text("Priority %s, trying %s; LoadingCycleRunning %s; fills %s, shows %s", Text(u["Priority"]).c_str(),
                Text(u["trying"]).c_str(), Text(u["LoadingCycleRunning"]).c_str(), Text(u["fills"]).c_str(),
                Text(u["shows"]).c_str());
    if (!Text(u["last_error"]).empty() && u["last_error"] != "") ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "last error: %s", Text(u["last_error"]).c_str());
    Controls(rt, unit, u);
    for (const auto& [id, d] : u["ids"].items()) {
      ImGui::Text("%s  fill rate %s (%s/%s)  show rate %s  held %s", id.c_str(), Text(d["fill_rate"]).c_str(),
                  Text(d["fills"]).c_str(), Text(d["loads"]).c_str(), Text(d["show_rate"]).c_str(),
                  d["held"].is_null() ? "-" : ("age " + Text(d["held"]["age"]) + " s, expires in " + Text(d["held"]["expires_in"]) + " s").c_str());
      if (ImGui::BeginTable(id.c_str(), 6, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
        for (const char* c : {"kind", "start", "end", "latency", "outcome", "code / message"}) ImGui::TableSetupColumn(c);
        ImGui::TableHeadersRow();
        for (const auto& r : d["requests"]) {
          ImGui::TableNextRow();
          for (const char* k : {"kind", "start", "end", "latency"}) {
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(Text(r.value(k, nlohmann::json())).c_str());
          }
          ImGui::TableNextColumn();
          ImGui::TextUnformatted(Text(r["outcome"]).c_str());
          ImGui::TableNextColumn();
          ImGui::Text("%s %s", Text(r.value("code", nlohmann::json(""))).c_str(), Text(r.value("message", nlohmann::json(""))).c_str());
        }
        ImGui::EndTable();
      }
    }
    ImGui::TreePop();
  }
}

void MediationPanel::Controls(Runtime& rt, const std::string& unit, const nlohmann::json& u) {
  ImGui::PushID(unit.c_str());
  if (ImGui::SmallButton("Load now"))
    if (auto* ad = UnitNamed(rt, unit)) ad->LoadAd();
  ImGui::SameLine();
  if (ImGui::SmallButton("Show now"))
    if (auto* ad = UnitNamed(rt, unit)) ad->ShowAd();
  // The next outcome of the id the unit is trying, as the runner's `ad ID OUTCOME` queues it.
  const std::string id = Text(u["trying"]);
  auto* hub = sim::AdNetworkHub::Find(rt);
  struct Choice {
    const char* label;
    sim::AdOutcome outcome;
  };
  const Choice choices[] = {{"next: fill", {sim::AdOutcomeKind::Fill, -1, {}}},
                            {"next: no fill", {sim::AdOutcomeKind::NoFill, -1, {}}},
                            {"next: slow (10 s)", {sim::AdOutcomeKind::Fill, 10.0, {}}},
                            {"next: fail to show", {sim::AdOutcomeKind::DisplayFail, -1, {}}}};
  for (const Choice& c : choices) {
    ImGui::SameLine();
    if (ImGui::SmallButton(c.label) && hub && !id.empty() && id != "-") hub->outcomes().Queue(id, c.outcome);
  }
  ImGui::PopID();
}

void MediationPanel::Timeline() {
  if (ImGui::BeginTable("timeline", 7, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY,
                        ImVec2(0, 260))) {
    for (const char* c : {"start", "network", "format", "id", "kind", "latency", "outcome"}) ImGui::TableSetupColumn(c);
    ImGui::TableHeadersRow();
    const auto& t = report_["timeline"];
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
      ImGui::TableNextRow();
      for (const char* k : {"start", "network", "format", "id", "kind", "latency", "outcome"}) {
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(Text(it->value(k, nlohmann::json())).c_str());
      }
    }
    ImGui::EndTable();
  }
}

void MediationPanel::Copy(Runtime& rt) {
  // Ad ids, unit names and network messages come from outside: bytes that are not UTF-8 are written
  // as U+FFFD rather than ending the frame with the JSON library's exception. The file is created
  // exclusively, under the first free number.
  const std::string text = DescribeAdDebug(rt).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::string error;
  NewFile out = NewFile::CreateNumbered(rt.config().dataDir, "ad-debug-", ".json", error);
  if (!out.IsOpen()) {
    copied_ = "cannot write " + (rt.config().dataDir / "ad-debug-N.json").string() + " (" + error + ")";
    return;
  }
  out.Write(text);
  const std::string file = out.path().string();
  copied_ = out.Close() ? "wrote " + file : "cannot write " + file + " (" + out.error() + ")";
}

}  // namespace vh::desktop
