// Prints, one a line, every component type the shipped game registers (RegisterAllTypes), for the
// check that no test scaffolding is among them.
#include <cstdio>

#include "app/common/game_setup.h"
#include "platform/core/reflection.h"

int main() {
  vh::RegisterAllTypes();
  for (const vh::TypeInfo* t : vh::TypeRegistry::Get().All()) std::printf("%s\n", t->name.c_str());
  return 0;
}
