#pragma once

namespace hexconv {

// Waits until the descriptor can be read (or written) without blocking. A termination signal that
// arrived before or arrives during the wait ends the program (pc::ProgramExit, 128 + signal), with
// no gap between looking at the signal and starting to wait in which it could go unseen.
void waitUntilReadable(int fd);
void waitUntilWritable(int fd);

}  // namespace hexconv
