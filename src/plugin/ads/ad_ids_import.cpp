/*
 * Writes a list of ad-unit ids into one ad unit of the JSON content without reformatting the file.
 * ImportAdIds reads the ids, collects the content files, and has Walk record a JSON pointer and an
 * object path for each ad-unit component it meets; the path must then match exactly one of them.
 * ReplaceAdIdsInText scans that file again for byte ranges, splices the new array in and compares
 * the parsed result with the expected one. The target is replaced only after all of this succeeds,
 * so a failure on the way leaves the content as it was.
 */
#include "plugin/ads/ad_ids_import.h"

#include <ostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "plugin/ads/abstract_ad.h"
#include "plugin/ads/ad_id_list.h"
#include "platform/core/content.h"
#include "platform/core/reflection.h"
#include "platform/core/safe_file.h"
#include "platform/core/text.h"

namespace vh::VelmoraPlugin {
namespace {

// A JSON value with the byte range it takes in the text, for edits that leave every other byte alone.
struct Node {
  enum class Kind { Object, Array, String, Other } kind = Kind::Other;
  std::size_t begin = 0;  // first byte of the value
  std::size_t end = 0;    // one past its last byte
  std::string text;       // a string's value (escapes other than \uXXXX decoded)
  std::vector<std::string> keys;  // an object's members: keys[i] names values[i]
  std::vector<Node> values;
  std::vector<Node> elements;

  // Gives nullptr for a missing key and also for a node that is not an object, since its keys are
  // empty, so callers need not test the kind first. With a duplicate key the first one wins. The
  // pointer refers into this node and lives no longer than it.
  [[nodiscard]] const Node* Member(std::string_view key) const {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key) return &values[i];
    return nullptr;
  }
};

// Reads JSON with // and /* */ comments, as the content loader accepts it.
class Scanner {
 public:
  // Keeps a reference to the text, which must outlive the scanner. The nodes copy their strings,
  // so a scanner on a temporary works as long as Document is called in the same expression.
  explicit Scanner(const std::string& text) : t_(text) {}

  Node Document() {
    Node n = Value(0);
    Skip();
    if (p_ != t_.size()) Fail("text after the end of the document");
    return n;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("at byte " + std::to_string(p_) + ": " + what);
  }

  // Passes over white space and comments until neither is next. A line comment stops at its
  // newline, which the next turn takes as white space; a comment at the very end of the text is
  // fine.
  void Skip() {
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++p_;
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '/') {
        while (p_ < t_.size() && t_[p_] != '\n') ++p_;
      } else if (c == '/' && p_ + 1 < t_.size() && t_[p_ + 1] == '*') {
        std::size_t close = t_.find("*/", p_ + 2);
        if (close == std::string::npos) Fail("an unclosed comment");
        p_ = close + 2;
      } else {
        break;
      }
    }
  }

  Node Value(int depth) {
    // Value, Object and Array call each other, so the depth limit keeps deeply nested input from
    // exhausting the stack.
    if (depth > 200) Fail("nested too deeply");
    Skip();
    if (p_ >= t_.size()) Fail("a value is missing");
    char c = t_[p_];
    if (c == '{') return Object(depth);
    if (c == '[') return Array(depth);
    if (c == '"') return String();
    // Numbers, true, false and null are kept only as a byte range and are not checked here. The
    // token also ends at '/', so a comment directly after a number is not taken into it.
    Node n;
    n.begin = p_;
    while (p_ < t_.size() && std::string_view(",]} \t\r\n/").find(t_[p_]) == std::string_view::npos) ++p_;
    // Reached when a delimiter stands where a value should, as in `[1,]`: after the comma the scan
    // stops at ']' without moving. Trailing commas in arrays are refused this way.
    if (p_ == n.begin) Fail("a value is missing");
    n.end = p_;
    return n;
  }

  Node String() {
    Node n;
    n.kind = Node::Kind::String;
    n.begin = p_++;
    while (p_ < t_.size() && t_[p_] != '"') {
      if (t_[p_] == '\\') {
        if (++p_ >= t_.size()) break;
        char e = t_[p_];
        n.text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
      } else {
        n.text += t_[p_];
      }
      ++p_;
    }
    if (p_ >= t_.size()) Fail("an unclosed string");
    n.end = ++p_;
    return n;
  }

  Node Object(int depth) {
    Node n;
    n.kind = Node::Kind::Object;
    n.begin = p_++;
    Skip();
    // Empty objects are handled before the loop, because the loop demands a key on every turn,
    // also after a comma.
    if (p_ < t_.size() && t_[p_] == '}') {
      n.end = ++p_;
      return n;
    }
    while (true) {
      Skip();
      if (p_ >= t_.size() || t_[p_] != '"') Fail("expected a key");
      std::string key = String().text;
      Skip();
      if (p_ >= t_.size() || t_[p_] != ':') Fail("expected ':'");
      ++p_;
      n.keys.push_back(std::move(key));
      n.values.push_back(Value(depth + 1));
      Skip();
      if (p_ < t_.size() && t_[p_] == ',') {
        ++p_;
        continue;
      }
      if (p_ < t_.size() && t_[p_] == '}') {
        n.end = ++p_;
        return n;
      }
      Fail("expected ',' or '}'");
    }
  }

  Node Array(int depth) {
    Node n;
    n.kind = Node::Kind::Array;
    n.begin = p_++;
    Skip();
    if (p_ < t_.size() && t_[p_] == ']') {
      n.end = ++p_;
      return n;
    }
    while (true) {
      n.elements.push_back(Value(depth + 1));
      Skip();
      if (p_ < t_.size() && t_[p_] == ',') {
        ++p_;
        continue;
      }
      if (p_ < t_.size() && t_[p_] == ']') {
        n.end = ++p_;
        return n;
      }
      Fail("expected ',' or ']'");
    }
  }

  const std::string& t_;
  std::size_t p_ = 0;
};

// Follows a JSON pointer: "/objects/2/components/0" goes to member "objects", element 2, member
// "components", element 0. An empty pointer gives the root, and a missing member or an index past
// the end gives nullptr. The escapes ~0 and ~1 are not decoded; the pointers Walk builds consist
// of fixed names and indices and need none.
const Node* At(const Node& root, const std::string& pointer) {
  const Node* n = &root;
  std::stringstream ss(pointer);
  std::string part;
  std::getline(ss, part, '/');  // the empty part before the first '/'
  while (std::getline(ss, part, '/')) {
    if (n->kind == Node::Kind::Object) {
      n = n->Member(part);
    } else if (n->kind == Node::Kind::Array) {
      std::size_t i = std::stoul(part);
      n = i < n->elements.size() ? &n->elements[i] : nullptr;
    } else {
      n = nullptr;
    }
    if (!n) return nullptr;
  }
  return n;
}

// Formats the array on one line if it fits in 100 characters by the estimate here: 2 for the
// brackets, and for each id its quoted length plus 2 for ", ". Four 16-character ids give 2 + 4 *
// 20 = 82 and stay on one line; five give 102 and go one to a line, two spaces deeper than
// `indent`. An empty list gives "[]".
std::string IdsText(const std::vector<std::string>& ids, const std::string& indent) {
  std::vector<std::string> quoted;
  std::size_t width = 2;
  for (const auto& id : ids) {
    quoted.push_back(nlohmann::json(id).dump());
    width += quoted.back().size() + 2;
  }
  std::string s = "[";
  if (width <= 100) {
    for (std::size_t i = 0; i < quoted.size(); ++i) s += (i ? ", " : "") + quoted[i];
    return s + "]";
  }
  for (std::size_t i = 0; i < quoted.size(); ++i) s += "\n" + indent + "  " + quoted[i] + (i + 1 < quoted.size() ? "," : "");
  return s + "\n" + indent + "]";
}

// Returns the leading spaces and tabs of the line that holds `pos`, so that a list broken over
// several lines lines up with the field it belongs to. On the first line there is no newline
// before `pos`, and the search starts at 0.
std::string IndentOfLine(const std::string& text, std::size_t pos) {
  std::size_t start = text.rfind('\n', pos);
  start = start == std::string::npos ? 0 : start + 1;
  std::size_t end = start;
  while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) ++end;
  return text.substr(start, end - start);
}

// Content files and the id file are read by the one rule for outside files: a regular file under a cap.
std::string ReadText(const std::filesystem::path& p, std::size_t cap = kMaxContentFileBytes) {
  std::string text;
  std::string why;
  if (!ReadRegularFile(p, cap, text, why)) throw std::runtime_error(p.string() + " " + why);
  return text;
}

struct Candidate {
  std::string file;     // relative to the content folder
  std::string pointer;  // of the unit's component
  std::string path;     // object path within the file
  std::string type;
};

// Visits an object and its children depth first. `pointer` locates the node for the edit, while
// `path` joins the object names for matching with what the user typed: a child "Banner" of "Ads"
// becomes "Ads/Banner".
void Walk(const Node& node, const std::string& pointer, const std::string& parentPath, const std::string& file,
          std::vector<Candidate>& out, std::set<std::string>& includes) {
  if (node.kind != Node::Kind::Object) return;
  // An object with an include is not searched itself. The named file is only noted, and
  // ImportAdIds walks it later as a file of its own, so object paths start afresh there and
  // pointers refer to the included file.
  if (const Node* inc = node.Member("include"); inc && inc->kind == Node::Kind::String) {
    includes.insert(inc->text);
    return;
  }
  const Node* name = node.Member("name");
  std::string path = parentPath.empty() ? (name ? name->text : "") : parentPath + "/" + (name ? name->text : "");
  // Components count as ad units by their registered type, derived types included. The ad types
  // must be registered before the import runs, otherwise nothing is found.
  const TypeInfo* unitType = TypeRegistry::Get().Find(typeid(AbstractAd));
  if (const Node* comps = node.Member("components"); comps && comps->kind == Node::Kind::Array) {
    for (std::size_t i = 0; i < comps->elements.size(); ++i) {
      const Node* type = comps->elements[i].Member("type");
      if (!type || type->kind != Node::Kind::String) continue;
      const TypeInfo* t = TypeRegistry::Get().Find(type->text);
      if (t && unitType && t->IsA(*unitType))
        out.push_back({file, pointer + "/components/" + std::to_string(i), path, type->text});
    }
  }
  if (const Node* children = node.Member("children"); children && children->kind == Node::Kind::Array)
    for (std::size_t i = 0; i < children->elements.size(); ++i)
      Walk(children->elements[i], pointer + "/children/" + std::to_string(i), path, file, out, includes);
}

}  // namespace

std::string ReplaceAdIdsInText(const std::string& text, const std::string& componentPointer,
                               const std::vector<std::string>& ids) {
  Node root = Scanner(text).Document();
  const Node* comp = At(root, componentPointer);
  // A component without any member is refused too: the branch that adds the field needs a last
  // value to put it after.
  if (!comp || comp->kind != Node::Kind::Object || comp->values.empty())
    throw std::runtime_error("no component at " + componentPointer);
  std::string edited;
  if (const Node* current = comp->Member("adIds")) {
    std::string indent = IndentOfLine(text, current->begin);
    edited = text.substr(0, current->begin) + IdsText(ids, indent) + text.substr(current->end);
  } else {
    // The new field goes directly after the last value, so `"x": 1` becomes `"x": 1, "adIds":
    // [...]`, and whatever followed that value, a comment or the closing brace, still follows.
    const Node& last = comp->values.back();
    std::string indent = IndentOfLine(text, last.begin);
    edited = text.substr(0, last.end) + ", \"adIds\": " + IdsText(ids, indent) + text.substr(last.end);
  }
  // The edit must mean exactly "this component's adIds are now ids" and nothing else.
  nlohmann::json before = ParseJsonWithComments(text, "before");
  nlohmann::json after = ParseJsonWithComments(edited, "after");
  nlohmann::json expected = before;
  // Setting the field on the parsed original gives the only result accepted. The comparison sees
  // values, not layout; that comments and spacing survive is due to the splicing above.
  expected[nlohmann::json::json_pointer(componentPointer)]["adIds"] = ids;
  if (after != expected) throw std::runtime_error("the edit would change more than the unit's adIds; nothing written");
  return edited;
}

ImportIdsResult ImportAdIds(const std::filesystem::path& contentDir, const std::filesystem::path& idsFile,
                            const std::string& unitObject, std::ostream& log) {
  ImportIdsResult r;
  // Every failure leaves through here, with exit code 2 and a message. The file, place and id
  // count are filled in only after the write, so they keep their defaults.
  auto fail = [&r](std::string what) {
    r.exitCode = 2;
    r.message = std::move(what);
    return r;
  };
  std::vector<std::string> ids;
  try {
    for (const AdIdLine& l : ParseAdIdLines(ReadText(idsFile, kAdIdFileCap))) {
      // The content is UTF-8 JSON: an id with another byte could not be written into it.
      if (!IsValidUtf8(l.trimmed))
        return fail(fmt::format("{}:{}: the id '{}' is not valid UTF-8; nothing written", idsFile.string(), l.line,
                                TextExcerpt(l.trimmed)));
      log << "Banner ID Added To List : " << l.asRead << "\n";
      ids.push_back(l.trimmed);
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }

  // The files to look through: the project's scenes, what they include, and the templates.
  std::vector<std::string> files;
  std::set<std::string> seen, sceneFiles;
  try {
    nlohmann::json project =
        ParseJsonWithComments(ReadText(PathInsideContent(contentDir, "project.json", "file")), "project.json");
    for (const auto& s : project.value("scenes", nlohmann::json::array()))
      if (s.is_string()) {
        files.push_back("scenes/" + s.get<std::string>() + ".json");
        sceneFiles.insert(files.back());
      }
    for (const auto& t : project.value("templates", nlohmann::json::array()))
      if (t.is_string()) files.push_back("templates/" + t.get<std::string>() + ".json");
  } catch (const std::exception& e) {
    return fail(std::string("content: ") + e.what());
  }

  std::vector<Candidate> units;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A copy, not a reference: includes are appended to `files` at the end of this loop, which may
    // reallocate it. The loop runs by index for the same reason, and so reaches the files added on
    // the way.
    const std::string file = files[i];
    // Each file is searched once. This ends include cycles, and it keeps a file included from two
    // scenes from listing its units twice and making the name look ambiguous.
    if (!seen.insert(file).second) continue;
    std::set<std::string> includes;
    try {
      // Scene and template names and includes come from the content itself: none may leave the folder.
      Node root = Scanner(ReadText(PathInsideContent(contentDir, file, "file"))).Document();
      const Node* objects = root.Member("objects");
      // A scene keeps its objects in an "objects" array. Templates and included files are
      // themselves one object, so they are walked from the root.
      if (sceneFiles.count(file) && objects && objects->kind == Node::Kind::Array)
        for (std::size_t k = 0; k < objects->elements.size(); ++k)
          Walk(objects->elements[k], "/objects/" + std::to_string(k), "", file, units, includes);
      else
        Walk(root, "", "", file, units, includes);
    } catch (const std::exception& e) {
      return fail(file + ": " + e.what());
    }
    for (const auto& inc : includes)
      if (inc.find("..") == std::string::npos && !inc.empty() && inc.front() != '/') files.push_back(inc);
  }

  std::vector<Candidate> matches;
  // A match is the whole path or its end from a '/' on. "Banner" matches "Ads/Banner", where the
  // character before the tail is '/', but not "Ads/MyBanner", where it is 'y'.
  for (const Candidate& c : units)
    if (c.path == unitObject || (c.path.size() > unitObject.size() &&
                                 c.path.compare(c.path.size() - unitObject.size(), unitObject.size(), unitObject) == 0 &&
                                 c.path[c.path.size() - unitObject.size() - 1] == '/'))
      matches.push_back(c);
  if (matches.empty()) return fail("no object '" + unitObject + "' with an ad unit in the project's scenes and templates");
  if (matches.size() > 1) {
    std::string list;
    for (const auto& m : matches) list += "\n  " + m.file + ": " + m.path + " (" + m.type + ")";
    return fail("'" + unitObject + "' names more than one ad unit; give more of its path:" + list);
  }

  const Candidate& unit = matches.front();
  std::filesystem::path target;
  try {
    target = PathInsideContent(contentDir, unit.file, "file");
    std::string edited = ReplaceAdIdsInText(ReadText(target), unit.pointer, ids);
    // A new, uniquely named file beside the scene, renamed over it: never through a planted link.
    std::string why;
    if (!ReplaceFile(target, edited, why)) throw std::runtime_error(target.string() + ": cannot be written (" + why + ")");
  } catch (const std::exception& e) {
    return fail(unit.file + ": " + e.what());
  }
  r.file = unit.file;
  r.place = unit.pointer;
  r.ids = ids.size();
  r.message = "Imported " + std::to_string(ids.size()) + " id(s) into " + unit.file + " " + unit.pointer + " (" +
              unit.path + ", " + unit.type + ")";
  if (ids.empty()) r.message += "; the file held no valid ad-unit id, so the list is now empty";
  return r;
}

}  // namespace vh::VelmoraPlugin
