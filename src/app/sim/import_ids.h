#pragma once
// `hearts-sim --import-ids FILE UNIT_OBJECT [--content DIR]`: writes the ad-unit ids of a text file
// into one unit's adIds in the content (ads/ad_ids_import.h says how).
#include <filesystem>
#include <string>

namespace vh::sim {

// Registers the types, imports, prints what it did; returns the exit code (0, or 2 for bad input).
// contentDir empty: the built-in content folder.
int RunImportIds(const std::filesystem::path& contentDir, const std::string& idsFile, const std::string& unitObject);

}  // namespace vh::sim
