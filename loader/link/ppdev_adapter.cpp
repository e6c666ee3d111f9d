#include "ppdev_adapter.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "port_error.h"

namespace loader {
namespace {

std::string openFailure(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "no such port";
        default:
            return std::strerror(error);
    }
}

// The driver answers a port that another driver holds with EBUSY, or with ENXIO when it cannot
// register us exclusively.
std::string claimFailure(int error) {
    if (error == EBUSY || error == ENXIO)
        return "the port is busy (the lp printer driver or another program holds it)";
    return std::strerror(error);
}

}  // namespace

PpdevAdapter::PpdevAdapter(const std::string& device, const std::string& name) : name_(name) {
    fd_ = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw portUnreachable(name_, openFailure(errno));
    // PPEXCL must come before PPCLAIM; it fails while the lp driver holds the port.
    if (ioctl(fd_, PPEXCL) != 0 || ioctl(fd_, PPCLAIM) != 0) {
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw portUnreachable(name_, claimFailure(error));
    }
}

PpdevAdapter::~PpdevAdapter() {
    if (fd_ < 0) return;
    ioctl(fd_, PPRELEASE);
    ::close(fd_);
}

void PpdevAdapter::writeRegister(unsigned long request, std::uint8_t value) {
    unsigned char v = value;
    int result;
    do {
        result = ioctl(fd_, request, &v);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const char* reason = std::strerror(errno);
        throw written_ ? portLost(name_, reason) : portUnwritable(name_, reason);
    }
    written_ = true;
}

void PpdevAdapter::writeData(std::uint8_t value) {
    writeRegister(PPWDATA, value);
}

void PpdevAdapter::writeControl(std::uint8_t value) {
    writeRegister(PPWCONTROL, value);
}

}  // namespace loader
