/*
 * Keeps a bounded in-memory record of simulated ad traffic and turns it into JSON. Begin puts one
 * shared record on both the global timeline and the id's own list; Answer and Sweep find open
 * records through the id's list and finish them in Close, which updates the counters and the last
 * error. Held, Released and the init calls fill side tables that IdJson and NetworkJson read.
 * Callers pass the time in, so they must all use one clock.
 */
#include "platform/sim/ad_request_log.h"

namespace vh::sim {
namespace {

// The transparent std::less<> lets find take a string_view, so a string is built just for a new
// id. References into a std::map survive later inserts.
AdIdCounts& CountsOf(std::map<std::string, AdIdCounts, std::less<>>& ids, std::string_view id) {
  auto it = ids.find(id);
  if (it == ids.end()) it = ids.emplace(std::string(id), AdIdCounts{}).first;
  return it->second;
}

// Zero attempts give 0 instead of a division by zero; 3 of 4 gives 0.75 because the cast comes
// before the division.
double Rate(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0.0; }

bool IsLoad(const AdRequestRecord& r) { return r.kind != "show"; }

}  // namespace

std::uint64_t AdRequestLog::Begin(std::string_view network, std::string_view format, std::string_view adUnitId,
                                  std::string_view kind, double now, double gameNow) {
  Sweep(now);
  auto r = std::make_shared<AdRequestRecord>();
  r->serial = nextSerial_++;
  r->network = network;
  r->format = format;
  r->adUnitId = adUnitId;
  r->kind = kind;
  r->start = now;
  r->gameStart = gameNow;
  requests_.push_back(r);
  // A record dropped here lives on through the id's own list, which is trimmed separately.
  if (requests_.size() > kMaxRequests) requests_.pop_front();
  AdIdCounts& c = CountsOf(ids_, adUnitId);
  c.recent.push_back(r);
  if (c.recent.size() > kRequestsPerId) c.recent.pop_front();
  return r->serial;
}

void AdRequestLog::Close(AdIdCounts& c, AdRequestRecord& r, std::string_view outcome, std::string_view code,
                         std::string_view message, double end) {
  r.end = end;
  r.outcome = outcome;
  r.code = code;
  r.message = message;
  bool isShow = !IsLoad(r);
  bool ok = isShow ? outcome == "shown" : outcome == "fill";
  // Counting happens at close, so a request in flight does not lower the rates. A "reload" counts
  // as a load.
  if (isShow) {
    ++c.showAttempts;
    c.shows += ok;
  } else {
    ++c.loads;
    c.fills += ok;
  }
  // Code "204" with message "No fill" becomes "204 No fill"; without a code the message stands
  // alone, and without both the outcome does, such as "no answer". A later success leaves the text
  // in place.
  if (!ok) c.lastError = code.empty() ? std::string(message.empty() ? outcome : message)
                                      : std::string(code) + " " + std::string(message);
}

void AdRequestLog::Sweep(double now) {
  // A load sent at 10 and swept at 95 closes at 70, so its latency reads 60 however late the sweep
  // runs. Reloads and shows stay open.
  for (auto& [id, c] : ids_)
    for (auto& r : c.recent)
      if (!r->end && r->kind == "load" && now - r->start >= kGiveUpSeconds)
        Close(c, *r, "no answer", "", "", r->start + kGiveUpSeconds);
}

void AdRequestLog::Answer(std::string_view adUnitId, std::string_view kind, std::string_view outcome,
                          std::string_view code, std::string_view message, double now, std::string_view filledBy) {
  Sweep(now);  // an answer after the caller gave up answers nothing
  AdIdCounts& c = CountsOf(ids_, adUnitId);
  // Three joined loads of one id close together and count as three loads and, on a fill, three
  // fills.
  for (auto& r : c.recent) {
    if (r->end || r->kind != kind) continue;
    Close(c, *r, outcome, code, message, now);
    r->filledBy = outcome == "fill" ? std::string(filledBy) : std::string();
  }
}

std::uint64_t AdRequestLog::Held(std::string_view adUnitId, double now, double expiresAt) {
  // Tokens rise from 1, so the map's last key is the newest ad, which IdJson relies on.
  std::uint64_t token = nextHeld_++;
  CountsOf(ids_, adUnitId).held[token] = HeldAd{now, expiresAt};
  return token;
}

void AdRequestLog::Released(std::string_view adUnitId, std::uint64_t token) { CountsOf(ids_, adUnitId).held.erase(token); }

void AdRequestLog::Released(std::string_view adUnitId) { CountsOf(ids_, adUnitId).held.clear(); }

void AdRequestLog::InitStarted(std::string_view network, double now) {
  auto& n = networks_[std::string(network)];
  n.state = "initialising";
  n.initStarted = now;
}

void AdRequestLog::InitEnded(std::string_view network, bool ok, std::vector<AdNetworkStatus::Adapter> adapters,
                             std::string sdkVersion, double now) {
  auto& n = networks_[std::string(network)];
  n.state = ok ? "ready" : "failed";
  n.initEnded = now;
  n.adapters = std::move(adapters);
  n.sdkVersion = std::move(sdkVersion);
}

nlohmann::json AdRequestLog::ToJson(const AdRequestRecord& r, double now) {
  nlohmann::json j = {{"kind", r.kind}, {"format", r.format}, {"start", r.start}};
  if (r.gameStart != r.start) j["game_start"] = r.gameStart;  // the clocks part while in the background
  if (r.end) {
    j["end"] = *r.end;
    j["latency"] = *r.end - r.start;
    j["outcome"] = r.outcome;
  } else {
    j["end"] = nullptr;
    j["in_flight_for"] = now - r.start;
    j["outcome"] = "in flight";
  }
  if (!r.code.empty()) j["code"] = r.code;
  if (!r.message.empty()) j["message"] = r.message;
  if (!r.filledBy.empty()) j["filled_by"] = r.filledBy;
  return j;
}

nlohmann::json AdRequestLog::IdJson(std::string_view adUnitId, double now) const {
  nlohmann::json j;
  auto it = ids_.find(adUnitId);
  // A read must not add ids, so an unknown id is reported from an empty entry.
  static const AdIdCounts kNone;
  const AdIdCounts& c = it == ids_.end() ? kNone : it->second;
  // loads counts closed requests, so recent is needed to notice a first one still in flight.
  j["requested"] = !c.recent.empty() || c.loads > 0;
  j["loads"] = c.loads;
  j["fills"] = c.fills;
  j["fill_rate"] = Rate(c.fills, c.loads);
  j["show_attempts"] = c.showAttempts;
  j["shows"] = c.shows;
  j["show_rate"] = Rate(c.shows, c.showAttempts);
  j["last_error"] = c.lastError;
  // The most recent ad held (the one a show would use), and how many are held.
  const HeldAd* last = c.held.empty() ? nullptr : &c.held.rbegin()->second;
  // expires_in turns negative once the expiry has passed, since an ad stays listed until it is
  // released.
  if (last) j["held"] = {{"age", now - last->since}, {"expires_at", last->expiresAt}, {"expires_in", last->expiresAt - now}};
  else j["held"] = nullptr;
  j["held_ads"] = c.held.size();
  nlohmann::json requests = nlohmann::json::array();
  bool inFlight = false;
  for (const auto& r : c.recent) {
    requests.push_back(ToJson(*r, now));
    inFlight = inFlight || (!r->end && IsLoad(*r));
  }
  j["load_in_flight"] = inFlight;
  j["requests"] = std::move(requests);
  return j;
}

nlohmann::json AdRequestLog::NetworkJson(std::string_view network, double now) const {
  auto it = networks_.find(network);
  AdNetworkStatus n = it == networks_.end() ? AdNetworkStatus{} : it->second;
  nlohmann::json j = {{"state", n.state}};
  if (n.initStarted && n.initEnded) j["init_seconds"] = *n.initEnded - *n.initStarted;
  else if (n.initStarted) j["initialising_for"] = now - *n.initStarted;
  j["sdk_version"] = n.sdkVersion;
  nlohmann::json adapters = nlohmann::json::array();
  for (const auto& a : n.adapters) adapters.push_back({{"adapter", a.name}, {"status", a.status}, {"version", a.version}});
  j["adapters"] = std::move(adapters);
  return j;
}

}  // namespace vh::sim
