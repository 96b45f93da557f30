#pragma once
// A content folder made of copies of some folders of the built-in content and one empty
// scene, for tests of one kind of asset that should not depend on every scene of the game loading.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/content.h"

namespace vh::test {

class ContentSubset {
 public:
  // folders: names under the built-in content dir ("materials", "audio", ...).
  ContentSubset(const std::filesystem::path& builtIn, std::initializer_list<const char*> folders) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vh-content-XXXXXX").string();
    if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
    std::filesystem::create_directories(dir_ / "scenes");
    std::ofstream(dir_ / "project.json") << R"({"scenes": ["Empty"]})";
    std::ofstream(dir_ / "scenes" / "Empty.json") << R"({"objects": []})";
    // Copied, not linked: the loader refuses links that lead out of the content folder.
    for (const char* f : folders)
      std::filesystem::copy(builtIn / f, dir_ / f, std::filesystem::copy_options::recursive);
  }
  ~ContentSubset() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ContentSubset(const ContentSubset&) = delete;
  ContentSubset& operator=(const ContentSubset&) = delete;

  [[nodiscard]] std::shared_ptr<const Content> Load() const { return Content::Load(dir_); }
  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
};

}  // namespace vh::test
