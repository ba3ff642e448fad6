/*
 * Describes the event broker tool to the application through its title, category and help texts,
 * and creates its panel on request.
 */
#include "qTarnelEventBrokerModule.h"

#include "qTarnelEventBrokerModuleWidget.h"

#include <QCoreApplication>

class qTarnelEventBrokerModulePrivate
{
};

// This d_ptr hides the base class member of the same name, so a module object holds two private
// objects, one for each class level.
qTarnelEventBrokerModule::qTarnelEventBrokerModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelEventBrokerModulePrivate)
{
}

qTarnelEventBrokerModule::~qTarnelEventBrokerModule() = default;

QString qTarnelEventBrokerModule::title() const
{
  return tr("Event Broker");
}

QStringList qTarnelEventBrokerModule::categories() const
{
  // Category names share one translation across all modules.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Developer Tools");
}

QString qTarnelEventBrokerModule::helpText() const
{
  return tr("Profiling tool for the developers.") + this->defaultDocumentationLink();
}

QStringList qTarnelEventBrokerModule::contributors() const
{
  return QStringList() << QString("The Tarnel developers");
}

QString qTarnelEventBrokerModule::acknowledgementText() const
{
  return tr("This module was written by the Tarnel developers as part of the application's own work.");
}

qTarnelAbstractModuleRepresentation* qTarnelEventBrokerModule::createWidgetRepresentation()
{
  // Created without a parent, so no Qt parent deletes it and the caller has to take it over.
  return new qTarnelEventBrokerModuleWidget;
}

vtkKSDLAbstractLogic* qTarnelEventBrokerModule::createLogic()
{
  return nullptr;
}
