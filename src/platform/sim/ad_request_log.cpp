/*
 * Keeps a bounded history of ad requests, running counts per ad unit id and the start-up state of
 * each network, and renders them as JSON. Begin opens a record; Answer later finds it by id and
 * kind, not by serial, and closes it. The counts live apart from the records, so their totals
 * survive when old requests are dropped. The caller passes in the times; the log reads no clock.
 */
#include "platform/sim/ad_request_log.h"

namespace vh::sim {
namespace {

// Creates a zeroed entry on first use. The transparent comparator lets find take the view
// directly, so a string is built only for a new id.
AdIdCounts& CountsOf(std::map<std::string, AdIdCounts, std::less<>>& ids, std::string_view id) {
  auto it = ids.find(id);
  if (it == ids.end()) it = ids.emplace(std::string(id), AdIdCounts{}).first;
  return it->second;
}

// The cast comes before the division, so 3 of 4 gives 0.75 rather than 0; with no attempts the
// rate is 0 instead of a division by zero.
double Rate(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : 0.0; }

}  // namespace

std::uint64_t AdRequestLog::Begin(std::string_view network, std::string_view format, std::string_view adUnitId,
                                  std::string_view kind, double now) {
  AdRequestRecord r;
  r.serial = nextSerial_++;
  r.network = network;
  r.format = format;
  r.adUnitId = adUnitId;
  r.kind = kind;
  r.start = now;
  requests_.push_back(std::move(r));
  if (requests_.size() > kMaxRequests) requests_.pop_front();
  // Makes the id appear in ids() with zero counts before its first answer.
  CountsOf(ids_, adUnitId);
  return requests_.back().serial;
}

void AdRequestLog::Answer(std::string_view adUnitId, std::string_view kind, std::string_view outcome,
                          std::string_view code, std::string_view message, double now) {
  AdIdCounts& c = CountsOf(ids_, adUnitId);
  bool isShow = kind == "show";
  bool answered = false;
  // There is no break after a match: two open loads of one id both get this end time and outcome,
  // yet count as one load below.
  for (AdRequestRecord& r : requests_) {
    if (r.end || r.adUnitId != adUnitId || r.kind != kind) continue;
    r.end = now;
    r.outcome = outcome;
    r.code = code;
    r.message = message;
    answered = true;
  }
  if (!answered) return;  // nothing of that kind was asked (or it fell out of the log)
  bool ok = isShow ? outcome == "shown" : outcome == "fill";
  if (isShow) {
    ++c.showAttempts;
    c.shows += ok;
  } else {
    ++c.loads;
    c.fills += ok;
  }
  // A success leaves the previous error in place. Code "3" with message "No fill." is stored as "3
  // No fill."; without a code the message stands alone.
  if (!ok) c.lastError = code.empty() ? std::string(message) : std::string(code) + " " + std::string(message);
}

void AdRequestLog::Held(std::string_view adUnitId, double now, double expiresAt) {
  AdIdCounts& c = CountsOf(ids_, adUnitId);
  // Both times are set and cleared together, because IdJson tests only heldSince before it reads
  // expiresAt.
  c.heldSince = now;
  c.expiresAt = expiresAt;
}

void AdRequestLog::Released(std::string_view adUnitId) {
  AdIdCounts& c = CountsOf(ids_, adUnitId);
  c.heldSince.reset();
  c.expiresAt.reset();
}

void AdRequestLog::InitStarted(std::string_view network, double now) {
  auto& n = networks_[std::string(network)];
  n.state = "initialising";
  n.initStarted = now;
}

void AdRequestLog::InitEnded(std::string_view network, bool ok, std::vector<std::pair<std::string, std::string>> adapters,
                             double now) {
  auto& n = networks_[std::string(network)];
  n.state = ok ? "ready" : "failed";
  n.initEnded = now;
  n.adapters = std::move(adapters);
}

nlohmann::json AdRequestLog::ToJson(const AdRequestRecord& r, double now) {
  nlohmann::json j = {{"kind", r.kind}, {"format", r.format}, {"start", r.start}};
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
  return j;
}

nlohmann::json AdRequestLog::IdJson(std::string_view adUnitId, double now) const {
  nlohmann::json j;
  auto it = ids_.find(adUnitId);
  AdIdCounts c = it == ids_.end() ? AdIdCounts{} : it->second;
  j["loads"] = c.loads;
  j["fills"] = c.fills;
  j["fill_rate"] = Rate(c.fills, c.loads);
  j["show_attempts"] = c.showAttempts;
  j["shows"] = c.shows;
  j["show_rate"] = Rate(c.shows, c.showAttempts);
  j["last_error"] = c.lastError;
  if (c.heldSince) {
    // Held since 100 and expiring at 3700, at time 130 this gives age 30 and expires_in 3570; past
    // the expiry expires_in turns negative.
    j["held"] = {{"age", now - *c.heldSince}, {"expires_at", *c.expiresAt}, {"expires_in", *c.expiresAt - now}};
  } else {
    j["held"] = nullptr;
  }
  nlohmann::json requests = nlohmann::json::array();
  bool inFlight = false;
  for (const AdRequestRecord& r : requests_) {
    if (r.adUnitId != adUnitId) continue;
    requests.push_back(ToJson(r, now));
    // The network's own reloads count as loads in flight too; only shows are left out.
    inFlight = inFlight || (!r.end && r.kind != "show");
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
  nlohmann::json adapters = nlohmann::json::array();
  for (const auto& [name, status] : n.adapters) adapters.push_back({{"adapter", name}, {"status", status}});
  j["adapters"] = std::move(adapters);
  return j;
}

}  // namespace vh::sim
