#include "memory_reserve.h"

#include <cstdlib>
#include <new>

namespace hexconv {
namespace {

constexpr std::size_t ReserveSize = 64 * 1024;

// The new-handler takes no arguments, so the reserve can only be reached from here.
void* reserve = nullptr;

void onAllocationFailure() {
    std::free(reserve);
    reserve = nullptr;
    throw std::bad_alloc();
}

}  // namespace

bool keepMemoryReserve() {
    reserve = std::malloc(ReserveSize);
    if (reserve == nullptr) return false;
    std::set_new_handler(onAllocationFailure);
    return true;
}

}  // namespace hexconv
