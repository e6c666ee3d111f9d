#pragma once

namespace pc {

// Waits until the descriptor can be read (or written) without blocking: a FIFO, pipe or device
// that holds a program up. A terminating signal that arrived before or arrives during the wait
// ends the program (ProgramExit, 128 + signal), with no gap between looking at the signal and
// starting to wait in which it could go unseen. A failed wait leaves the verdict to the read or
// write that follows.
void waitUntilReadable(int fd);
void waitUntilWritable(int fd);

}  // namespace pc
