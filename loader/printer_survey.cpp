/*
 * Implements the /P survey. It reads the printer-port table, from VLOAD_LPT_TABLE or from the
 * kernel, and finds which printer number holds the port this build drives. It asks for that
 * printer to be initialised, lists the adapters found on the three standard ports, and reports an
 * initialise failure only after the list. The PrinterPlatform parameter separates reading the
 * table and initialising from the survey logic; the machine version supplies readPrinterSlot and a
 * fresh port session.
 */
#include "printer_survey.h"

#include <cstdlib>
#include <string_view>

#include "hex_text.h"
#include "loader/link/parport_table.h"
#include "loader/link/port_error.h"
#include "loader/link/port_session.h"
#include "pc/program_exit.h"

namespace loader {
namespace {

constexpr std::uint16_t MonochromePort = 0x3BC;
constexpr std::uint16_t Printer1Port = 0x378;
constexpr std::uint16_t Printer2Port = 0x278;

// The port each build drives; a build searches slots 1 up to its own variant number.
std::uint16_t portSoughtBy(int LoaderVariant) {
    // Variant 1 seeks 03BCH and variant 2 seeks 0378H; every other value, including 3, seeks
    // 0278H.
    switch (LoaderVariant) {
        case 1:
            return MonochromePort;
        case 2:
            return Printer1Port;
        default:
            return Printer2Port;
    }
}

std::uint16_t parseSlotField(std::string_view field) {
    bool HexDigitsOk = true;
    std::uint16_t value = ParseHexWordChecked(field, HexDigitsOk);
    // An empty field, a field longer than four characters, or one with a character that is not a
    // hex digit reads as 0000H, which means no adapter.
    if (field.empty() || field.size() > 4 || !HexDigitsOk) return 0;
    // A short field is right-aligned: "378" is 0378H.
    return static_cast<std::uint16_t>(value >> (4 * (4 - field.size())));
}

}  // namespace

std::array<std::uint16_t, 3> parsePrinterTable(const std::string& text) {
    std::array<std::uint16_t, 3> slots{};
    std::string_view rest = text;
    // Fields are taken in order. Slots after the last field stay 0000H, and any text after the
    // third comma is ignored; for example, "378" gives {0378H, 0, 0}.
    for (auto& slot : slots) {
        std::size_t comma = rest.find(',');
        slot = parseSlotField(rest.substr(0, comma));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return slots;
}

// slot must be 1 to 3, since it indexes a three-entry array after subtracting one.
std::uint16_t readPrinterSlot(int slot) {
    if (const char* table = std::getenv("VLOAD_LPT_TABLE"); table != nullptr)
        return parsePrinterTable(table)[static_cast<std::size_t>(slot - 1)];
    // Slot n corresponds to the kernel's parport n-1. A base that is missing or above FFFFH reads
    // as 0000H.
    auto base = parportBase(slot - 1);
    return base && *base <= 0xFFFF ? static_cast<std::uint16_t>(*base) : 0;
}

int SurveyPrinterAdapters(pc::Console& console, const BuildConstants& build,
                          const PrinterPlatform& platform, Diagnostics& diagnostics) {
    // The value 3 means the sought port was not found. The loop leaves the zero-based number of
    // the last matching slot among slots 1 up to the variant. For example, variant 2 with 0378H in
    // slot 2 gives printer 1.
    int printer = 3;
    for (int slot = 1; slot <= build.LoaderVariant && slot <= 3; ++slot)
        if (platform.readSlot(slot) == portSoughtBy(build.LoaderVariant)) printer = slot - 1;

    console.write("** INITIALIZE PRINTER ADAPTER **\n");
    std::optional<std::string> failure;
    try {
        // A printer is initialised only when its port was found. Only PortError is caught here, so
        // any other exception leaves the survey before the list is printed.
        if (printer < 3) platform.initialise(printer);
    } catch (const PortError& e) {
        failure = e.what();
    }
    console.write("   PRINTER CARDS ON COMPUTER \n");

    // Each slot lists only the ports it can hold: slot 1 any of the three, slot 2 only the two
    // printer adapters, and slot 3 only printer adapter 2. Any other value prints nothing.
    switch (platform.readSlot(1)) {
        case MonochromePort:
            console.write(" :1 Monochrome Display and Printer Adapter (VLD1)\n");
            break;
        case Printer1Port:
            console.write(" :1 Printer Adapter 1 (VLD2)\n");
            break;
        case Printer2Port:
            console.write(" :1 Printer Adapter 2 (VLD3)\n");
            break;
        default:
            break;
    }
    switch (platform.readSlot(2)) {
        case Printer1Port:
            console.write(" :2 Printer Adapter 1 (VLD2)\n");
            break;
        case Printer2Port:
            console.write(" :2 Printer Adapter 2 (VLD3)\n");
            break;
        default:
            break;
    }
    if (platform.readSlot(3) == Printer2Port) console.write(" :3 Printer Adapter 2 (VLD3)\n");

    if (!failure) return pc::ExitSuccess;
    // The list is worth having even when the port is not: the failure comes last.
    diagnostics.report("printer " + std::to_string(printer) + " not initialised: " + *failure);
    return pc::ExitFailure;
}

int SurveyPrinterAdapters(pc::Console& console, const LoaderState& state,
                          const BuildConstants& build, Diagnostics& diagnostics) {
    // Every initialise request opens a new port session, which ends when the lambda returns.
    PrinterPlatform platform{readPrinterSlot, [&](int printer) {
                                 auto port = openPortSession(console, state, build);
                                 port->link->initialisePrinter(printer);
                             }};
    return SurveyPrinterAdapters(console, build, platform, diagnostics);
}

}  // namespace loader
