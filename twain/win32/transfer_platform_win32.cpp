/*
 * Hands out transfer memory through gTransferAllocator, taken from the Win32 global heap as fixed
 * blocks, so that a handle is also the address of its memory.
 */
#include <windows.h>

#include "twain/transfers.h"

namespace {

TW_HANDLE AllocateFixed(uint32_t size) { return GlobalAlloc(GMEM_FIXED, size); }
void* LockGlobal(TW_HANDLE handle) { return GlobalLock(handle); }
void UnlockGlobal(TW_HANDLE handle) { GlobalUnlock(handle); }
void FreeGlobal(TW_HANDLE handle) { GlobalFree(handle); }
size_t SizeOfGlobal(TW_HANDLE handle) { return GlobalSize(handle); }

const ContainerAllocator kFixedGlobalAllocator = {AllocateFixed, LockGlobal, UnlockGlobal, FreeGlobal, SizeOfGlobal};

}  // namespace

const ContainerAllocator* gTransferAllocator = &kFixedGlobalAllocator;
