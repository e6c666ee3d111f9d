/*
 * Chooses and opens the board's adapter from the VLOAD_PORT text. "sim:" opens the simulated board
 * at the rest of the text. Any other non-empty name is opened through ppdev, after printer-class
 * devices are turned away. An unset or empty value looks up the kernel's port at the given base
 * address.
 */
#include "adapter_select.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <stdexcept>

#include "loader/hex_text.h"
#include "parport_table.h"
#include "port_error.h"
#include "ppdev_adapter.h"
#include "simulated_board.h"

namespace loader {
namespace {

constexpr unsigned LpMajor = 6;       // /dev/lpN
constexpr unsigned UsbLpMajor = 180;  // /dev/usb/lpN

// The name prefixes are checked first. Then any character device with the lp or USB lp major
// number is caught, even one reached under some other name.
bool isPrinterClassDevice(const std::string& path) {
    if (path.rfind("/dev/lp", 0) == 0 || path.rfind("/dev/usb/lp", 0) == 0) return true;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    return major(info.st_rdev) == LpMajor || major(info.st_rdev) == UsbLpMajor;
}

}  // namespace

std::unique_ptr<Adapter> openAdapter(const char* vloadPort, std::uint16_t AdapterBase) {
    std::string port = vloadPort != nullptr ? vloadPort : "";
    if (port.rfind("sim:", 0) == 0) {
        std::string path = port.substr(4);
        try {
            return std::make_unique<SimulatedBoard>(path);
        } catch (const std::runtime_error& e) {
            // The simulated board's own failure becomes a PortError that names its path.
            throw portUnreachable("the simulated board " + path, e.what());
        }
    }
    if (!port.empty()) {
        if (isPrinterClassDevice(port))
            throw PortError(port +
                            " is a printer device without register access: the board needs a "
                            "parallel port driven through ppdev" +
                            PortWayOut);
        return std::make_unique<PpdevAdapter>(port, port);
    }
    // Throws PortError when no kernel port has this base.
    std::string device = parportDeviceFor(AdapterBase);
    return std::make_unique<PpdevAdapter>(
        device, "the printer adapter at " + FormatHexWord(AdapterBase) + "H (" + device + ")");
}

}  // namespace loader
