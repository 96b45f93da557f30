#pragma once
// The AdMob start-up both ad managers run: events raised on the main thread, then initialisation,
// whose answer reaches the manager only while it is alive; and the adapter report of that answer.
#include "platform/core/object.h"
#include "platform/sdk/admob.h"

namespace vh::VelmoraPlugin {

template <class Manager>
void StartAdMob(Manager& manager) {
  auto* admob = sdk::admob::Current();
  if (!admob) return;
  admob->SetRaiseAdEventsOnMainThread(true);
  Ref<Manager> self(&manager);
  admob->Initialize([self](const sdk::admob::InitializationStatus* status) {
    if (Manager* m = self.get()) m->OnAdMobInitialized(status);
  });
}

// Logs each adapter's state; false, with the error line, when initialisation failed.
bool ReportAdMobAdapters(const sdk::admob::InitializationStatus* status);

}  // namespace vh::VelmoraPlugin
