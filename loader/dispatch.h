#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "loader/download/download_frame.h"
#include "loader_state.h"
#include "pc/byte_io.h"
#include "pc/console.h"
#include "pc/program_exit.h"

namespace loader {

// Exit statuses of the loader.
// The operation completed (help asked for with no parameters).
inline constexpr int ExitDone = pc::ExitSuccess;
inline constexpr int ExitFailed = pc::ExitFailure;  // a download or the port failed
// The command line asked for nothing the loader can do.
inline constexpr int ExitHelpShown = pc::ExitUsage;

struct DownloadRequest;
// What runs in place of the ordinary download once its header and offset lines are shown (the
// watch). Returns the exit status; throws PortError when the port cannot be reached.
using DownloadRunner = std::function<int(const DownloadRequest&, pc::Console&, Diagnostics&,
                                         LoaderState&, const BuildConstants&)>;

// The whole run after the console is set up: banner, command line, one operation. The loader's own
// messages (a port that cannot be used) go to `errors`. Returns the exit status; an early end from
// inside an operation arrives as pc::ProgramExit. A download runs through `runner` when one is
// given.
int runLoader(const std::vector<std::string>& words, pc::Console& console, pc::ByteSink& errors,
              LoaderState& state, const BuildConstants& build, const DownloadRunner& runner = {});

// What the DOS words ask for, read as runLoader reads them.
enum class WordsAskFor { Help, Editor, Survey, Download };
WordsAskFor operationAskedFor(const std::vector<std::string>& words);

enum class FileFormat { BinaryImage, IntelHex, Motorola };

// A download as the words ask for it: the member runLoader would call, with its offset.
struct DownloadRequest {
    DownloadEnd (*download)(DownloadContext&, std::uint16_t) = nullptr;
    std::string fileName;
    FileFormat format = FileFormat::IntelHex;
    ByteSelection selection = ByteSelection::All;
    std::string offsetText;               // P3 as typed, or 0000
    std::optional<std::uint16_t> offset;  // none when P3 is no offset (OFFSET ADDRESS ERROR)
};
// For words that ask for a download (operationAskedFor gives Download).
DownloadRequest downloadAskedFor(const std::vector<std::string>& words, LoaderState& state);

}  // namespace loader
