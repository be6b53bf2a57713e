#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/capture/CaptureMetadataOutput.h"
#include "ui/base/VZBaseVC.h"

class VZPayService;
class VZSubscribeOrderPayInfo;

// "扫码支付": the camera reads a shop's pay code inside the 250-point square; an accepted code
// becomes an order ("api/add_to_order") with the user's mobile number, and the pay page opens on
// it (origin 1). Without network codes are not read and a notice replaces the scan line.
class VZScanCodeToPayVC : public VZBaseVC, public kit::CaptureMetadataOutputObjectsDelegate {
 public:
  static constexpr double kScanSide = 250;
  // The keys a pay code may not carry: they belong to the user or to the request road.
  static const std::vector<std::string>& refusedCodeKeys();

  ~VZScanCodeToPayVC() override;

  void viewDidLoad() override;
  void createModels();
  void sweepAnimation();
  void captureOutputDidOutputMetadataObjects(kit::CaptureMetadataOutput& output,
                                             const std::vector<kit::MetadataMachineReadableCodeObject>& objects,
                                             kit::CaptureConnection& connection) override;
  // Creates the order of an accepted code and moves on to the pay page.
  void executCommitOrderWith(const nlohmann::json& code);
  void showScanNotNetTips();

  // The scan square in the screen's bounds.
  static kit::Rect scanRect(const kit::Rect& bounds);
  // The order parameters of a code's text: a flat JSON object with "subscribe_func" whose values
  // are texts, numbers or null, and none of the refused keys; nothing for any other text.
  static std::optional<nlohmann::json> payCodeParameters(const std::string& text);

  const std::shared_ptr<VZPayService>& payService() const { return payService_; }
  const std::shared_ptr<kit::CaptureSession>& captureSession() const { return captureSession_; }
  const std::shared_ptr<kit::CaptureVideoPreviewLayer>& previewLayer() const { return previewLayer_; }
  const std::shared_ptr<VZSubscribeOrderPayInfo>& orderItem() const { return orderItem_; }
  const std::shared_ptr<kit::ImageView>& sweepLineView() const { return sweepLineView_; }
  const std::shared_ptr<kit::Label>& notNetLabel() const { return notNetLabel_; }
  const std::shared_ptr<kit::View>& dimmingView() const { return dimmingView_; }
  const std::shared_ptr<kit::ImageView>& frameView() const { return frameView_; }
  const std::shared_ptr<kit::Label>& hintLabel() const { return hintLabel_; }

 private:
  void setUpCamera(const kit::Rect& square);
  void setUpOverlay(const kit::Rect& square);
  bool isVisibleScreen() const;

  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::CaptureSession> captureSession_;
  std::shared_ptr<kit::CaptureMetadataOutput> captureOutput_;
  std::shared_ptr<kit::CaptureVideoPreviewLayer> previewLayer_;
  std::shared_ptr<VZSubscribeOrderPayInfo> orderItem_;
  std::shared_ptr<kit::ImageView> sweepLineView_;
  std::shared_ptr<kit::Label> notNetLabel_;
  std::shared_ptr<kit::View> dimmingView_;
  std::shared_ptr<kit::ImageView> frameView_;
  std::shared_ptr<kit::Label> hintLabel_;
};
