/*
 * Counts destructions in a global with C linkage, which can be looked up by its plain name.
 */
#include "ctkCoreTestPluginWrongType.h"

int ctkCoreTestWrongTypeDestroyed = 0;

ctkCoreTestPluginWrongType::~ctkCoreTestPluginWrongType()
{
  ++ctkCoreTestWrongTypeDestroyed;
}
