/*
 * Keeps the simulated board's memory in a shared mapping of a 65,536-byte file and decodes the
 * control values into address latches and stores. The constructor must finish before any write,
 * because writeControl stores through memory_ without checking it.
 */
#include "simulated_board.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace loader {
namespace {

std::runtime_error systemError(const char* what) {
    return std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

SimulatedBoard::SimulatedBoard(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) throw systemError("cannot open the board file");
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        ::close(fd);
        throw systemError("cannot read the board file");
    }
    // An empty file counts as new: it is grown to MemorySize and then filled with FFH. Any other
    // size, or a file that is not a regular file, is refused, so the mapping never reaches past
    // the file's end.
    bool fresh = info.st_size == 0;
    if (!S_ISREG(info.st_mode) ||
        (!fresh && static_cast<std::size_t>(info.st_size) != MemorySize)) {
        ::close(fd);
        throw std::runtime_error("the board file is not a 65536-byte memory image");
    }
    if (fresh && ftruncate(fd, MemorySize) != 0) {
        ::close(fd);
        throw systemError("cannot size the board file");
    }
    void* map = mmap(nullptr, MemorySize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    ::close(fd);
    if (map == MAP_FAILED) throw systemError("cannot map the board file");
    memory_ = static_cast<std::uint8_t*>(map);
    if (fresh) std::memset(memory_, 0xFF, MemorySize);
}

SimulatedBoard::~SimulatedBoard() {
    munmap(memory_, MemorySize);
}

void SimulatedBoard::writeControl(std::uint8_t value) {
    switch (value) {
        case 0x0E:
            // The high byte is kept and the low byte is replaced: with address_ 1234H and data_
            // 56H, the result is 1256H.
            address_ = static_cast<std::uint16_t>((address_ & 0xFF00) | data_);
            break;
        case 0x08:
            // The low byte is kept and the high byte is replaced: with address_ 1234H and data_
            // 56H, the result is 5634H.
            address_ = static_cast<std::uint16_t>((address_ & 0x00FF) | (data_ << 8));
            break;
        case 0x0D:
            // address_ is 16 bits wide, so it can only index inside the 65,536-byte mapping.
            memory_[address_] = data_;
            break;
        // Every other control value leaves the latches and memory as they are.
        default:
            break;
    }
}

}  // namespace loader
