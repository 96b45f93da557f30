/*
 * Shows the state of the ad units and networks as ImGui tables, with buttons to drive them. Draw
 * keeps a JSON snapshot in report_, renews it when it is kRefreshSeconds old, and the sections
 * format their cells from that shared snapshot. Two paths go past it: Controls looks up the live
 * ad or the simulated hub when a button is pressed, and Copy takes a report of its own for the
 * file. The helpers at the top turn JSON values into cell text, with a dash for what has not
 * happened. Draw has to run inside an ImGui frame.
 */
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

// The steady clock does not jump when the system time is set, and only differences between two
// readings are used.
double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr const char* kNever = "\u2014";  // what never happened (an em dash)
constexpr ImGuiTableFlags kTable =
    ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_SizingFixedFit | ImGuiTableFlags_ScrollX;

// Null and the empty string both become the dash. Floats are cut to four significant digits, so
// 12.3456 shows as 12.35, while integers, arrays and objects fall through to dump.
std::string Text(const nlohmann::json& v) {
  if (v.is_null()) return kNever;
  if (v.is_string()) return v.get<std::string>().empty() ? kNever : v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "yes" : "no";
  if (v.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", v.get<double>());
    return buf;
  }
  // With the replace handler, bytes that are not UTF-8 inside an array or object become U+FFFD;
  // the default handler would throw in the middle of a frame.
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Seconds(const nlohmann::json& v) { return v.is_number() ? ReadableSeconds(v.get<double>()) : kNever; }
// The second argument is the number of tries behind the rate. With none the cell shows the dash
// and not a misleading 0 %; a rate of 0.25 over 8 tries shows "25 %". Once there are tries, the
// rate itself must be a number, or get throws.
std::string Percent(const nlohmann::json& rate, const nlohmann::json& whole) {
  if (!whole.is_number() || whole.get<double>() == 0) return kNever;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.0f %%", rate.get<double>() * 100.0);
  return buf;
}
// Four decimals keep amounts below a cent visible: 0.00234 shows as 0.0023.
std::string Money(const nlohmann::json& v) {
  if (!v.is_number()) return kNever;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4f", v.get<double>());
  return buf;
}

// Finds the live ad behind a row of the report. The object path alone may match several ads on one
// object, so the unit's name must also begin with the ad's Classification (rfind from position 0
// is a prefix test). The result is null when nothing matches, for instance when the object has
// gone since the snapshot.
VelmoraPlugin::AbstractAd* UnitNamed(Runtime& rt, const std::string& name, const std::string& object) {
  for (auto* ad : rt.FindObjectsOfType<VelmoraPlugin::AbstractAd>(true))
    if (ad->gameObject().Path() == object && name.rfind(ad->Classification(), 0) == 0) return ad;
  return nullptr;
}

// A missing flag, one that is null or not a boolean, reads as "no" in grey.
void Bool(const char* label, const nlohmann::json& v) {
  bool on = v.is_boolean() && v.get<bool>();
  ImGui::TextColored(on ? ImVec4(0.4f, 0.9f, 0.4f, 1.0f) : ImVec4(0.6f, 0.6f, 0.6f, 1.0f), "%s %s", label, on ? "yes" : "no");
}

// A state not listed here comes out red, so a new healthy state has to be added. The comparison is
// exact, which is why callers pass the bare state without any suffix.
ImVec4 StateColour(const std::string& state) {
  if (state == "ready" || state == "on screen") return ImVec4(0.4f, 0.9f, 0.4f, 1.0f);
  if (state == "loading" || state == "retry scheduled") return ImVec4(0.9f, 0.8f, 0.3f, 1.0f);
  if (state == "idle") return ImVec4(0.7f, 0.7f, 0.7f, 1.0f);
  return ImVec4(1.0f, 0.5f, 0.4f, 1.0f);
}

// Give as many cells as the table has columns: TableNextColumn wraps to a new row after the last
// one. TextUnformatted prints a percent sign in a name as it is.
void Row(std::initializer_list<std::string> cells) {
  ImGui::TableNextRow();
  for (const std::string& c : cells) {
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(c.c_str());
  }
}

// ImGui wants the columns set up before the first row, so this comes right after the table begins.
void Header(std::initializer_list<const char*> columns) {
  for (const char* c : columns) ImGui::TableSetupColumn(c);
  ImGui::TableHeadersRow();
}

// A table of `rows` rows as tall as they are (a table that scrolls sideways would otherwise take
// all the height left), its columns as wide as their widest cell: a column never gets cut, and a
// table wider than the window scrolls sideways.
bool BeginTable(const char* id, int columns, std::size_t rows) {
  const ImGuiStyle& style = ImGui::GetStyle();
  // The extra row is the header. With a text height of 13, a cell padding of 2 and a scrollbar of
  // 14, three rows give 4 * 17 + 14 + 4 = 86.
  float height = static_cast<float>(rows + 1) * (ImGui::GetTextLineHeight() + 2 * style.CellPadding.y) +
                 style.ScrollbarSize + 4.0f;
  // EndTable may be called only when this returned true.
  return ImGui::BeginTable(id, columns, kTable, ImVec2(0, height));
}

// A null or a plain value counts as 0, so a section without data asks for a table with room for
// the header alone.
std::size_t Count(const nlohmann::json& v) { return v.is_array() || v.is_object() ? v.size() : 0; }

}  // namespace

void MediationPanel::Draw(Runtime& rt) {
  double now = WallSeconds();
  // A negative readAt_ forces a read. Between reads the tables and the times in them stand still,
  // and a button's effect may show only after the next one.
  if (readAt_ < 0 || now - readAt_ >= kRefreshSeconds) {
    report_ = DescribeAdDebug(rt);
    readAt_ = now;
  }
  if (ImGui::Button("Copy report (JSON)")) Copy(rt);
  // copied_ is kept from frame to frame, so the outcome of the last copy stays beside the button
  // until another replaces it.
  if (!copied_.empty()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", copied_.c_str());
  }
  ImGui::Text("real time %s, game time %s", Seconds(report_["time"]).c_str(), Seconds(report_["game_time"]).c_str());
  // The hover test refers to the item drawn last, so it has to follow the time line directly.
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", Text(report_["clock"]).c_str());
  if (const auto& m = report_["manager"]; m.is_object()) {
    Bool("rewarded ready:", m["rewarded_ready"]);
    ImGui::SameLine();
    Bool("  reward callback pending:", m["reward_callback_pending"]);
    Bool("IsAppInBackgroundForShowingAds:", m["IsAppInBackgroundForShowingAds"]);
  }
  if (ImGui::CollapsingHeader("Networks", ImGuiTreeNodeFlags_DefaultOpen)) Networks();
  if (ImGui::CollapsingHeader("Remote switches")) Switches();
  if (ImGui::CollapsingHeader("Units", ImGuiTreeNodeFlags_DefaultOpen)) Units(rt);
  if (ImGui::CollapsingHeader("Request timeline")) Timeline();
}

void MediationPanel::Networks() {
  const auto& networks = report_["networks"];
  if (BeginTable("networks", 5, Count(networks))) {
    Header({"network", "state", "initialised in", "SDK", "test mode"});
    // Looking up a key with [] on a const json needs the key to be there. The fields read with
    // value() are the ones that may be absent, here init_seconds and test_mode.
    for (const auto& [name, n] : networks.items())
      Row({name, Text(n["state"]), Seconds(n.value("init_seconds", nlohmann::json())), Text(n["sdk_version"]),
           n.value("test_mode", false) ? "on (test device)" : "off"});
    ImGui::EndTable();
  }
  // Each network takes one "all" row plus one per ad source, so two networks with 3 and 0 sources
  // need 4 + 1 = 5 rows. The total must be known before the table begins, because it sets the
  // height.
  std::size_t sources = 0, adapters = 0;
  for (const auto& [name, n] : networks.items()) {
    sources += Count(n["sources"]) + 1;
    adapters += Count(n["adapters"]);
  }
  if (BeginTable("revenue", 5, sources)) {
    Header({"network", "ad source", "impressions", "revenue", "eCPM"});
    for (const auto& [name, n] : networks.items()) {
      Row({name, "all", Text(n["impressions"]), Money(n["revenue"]), Money(n["ecpm"])});
      for (const auto& [src, t] : n["sources"].items())
        Row({name, src, Text(t["impressions"]), Money(t["revenue"]), Money(t["ecpm"])});
    }
    ImGui::EndTable();
  }
  if (BeginTable("adapters", 4, adapters)) {
    Header({"network", "adapter", "status", "version"});
    for (const auto& [name, n] : networks.items())
      for (const auto& a : n["adapters"]) Row({name, Text(a["adapter"]), Text(a["status"]), Text(a["version"])});
    ImGui::EndTable();
  }
  for (const auto& [name, n] : networks.items())
    for (const auto& id : n["test_device_ids"]) ImGui::BulletText("%s test device %s", name.c_str(), Text(id).c_str());
}

void MediationPanel::Switches() {
  if (!BeginTable("switches", 3, Count(report_["remote_switches"]))) return;
  Header({"key", "value", "from"});
  for (const auto& [key, v] : report_["remote_switches"].items()) Row({key, Text(v["value"]), Text(v["source"])});
  ImGui::EndTable();
}

void MediationPanel::Units(Runtime& rt) {
  const auto& units = report_["units"];
  // Three narrow tables rather than one wide one: each fits the overlay beside the game.
  if (BeginTable("units", 3, Count(units))) {
    Header({"unit", "state", "serves"});
    for (const auto& [unit, u] : units.items()) {
      // Written out instead of using Row because the state cell is coloured and the last cell can
      // carry a tooltip.
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(unit.c_str());
      ImGui::TableNextColumn();
      std::string state = Text(u["state"]);
      // The countdown goes into the displayed text only; the colour is looked up from the bare
      // state, which would otherwise match nothing.
      if (u["retry_in"].is_number()) state += " (in " + Seconds(u["retry_in"]) + ")";
      ImGui::TextColored(StateColour(Text(u["state"])), "%s", state.c_str());
      ImGui::TableNextColumn();
      // The shadowing unit by name; its object path in the tooltip.
      std::string shadow = Text(u["shadowed_by"]);
      // What the unit serves wins over what shadows it. The name ends at the first " (", so
      // "Banner (Canvas/Ad)" shows as "Banner"; without one, find returns npos and substr keeps
      // the whole text.
      std::string serves = u["serves"].is_string()       ? Text(u["serves"])
                           : u["shadowed_by"].is_string() ? "shadowed by " + shadow.substr(0, shadow.find(" ("))
                                                          : kNever;
      ImGui::TextUnformatted(serves.c_str());
      if (u["shadowed_by"].is_string() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", shadow.c_str());
    }
    ImGui::EndTable();
  }
  if (BeginTable("flags", 7, Count(units))) {
    Header({"unit", "trying", "ready", "cycle", "fills", "shows", "display fails"});
    for (const auto& [unit, u] : units.items())
      Row({unit, "#" + Text(u["Priority"]) + " " + Text(u["trying"]), Text(u["AdReady"]), Text(u["LoadingCycleRunning"]),
           Text(u["fills"]), Text(u["shows"]), Text(u["display_failures"])});
    ImGui::EndTable();
  }
  if (BeginTable("unit revenue", 4, Count(units))) {
    Header({"unit", "impressions", "revenue", "eCPM"});
    for (const auto& [unit, u] : units.items()) Row({unit, Text(u["impressions"]), Money(u["revenue"]), Money(u["ecpm"])});
    ImGui::EndTable();
  }
  for (const auto& [unit, u] : units.items()) {
    // A closed node returns false and must not be popped, so the loop moves on; only open units
    // pay for their controls and tables.
    if (!ImGui::TreeNode(unit.c_str(), "%s: waterfall and controls", unit.c_str())) continue;
    ImGui::TextDisabled("%s", Text(u["object"]).c_str());
    if (u["last_error"].is_string() && !u["last_error"].get<std::string>().empty())
      ImGui::TextColored(ImVec4(1, 0.5f, 0.4f, 1), "last error: %s", Text(u["last_error"]).c_str());
    Controls(rt, unit, u);
    Waterfall(u);
    ImGui::TreePop();
  }
}

// The waterfall gives the order of the ids and u["ids"] the details of each, so every entry's id
// must be a key there. Both tables and the request lists walk the same order.
void MediationPanel::Waterfall(const nlohmann::json& u) {
  if (BeginTable("waterfall", 5, Count(u["waterfall"]))) {
    Header({"#", "id", "loads", "fill rate", "last error"});
    for (const auto& w : u["waterfall"]) {
      const auto& d = u["ids"][w["id"].get<std::string>()];
      // An id that was never requested shows the dash for its loads, which keeps it apart from one
      // with a count of 0.
      bool asked = d.value("requested", false);
      Row({Text(w["index"]), Text(w["id"]), asked ? Text(d["loads"]) : kNever, Percent(d["fill_rate"], d["loads"]),
           Text(d["last_error"])});
    }
    ImGui::EndTable();
  }
  if (BeginTable("held", 5, Count(u["waterfall"]))) {
    Header({"#", "shows", "show rate", "held for", "expires in"});
    for (const auto& w : u["waterfall"]) {
      const auto& d = u["ids"][w["id"].get<std::string>()];
      // held is an object only while an ad is held. Looking up age or expires_in in a null would
      // throw, so both reads depend on this flag.
      bool held = d["held"].is_object();
      Row({Text(w["index"]), d.value("requested", false) ? Text(d["shows"]) : kNever,
           Percent(d["show_rate"], d["show_attempts"]), held ? Seconds(d["held"]["age"]) : kNever,
           held ? Seconds(d["held"]["expires_in"]) : kNever});
    }
    ImGui::EndTable();
  }
  for (const auto& w : u["waterfall"]) {
    const std::string id = w["id"].get<std::string>();
    const auto& d = u["ids"][id];
    // The test for a request comes first, so an id without one gets no node at all. The id also
    // serves as the node's ImGui identity, separate from the label shown.
    if (!d.value("requested", false) || !ImGui::TreeNode(id.c_str(), "#%s %s: requests", Text(w["index"]).c_str(), id.c_str()))
      continue;
    if (BeginTable(id.c_str(), 6, Count(d["requests"]))) {
      Header({"kind", "sent at", "latency", "outcome", "filled by", "code / message"});
      for (const auto& r : d["requests"]) {
        // A request without a latency is still in flight, so its waiting time so far is shown
        // instead.
        std::string latency = r.contains("latency") ? Seconds(r["latency"]) : "waiting " + Seconds(r["in_flight_for"]);
        std::string sent = Seconds(r["start"]);
        if (r.contains("game_start")) sent += " (game " + Seconds(r["game_start"]) + ")";
        std::string code = Text(r.value("code", nlohmann::json())) + " " + Text(r.value("message", nlohmann::json()));
        Row({Text(r["kind"]), sent, latency, Text(r["outcome"]), Text(r.value("filled_by", nlohmann::json())), code});
      }
      ImGui::EndTable();
    }
    ImGui::TreePop();
  }
}

void MediationPanel::Controls(Runtime& rt, const std::string& unit, const nlohmann::json& u) {
  // ImGui tells widgets apart by their label, and each open unit has the same buttons; the unit's
  // name on the ID stack keeps their clicks separate.
  ImGui::PushID(unit.c_str());
  // The ad is looked up at the click because the snapshot holds only names. If it is no longer
  // there, the click does nothing.
  if (ImGui::SmallButton("Load now"))
    if (auto* ad = UnitNamed(rt, unit, Text(u["object"]))) ad->LoadAd();
  ImGui::SameLine();
  if (ImGui::SmallButton("Show now"))
    if (auto* ad = UnitNamed(rt, unit, Text(u["object"]))) ad->ShowAd();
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
  // SmallButton stands first in the condition so that all the buttons are drawn even without a hub
  // or an id. The comparison with kNever is needed because Text gives the dash, not an empty
  // string, when the unit is trying nothing.
  for (const Choice& c : choices) {
    ImGui::SameLine();
    if (ImGui::SmallButton(c.label) && hub && !id.empty() && id != kNever) hub->outcomes().Queue(id, c.outcome);
  }
  ImGui::PopID();
}

void MediationPanel::Timeline() {
  // Calls ImGui directly because this list can grow long: it gets a fixed height of 260 and
  // scrolls downwards, where the helper would make it as tall as its rows.
  if (ImGui::BeginTable("timeline", 8, kTable | ImGuiTableFlags_ScrollY, ImVec2(0, 260))) {
    // Keeps the header row in view while scrolling, and has to be set before that row is
    // submitted.
    ImGui::TableSetupScrollFreeze(0, 1);
    Header({"sent at", "network", "format", "id", "kind", "latency", "outcome", "filled by"});
    const auto& t = report_["timeline"];
    // Walks the list backwards, so its last entry is at the top.
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
      const auto& r = *it;
      std::string latency = r.contains("latency") ? Seconds(r["latency"]) : "waiting " + Seconds(r["in_flight_for"]);
      Row({Seconds(r["start"]), Text(r["network"]), Text(r["format"]), Text(r["id"]), Text(r["kind"]), latency,
           Text(r["outcome"]), Text(r.value("filled_by", nlohmann::json()))});
    }
    ImGui::EndTable();
  }
}

// Builds a new report, so the file holds the state at the click and can differ from the tables on
// screen.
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
  // Success is reported only after Close has succeeded, since a write can still fail at that
  // point.
  copied_ = out.Close() ? "wrote " + file : "cannot write " + file + " (" + out.error() + ")";
}

}  // namespace vh::desktop
