/*
 * Counts the live instances in a file-level counter that the constructor raises and the destructor
 * lowers, so liveCount() shows whether a created object was destroyed again.
 */
#include "ctkCoreTestObject.h"

namespace
{
int LiveCount = 0;
}

ctkCoreTestObject::ctkCoreTestObject(QObject* parent)
  : QObject(parent)
{
  ++LiveCount;
}

ctkCoreTestObject::~ctkCoreTestObject()
{
  --LiveCount;
}

void ctkCoreTestObject::setGreeting(const QString& greeting)
{
  this->Greeting = greeting;
}

QString ctkCoreTestObject::greeting() const
{
  return this->Greeting;
}

int ctkCoreTestObject::liveCount()
{
  return LiveCount;
}
