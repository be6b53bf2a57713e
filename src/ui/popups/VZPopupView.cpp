#include "ui/popups/VZPopupView.h"

#include "foundation/views/VZPlainView.h"
#include "kit/core/Make.h"
#include "kit/graphics/GraphicsContext.h"
#include "kit/graphics/Renderer.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/ImageBlur.h"

namespace {

constexpr unsigned kFlexibleAll = kit::AutoresizingFlexibleLeftMargin | kit::AutoresizingFlexibleWidth |
                                  kit::AutoresizingFlexibleRightMargin | kit::AutoresizingFlexibleTopMargin |
                                  kit::AutoresizingFlexibleHeight | kit::AutoresizingFlexibleBottomMargin;

kit::Transform3D tilted() {
  kit::Transform3D t;
  t.m24 = VZPopupView::kPerspective;
  return t;
}

}  // namespace

std::shared_ptr<kit::View> VZPopupView::rootView() {
  auto window = kit::Window::keyWindow();
  auto root = window ? window->rootViewController() : nullptr;
  return root ? root->view() : nullptr;
}

kit::Rect VZPopupView::screenRect(const std::shared_ptr<kit::View>& root) {
  if (!root) return kit::Screen::main().bounds();
  kit::Size size = root->frame().size;
  const kit::AffineTransform t = root->transform();
  if (t.b != 0 && t.c != 0) std::swap(size.width, size.height);
  return {0, 0, size.width, size.height};
}

std::shared_ptr<VZPopupView> VZPopupView::popupWithView(const std::shared_ptr<kit::View>& view, bool isChangeHeight) {
  if (auto window = kit::Window::keyWindow()) window->setBackgroundColor(kit::Color::clearColor());
  auto popup = kit::make<VZPopupView>();
  const kit::Rect rect = screenRect(rootView());
  popup->initWithFrame(rect);
  popup->setUserInteractionEnabled(true);

  const kit::Rect screen = kit::Screen::main().bounds();
  popup->modalView_ = vzview::filled({0, 0, screen.size.width, screen.size.height - (isChangeHeight ? 200 : 160)},
                                     kit::Color::clearColor());

  popup->blackView_ = vzview::filled(popup->frame(), kit::Color::blackColor());
  popup->backgroundShadowView_ = vzview::filled(popup->frame(), kit::Color::blackColor());
  popup->backgroundShadowView_->setAlpha(0);
  popup->renderImage_ = kit::make<kit::ImageView>();
  popup->renderImage_->initWithFrame(popup->frame());
  popup->renderImage_->setContentMode(kit::ContentMode::ScaleToFill);
  for (const std::shared_ptr<kit::View>& v : {popup->modalView_, popup->blackView_, popup->backgroundShadowView_,
                                              std::static_pointer_cast<kit::View>(popup->renderImage_)})
    v->setAutoresizingMask(kFlexibleAll);

  if (view) popup->modalView_->addSubview(view);
  popup->addSubview(popup->blackView_);
  popup->addSubview(popup->renderImage_);
  popup->addSubview(popup->backgroundShadowView_);
  popup->addSubview(popup->modalView_);
  return popup;
}

void VZPopupView::show() {
  auto root = rootView();
  if (!root) return;  // nothing on screen to cover
  setFrame(screenRect(root));
  auto picture = imageWithView(*root);
  renderImage_->setImage(picture ? lq::applyBlur(*picture, 1.0, kit::Color::white(0.2, 0.8), 1.0) : nullptr);
  backgroundShadowView_->setAlpha(0);
  root->addSubview(self<VZPopupView>());

  const kit::Rect b = frame();
  modalView_->setCenter({b.size.width / 2, 1.5 * modalView_->frame().size.height});

  tiltAndSettle(
      0.4,
      [](VZPopupView& me) {
        const kit::Rect f = me.renderImage_->frame();
        const double w = f.size.width * 0.7, h = f.size.height * 0.7;
        me.renderImage_->setFrame({(kit::Screen::main().bounds().size.width - w) / 2, 22, w, h});
      },
      nullptr);
  slideContentTo(b.size.height / 2);
}

void VZPopupView::hide() {
  slideContentTo(1.5 * modalView_->frame().size.height);
  tiltAndSettle(
      0, [](VZPopupView& me) { me.renderImage_->setFrame(kit::Screen::main().bounds()); },
      [](VZPopupView& me) { me.removeFromSuperview(); });
}

void VZPopupView::slideContentTo(double centreY) {
  const double x = frame().size.width / 2;
  kit::View::animateWithDuration(
      0.4, 0, 0,
      [this, x, centreY] {
        modalView_->setCenter({x, centreY});
      },
      nullptr);
}

void VZPopupView::tiltAndSettle(double shade, std::function<void(VZPopupView&)> settle,
                                std::function<void(VZPopupView&)> done) {
  std::weak_ptr<VZPopupView> weak = self<VZPopupView>();
  kit::View::animateWithDuration(
      0.2, 0, 0,
      [this, shade] {
        backgroundShadowView_->setAlpha(shade);
        renderImage_->layer()->setTransform(tilted());
      },
      [weak, settle = std::move(settle), done = std::move(done)](bool) {
        auto me = weak.lock();
        if (!me) return;
        kit::View::animateWithDuration(
            0.2, 0, 0,
            [me, settle] {
              me->renderImage_->layer()->setTransform(kit::Transform3D::identity());
              settle(*me);
            },
            [weak, done](bool) {
              auto popup = weak.lock();
              if (popup && done) done(*popup);
            });
      });
}

kit::ImagePtr VZPopupView::imageWithView(kit::View& view) {
  const kit::Size size = renderImage_->frame().size;
  if (size.width <= 0 || size.height <= 0) return nullptr;
  kit::GraphicsContext::beginImageContext(size, view.isOpaque(), kit::Screen::main().scale());
  kit::ImagePtr image;
  if (auto* context = kit::GraphicsContext::current()) {
    kit::Renderer::renderLayer(*view.layer(), *context);
    image = kit::GraphicsContext::imageFromCurrentImageContext();
  }
  kit::GraphicsContext::endImageContext();
  return image;
}
