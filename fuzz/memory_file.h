#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzing {

// A file in memory with a path the programs can open like any other, so that each input goes
// through the same open and read calls as a file on disk.
class MemoryFile {
  public:
    MemoryFile() : fd_(memfd_create("fuzz", 0)) {}
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the contents.
    void fill(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(fd_, 0) != 0) return;
        for (std::size_t done = 0; done < size;) {
            ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }
    std::string path() const { return "/proc/self/fd/" + std::to_string(fd_); }

  private:
    int fd_;
};

}  // namespace fuzzing
