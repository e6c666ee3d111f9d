#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace binedit {

// The file being edited, open for reading and writing for the whole run. Reads and writes go
// straight to the operating system at the position given, so a change is in the file (for other
// programs, and if binedit is killed) as soon as the call returns. A position before the start of
// the file is refused, as the DOS file positioning refuses it, and so is a write that would reach
// past the file's end as it is now: the file never grows, even after another program has cut it
// shorter. On a failure errno says why.
class WorkingFile {
  public:
    WorkingFile() = default;
    ~WorkingFile() { close(); }
    WorkingFile(const WorkingFile&) = delete;
    WorkingFile& operator=(const WorkingFile&) = delete;

    // Opens an existing file for reading and writing; never creates one.
    bool open(const std::string& name);
    bool isOpen() const { return fd_ >= 0; }
    // The file's length in bytes now, -1 when it cannot be had.
    std::int64_t length() const;
    // False when the system reports an error at closing (the last writes may be lost).
    bool close();

    // Reads exactly `count` bytes from `position` (fewer only at the end of the file); false when
    // the position is refused or the system reports an error. `got` receives what was read.
    bool readAt(std::int64_t position, std::uint8_t* bytes, std::size_t count, std::size_t& got);
    bool writeAt(std::int64_t position, const std::uint8_t* bytes, std::size_t count);

  private:
    int fd_ = -1;
};

// The unit of the block commands' reads and writes: big enough for few system calls, small enough
// to keep the program's memory low whatever the file size.
inline constexpr std::size_t BlockSize = 1 << 20;

}  // namespace binedit
