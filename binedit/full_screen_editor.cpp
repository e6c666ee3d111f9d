#include "full_screen_editor.h"

namespace binedit {

// Not built yet: E checks its address and comes back to the prompt.
void editFile(Session&, std::int32_t, std::int32_t) {}

}  // namespace binedit
