#include "platform/system/freed_memory.h"

#include <malloc.h>

bool FreedMemory::returnToSystem()
{
    // glibc's trim releases the free pages of every arena, not only the top of the main heap.
    return malloc_trim(0) == 1;
}
