#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "tryon/designs/NailCatalogueItems.h"

// Receives the catalogue's 2D and 3D design lists.
class backModel {
 public:
  virtual ~backModel() = default;
  using List = std::vector<std::shared_ptr<NailDataWillSend>>;
  // Optional: answers false when not implemented.
  virtual bool backModelArray2D(List& designs2D, List& designs3D) {
    (void)designs2D, (void)designs3D;
    return false;
  }
};

// Reads the XML catalogue, the resource "lacquers.xml": one "nail" element per design with empty
// "id", "flag", "modelName", "textureName" and "styleName" elements whose "data" attribute holds
// the value. At the closing "lacquer" tag the 2D and 3D lists go to the delegate.
class readxml : public kit::Object {
 public:
  virtual void init();
  // Reads and parses the resource on the calling thread; the delegate hears before it returns.
  // Each parse starts from an empty record list.
  void startParser();
  // Parses a document given as bytes, as startParser does with the resource.
  void parseData(const std::string& bytes);

  // The parser's events.
  void didStartElement(const std::string& name, const std::optional<std::string>& data);
  void didEndElement(const std::string& name);

  const std::vector<std::shared_ptr<naildata>>& getNailData() const { return records_; }
  std::shared_ptr<backModel> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<backModel>& delegate) { delegate_ = delegate; }
  void setA2DNailDataWillSend(std::shared_ptr<NailDataWillSend> d) { a2D_ = std::move(d); }
  std::shared_ptr<NailDataWillSend> a3DNailDataWillSend() const { return a3D_; }
  void setA3DNailDataWillSend(std::shared_ptr<NailDataWillSend> d) { a3D_ = std::move(d); }

  // Decimal 32-bit reading: leading blanks, an optional sign, digits up to the first other
  // character; 0 without digits; saturated at the 32-bit bounds.
  static int32_t intValue(const std::optional<std::string>& text);

 private:
  void buildLists();

  std::vector<std::string> elementNames_;
  std::vector<std::shared_ptr<naildata>> records_;
  std::shared_ptr<naildata> current_;
  std::optional<std::string> pendingId_, pendingFlag_, pendingModel_, pendingTexture_, pendingStyle_;
  std::weak_ptr<backModel> delegate_;
  std::shared_ptr<NailDataWillSend> a2D_, a3D_;
};
