/*
 * Maps both banks as one anonymous read-write block, which the destructor unmaps, so fill covers
 * both banks in one memset.
 */
#include "work_buffer.h"

#include <sys/mman.h>

#include <cstring>

namespace hexconv {

std::unique_ptr<WorkBuffer> WorkBuffer::obtain() {
    void* block =
        ::mmap(nullptr, WorkBufferSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return nullptr;
    // The constructor is private, so obtain is the only way to get a WorkBuffer.
    return std::unique_ptr<WorkBuffer>(new WorkBuffer(static_cast<std::uint8_t*>(block)));
}

WorkBuffer::~WorkBuffer() {
    ::munmap(base_, WorkBufferSize);
}

void WorkBuffer::fill(std::uint8_t value) {
    std::memset(base_, value, WorkBufferSize);
}

}  // namespace hexconv
