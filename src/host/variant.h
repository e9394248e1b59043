/*
 * Fixes the memory layout of the values exchanged with the host. The tag vt tells which union
 * member is in use, and strings carry their length beside the pointer. Parameters arrive as an
 * array of these records, so a wrong size would misplace every one after the first; the assertions
 * at the end stop the build if size or offsets drift.
 */
#pragma once
// The host's value record: a union of value kinds, an element count, a type tag.
#include <cstddef>
#include <cstdint>
#include <ctime>

#include "host/abi.h"

using TYPEVAR = uint16_t;

// Values count up from 0 without gaps, so position is meaning: VTYPE_R8 is 5, VTYPE_PWSTR is 22. A
// new entry in the middle would renumber the rest.
enum ENUMVAR : TYPEVAR {
  VTYPE_EMPTY = 0,
  VTYPE_NULL,
  VTYPE_I2,
  VTYPE_I4,
  VTYPE_R4,
  VTYPE_R8,
  VTYPE_DATE,
  VTYPE_TM,
  VTYPE_PSTR,
  VTYPE_INTERFACE,
  VTYPE_ERROR,
  VTYPE_BOOL,
  VTYPE_VARIANT,
  VTYPE_I1,
  VTYPE_UI1,
  VTYPE_UI2,
  VTYPE_UI4,
  VTYPE_I8,
  VTYPE_UI8,
  VTYPE_INT,
  VTYPE_UINT,
  VTYPE_HRESULT,
  VTYPE_PWSTR,
  VTYPE_BLOB,
  VTYPE_CLSID,
};

struct HostGuid {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};

struct tVariant {
  union {
    // The 8 in i8Val and ui8Val counts bits, not bytes.
    int8_t i8Val;
    int16_t shortVal;
    int32_t lVal;
    int64_t llVal;
    uint8_t ui8Val;
    uint16_t ushortVal;
    uint32_t ulVal;
    uint64_t ullVal;
    float fltVal;
    double dblVal;
    bool bVal;
    HostGuid IDVal;
    tVariant* pvarVal;
    // The largest member, so the C library's struct tm decides the size of the union and where the
    // fields after it fall.
    struct tm tmVal;
    struct {
      void* pInterfaceVal;
      HostGuid InterfaceID;
    } iface;
    struct {
      char* pstrVal;
      uint32_t strLen;
    } str;
    struct {
      WCHAR_T* pwstrVal;
      uint32_t wstrLen;
    } wstr;
  };
  uint32_t cbElements;
  TYPEVAR vt;
};

static_assert(sizeof(WCHAR_T) == 2, "host text is UTF-16");
static_assert(alignof(tVariant) == 8, "the union holds 64-bit members");
#if ADDIN_HOST_WINDOWS
static_assert(sizeof(struct tm) == 36, "struct tm of the Windows C library");
// The 36 bytes of tm round up to 40 for 8-byte alignment; the count takes 40 to 43, the tag 44 and
// 45, and padding fills up to 48.
static_assert(sizeof(tVariant) == 48, "host parameter stride on Windows");
static_assert(offsetof(tVariant, cbElements) == 40, "element count offset");
static_assert(offsetof(tVariant, vt) == 44, "type tag offset");
#else
static_assert(sizeof(struct tm) == 56, "struct tm of glibc on 64-bit Linux");
// Here tm is already a multiple of 8: count at 56, tag at 60, end at 62, padded to 64.
static_assert(sizeof(tVariant) == 64, "host parameter stride on Linux");
static_assert(offsetof(tVariant, cbElements) == 56, "element count offset");
static_assert(offsetof(tVariant, vt) == 60, "type tag offset");
#endif
