#pragma once
// Banners and MRECs on screen share the screen's edges: two views anchored to the same edge (top,
// centre or bottom) would cover each other. A view asked to show while another view on its edge is
// on screen waits hidden, and is shown once that one goes (hidden, destroyed, out of ads, gone). The
// first view up keeps its place: a banner that loads late does not land on the start-up MREC.
namespace vh::VelmoraPlugin {

class AbstractAd;

enum class ScreenEdge { Top, Centre, Bottom };

// What a view unit gives the overlap rule.
class OverlappingView {
 public:
  virtual ~OverlappingView() = default;
  [[nodiscard]] virtual ScreenEdge Edge() const = 0;
  // The view has an ad and was asked to show: it covers its edge.
  [[nodiscard]] virtual bool Covering() const = 0;
  // The edge is free again: show the waiting view now.
  virtual void ShowWaiting() = 0;
};

class ViewOverlap {
 public:
  // The view wants to show: true when its edge is free (show it), false when it must wait hidden.
  static bool RequestShow(OverlappingView& view);
  // The view no longer wants to show (a hide or destroy request): it stops waiting, and views that
  // waited for its edge are shown.
  static void Withdraw(OverlappingView& view);
  // The view stopped covering its edge (it lost its ad): views that waited for the edge are shown.
  static void Released(const OverlappingView& view);
  // The view's ad loaded: false when another view now covers its edge (it waits hidden).
  static bool Loaded(const OverlappingView& view);
  // The unit goes: forgotten, and views that waited for its edge are shown.
  static void Forget(const OverlappingView& view);
  [[nodiscard]] static bool Waiting(const OverlappingView& view);
};

}  // namespace vh::VelmoraPlugin
