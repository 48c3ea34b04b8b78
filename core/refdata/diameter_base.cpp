// The standard wire diameter table: nearest standard diameter and the listings for the drop-down grids.
// The lookups open, walk and close the small table on every call; the whole series, which the engine reads
// for every design, is kept until the file changes, so an edited table counts at once either way.
#include "diameter_base.h"

#include "dbf_file.h"

#include <sys/stat.h>

#include <ctime>
#include <mutex>

namespace spr {
namespace {

constexpr const char* kDiameterField = "DPR";

std::string BasePath(const std::string& folder) {
  if (folder.empty() || folder.back() == '/') return folder + kDiameterBaseFile;
  return folder + '/' + kDiameterBaseFile;
}

double Diameter(const DbfFile& base) { return static_cast<double>(base.fieldNumber(kDiameterField)); }

// What tells one state of the file from another without reading it. The change time cannot be set back, so
// a rewrite that restores the size and the modification time still shows.
struct FileStamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{}, changed{};
  bool operator==(const FileStamp& o) const {
    return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
           changed.tv_nsec == o.changed.tv_nsec;
  }
};

std::optional<FileStamp> StampOf(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileStamp{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

// A file changed within this of the moment it was read may change again within the same tick of the file
// system's clock (2 s on FAT), unseen by its stamp: such a reading is used once, not kept.
constexpr std::time_t kSettledSeconds = 2;

bool Settled(const FileStamp& stamp) {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return now.tv_sec - stamp.modified.tv_sec >= kSettledSeconds && now.tv_sec - stamp.changed.tv_sec >= kSettledSeconds;
}

std::optional<std::vector<double>> ReadWholeSeries(const std::string& path) {
  DbfFile base;
  if (!base.open(path)) return std::nullopt;
  std::vector<double> diameters;
  diameters.reserve(static_cast<std::size_t>(base.recordCount()));
  for (std::int32_t n = 1; n <= base.recordCount() && base.goTo(n); ++n) diameters.push_back(Diameter(base));
  return diameters;
}

struct SeriesCache {
  std::mutex lock;
  std::string path;
  FileStamp stamp;
  std::vector<double> diameters;
  bool valid = false;
};

SeriesCache& Cache() {
  static SeriesCache cache;
  return cache;
}

}  // namespace

std::optional<double> FindNearestStandardDiameter(const std::string& folder, double x) {
  DbfFile base;
  if (!base.open(BasePath(folder))) return std::nullopt;
  // A table without records offers nothing to snap to: the value stands as it is.
  if (base.recordCount() < 1) return x;
  if (base.locate(kDiameterField, x, false)) return Diameter(base);
  // The current record holds the first value above x, or the last one when every value is smaller.
  const double upper = Diameter(base);
  base.goTo(base.currentRecord() - 1);
  const double lower = Diameter(base);
  return x - lower > upper - x ? upper : lower;  // half-way takes the smaller diameter
}

std::optional<std::vector<double>> ReadStandardDiametersFor(const std::string& folder, double outerDiameter) {
  DbfFile base;
  if (!base.open(BasePath(folder))) return std::nullopt;
  std::vector<double> diameters;
  for (std::int32_t n = 1; n <= base.recordCount() && base.goTo(n); ++n) {
    const double v = Diameter(base);
    // A wire is offered only while the outer diameter stays at least 2.5 wire diameters (D/d ≥ 2.5).
    if (2.5 * v > outerDiameter) break;
    diameters.push_back(v);
  }
  return diameters;
}

std::optional<std::vector<double>> ReadAllStandardDiameters(const std::string& folder) {
  const std::string path = BasePath(folder);
  // Stamped before reading: a change while the table is read shows as a new stamp next time.
  const std::optional<FileStamp> stamp = StampOf(path);
  SeriesCache& cache = Cache();
  {
    const std::lock_guard<std::mutex> guard(cache.lock);
    if (stamp && cache.valid && cache.path == path && cache.stamp == *stamp) return cache.diameters;
  }
  std::optional<std::vector<double>> diameters = ReadWholeSeries(path);
  if (diameters && stamp && Settled(*stamp)) {
    const std::lock_guard<std::mutex> guard(cache.lock);
    cache.path = path;
    cache.stamp = *stamp;
    cache.diameters = *diameters;
    cache.valid = true;
  }
  return diameters;
}

}  // namespace spr
