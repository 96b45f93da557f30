#pragma once
// Owns the progress store of the run: opens progress.db in the data directory, binds PlayerPrefs to
// it for the runtime's life and unbinds it when the runtime ends. Its --json report is "store": every
// key with its typed value.
#include <filesystem>

#include "platform/core/subsystem.h"
#include "platform/store/progress_store.h"

namespace vh {

class StoreSubsystem final : public Subsystem {
 public:
  // An empty dataDir keeps the store in memory (nothing on disk).
  explicit StoreSubsystem(const std::filesystem::path& dataDir);
  ~StoreSubsystem() override;
  StoreSubsystem(const StoreSubsystem&) = delete;
  StoreSubsystem& operator=(const StoreSubsystem&) = delete;

  [[nodiscard]] ProgressStore& store() { return store_; }
  [[nodiscard]] const ProgressStore& store() const { return store_; }

  void Report(nlohmann::json& out) const override;

 private:
  ProgressStore store_;
  ProgressStore* previous_ = nullptr;  // the binding before this store's
};

// Every key of the store with its typed value: ints as integers, floats as the shortest decimal that
// reads back as the same float, strings as strings.
nlohmann::json StoreAsJson(const ProgressStore& store);

}  // namespace vh
