/*
 * Points the transfers' buffer calls at the heap-backed container allocator.
 */
#include "twain/transfers.h"

const ContainerAllocator* gTransferAllocator = &kPlatformContainerAllocator;
