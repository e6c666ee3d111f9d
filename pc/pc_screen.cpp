#include "pc_screen.h"

#include <term.h>

#include <algorithm>

#include "signals.h"

namespace pc {
namespace {

// How often a running dump redraws the terminal while it checks for ESC: faster than the eye,
// slower than a system call per line.
constexpr auto RedrawInterval = std::chrono::milliseconds(20);

std::string parameterized(const TerminalSession& terminal, const char* name, int a, int b) {
    std::string format = terminal.capability(name);
    if (format.empty()) return {};
    const char* text = tparm(format.c_str(), a, b, 0, 0, 0, 0, 0, 0, 0);
    return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

PcScreen::PcScreen(Console& console) : console_(console) {
    TerminalSession* terminal = console_.terminal();
    if (terminal != nullptr && terminal->addressesCursor()) {
        TerminalStrings strings;
        strings.cursorAddress = [terminal](int row, int column) {
            return terminal->cursorAddress(row, column);
        };
        if (!terminal->capability("csr").empty())
            strings.scrollRegion = [terminal](int top, int bottom) {
                return parameterized(*terminal, "csr", top, bottom);
            };
        strings.scrollForward = terminal->capability("ind");
        if (strings.scrollForward.empty()) strings.scrollForward.push_back('\n');
        strings.scrollReverse = terminal->capability("ri");
        strings.clear = terminal->capability("clear");
        strings.clearToEndOfLine = terminal->capability("el");
        drawing_ = std::make_unique<ScreenDrawing>(std::move(strings));
        console_.setScreenKeeper([this](ScreenEvent event) { onScreenEvent(event); });
    }
}

PcScreen::~PcScreen() {
    show();
    if (drawing_) console_.setScreenKeeper({});
}

void PcScreen::onScreenEvent(ScreenEvent event) {
    if (event == ScreenEvent::Continued) drawing_->forget();
    show();  // a new size is drawn afresh too
}

void PcScreen::write(std::string_view text) {
    model_.writeText(text);
    if (!drawing_) console_.write(text);
}

void PcScreen::writeGiven(std::string_view text) {
    model_.writeGivenText(text);
    if (!drawing_) console_.write(text);
}

void PcScreen::echo(std::string_view bytes) {
    model_.echoTyped(bytes);
    if (!drawing_) console_.write(bytes);
}

void PcScreen::clearWindow(int top, int left, int bottom, int right) {
    model_.clearWindow(top, left, bottom, right);
    if (!drawing_ && top <= 0 && left <= 0 && bottom >= ScreenModel::Rows - 1 &&
        right >= ScreenModel::Columns - 1)
        console_.clearScreen();
}

void PcScreen::setCursor(int row, int column) {
    model_.setCursor(row, column);
}

void PcScreen::scrollUpOne(int top, int left, int bottom, int right) {
    model_.scrollUpOne(top, left, bottom, right);
}

void PcScreen::scrollDownOne(int top, int left, int bottom, int right) {
    model_.scrollDownOne(top, left, bottom, right);
}

void PcScreen::show() {
    if (drawing_) {
        int rowCount = 0;
        int columnCount = 0;
        terminalSize(rowCount, columnCount);
        console_.write(drawing_->update(model_, rowCount, columnCount));
        lastShown_ = std::chrono::steady_clock::now();
    }
    console_.flush();
}

std::optional<std::uint8_t> PcScreen::readKey() {
    show();
    return console_.readKey();
}

bool PcScreen::keyWaiting() {
    if (!drawing_) return false;
    if (std::chrono::steady_clock::now() - lastShown_ >= RedrawInterval) show();
    return console_.keyWaiting();
}

void PcScreen::terminalSize(int& rowCount, int& columnCount) const {
    rowCount = ScreenModel::Rows;
    columnCount = ScreenModel::Columns;
    if (drawing_) console_.terminal()->size(rowCount, columnCount);
}

void PcScreen::handOver() {
    show();
    if (TerminalSession* terminal = console_.terminal()) terminal->releaseKeyboard();
}

void PcScreen::takeBack() {
    // The keyboard is taken again (to hear where the cursor is, or at the next key read), keeping
    // what was typed meanwhile.
    if (drawing_) {
        // What the other program left is unknown: it stays standing, the program writes on below
        // it, from where the terminal's cursor is (or the bottom row when the terminal does not
        // say), and the next clear really clears.
        int rowCount = 0;
        int columnCount = 0;
        terminalSize(rowCount, columnCount);
        model_ = ScreenModel();
        model_.setCursor(ScreenModel::Rows - 1, 0);
        if (auto at = console_.askCursorPosition()) {
            PlaceAfterProgram place = placeAfterProgram(at->first, rowCount);
            if (place.scrollLines > 0) {
                TerminalSession& terminal = *console_.terminal();
                console_.write(terminal.cursorAddress(rowCount - 1, 0));
                for (int i = 0; i < place.scrollLines; ++i) console_.write("\n");
            }
            model_.setCursor(place.modelRow, std::min(at->second, ScreenModel::Columns - 1));
        }
        drawing_->assumeUnknown(model_, rowCount);
    }
}

}  // namespace pc
