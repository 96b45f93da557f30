#include "platform/sim/sdk_callback_queue.h"

#include <algorithm>

#include "platform/core/guard.h"

namespace vh::sim {

void SdkCallbackQueue::Post(double delay, std::function<void()> fn, std::string what) {
  entries_.push_back(Entry{clock_.realtime + std::max(0.0, delay), seq_++, clock_.frameCount, std::move(fn), std::move(what)});
}

void SdkCallbackQueue::RunDue() {
  // Take the due ones out first: what they post goes into entries_ and waits for the next frame.
  std::vector<Entry> due;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->due <= clock_.realtime + 1e-9 && it->frame < clock_.frameCount) {
      due.push_back(std::move(*it));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Entry& e : due) Guarded(e.what, e.fn);
}

}  // namespace vh::sim
