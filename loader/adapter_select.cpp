/*
 * Chooses and opens the Adapter that VLOAD_PORT names. A "sim:" prefix opens the simulated board
 * on the rest of the value. Any other non-empty value opens that device through ppdev unless it is
 * printer-class. With no value, the device is looked up for AdapterBase. `where` is set before
 * each open, so a runtime_error thrown while opening is reported naming what was being reached.
 */
#include "adapter_select.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <stdexcept>
#include <string_view>

#include "hex_text.h"
#include "parport_table.h"
#include "ppdev_adapter.h"
#include "simulated_board.h"

namespace loader {
namespace {

constexpr unsigned LpMajor = 6;       // /dev/lpN
constexpr unsigned UsbLpMajor = 180;  // /dev/usb/lpN

// The prefixes catch the usual names; stat catches other paths to the same character devices by
// major number. A path that cannot be stat-ed, or is not a character device, returns false and is
// left to PpdevAdapter.
bool isPrinterClassDevice(const std::string& path) {
    if (path.rfind("/dev/lp", 0) == 0 || path.rfind("/dev/usb/lp", 0) == 0) return true;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    return major(info.st_rdev) == LpMajor || major(info.st_rdev) == UsbLpMajor;
}

}  // namespace

std::unique_ptr<Adapter> openAdapter(const char* vloadPort, std::uint16_t AdapterBase,
                                     std::string& failure) {
    // Null and an empty value both mean unset. The "sim:" test comes first, so "sim:" with nothing
    // after it still opens a simulated board.
    std::string port = vloadPort != nullptr ? vloadPort : "";
    std::string where;
    try {
        if (port.rfind("sim:", 0) == 0) {
            where = "the simulated board " + port.substr(4);
            return std::make_unique<SimulatedBoard>(port.substr(4));
        }
        if (!port.empty()) {
            where = port;
            if (isPrinterClassDevice(port)) {
                failure = port +
                          " is a printer device without register access: the board needs a "
                          "parallel port driven through ppdev (/dev/parportN)";
                return nullptr;
            }
            return std::make_unique<PpdevAdapter>(port);
        }
        where = "the printer adapter at " + FormatHexWord(AdapterBase) + "H";
        auto device = parportDeviceFor(AdapterBase);
        if (!device) {
            failure = "Cannot reach " + where + ": no such port";
            return nullptr;
        }
        where += " (" + *device + ")";
        return std::make_unique<PpdevAdapter>(*device);
    } catch (const std::runtime_error& e) {
        failure = "Cannot reach " + where + ": " + e.what();
        return nullptr;
    }
}

}  // namespace loader
