/*
 * Switches the purchase view, driving stage and start button in one call, through references to
 * the level's own fields, and keeps no state.
 */
#include "levels/car_purchase.h"

namespace vh {

void CarPurchaseView::ShowOwned() {
  canvas->SetActive(false);
  stage->SetActive(true);
  tapToStart->gameObject().SetActive(true);
  carUI->SetActive(false);
  camera->SetActive(false);
  extra->SetActive(false);
}

// Leaves extra as it stands; only the two owned states switch it off.
void CarPurchaseView::ShowForSale() {
  canvas->SetActive(true);
  stage->SetActive(false);
  carUI->SetActive(true);
  camera->SetActive(true);
  tapToStart->gameObject().SetActive(false);
}

void CarPurchaseView::Unlock() {
  canvas->SetActive(false);
  stage->SetActive(true);
  camera->SetActive(false);
  carUI->SetActive(false);
  extra->SetActive(false);
  tapToStart->gameObject().SetActive(true);
}

}  // namespace vh
