#pragma once

#include "pc/console.h"
#include "source_lines.h"
#include "work_buffer.h"

namespace hexconv {

// Each prints its title line, then reads records from the source's current position until the end
// of input or the format's end record, storing data bytes into the banks. Nothing is verified or
// reported: lines that are not records of the format are passed over.
void decodeIntel(SourceLines& source, WorkBuffer& buffer, BankState& state, pc::Console& console);
void decodeMotorola(SourceLines& source, WorkBuffer& buffer, BankState& state,
                    pc::Console& console);
void decodeTektronix(SourceLines& source, WorkBuffer& buffer, BankState& state,
                     pc::Console& console);

}  // namespace hexconv
