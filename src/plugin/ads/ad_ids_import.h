#pragma once
// The authoring tool behind `hearts-sim --import-ids FILE UNIT_OBJECT`: an ad unit's AssignIds run
// on the content files. FILE is a text file of ad-unit ids, one a line (kept as AssignIds keeps them:
// trimmed 16-character MAX ids and 38-character "ca-app-pub" AdMob ids, in file order); UNIT_OBJECT
// is the unit's object, by name or by the end of its path ("HybridAdManager/AppLovinMax_Banner").
//
// The tool looks through the scenes of the project, the files they include and the templates for the
// one object of that name that carries an ad unit, and replaces the text of that unit's "adIds" (or
// adds the field) in place: every other byte of the file, its comments and layout included, stays as
// it was. Before writing it checks that the edited file still parses and differs from the old one in
// that one field only, then replaces the file in one rename.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace vh::VelmoraPlugin {

struct ImportIdsResult {
  int exitCode = 0;  // 0: written; 2: bad input (message says why)
  std::string message;
  std::filesystem::path file;  // the content file edited
  std::string place;           // JSON pointer of the unit's component
  std::size_t ids = 0;
};

// `log` gets the "Banner ID Added To List : " lines, as AssignIds prints them.
ImportIdsResult ImportAdIds(const std::filesystem::path& contentDir, const std::filesystem::path& idsFile,
                            const std::string& unitObject, std::ostream& log);

// The edit itself, on one file's text: the component at `componentPointer` gets `ids` as its adIds.
// Throws std::runtime_error when the text does not hold such a component.
std::string ReplaceAdIdsInText(const std::string& text, const std::string& componentPointer,
                               const std::vector<std::string>& ids);

}  // namespace vh::VelmoraPlugin
