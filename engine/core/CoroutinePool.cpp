// A small pool for routine frames: size classes of 64 bytes up to 1 KiB, carved from 64 KiB
// blocks and recycled through free lists. Larger frames use the global heap. Routines live on
// the main thread only, so the pool needs no lock.
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Coroutine.h"

namespace eng {
namespace {

constexpr size_t kGranule = 64;
constexpr size_t kClasses = 16;  // up to 1 KiB
constexpr size_t kBlock = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct Pool {
  FreeNode* free[kClasses] = {};
  std::vector<std::unique_ptr<unsigned char[]>> blocks;
  unsigned char* cursor = nullptr;
  size_t left = 0;

  void* Allocate(size_t cls) {
    if (FreeNode* n = free[cls]) {
      free[cls] = n->next;
      return n;
    }
    size_t bytes = (cls + 1) * kGranule;
    if (left < bytes) {
      blocks.emplace_back(new unsigned char[kBlock]);
      cursor = blocks.back().get();
      left = kBlock;
    }
    void* p = cursor;
    cursor += bytes;
    left -= bytes;
    return p;
  }
  void Release(void* p, size_t cls) {
    auto* n = static_cast<FreeNode*>(p);
    n->next = free[cls];
    free[cls] = n;
  }
};

Pool& ThePool() {
  // Never destroyed: frames may outlive any owner object, also an engine torn down while
  // the program exits.
  static auto* pool = new Pool;
  return *pool;
}

size_t ClassOf(size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* Coroutine::promise_type::operator new(size_t size) {
  if (size == 0 || ClassOf(size) >= kClasses) return ::operator new(size);
  return ThePool().Allocate(ClassOf(size));
}

void Coroutine::promise_type::operator delete(void* p, size_t size) noexcept {
  if (!p) return;
  if (size == 0 || ClassOf(size) >= kClasses) {
    ::operator delete(p);
    return;
  }
  ThePool().Release(p, ClassOf(size));
}

}  // namespace eng
