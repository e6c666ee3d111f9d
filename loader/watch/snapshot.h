#pragma once

#include <string>

namespace loader {

// One version of the watched file, copied once into memory: the check and the load both read this
// copy, so they see the same bytes however the file changes meanwhile. path() names the copy for
// the download's own file reading.
class Snapshot {
  public:
    Snapshot() = default;
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    enum class Taken { Copied, Missing, Failed };
    // Copies the file as it is now. Missing: it is not there (gone, or not yet made). Failed: it
    // cannot be read; `reason` says why.
    Taken take(const std::string& file, std::string& reason);
    const std::string& path() const { return path_; }

  private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace loader
