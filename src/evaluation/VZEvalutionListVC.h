#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZEvalutionItem;
class VZEvalutionListVCDelegate;
class VZShopService;

// One list of the evaluations page: the evaluations of a shop, goods or group deal
// (`evalutionType` 0, 1, 2), all of them or only the good, neutral or bad ones (`listType` 0 to
// 3), ten a page, with pull-to-refresh and load-more.
class VZEvalutionListVC : public VZTableBaseVC {
 public:
  virtual void initWithEvaltionType(uint64_t evalutionType, uint64_t listType);

  void viewDidLoad() override;
  void createModel() override;
  void startRefresh() override;
  void loadData() override;
  void loadMoreData() override;
  void showEmptyView(const std::optional<std::string>& text, bool isShow) override;

  // The request's parameters: the id under the type's key and the list's kind.
  nlohmann::json getDisParames() const;

  int64_t numberOfRowsInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) override;

  uint64_t evalutionType() const { return evalutionType_; }
  std::shared_ptr<VZEvalutionListVCDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZEvalutionListVCDelegate> d) { delegate_ = std::move(d); }
  const std::string& keyWord() const { return keyWord_; }
  void setKeyWord(std::string keyWord) { keyWord_ = std::move(keyWord); }
  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  const std::vector<std::shared_ptr<VZEvalutionItem>>& dataArray() const { return dataArray_; }

 private:
  void request(bool loadMore);
  // The error of a failed page, shown only when this list is its navigation's visible screen.
  void showErrorIfVisible(const std::optional<kit::Error>& error, const nlohmann::json& response);

  uint64_t evalutionType_ = 0;
  uint64_t listType_ = 0;
  std::weak_ptr<VZEvalutionListVCDelegate> delegate_;
  std::string keyWord_;
  std::shared_ptr<VZShopService> shopService_;
  std::vector<std::shared_ptr<VZEvalutionItem>> dataArray_;
};
