#pragma once
// The three functions the host looks up by name.
#include "host/abi.h"
#include "host/component_base.h"

ADDIN_EXPORT const WCHAR_T* GetClassNames();
ADDIN_EXPORT long GetClassObject(const WCHAR_T* className, IComponentBase** component);
ADDIN_EXPORT long DestroyObject(IComponentBase** component);
