// The engine's exchange file "spr_crs.tmp" as this process had it written. Every run of one installation
// has the engine write the same file in the library folder, so the file is written and read back under a
// lock on "spr_crs.lck" beside it and its text kept in memory: the report and the edit path answer from
// that copy and never from a file another run may have rewritten meanwhile.
#pragma once

#include <functional>
#include <string>

namespace spr {

inline constexpr const char* kExchangeLockFile = "spr_crs.lck";
// The engine writes about 2 KB; anything far larger is not its file.
inline constexpr std::size_t kMaxExchangeSize = 64 * 1024;

// An exclusive advisory lock on `folder` + "spr_crs.lck" for its lifetime, waited for up to 10 s. A folder
// where the lock file can be neither made nor opened, or a lock held longer, gives no lock (`held()` false).
class ExchangeLock {
 public:
  explicit ExchangeLock(const std::string& folder);
  ExchangeLock(const ExchangeLock&) = delete;
  ExchangeLock& operator=(const ExchangeLock&) = delete;
  ~ExchangeLock();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Under the lock of LibraryFolder: removes temporaries a killed run left ("spr_crs.tmp.*"), runs
// `write` (the engine call that writes LibraryFolder + "spr_crs.tmp") and keeps the file's text. The copy
// kept before is dropped first, so a failed write leaves no spring of an earlier call. False without the
// lock (nothing is written then), else true when `write` succeeded and the file was read.
bool WriteExchange(const std::function<bool()>& write);
// Reads LibraryFolder + "spr_crs.tmp" as it stands into the copy, under the lock; false (copy empty) when
// it is missing or not a regular file of a sane size.
bool LoadExchangeFile();
// The kept text (Windows-1251, as the engine wrote it); empty when there is none.
const std::string& ExchangeBytes();
void ClearExchange();

// Removes "spr_crs.tmp.*" files in `folder` (call under the lock: no run writes one then).
void RemoveExchangeTemporaries(const std::string& folder);

}  // namespace spr
