#pragma once

#include <cstdint>

#include "editor_state.h"

namespace binedit {

// The full-screen hex and character editor of the E command, from start's line. Every accepted
// keystroke is in the file before the next key is read. Returns when the user leaves (ESC, Enter,
// Ctrl J, the end of input) or after reporting a file error.
void editFile(Session& session, std::int32_t start, std::int32_t fileLength);

// Up to 24 hex lines from `address` in rows 0-23 (a short or empty last line ends the drawing);
// false after reporting the error when the file cannot be read there.
bool drawPage(Session& session, std::int64_t address, std::int32_t fileLength);
// One hex line of the bytes from `address` at the cursor, without a line end; failure as above.
bool drawLine(Session& session, std::int64_t address, std::int32_t fileLength);

// The screen column of each cursor position of a line: 0-31 the hex digits, 32-47 the characters.
int cursorColumnOf(int cursorIndex);

namespace text {
inline constexpr const char* FileEditError = "\n File edit error ! \n";
inline constexpr const char* EditorNeedsFullScreen =
    "\nThe full-screen editor needs a terminal of at least 80 x 24.\n";
}  // namespace text

}  // namespace binedit
