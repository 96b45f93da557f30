#include "platform/sim/json_lines_file.h"

#include "platform/core/log.h"

namespace vh::sim {

void JsonLinesFile::Append(const nlohmann::ordered_json& record) {
  if (path_.empty() || failed_) return;
  if (!out_.is_open()) {
    out_.open(path_, std::ios::app | std::ios::binary);
    if (!out_) {
      failed_ = true;
      Debug::LogWarningf("cannot write {}; records are kept in memory only", path_.string());
      return;
    }
  }
  // Invalid UTF-8 in a name is replaced rather than thrown: a record is never lost over its text.
  out_ << record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
  if (!out_) {
    failed_ = true;
    Debug::LogWarningf("writing {} failed; records are kept in memory only", path_.string());
  }
}

}  // namespace vh::sim
