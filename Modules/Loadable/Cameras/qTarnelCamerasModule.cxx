/*
 * Describes the Cameras module to the application and creates its working parts. The title,
 * category, texts, icon and node types are fixed answers given through overridden virtual methods,
 * and the class keeps no state of its own for them. createWidgetRepresentation() makes the panel
 * and createLogic() makes the logic that the panel later asks for the camera of a view.
 */
#include "qTarnelCamerasModule.h"

#include "qTarnelCamerasModuleWidget.h"

#include <vtkTarnelCamerasModuleLogic.h>

#include <qTarnelAbstractCoreModule.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelCamerasModule::qTarnelCamerasModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelCamerasModule::~qTarnelCamerasModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelCamerasModule::title() const
{
  return tr("Cameras");
}

//-----------------------------------------------------------------------------
QStringList qTarnelCamerasModule::categories() const
{
  // The category is translated in the context "qTarnelAbstractCoreModule", where tr() would use
  // this class's own context, so the entry filed there is the one that applies.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Developer Tools");
}

//-----------------------------------------------------------------------------
QStringList qTarnelCamerasModule::contributors() const
{
  return QStringList() << "The Tarnel developers"
                       << "The Tarnel community";
}

//-----------------------------------------------------------------------------
QString qTarnelCamerasModule::helpText() const
{
  // The link is appended outside tr(), so the text to translate does not depend on it.
  return tr("Manages the 3D views and their cameras. Choose a 3D view in the \"View\" selector to see the camera "
            "it uses; choose a camera (or create one) in the \"Camera\" selector to make that view use it. With "
            "a tabbed 3D layout several views can share the window, each with its own camera. This module is "
            "experimental.<br>") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelCamerasModule::acknowledgementText() const
{
  return tr("The Cameras module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelCamerasModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLCameraNode"
                       << "vtkKSDLViewNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelCamerasModule::icon() const
{
  return QIcon(":/Icons/Cameras.png");
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelCamerasModule::createWidgetRepresentation()
{
  // The panel is made without a parent, so placing and deleting it is left to the caller.
  return new qTarnelCamerasModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelCamerasModule::createLogic()
{
  // New() returns an object with a reference count of one, and that reference passes to the
  // caller.
  return vtkTarnelCamerasModuleLogic::New();
}
