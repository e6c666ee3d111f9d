#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "pc/byte_io.h"
#include "pc/pc_screen.h"
#include "working_file.h"

namespace binedit {

// What binedit keeps from start-up to quitting besides the open file.
struct EditorState {
    std::string fileName;
    std::int32_t fileLength = 0;
    std::int32_t dumpAddress = 0;
};

// Opens the printer for one listing; nothing when it cannot be reached. The sink hands the listing
// on when it is destroyed.
using PrinterOpener = std::function<std::unique_ptr<pc::ByteSink>()>;

// Everything a command works with, owned by main.
struct Session {
    pc::PcScreen& screen;
    WorkingFile& file;
    EditorState& state;
    PrinterOpener openPrinter;
};

// The texts the commands share.
namespace text {
inline constexpr const char* FileErrorSpaced = "\n File error ! \n";
inline constexpr const char* OverRange = "\nOver range !\n";
inline constexpr const char* OverRangeSpaced = "\n Over range ! \n";
inline constexpr const char* SyntaxError = "\nSyntax error.\n";
}  // namespace text

}  // namespace binedit
