#pragma once
// An append-only JSON-lines record in the data directory (analytics.jsonl, attribution.jsonl): one
// JSON object a line, flushed as it is written so that a reader (or a killed process) sees every
// completed line. A file that cannot be opened is reported once; records then stay in memory only.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace vh::sim {

class JsonLinesFile {
 public:
  // An empty path records nothing on disk.
  explicit JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {}

  void Append(const nlohmann::ordered_json& record);
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::ofstream out_;
  bool failed_ = false;
};

}  // namespace vh::sim
