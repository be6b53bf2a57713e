#pragma once

#include <memory>

namespace kit {
class View;
}

// How the booking's two time sheets (VZSelectTimeView at the shop, VZSelectTimeOfHomeView at
// home) come and go: a white panel `height` high slides over a dimmed backdrop, both spanning
// the sheet.
namespace vztimesheet {

// Puts the sheet on the window, then slides the panel up to the sheet's bottom while the backdrop
// fades in, over `duration`.
void show(kit::View& window, const std::shared_ptr<kit::View>& sheet, const std::shared_ptr<kit::View>& panel,
          const std::shared_ptr<kit::View>& backdrop, double height, double duration);
// Slides the panel below the sheet while the backdrop fades out; the sheet leaves its window when
// that ends (the window holds the sheet until then; the completion does not).
void hide(const std::shared_ptr<kit::View>& sheet, const std::shared_ptr<kit::View>& panel,
          const std::shared_ptr<kit::View>& backdrop, double height, double duration);

}  // namespace vztimesheet
