/*
 * Runs binedit from start-up to quitting. startUp takes the file name from the words or a prompt,
 * opens and measures the file and shows the summary. commandLoop then prompts, measures the file
 * again and hands each line to runCommandLine, which dispatches on its first letter to the dump,
 * edit, block, search and shell commands. EditorState carries the name, the length every range is
 * checked against, and the address where a bare D goes on. Q and the end of input leave by
 * throwing pc::ProgramExit, and finishSession then closes the file and settles the status.
 */
#include "command_loop.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "block_commands.h"
#include "dump_print.h"
#include "full_screen_editor.h"
#include "hex_numbers.h"
#include "line_reader.h"
#include "own_messages.h"
#include "pc/key_codes.h"
#include "pc/program_exit.h"
#include "searches.h"
#include "shell_escape.h"
#include "split_arguments.h"

namespace binedit {
namespace {

using pc::key::Escape;

// The file is closed by finishSession, on every way out.
[[noreturn]] void quit(Session& session) {
    // The text stays behind the cursor; finishSession later ends the line on a terminal, because
    // the cursor column is then not 0.
    session.screen.write(" Wait...");
    throw pc::ProgramExit{ExitSuccess};
}

// Why the file cannot be edited, in plain words, from the failed open's errno.
std::string openRefusal(const std::string& name, int error) {
    // Only these errno values get their own words; any other value, and an EACCES the two access
    // checks do not explain, falls through to the system's text.
    switch (error) {
        case ENOENT:
            return "there is no such file (binedit never creates one)";
        case EISDIR:
            return "it is a directory";
        case EROFS:
            return "it is on a read-only file system";
        case ETXTBSY:
            return "it is a program that is running";
        case EACCES:
            // The file exists but cannot be written: only then is EACCES told as read-only.
            if (access(name.c_str(), F_OK) == 0 && access(name.c_str(), W_OK) != 0)
                return "it is read-only (no permission to write it)";
            break;
        default:
            break;
    }
    return std::strerror(error);
}

// The DOS-style text comes first, then the reason on an own line, and the program ends with
// ExitFileError.
[[noreturn]] void refuseStart(Session& session, const char* dosText, const std::string& reason) {
    session.screen.write(dosText);
    sayOwnLine(session,
               "binedit: cannot edit " + shownName(session.state.fileName) + ": " + reason);
    throw pc::ProgramExit{ExitFileError};
}

// Another program may have made the file shorter or longer since the last command (hexconv run
// again over the image): the commands work on the length it has now, and the change is said.
void remeasureFile(Session& session) {
    EditorState& state = session.state;
    const std::int64_t length = session.file.length();
    // A failed measuring keeps the old length, so the commands go on with it.
    if (length < 0) {
        sayOwnLine(session, "binedit: " + shownName(state.fileName) + " cannot be measured now (" +
                                std::strerror(errno) + "); going on with " +
                                std::to_string(state.fileLength) + " bytes");
        return;
    }
    // Lengths beyond INT32_MAX are clamped so every address fits a signed 32-bit value: a 3 GiB
    // file gives 2147483647. A file that was already at the clamp and grows further is therefore
    // not reported again.
    const auto reachable = static_cast<std::int32_t>(std::min<std::int64_t>(length, INT32_MAX));
    if (reachable == state.fileLength) return;
    std::string line = "binedit: " + shownName(state.fileName) + " is now " +
                       std::to_string(length) + " bytes long (was " +
                       std::to_string(state.fileLength) + ")";
    if (length > INT32_MAX) line += "; only its first 2147483647 bytes can be reached";
    sayOwnLine(session, line);
    state.fileLength = reachable;
}

// The checks of the commands that take a range (M, F, P, C, S, B). Addresses of 80000000H and above
// are negative and are refused here rather than at the file positioning.
bool rangeIsValid(const EditorState& state, std::int32_t start, std::int32_t end) {
    // start < fileLength makes sure at least the first byte exists; an end past the file is
    // allowed and clamped later. With a file of length 0 every range is refused.
    return start >= 0 && start <= end && start < state.fileLength;
}

std::int32_t clampEnd(const EditorState& state, std::int32_t end) {
    // With fileLength 100H, an end of FFFFH becomes FFH.
    return std::min(end, state.fileLength - 1);
}

// Three forms: D alone goes on from dumpAddress for 128 bytes, D start shows 128 bytes from start,
// D start,end shows the range. With no start, any given end is ignored. The end is held in 64 bits
// so dumpAddress + 127 cannot overflow.
void dumpCommand(Session& session, const ArgumentFields& fields) {
    EditorState& state = session.state;
    std::int32_t start = hexToLong(fields.fieldOne);
    std::int64_t end = hexToLong(fields.fieldTwo);
    if (fields.fieldOne.empty()) {
        end = std::int64_t{state.dumpAddress} + 127;
    } else if (!fields.fieldTwo.empty()) {
        state.dumpAddress = start;
    } else {
        state.dumpAddress = start;
        end = std::int64_t{start} + 127;
    }
    if (state.dumpAddress < 0 || state.dumpAddress >= state.fileLength) {
        session.screen.write(text::OverRangeSpaced);
        return;
    }
    end = std::min<std::int64_t>(end, state.fileLength - 1);
    dumpRange(session, state.dumpAddress, static_cast<std::int32_t>(end));
    // The next bare D goes on from here: D 100 shows 100H to 17FH and leaves 180H.
    state.dumpAddress = static_cast<std::int32_t>(end + 1);
}

void moveCommand(Session& session, const ArgumentFields& fields) {
    const EditorState& state = session.state;
    std::int32_t start = hexToLong(fields.fieldOne);
    std::int32_t end = hexToLong(fields.fieldTwo);
    std::int32_t destination = hexToLong(fields.fieldThree);
    // The destination must lie inside the file as well; the end may still run past it, which the
    // next step handles.
    if (!rangeIsValid(state, start, end) || destination < 0 || destination >= state.fileLength) {
        session.screen.write(text::OverRange);
        return;
    }
    // The end is shortened so the copy stops at the file's last byte and never lengthens the file.
    // With length 200H, M 0,1FF,100 gives end = 200H - 100H + 0 - 1 = FFH, so 100H bytes land at
    // 100H to 1FFH.
    if (std::int64_t{end} - start + destination >= state.fileLength)
        end = static_cast<std::int32_t>(std::int64_t{state.fileLength} - destination + start - 1);
    moveBlock(session, start, end, destination);
}

// F, P, C, S and B: the range read, checked and its end clamped to the file.
bool takeRange(Session& session, const ArgumentFields& fields, std::int32_t& start,
               std::int32_t& end) {
    start = hexToLong(fields.fieldOne);
    end = hexToLong(fields.fieldTwo);
    if (!rangeIsValid(session.state, start, end)) {
        session.screen.write(text::OverRange);
        return false;
    }
    end = clampEnd(session.state, end);
    return true;
}

// Only M, F, S and B need three fields; P and C take just the range.
bool allFieldsGiven(Session& session, const ArgumentFields& fields) {
    if (fields.fieldOne.empty() || fields.fieldTwo.empty() || fields.fieldThree.empty()) {
        session.screen.write(text::SyntaxError);
        return false;
    }
    return true;
}

}  // namespace

void startUp(Session& session, const std::vector<std::string>& words) {
    pc::PcScreen& screen = session.screen;
    EditorState& state = session.state;
    // More than one word is a command error, status 2, before anything is opened.
    if (words.size() > 1) {
        screen.write("\nCommand error !\n");
        throw pc::ProgramExit{ExitCommandError};
    }
    if (words.size() == 1) {
        state.fileName = words[0];
    } else {
        screen.write("\nInput file name > ");
        // The end of input leaves no name, as ESC does.
        state.fileName = readLine(screen, FileNameCapacity).value_or(std::string(1, Escape));
    }
    constexpr const char* NotFound = "\n\nFile not found !\n";
    // ESC at the name prompt, or its end of input, leaves this one-character name.
    if (state.fileName.empty() || state.fileName == std::string(1, Escape)) {
        screen.write(NotFound);
        sayOwnLine(session, "binedit: no file name given");
        throw pc::ProgramExit{ExitFileError};
    }
    // errno is read straight after the failed open, before other calls could change it.
    if (!session.file.open(state.fileName))
        refuseStart(session, NotFound, openRefusal(state.fileName, errno));
    // Lengths from 2 GiB on do not fit the signed 32-bit addresses.
    constexpr const char* FileError = "\n\nFile error !\n";
    const std::int64_t length = session.file.length();
    if (length < 0)
        refuseStart(session, FileError,
                    std::string("its length cannot be read (") + std::strerror(errno) + ")");
    if (length > INT32_MAX)
        refuseStart(session, FileError,
                    "it is " + std::to_string(length) +
                        " bytes long; binedit edits files of up to 2147483647 bytes");
    // The length check above keeps this cast exact. dumpAddress starts at 0, so the first bare D
    // shows the file's start.
    state.fileLength = static_cast<std::int32_t>(length);
    state.dumpAddress = 0;
    // Rows 0 to 24 and columns 0 to 79, the whole 80 by 25 screen.
    screen.clearWindow(0, 0, 24, 79);
    screen.setCursor(0, 0);
    showSummary(session);
}

void showSummary(Session& session) {
    pc::PcScreen& screen = session.screen;
    screen.write(
        "\n"
        "            EDITING COMMAND SUMMARY\n"
        "==============================================\n"
        "D [start],[end]         <RETURN> : DUMP\n"
        "E start                 <RETURN> : EDIT\n"
        "M start,end,destination <RETURN> : MOVE BLOCK\n"
        "F start,end,data        <RETURN> : FILL BLOCK\n"
        "P start,end             <RETURN> : PRINT BLOCK\n"
        "C start,end             <RETURN> : CHECK SUM\n"
        "S start,end,ASCII data  <RETURN> : ASCII  SEARCH MAX. 15 characters\n"
        "B start,end,BINARY data <RETURN> : BINARY SEARCH MAX.  7 BYTEs\n"
        ". filename [argu1] [argu2]...<RETURN> : SHELL\n"
        "?                       <RETURN> : HELP\n"
        "Q                       <RETURN> : QUIT\n"
        "==============================================\n");
    screen.write(">Current file name : ");
    screen.writeGiven(session.state.fileName);
    screen.write("\n");
    char line[48];
    // A 10-digit length and the text fit the 48 characters.
    std::snprintf(line, sizeof line, ">File length : %ld bytes\n",
                  static_cast<long>(session.state.fileLength));
    screen.write(line);
}

void runCommandLine(Session& session, std::string_view line) {
    // An empty line, ESC or a bare line end does nothing; the file has already been measured again
    // for it.
    if (line.empty() || line[0] == Escape || line[0] == '\r' || line[0] == '\n') return;
    // The fields come from the text behind the letter; for '.' the same text goes unsplit to
    // shellEscape.
    const ArgumentFields fields = splitArguments(line.substr(1));
    char letter = line[0];
    // Lower-case letters are taken as their capitals.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    const EditorState& state = session.state;
    std::int32_t start = 0;
    std::int32_t end = 0;
    switch (letter) {
        case 'D':
            dumpCommand(session, fields);
            break;
        case 'E':
            start = hexToLong(fields.fieldOne);
            // E checks only the start; the editor keeps the cursor inside fileLength itself.
            if (start < 0 || start >= state.fileLength) {
                session.screen.write(text::OverRangeSpaced);
                break;
            }
            editFile(session, start, state.fileLength);
            break;
        case 'M':
            if (allFieldsGiven(session, fields)) moveCommand(session, fields);
            break;
        case 'F':
            if (allFieldsGiven(session, fields) && takeRange(session, fields, start, end))
                fillBlock(session, start, end,
                          static_cast<std::uint8_t>(hexToWord(fields.fieldThree)));
            break;
        case 'P':
            // P and C read only the range; a third field is ignored.
            if (takeRange(session, fields, start, end)) printRange(session, start, end);
            break;
        case 'C':
            if (takeRange(session, fields, start, end)) checksumRange(session, start, end);
            break;
        case 'S':
            if (allFieldsGiven(session, fields) && takeRange(session, fields, start, end))
                searchRange(session, start, end, fields.fieldThree);
            break;
        case 'B':
            if (allFieldsGiven(session, fields) && takeRange(session, fields, start, end))
                searchRange(session, start, end, hexToPattern(fields.fieldThree));
            break;
        case '.':
            shellEscape(session, line.substr(1));
            break;
        case '?':
            showSummary(session);
            break;
        case 'Q':
            // quit never returns, so there is no fall into default.
            quit(session);
        default:
            session.screen.write("\nUnknown command.\n");
            break;
    }
}

void commandLoop(Session& session) {
    for (;;) {
        session.screen.write("\n==");
        // Each line is read afresh; no value means the end of input.
        std::optional<std::string> line = readLine(session.screen, CommandLineCapacity);
        // The end of input quits as Q does.
        if (!line) quit(session);
        // Measured before every command, an empty one too, so the range checks see the length the
        // file has now.
        remeasureFile(session);
        runCommandLine(session, *line);
    }
}

int finishSession(Session& session, int status) {
    // The file may not be open when start-up failed before or at the open.
    if (session.file.isOpen() && !session.file.close()) {
        sayOwnLine(session, "binedit: " + shownName(session.state.fileName) +
                                " could not be closed (" + std::strerror(errno) +
                                "); the last changes may not be in it");
        // A failed close turns only a success into a file error; an earlier failing status is
        // kept.
        if (status == ExitSuccess) status = ExitFileError;
    }
    // In a terminal the shell's prompt comes on a line of its own, not behind " Wait...".
    if (isatty(STDOUT_FILENO) && session.screen.model().cursorColumn() != 0)
        session.screen.write("\n");
    return status;
}

}  // namespace binedit
