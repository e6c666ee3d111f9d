/*
 * Maps a base I/O address to a /dev/parportN device. It lists the kernel's parportN entries under
 * KernelParportRoot and reads each entry's base-addr file in rising order of N. The first entry
 * whose base matches wins. Entries whose address could not be read are named, with their reasons,
 * in the error when none matches.
 */
#include "parport_table.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "loader/hex_text.h"
#include "port_error.h"

namespace loader {
namespace {

std::string baseAddressFile(int n) {
    return std::string(KernelParportRoot) + "/parport" + std::to_string(n) + "/base-addr";
}

// The file holds the base and the upper base in decimal ("888\t1912\n"); the first one counts.
// Returns the reason when there is no number to read.
std::optional<unsigned> readBase(int n, std::string& failure) {
    int fd = ::open(baseAddressFile(n).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        failure = std::strerror(errno);
        return std::nullopt;
    }
    char text[64];
    // At most 63 bytes are read, which leaves room for the terminator written below.
    ssize_t length = ::read(fd, text, sizeof text - 1);
    // errno is saved before close, which may change it.
    int error = errno;
    ::close(fd);
    if (length < 0) {
        failure = std::strerror(error);
        return std::nullopt;
    }
    text[length] = '\0';
    char* end = nullptr;
    // strtoul stops at the tab, so "888\t1912" yields the first base, 888.
    unsigned long base = std::strtoul(text, &end, 10);
    // No digits at all, or a value past 0xFFFF, means there is no usable address.
    if (end == text || base > 0xFFFF) {
        failure = "no address in it";
        return std::nullopt;
    }
    return static_cast<unsigned>(base);
}

// The numbers N of the kernel's parportN entries, in rising order.
std::vector<int> listParports(bool& listed) {
    std::vector<int> numbers;
    DIR* dir = opendir(KernelParportRoot);
    listed = dir != nullptr;
    if (dir == nullptr) return numbers;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // Skips names not of the form "parport" plus a suffix.
        if (std::strncmp(name, "parport", 7) != 0 || name[7] == '\0') continue;
        char* end = nullptr;
        long n = std::strtol(name + 7, &end, 10);
        // Only a whole-number suffix from 0 to 999 counts: "parport0" gives 0, while "parport0x"
        // is skipped.
        if (*end == '\0' && n >= 0 && n < 1000) numbers.push_back(static_cast<int>(n));
    }
    closedir(dir);
    // readdir gives no fixed order, so sorting makes the lowest matching N win.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

}  // namespace

std::optional<unsigned> parportBase(int n) {
    std::string failure;
    return readBase(n, failure);
}

std::string parportDeviceFor(std::uint16_t base) {
    const std::string port = "the printer adapter at " + FormatHexWord(base) + "H";
    bool listed = false;
    std::vector<int> numbers = listParports(listed);
    // A missing directory is reported apart from the case of a port list with no match.
    if (!listed)
        throw portUnreachable(
            port, "the kernel lists no parallel ports (is the parport_pc module loaded?)");
    std::string unread;
    for (int n : numbers) {
        std::string failure;
        auto found = readBase(n, failure);
        // An entry that could not be read is never equal to a base, so it falls through to the
        // failure note.
        if (found == base) return "/dev/parport" + std::to_string(n);
        if (!found) {
            unread += unread.empty() ? "; the base address of " : ", of ";
            unread += "parport" + std::to_string(n) + " could not be read: " + failure;
        }
    }
    // The notes on unread entries are added after the main reason.
    throw portUnreachable(port, "no parallel port has that base address" + unread);
}

}  // namespace loader
