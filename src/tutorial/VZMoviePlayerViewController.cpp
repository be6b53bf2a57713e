/*
 * Fades the navigation bar out once the player has appeared and restores it before the player
 * leaves. The bar belongs to the navigation controller, so other screens would inherit alpha 0.
 */
#include "tutorial/VZMoviePlayerViewController.h"

#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"

void VZMoviePlayerViewController::viewDidAppear(bool animated) {
  kit::MoviePlayerViewController::viewDidAppear(animated);
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(0);
}

void VZMoviePlayerViewController::viewWillDisappear(bool animated) {
  kit::MoviePlayerViewController::viewWillDisappear(animated);
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(1);
}
