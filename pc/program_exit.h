#pragma once

namespace pc {

// Thrown to end the program from deep inside an operation. main() catches it, so that the port is
// released, files are flushed and the terminal is restored on every way out.
struct ProgramExit {
    int status;
};

}  // namespace pc
