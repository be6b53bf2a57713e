#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"

namespace lq {

// Where an image came from.
enum class ImageCacheType { None = 0, Disk = 1, Memory = 2 };

// The image cache: a memory cache (least recently used first out, bounded by pixel bytes) over a
// disk cache of one file per key in a folder under the caches folder. Disk writes run on a serial
// queue of its own; a key stored a moment ago reads back at once. A file that does not decode
// reads as missing and is removed. Safe from any thread.
class ImageCache {
 public:
  // The application's cache, under Library/Caches/ImageCache/default.
  static std::shared_ptr<ImageCache> sharedImageCache();
  explicit ImageCache(std::string diskCachePath);
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  const std::string& diskCachePath() const { return diskPath_; }
  // The file of a key (its MD5 in hexadecimal).
  std::string defaultCachePathForKey(const std::string& key) const;

  // Keeps the image in memory and, when asked, on disk: the bytes as downloaded when given,
  // else the image as PNG.
  void storeImage(const kit::ImagePtr& image, const std::string& key, bool toDisk = true);
  void storeImage(const kit::ImagePtr& image, std::optional<std::string> data, const std::string& key, bool toDisk);

  kit::ImagePtr imageFromMemoryCacheForKey(const std::string& key) const;
  // Memory first, then the disk (read on the calling thread); a disk hit is kept in memory.
  kit::ImagePtr imageFromDiskCacheForKey(const std::string& key);
  // Memory first, then the disk on the cache's queue; `done` runs on the main loop.
  void queryDiskCacheForKey(const std::string& key, std::function<void(kit::ImagePtr, ImageCacheType)> done);
  bool diskImageExistsWithKey(const std::string& key) const;

  void removeImageForKey(const std::string& key, bool fromDisk = true);
  void clearMemory();
  // Removes every file of the disk cache (the folder stays).
  void clearDisk();
  // Removes files older than the longest age, then the oldest ones while the folder is larger
  // than the size limit (when one is set). Runs on the cache's queue.
  void cleanDisk();

  uint64_t getSize() const;
  size_t getDiskCount() const;

  double maxCacheAge() const { return maxCacheAge_; }
  void setMaxCacheAge(double seconds) { maxCacheAge_ = seconds; }
  uint64_t maxCacheSize() const { return maxCacheSize_; }
  void setMaxCacheSize(uint64_t bytes) { maxCacheSize_ = bytes; }
  uint64_t maxMemoryCost() const;
  void setMaxMemoryCost(uint64_t bytes);
  uint64_t memoryCost() const;

  // Waits until the disk writes and clean-ups asked for so far are done (tests, shutdown).
  bool waitForDisk(double seconds = 10.0);

  // The scale a key's picture is read at: 2 or 3 for names ending in "@2x"/"@3x" (before the
  // extension), else 1.
  static double scaleForKey(const std::string& key);

 private:
  struct Memory;
  struct Disk;
  void onMemoryWarning();

  std::string diskPath_;
  std::shared_ptr<kit::Queue> io_;
  std::shared_ptr<Memory> memory_;
  // The files and the writes waiting on the queue, shared with the queue's tasks.
  std::shared_ptr<Disk> disk_;
  double maxCacheAge_ = 7 * 24 * 3600.0;
  uint64_t maxCacheSize_ = 0;
};

}  // namespace lq
