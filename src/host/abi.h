#pragma once
// Binary facts of the host's native add-in interface that differ by target.
#include <cstdint>

#include "platform/wide.h"

using WCHAR_T = platform::WideChar;

#if defined(_WIN32) && !defined(_WIN64)
// The host calls every slot __stdcall; MinGW would default to thiscall.
#define ADDIN_API __stdcall
#else
#define ADDIN_API
#endif

#if defined(_WIN32)
// The host's compiler gives a virtual destructor one table slot, MinGW's two.
// Slot 0 is therefore a placeholder the host never calls, and components are
// destroyed through their own type.
#define ADDIN_SLOT0(Base) \
 public:                  \
  virtual void ADDIN_API slot0Placeholder_##Base() {}
#define ADDIN_HOST_WINDOWS 1
#else
#define ADDIN_SLOT0(Base) \
 public:                  \
  virtual ~Base() {}
#define ADDIN_HOST_WINDOWS 0
#endif

#if defined(_WIN32)
#define ADDIN_EXPORT extern "C" __declspec(dllexport)
#else
#define ADDIN_EXPORT extern "C" __attribute__((visibility("default")))
#endif
