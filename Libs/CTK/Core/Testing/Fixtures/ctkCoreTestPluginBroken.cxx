/*
 * Calls a C function defined in another library, which the dynamic linker has to find.
 */
#include "ctkCoreTestPluginBroken.h"

extern "C" int ctkCoreTestGoneValue();

int ctkCoreTestPluginBroken::value() const
{
  return ctkCoreTestGoneValue();
}
