#pragma once

#include "kit/media/MoviePlayerController.h"

// The full-screen player of a tutorial's video: it hides its navigation bar while shown.
class VZMoviePlayerViewController : public kit::MoviePlayerViewController {
 public:
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
};
