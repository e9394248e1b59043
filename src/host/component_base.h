/*
 * Declares the abstract classes through which the host drives a component: set-up and shutdown,
 * properties and methods looked up by name and then used by number, and the locale. The host calls
 * by position in the virtual table, so the order and signatures of the declarations are the
 * contract, and adding, removing or moving one shifts the slots after it. IComponentBase joins the
 * three into the single object that is handed to the host.
 */
#pragma once
// The three interface bases of a host component, in the host's slot order.
#include "host/abi.h"
#include "host/variant.h"

class IInitDoneBase {
  // Has to stay first, since it fills slot 0; on Windows this puts Init in slot 1. Its public
  // label also opens the access for the methods below.
  ADDIN_SLOT0(IInitDoneBase)
  virtual bool ADDIN_API Init(void* connection) = 0;
  virtual bool ADDIN_API setMemManager(void* memoryManager) = 0;
  virtual long ADDIN_API GetInfo() = 0;
  virtual void ADDIN_API Done() = 0;
};

class ILanguageExtenderBase {
  ADDIN_SLOT0(ILanguageExtenderBase)
  virtual bool ADDIN_API RegisterExtensionAs(WCHAR_T** extensionName) = 0;
  virtual long ADDIN_API GetNProps() = 0;
  virtual long ADDIN_API FindProp(const WCHAR_T* name) = 0;
  virtual const WCHAR_T* ADDIN_API GetPropName(long number, long alias) = 0;
  virtual bool ADDIN_API GetPropVal(const long number, tVariant* value) = 0;
  virtual bool ADDIN_API SetPropVal(const long number, tVariant* value) = 0;
  virtual bool ADDIN_API IsPropReadable(const long number) = 0;
  virtual bool ADDIN_API IsPropWritable(const long number) = 0;
  virtual long ADDIN_API GetNMethods() = 0;
  virtual long ADDIN_API FindMethod(const WCHAR_T* name) = 0;
  virtual const WCHAR_T* ADDIN_API GetMethodName(const long number, const long alias) = 0;
  virtual long ADDIN_API GetNParams(const long number) = 0;
  virtual bool ADDIN_API GetParamDefValue(const long method, const long param, tVariant* value) = 0;
  virtual bool ADDIN_API HasRetVal(const long number) = 0;
  virtual bool ADDIN_API CallAsProc(const long number, tVariant* params, const long count) = 0;
  virtual bool ADDIN_API CallAsFunc(const long number, tVariant* result, tVariant* params,
                                    const long count) = 0;
};

class LocaleBase {
  ADDIN_SLOT0(LocaleBase)
  virtual void ADDIN_API SetLocale(const WCHAR_T* locale) = 0;
};

// Each base brings its own table pointer, and the order of the bases fixes where each one lies in
// the object, so it must not change.
class IComponentBase : public IInitDoneBase, public ILanguageExtenderBase, public LocaleBase {
 public:
#if !ADDIN_HOST_WINDOWS
  // Left out on Windows, where the bases have no virtual destructor and this one would add entries
  // to the first base's table. Elsewhere it overrides theirs, so deleting through a base reaches
  // the component.
  virtual ~IComponentBase() {}
#endif
};
