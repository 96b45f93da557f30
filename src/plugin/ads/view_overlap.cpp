#include "plugin/ads/view_overlap.h"

#include <algorithm>
#include <vector>

namespace vh::VelmoraPlugin {
namespace {

struct Slot {
  OverlappingView* view;
  ScreenEdge edge;  // kept: a unit that goes cannot be asked any more
  bool waiting;
};

// Every view that asked to show and was not hidden since, in the order they asked. Main thread
// only; a unit leaves it when it goes.
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots;
  return slots;
}

auto Find(const OverlappingView& view) {
  return std::find_if(Slots().begin(), Slots().end(), [&](const Slot& s) { return s.view == &view; });
}

bool EdgeTaken(const OverlappingView& by, ScreenEdge edge) {
  for (const Slot& s : Slots())
    if (s.view != &by && !s.waiting && s.edge == edge && s.view->Covering()) return true;
  return false;
}

// Shows, in the order they asked, the waiting views of `edge` while the edge stays free.
void Wake(ScreenEdge edge) {
  for (std::size_t i = 0; i < Slots().size(); ++i) {
    Slot& s = Slots()[i];
    if (!s.waiting || s.edge != edge || EdgeTaken(*s.view, edge)) continue;
    s.waiting = false;
    OverlappingView* v = s.view;
    v->ShowWaiting();  // may change the slots: look the rest up again
    if (v->Covering()) return;
  }
}

}  // namespace

bool ViewOverlap::RequestShow(OverlappingView& view) {
  bool free = !EdgeTaken(view, view.Edge());
  auto it = Find(view);
  if (it == Slots().end()) Slots().push_back(Slot{&view, view.Edge(), !free});
  else it->waiting = !free;
  return free;
}

void ViewOverlap::Withdraw(OverlappingView& view) { Forget(view); }

void ViewOverlap::Released(const OverlappingView& view) {
  if (auto it = Find(view); it != Slots().end()) Wake(it->edge);
}

void ViewOverlap::Forget(const OverlappingView& view) {
  auto it = Find(view);
  if (it == Slots().end()) return;
  ScreenEdge edge = it->edge;
  Slots().erase(it);
  Wake(edge);
}

bool ViewOverlap::Loaded(const OverlappingView& view) {
  auto it = Find(view);
  if (it == Slots().end() || it->waiting) return it == Slots().end();
  if (!EdgeTaken(view, it->edge)) return true;
  it->waiting = true;
  return false;
}

bool ViewOverlap::Waiting(const OverlappingView& view) {
  auto it = Find(view);
  return it != Slots().end() && it->waiting;
}

}  // namespace vh::VelmoraPlugin
