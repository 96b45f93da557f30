/*
 * Looks up the MAX SDK on each call; null without a runtime.
 */
#include "platform/sdk/max.h"

#include "platform/core/runtime.h"

namespace vh::sdk::max {

MaxSdk* Current() {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt ? rt->GetSubsystem<MaxSdk>() : nullptr;
}

}  // namespace vh::sdk::max
