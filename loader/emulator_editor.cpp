/*
 * Runs an interactive memory editor on the board. After clearing the screen and showing its
 * banner, it prompts with VELMIR> and reads command lines, sending E to key-by-key byte entry and
 * F to a range fill, until '.' or the end of input. Both commands write through PortLink and
 * release the board after their writes. Each hex parse records its result in LoaderState's
 * HexDigitsOk. EditEmulator catches pc::ProgramExit to give a release attempt and a line end
 * before rethrowing, and hands a lost port to the link's loss handling.
 */
#include "emulator_editor.h"

#include <csignal>
#include <cstdint>

#include "banner.h"
#include "hex_text.h"
#include "image/hex_digits.h"
#include "loader/link/port_error.h"
#include "pc/line_input.h"
#include "pc/program_exit.h"
#include "pc/signals.h"

namespace loader {
namespace {

// As long as the PC's buffered line input; a key past it rings the bell and is not taken.
constexpr std::size_t LineCapacity = 127;

// After eight entries, typed or skipped, a new line starts at the next address.
constexpr int EntriesPerLine = 8;

void writeEditorBanner(pc::Console& console) {
    console.write(boxTop() + "\n");
    console.write(boxRow("     EDIT VELMIR Plus      Version 2.0(D) ") + "\n");
    console.write(boxRow(" Velmir Devices Ltd.   (C) 1999") + "\n");
    console.write(boxRow("") + "\n");
    console.write(boxRow("  E [Address]               :Enter Data   ") + "\n");
    console.write(boxRow("  F [Start] [End] [Data]    :Fill Data    ") + "\n");
    console.write(boxRow("  (.)                       :Exit         ") + "\n");
    console.write(boxBottom() + "\n");
}

bool isHexDigit(std::uint8_t key) {
    return image::hexDigitValue(static_cast<char>(key)) >= 0;
}

// Waits for a key of the set; every code, the 00H of an extended key and its scan code alike, is
// judged on its own. Nothing at the end of input.
template <typename InSet>
std::optional<char> readKeyOf(pc::Console& console, InSet inSet) {
    for (;;) {
        // Keys outside the set are dropped without echo.
        auto key = console.readKey();
        if (!key) return std::nullopt;
        if (inSet(*key)) return static_cast<char>(*key);
    }
}

void writeAddressHeader(pc::Console& console, std::uint16_t address) {
    console.write(FormatHexWord(address) + "H:");
}

void EnterData(pc::Console& console, PortLink& link, LoaderState& state, const std::string& line) {
    // An E line needs at least 'E', a space and four hex digits: "E 1000" has six characters, and
    // anything after the address is ignored.
    if (line.size() < 6 || line[1] != ' ') {
        console.write("\a Error Enter\n");
        return;
    }
    // The flag is reset first, so an earlier failed parse does not carry over.
    state.HexDigitsOk = true;
    std::uint16_t address =
        ParseHexWordChecked(std::string_view(line).substr(2, 4), state.HexDigitsOk);
    if (!state.HexDigitsOk) {
        console.write("\aError data hex\n");
        return;
    }
    int entries = 0;
    console.write("\n");
    writeAddressHeader(console, address);

    // An entry's first key may be a hex digit, a space to skip the byte, or '.' to leave; the
    // second key may only be a hex digit or a space.
    auto firstKey = [](std::uint8_t k) { return k == ' ' || k == '.' || isHexDigit(k); };
    auto secondKey = [](std::uint8_t k) { return k == ' ' || isHexDigit(k); };
    for (;;) {
        auto first = readKeyOf(console, firstKey);
        // At the end of input the editor leaves without echoing a dot.
        if (!first || *first == '.') {
            if (first) console.write('.');
            console.write("\n");
            return;
        }
        if (*first == ' ') {
            // A skipped byte keeps the board's value and still advances the address.
            console.write("-- ");
        } else {
            console.write(*first);
            auto second = readKeyOf(console, secondKey);
            if (!second) {
                console.write("\n");
                return;
            }
            console.write(*second);
            console.write(' ');
            if (*second == ' ') {
                // A space as the second key erases the echoed digit, space and separator with
                // three backspaces and shows the byte as skipped, leaving memory untouched.
                console.write("\b\b\b-- ");
            } else {
                const char digits[] = {*first, *second};
                state.HexDigitsOk = true;
                std::uint8_t value =
                    ParseHexByteChecked(std::string_view(digits, 2), state.HexDigitsOk);
                // Each typed byte is poked and the board released at once, before the next key.
                link.EmuPoke(address, value);
                link.EmuRelease();
            }
        }
        // A 16-bit address, so entry past FFFFH goes on at 0000H.
        ++address;
        if (++entries >= EntriesPerLine) {
            console.write("\n");
            writeAddressHeader(console, address);
            entries = 0;
        }
    }
}

void FillData(pc::Console& console, PortLink& link, LoaderState& state, const std::string& line) {
    // Example: "F 1000 10FF AA" is 14 characters, with spaces at indexes 1, 6 and 11; anything
    // after the data byte is ignored.
    if (line.size() < 14 || line[1] != ' ' || line[6] != ' ' || line[11] != ' ') {
        console.write("\a Error Fill\n");
        return;
    }
    std::string_view text(line);
    // All three parses share one flag, so any bad field rejects the whole line.
    state.HexDigitsOk = true;
    std::uint16_t start = ParseHexWordChecked(text.substr(2, 4), state.HexDigitsOk);
    std::uint16_t end = ParseHexWordChecked(text.substr(7, 4), state.HexDigitsOk);
    std::uint8_t value = ParseHexByteChecked(text.substr(12, 2), state.HexDigitsOk);
    if (!state.HexDigitsOk) {
        console.write("\aError data hex\n");
        return;
    }
    std::uint16_t count = 0;  // 65,536 bytes wrap to 0000H, as the report shows them
    // When start is above end, nothing is written and the report shows 0000H, though the release
    // below still happens.
    if (start <= end) {
        // A 32-bit counter lets the loop stop after FFFFH instead of wrapping back to 0000H.
        for (std::uint32_t address = start; address <= end; ++address) {
            link.EmuWrite(static_cast<std::uint16_t>(address), value);
            ++count;
        }
    }
    link.EmuRelease();
    // The data byte is shown as typed, in its original letter case.
    console.write(" Fill data " + line.substr(12, 2) + "H  " + FormatHexWord(count) + "H Byte\n");
}

void runCommands(pc::Console& console, PortLink& link, LoaderState& state) {
    bool keepRunning = true;
    while (keepRunning) {
        console.write("VELMIR>");
        auto line = readCommandLine(console);
        // The end of input ends the editor as '.' does.
        if (!line) return;
        // An empty line just prompts again.
        if (line->empty()) continue;
        // Only the first character decides the command; EnterData and FillData check the rest of
        // the line.
        switch ((*line)[0]) {
            case 'E':
            case 'e':
                EnterData(console, link, state, *line);
                break;
            case 'F':
            case 'f':
                FillData(console, link, state, *line);
                break;
            case '.':
                keepRunning = false;
                break;
            default:
                console.write("\a No Commend\n");
                break;
        }
    }
}

}  // namespace

std::optional<std::string> readCommandLine(pc::Console& console) {
    // Lines are limited to LineCapacity characters.
    pc::EchoedLine line = pc::readEchoedLine(console, LineCapacity);
    // The end of the input leaves the editor as "." does.
    if (line.inputEnded) return std::nullopt;
    return line.text;
}

void EditEmulator(pc::Console& console, PortLink& link, LoaderState& state,
                  Diagnostics& diagnostics) {
    // The screen is cleared before the banner, so the editor starts on an empty screen.
    console.clearScreen();
    writeEditorBanner(console);
    try {
        runCommands(console, link, state);
    } catch (const pc::ProgramExit&) {
        // Interrupted between keys or inside a fill: the board gets its release, the screen a line
        // end.
        link.releaseAfterAnEnd();
        console.write("\n");
        throw;
    } catch (const PortError& lost) {
        link.endAfterLoss(lost, diagnostics);
    }
}

}  // namespace loader
