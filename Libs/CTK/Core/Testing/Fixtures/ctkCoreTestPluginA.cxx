/*
 * Sets the greeting through the inherited setter while constructing, so greeting() identifies an
 * instance of this class.
 */
#include "ctkCoreTestPluginA.h"

ctkCoreTestPluginA::ctkCoreTestPluginA(QObject* parent)
  : ctkCoreTestObject(parent)
{
  this->setGreeting(QStringLiteral("Hello from plug-in A"));
}
