#pragma once
// The game's content: the project file (scene list, layers, templates), scenes and templates as JSON
// (comments allowed). Everything is parsed and checked when the content is loaded, so a bad file is
// reported with its path, the place inside it and what is wrong before the game starts.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/codec.h"

namespace vh {

class Runtime;
class GameObject;
class ContentBuilder;
struct Blueprint;

class Content {
 public:
  // Loads and checks everything under dir; throws ContentError("file: place: message").
  static std::shared_ptr<const Content> Load(const std::filesystem::path& dir);
  // The same from files held in memory (relative path -> text), for tools and fuzzing.
  static std::shared_ptr<const Content> LoadFromMemory(const std::map<std::string, std::string>& files);

  [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
  [[nodiscard]] const std::vector<std::string>& sceneNames() const { return scenes_; }
  [[nodiscard]] const std::string& bootScene() const { return scenes_.front(); }
  [[nodiscard]] bool HasScene(std::string_view name) const;
  [[nodiscard]] bool HasTemplate(std::string_view name) const;
  // Layer number of a layer name from the project file; -1 if unknown.
  [[nodiscard]] int LayerOf(std::string_view name) const;
  [[nodiscard]] std::string LayerName(int layer) const;
  // Settings (content/settings.json); null when absent.
  [[nodiscard]] const nlohmann::json& settings() const { return settings_; }
  // Any other JSON file under the content folder, parsed with comments; throws ContentError.
  [[nodiscard]] nlohmann::json ReadJson(const std::filesystem::path& relative) const;

  // Builds a scene's root objects, detached (no lifecycle yet); the runtime attaches them.
  std::vector<GameObject*> BuildScene(Runtime& rt, std::string_view name) const;
  GameObject& BuildTemplate(Runtime& rt, std::string_view name) const;

  // A value made from this content's files once and shared by every later load of the same name
  // (an animator controller): `make` runs again only while it fails (throws). Values of one kind
  // (a type's own word, "animator controller") share a table.
  template <class T, class Make>
  std::shared_ptr<const T> Shared(std::string_view kind, std::string_view name, Make make) const {
    auto table = shared_.find(kind);
    if (table == shared_.end()) table = shared_.emplace(std::string(kind), SharedTable()).first;
    if (auto it = table->second.find(name); it != table->second.end()) return std::static_pointer_cast<const T>(it->second);
    std::shared_ptr<const T> made = make();
    table->second.emplace(std::string(name), made);
    return made;
  }

  // The content loaded by the running runtime (for layer names in field loaders).
  static const Content* Current();

 private:
  struct File {
    std::filesystem::path path;  // relative to dir_
    nlohmann::json json;
  };
  const File& ParsedFile(const std::filesystem::path& relative) const;
  static std::shared_ptr<const Content> Finish(std::shared_ptr<Content> c);
  // Builds every scene and template once without a runtime (objects owned by the builder).
  void Check();
  std::function<const nlohmann::json&(const std::filesystem::path&)> Files() const;
  void BuildSceneWith(ContentBuilder& b, std::string_view name) const;
  GameObject& BuildTemplateWith(ContentBuilder& b, std::string_view name) const;
  // Builds from a blueprint the check made; false when there is none.
  bool BuildFromBlueprint(ContentBuilder& b, const std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>>& from,
                          std::string_view name) const;

  std::filesystem::path dir_;
  std::vector<std::string> scenes_;
  std::map<std::string, std::string, std::less<>> sceneFiles_;
  std::map<std::string, std::string, std::less<>> templateFiles_;
  std::map<std::string, int, std::less<>> layers_;
  nlohmann::json settings_;
  mutable std::map<std::string, File> files_;
  using SharedTable = std::map<std::string, std::shared_ptr<const void>, std::less<>>;
  mutable std::map<std::string, SharedTable, std::less<>> shared_;
  // Each scene and template as the check at load built it (objects, values, components and their
  // fields' content, in build order): a load replays it instead of walking the JSON again.
  std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>> sceneBlueprints_;
  std::map<std::string, std::shared_ptr<const Blueprint>, std::less<>> templateBlueprints_;
  const std::map<std::string, std::string>* memory_ = nullptr;  // only while loading from memory
};

// `p` (relative to the content folder `dir`, or absolute) as a path inside `dir` once ".." and
// symbolic links are resolved; throws ContentError("<what> '<p>' must stay inside the content
// folder") otherwise.
std::filesystem::path PathInsideContent(const std::filesystem::path& dir, const std::filesystem::path& p,
                                        const std::string& what);

// Parses JSON text with comments; a syntax error names the line and column. Nesting deeper than
// kMaxJsonDepth arrays and objects is refused the same way.
inline constexpr int kMaxJsonDepth = 256;
nlohmann::json ParseJsonWithComments(std::string_view text, const std::string& fileForMessages);

}  // namespace vh
