/*
 * Keeps decoded pictures in memory in front of a folder of files, each side behind its own mutex.
 * A store puts the picture in memory and its bytes in a map of pending writes, then queues the
 * file write; a disk read looks at the pending bytes before the file, so it does not depend on the
 * queue having caught up. Pictures found on disk are decoded outside the locks and put back in
 * memory. Queued tasks share ownership of the two sides and do not use the cache object itself.
 */
#include "lq/images/ImageCache.h"

#include <openssl/evp.h>

#include <algorithm>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "kit/core/Notification.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Application.h"
#include "lq/Requests.h"

namespace lq {
namespace {

namespace stdfs = std::filesystem;

// MD5 gives 16 bytes, so any key, slashes and all, becomes a file name of 32 characters. The high
// half of a byte comes first: 0xA7 turns into "a7".
std::string md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(digits[digest[i] >> 4]);
    out.push_back(digits[digest[i] & 0xF]);
  }
  return out;
}

// Counts 4 bytes a pixel, so 1000 by 500 pixels cost 2,000,000. Both sides are widened before
// multiplying so that a large picture does not overflow an int.
uint64_t costOf(const kit::Image& image) {
  return static_cast<uint64_t>(image.pixelWidth()) * static_cast<uint64_t>(image.pixelHeight()) * 4;
}

}  // namespace

// Under mu, order and entries hold the same keys, and cost is the sum of the entries' costs. Each
// entry keeps the iterator of its node in order, which makes moving or erasing it cheap.
struct ImageCache::Memory {
  mutable std::mutex mu;
  struct Entry {
    kit::ImagePtr image;
    uint64_t cost = 0;
    std::list<std::string>::iterator order;
  };
  std::list<std::string> order;  // most recently used first
  std::unordered_map<std::string, Entry> entries;
  uint64_t cost = 0;
  uint64_t limit = 64ull << 20;

  void put(const std::string& key, kit::ImagePtr image) {
    std::lock_guard lock(mu);
    // An earlier entry of the key goes first; otherwise its cost would be counted twice and its
    // node would stay in order.
    eraseLocked(key);
    uint64_t c = costOf(*image);
    order.push_front(key);
    entries[key] = Entry{std::move(image), c, order.begin()};
    // With a limit of 100, adding a cost of 50 to an entry of 60 makes 110, so the older one is
    // dropped and 50 remains.
    cost += c;
    // The newest entry always stays, even when it alone is over the limit.
    while (cost > limit && order.size() > 1) eraseLocked(order.back());
  }
  kit::ImagePtr get(const std::string& key) {
    std::lock_guard lock(mu);
    auto it = entries.find(key);
    if (it == entries.end()) return nullptr;
    // Moves the node to the front without copying it, so the iterator stored in the entry stays
    // valid.
    order.splice(order.begin(), order, it->second.order);
    return it->second.image;
  }
  // The caller must hold mu. An unknown key is ignored.
  void eraseLocked(const std::string& key) {
    auto it = entries.find(key);
    if (it == entries.end()) return;
    cost -= it->second.cost;
    // The key may be the very string in this node, as put passes order.back(), so it must not be
    // read after this line; the entry is therefore erased by iterator.
    order.erase(it->second.order);
    entries.erase(it);
  }
  void erase(const std::string& key) {
    std::lock_guard lock(mu);
    eraseLocked(key);
  }
  void clear() {
    std::lock_guard lock(mu);
    entries.clear();
    order.clear();
    cost = 0;
  }
};

// The disk side. Writes wait in `pending` until the queue writes them; a write is skipped when
// its key was removed or stored again meanwhile. File changes happen under the lock.
struct ImageCache::Disk {
  // Guards the pending writes, the generation counter and the changes to files together.
  std::mutex mu;
  std::string folder;
  struct Write {
    uint64_t generation = 0;
    std::string data;
  };
  // Holds at most one write per key: a newer store replaces the bytes of an older one.
  std::map<std::string, Write> pending;
  // One counter serves all keys, so a number is not used twice, even after a key was removed and
  // stored again.
  uint64_t generation = 0;

  std::string pathFor(const std::string& key) const { return folder + "/" + md5Hex(key); }

  // The bytes of a key: a waiting write, else the file.
  std::optional<std::string> read(const std::string& key) {
    std::lock_guard lock(mu);
    if (auto it = pending.find(key); it != pending.end()) return it->second.data;
    return kit::fs::readFile(pathFor(key));
  }

  void write(const std::string& key, uint64_t gen) {
    std::lock_guard lock(mu);
    auto it = pending.find(key);
    // If a key is stored as generation 4 and again as 5, the first task finds 5 and leaves, and
    // the second writes the file.
    if (it == pending.end() || it->second.generation != gen) return;
    kit::fs::createDirectory(folder, true);
    kit::fs::writeFileAtomic(pathFor(key), it->second.data);
    pending.erase(it);
  }

  void remove(const std::string& key) {
    std::lock_guard lock(mu);
    // Dropping the pending entry also cancels the queued write, which will find nothing under its
    // key.
    pending.erase(key);
    kit::fs::remove(pathFor(key));
  }

  // Removes a file that did not decode, unless the key was stored again meanwhile.
  void removeCorrupt(const std::string& key, const std::string& bytes) {
    std::lock_guard lock(mu);
    if (auto it = pending.find(key); it != pending.end()) {
      // Different bytes come from a newer store, which must keep its pending write.
      if (it->second.data != bytes) return;
      pending.erase(it);
    }
    kit::fs::remove(pathFor(key));
  }

  void clear() {
    std::lock_guard lock(mu);
    // Tasks already queued find no entry afterwards, so they cannot bring old files back.
    pending.clear();
    kit::fs::remove(folder);
    kit::fs::createDirectory(folder, true);
  }

  // Works in two passes: files past maxAge go while the folder is listed, then the size limit
  // applies to what is left. Age counts from a file's last write.
  void clean(double maxAge, uint64_t maxSize) {
    std::lock_guard lock(mu);
    std::error_code ec;
    struct File {
      stdfs::path path;
      stdfs::file_time_type time;
      uint64_t size;
    };
    std::vector<File> files;
    uint64_t total = 0;
    auto now = stdfs::file_time_type::clock::now();
    auto oldest =
        now - std::chrono::duration_cast<stdfs::file_time_type::duration>(std::chrono::duration<double>(maxAge));
    // With the error code given, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : stdfs::directory_iterator(folder, ec)) {
      if (!entry.is_regular_file(ec)) continue;
      auto time = entry.last_write_time(ec);
      if (time < oldest) {
        stdfs::remove(entry.path(), ec);
        continue;
      }
      uint64_t size = entry.file_size(ec);
      files.push_back({entry.path(), time, size});
      total += size;
    }
    if (maxSize == 0 || total <= maxSize) return;
    // Oldest first, down to half the limit.
    std::sort(files.begin(), files.end(), [](const File& a, const File& b) { return a.time < b.time; });
    // With a limit of 100 and files of 50, 40 and 30, oldest first, the total of 120 drops to 70
    // and then 30, where it is under 50 and the loop ends. Going to half leaves room before the
    // next trim.
    for (const File& f : files) {
      if (total <= maxSize / 2) break;
      // Only a file that was really removed lowers the total.
      if (stdfs::remove(f.path, ec)) total -= f.size;
    }
  }
};

std::shared_ptr<ImageCache> ImageCache::sharedImageCache() {
  return kit::Singleton<ImageCache>::get(
      [] { return std::make_shared<ImageCache>(kit::fs::join(kit::Sandbox::caches(), "ImageCache/default")); });
}

ImageCache::ImageCache(std::string diskCachePath)
    : diskPath_(std::move(diskCachePath)),
      io_(kit::Queue::serial("lq.imagecache.io")),
      memory_(std::make_shared<Memory>()),
      disk_(std::make_shared<Disk>()) {
  // The folder is not created here; the first write does that.
  disk_->folder = diskPath_;
  kit::NotificationCenter::defaultCenter().addObserver(this, kit::kApplicationDidReceiveMemoryWarningNotification,
                                                       [this](const kit::Notification&) { onMemoryWarning(); });
}

ImageCache::~ImageCache() {
  // The observer captured this, so it has to go before the members do.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  io_->waitIdle();
}

std::string ImageCache::defaultCachePathForKey(const std::string& key) const {
  return disk_->pathFor(key);
}

double ImageCache::scaleForKey(const std::string& key) {
  std::string name = key;
  if (size_t q = name.find_first_of("?#"); q != std::string::npos) name.resize(q);
  if (size_t dot = name.rfind('.'); dot != std::string::npos && name.find('/', dot) == std::string::npos) {
    name.resize(dot);
  }
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "@2x") == 0) return 2;
  if (name.size() >= 3 && name.compare(name.size() - 3, 3, "@3x") == 0) return 3;
  return 1;
}

void ImageCache::storeImage(const kit::ImagePtr& image, const std::string& key, bool toDisk) {
  storeImage(image, std::nullopt, key, toDisk);
}

void ImageCache::storeImage(const kit::ImagePtr& image, std::optional<std::string> data, const std::string& key,
                            bool toDisk) {
  // A null image or an empty key is ignored, which also keeps null away from costOf.
  if (!image || key.empty()) return;
  memory_->put(key, image);
  if (!toDisk) return;
  // PNG encoding runs on the calling thread. If it fails, the picture stays in memory only.
  if (!data) data = kit::pngRepresentation(*image);
  if (!data) return;
  uint64_t gen;
  {
    // The number and the pending bytes change under one lock, so the entry always matches the
    // latest store. The lock ends before the task is queued, as that task takes it too.
    std::lock_guard lock(disk_->mu);
    gen = ++disk_->generation;
    disk_->pending[key] = Disk::Write{gen, std::move(*data)};
  }
  io_->async([disk = disk_, key, gen] { disk->write(key, gen); });
}

kit::ImagePtr ImageCache::imageFromMemoryCacheForKey(const std::string& key) const {
  return memory_->get(key);
}

kit::ImagePtr ImageCache::imageFromDiskCacheForKey(const std::string& key) {
  if (auto image = memory_->get(key)) return image;
  auto bytes = disk_->read(key);
  if (!bytes) return nullptr;
  auto image = kit::Image::imageWithData(*bytes, scaleForKey(key));
  // The bytes that failed go along, so that removeCorrupt can tell them from a newer store's.
  if (!image) {
    disk_->removeCorrupt(key, *bytes);
    return nullptr;
  }
  memory_->put(key, image);
  return image;
}

// A memory hit calls done on the calling thread before this method returns; other results arrive
// later through the main loop.
void ImageCache::queryDiskCacheForKey(const std::string& key, std::function<void(kit::ImagePtr, ImageCacheType)> done) {
  if (auto image = memory_->get(key)) {
    done(image, ImageCacheType::Memory);
    return;
  }
  // Read back and decoded off the main thread: in flight, like a download, until it is handed on.
  requests::began();
  // The block is mutable so that done can be moved out of it. Hit or miss, it ends in the posted
  // block, which makes the one call to ended that matches began.
  io_->async([disk = disk_, memory = memory_, key, done = std::move(done)]() mutable {
    kit::ImagePtr image;
    if (auto bytes = disk->read(key)) {
      image = kit::Image::imageWithData(*bytes, scaleForKey(key));
      if (!image) disk->removeCorrupt(key, *bytes);
    }
    // Moved on, so that what the block holds is let go on the main loop.
    kit::RunLoop::main().post([memory, key, image, done = std::move(done)] {
      // The picture enters memory before done runs, so a lookup made inside done can find it.
      if (image) memory->put(key, image);
      requests::ended();
      done(image, image ? ImageCacheType::Disk : ImageCacheType::None);
    });
  });
}

bool ImageCache::diskImageExistsWithKey(const std::string& key) const {
  std::lock_guard lock(disk_->mu);
  // A pending write counts as existing, in line with what a read would return.
  return disk_->pending.count(key) > 0 || kit::fs::exists(disk_->pathFor(key));
}

// With fromDisk false the file and any pending write stay, so a later disk lookup can bring the
// picture back.
void ImageCache::removeImageForKey(const std::string& key, bool fromDisk) {
  memory_->erase(key);
  if (fromDisk) disk_->remove(key);
}

void ImageCache::clearMemory() {
  memory_->clear();
}

void ImageCache::clearDisk() {
  disk_->clear();
}

void ImageCache::cleanDisk() {
  // Age and size are copied when the task is queued; changing the settings later does not affect
  // it.
  io_->async([disk = disk_, age = maxCacheAge_, size = maxCacheSize_] { disk->clean(age, size); });
}

uint64_t ImageCache::getSize() const {
  std::lock_guard lock(disk_->mu);
  uint64_t total = 0;
  std::error_code ec;
  for (const auto& entry : stdfs::directory_iterator(diskPath_, ec)) {
    if (entry.is_regular_file(ec)) total += entry.file_size(ec);
  }
  // Pending bytes are added so that a picture just stored shows up in the size before its file is
  // written.
  for (const auto& [key, write] : disk_->pending) total += write.data.size();
  return total;
}

size_t ImageCache::getDiskCount() const {
  std::lock_guard lock(disk_->mu);
  size_t count = 0;
  std::error_code ec;
  for (const auto& entry : stdfs::directory_iterator(diskPath_, ec)) {
    // Names that start with a dot are not counted as pictures.
    if (entry.is_regular_file(ec) && entry.path().filename().string().find('.') != 0) ++count;
  }
  for (const auto& [key, write] : disk_->pending) {
    // A key whose file already exists was counted above. Three files and two pending writes, one
    // of them replacing a file, make 4.
    if (!kit::fs::exists(disk_->pathFor(key))) ++count;
  }
  return count;
}

uint64_t ImageCache::maxMemoryCost() const {
  std::lock_guard lock(memory_->mu);
  return memory_->limit;
}

void ImageCache::setMaxMemoryCost(uint64_t bytes) {
  std::lock_guard lock(memory_->mu);
  // Lowering the limit drops nothing by itself; the next put trims down to it.
  memory_->limit = bytes;
}

uint64_t ImageCache::memoryCost() const {
  std::lock_guard lock(memory_->mu);
  return memory_->cost;
}

bool ImageCache::waitForDisk(double seconds) {
  return io_->waitIdle(seconds);
}

void ImageCache::onMemoryWarning() {
  // Memory is freed; stored pictures stay, only the disk cache's expired files go, once.
  clearMemory();
  cleanDisk();
}

}  // namespace lq
