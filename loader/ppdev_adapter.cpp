/*
 * Drives a parallel port through ppdev. The constructor opens the device and claims it
 * exclusively, the two write methods set the data and control registers with ioctl, and the
 * destructor releases the port. Failures to open or claim are turned into readable reasons and
 * thrown.
 */
#include "ppdev_adapter.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace loader {
namespace {

// Turns an errno value into a message. Permission errors also name the device, and errors that
// mean no device suggest checking the ppdev module. Any other value falls back to the system's
// text.
std::string reasonFor(int error, const std::string& device) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "permission denied (join the group that owns " + device + ", usually lp)";
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "no such port (is the ppdev module loaded?)";
        case EBUSY:
            return "the port is busy (the lp driver or another program holds it)";
        default:
            return std::strerror(error);
    }
}

}  // namespace

PpdevAdapter::PpdevAdapter(const std::string& device) {
    fd_ = ::open(device.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) throw std::runtime_error(reasonFor(errno, device));
    // PPEXCL must come before PPCLAIM; it fails while the lp driver holds the port.
    if (ioctl(fd_, PPEXCL) != 0 || ioctl(fd_, PPCLAIM) != 0) {
        // errno is saved before close is called, because close may change it.
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error(reasonFor(error, device));
    }
}

PpdevAdapter::~PpdevAdapter() {
    if (fd_ < 0) return;
    // The claim is released before the descriptor is closed, which frees the port for other
    // drivers.
    ioctl(fd_, PPRELEASE);
    ::close(fd_);
}

void PpdevAdapter::writeData(std::uint8_t value) {
    unsigned char v = value;
    ioctl(fd_, PPWDATA, &v);
}

void PpdevAdapter::writeControl(std::uint8_t value) {
    unsigned char v = value;
    ioctl(fd_, PPWCONTROL, &v);
}

}  // namespace loader
