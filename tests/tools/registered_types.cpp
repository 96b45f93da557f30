// Prints, one a line, the name of every component type that one registration leaves in a fresh
// registry: `registered_types shipped` what the shipped game registers (RegisterAllTypes),
// `registered_types examples` what the test content's example components register. The check that no
// test scaffolding ships compares the two lists (tests/shipped_types.cmake).
#include <cstdio>
#include <string_view>

#include "app/common/game_setup.h"
#include "app/examples/example_components.h"
#include "platform/core/reflection.h"

int main(int argc, char** argv) {
  std::string_view which = argc == 2 ? argv[1] : "";
  if (which == "shipped") vh::RegisterAllTypes();
  else if (which == "examples") vh::RegisterExampleTypes();
  else {
    std::fprintf(stderr, "usage: registered_types shipped|examples\n");
    return 2;
  }
  for (const vh::TypeInfo* t : vh::TypeRegistry::Get().All())
    if (!t->name.empty() && t->name[0] != '<') std::printf("%s\n", t->name.c_str());  // not a code-only helper
  return 0;
}
