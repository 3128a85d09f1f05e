// The system services of the source's entry for the host checks: libraries
// and windows do not exist, postings are recorded, containers live on the heap.
#include "twain/host/platform_host.h"

#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include "twain/capability_containers.h"

std::vector<PostedMessage>& HostPostedMessages() {
  static std::vector<PostedMessage> posted;
  return posted;
}

ModuleRef LoadSystemLibrary(const char*) { return nullptr; }
void FreeSystemLibrary(ModuleRef) {}

// Without windows, an event belongs to a dialog when it points at that dialog's handle.
bool DialogTakesEvent(WindowRef dialog, TW_MEMREF event) { return event == dialog; }

AcceleratorRef LoadModuleAccelerators(int) { return nullptr; }

bool& HostSourceManagerReachable() {
  static bool reachable = true;
  return reachable;
}

bool SourceManagerReachable() { return HostSourceManagerReachable(); }

bool PostToSourceManager(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT16 message) {
  if (!HostSourceManagerReachable()) return false;
  HostPostedMessages().push_back({origin->Id, destination->Id, message});
  return true;
}

void StartCloseCompanion(const char*) {}

namespace {

// Live blocks and their sizes, as GlobalSize knows them.
std::mutex& HeapTableLock() {
  static std::mutex lock;
  return lock;
}

std::unordered_map<TW_HANDLE, size_t>& HeapTable() {
  static auto* table = new std::unordered_map<TW_HANDLE, size_t>;  // outlives every static user
  return *table;
}

TW_HANDLE AllocateHeap(uint32_t size) {
  TW_HANDLE block = std::malloc(size ? size : 1);
  if (!block) return nullptr;
  std::lock_guard<std::mutex> guard(HeapTableLock());
  HeapTable()[block] = size;
  return block;
}

void* LockHeap(TW_HANDLE handle) { return handle; }
void UnlockHeap(TW_HANDLE) {}

void FreeHeap(TW_HANDLE handle) {
  {
    std::lock_guard<std::mutex> guard(HeapTableLock());
    HeapTable().erase(handle);
  }
  std::free(handle);
}

size_t HeapSize(TW_HANDLE handle) {
  std::lock_guard<std::mutex> guard(HeapTableLock());
  const auto found = HeapTable().find(handle);
  return found == HeapTable().end() ? 0 : found->second;
}

}  // namespace

const ContainerAllocator kPlatformContainerAllocator = {AllocateHeap, LockHeap, UnlockHeap, FreeHeap, HeapSize};
