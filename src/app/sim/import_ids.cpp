/*
 * Fronts the ad-id importer for the command line: the type registry is filled first, then success
 * goes to stdout, failure to stderr, and the importer's exit code is returned unchanged.
 */
#include "app/sim/import_ids.h"

#include <iostream>

#include "plugin/ads/ad_ids_import.h"
#include "app/common/game_setup.h"
#include "platform/core/text.h"

namespace vh::sim {

int RunImportIds(const std::filesystem::path& contentDir, const std::string& idsFile, const std::string& unitObject) {
  RegisterAllTypes();
  auto r = VelmoraPlugin::ImportAdIds(contentDir.empty() ? DefaultContentDir() : contentDir, idsFile, unitObject, std::cout);
  if (r.exitCode == 0) std::cout << r.message << "\n";
  else std::cerr << "hearts-sim: --import-ids: " << MessageText(r.message) << "\n";
  return r.exitCode;
}

}  // namespace vh::sim
