#pragma once
// The host's allocator; every text handed to the host comes from here.
#include "host/abi.h"

class IMemoryManager {
  ADDIN_SLOT0(IMemoryManager)
  virtual bool ADDIN_API AllocMemory(void** memory, unsigned long bytes) = 0;
  virtual void ADDIN_API FreeMemory(void** memory) = 0;
};
