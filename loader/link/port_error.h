#pragma once

#include <stdexcept>
#include <string>

namespace loader {

// The board cannot be driven: its port could not be opened, its first register write failed, or a
// register write failed in the middle of a transfer. what() is the whole line to show, without the
// program's name.
class PortError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// What a user can do about a port that cannot be opened; it ends every such message.
inline constexpr const char* PortWayOut =
    ". To reach the board: set VLOAD_PORT=/dev/parportN, load ppdev, join the group lp; or "
    "VLOAD_PORT=sim:FILE for the simulated board.";

// "cannot reach <port>: <reason>. To reach the board: ..."
inline PortError portUnreachable(const std::string& port, const std::string& reason) {
    return PortError("cannot reach " + port + ": " + reason + PortWayOut);
}

// "cannot write to <port>: <reason>": the port was opened but took not even its first write.
inline PortError portUnwritable(const std::string& port, const std::string& reason) {
    return PortError("cannot write to " + port + ": " + reason);
}

// "lost <port> in the middle of a transfer: <reason>"
inline PortError portLost(const std::string& port, const std::string& reason) {
    return PortError("lost " + port + " in the middle of a transfer: " + reason);
}

}  // namespace loader
