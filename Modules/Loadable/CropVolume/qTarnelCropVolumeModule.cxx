/*
 * Describes the Crop Volume module to the application and acts as the factory for its two halves.
 * The text methods return fixed strings for the module list and help panel, while createLogic and
 * createWidgetRepresentation build the objects that do the work. The widget later fetches the
 * logic and downcasts it to vtkTarnelCropVolumeLogic, so the two factory methods have to stay in
 * step.
 */
#include "qTarnelCropVolumeModule.h"

#include "qTarnelCropVolumeModuleWidget.h"

#include <vtkTarnelCropVolumeLogic.h>

#include <QCoreApplication>
#include <QIcon>

//-----------------------------------------------------------------------------
qTarnelCropVolumeModule::qTarnelCropVolumeModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelCropVolumeModule::~qTarnelCropVolumeModule() = default;

//-----------------------------------------------------------------------------
QString qTarnelCropVolumeModule::title() const
{
  return tr("Crop Volume");
}

//-----------------------------------------------------------------------------
QStringList qTarnelCropVolumeModule::categories() const
{
  // Looked up in the translation context of qTarnelAbstractCoreModule, not this class, so the
  // category name shares one translation with other users of that context.
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Converters");
}

//-----------------------------------------------------------------------------
QStringList qTarnelCropVolumeModule::contributors() const
{
  return QStringList() << "The Tarnel developers"
                       << "The Tarnel community";
}

//-----------------------------------------------------------------------------
QString qTarnelCropVolumeModule::helpText() const
{
  return "Extract the subvolume of the image described by the region of interest widget; the module can also be "
         "used to resample the volume.";
}

//-----------------------------------------------------------------------------
QString qTarnelCropVolumeModule::acknowledgementText() const
{
  return tr("The Crop Volume module is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QStringList qTarnelCropVolumeModule::dependencies() const
{
  return QStringList() << "Volumes"
                       << "ResampleScalarVectorDWIVolume";
}

//-----------------------------------------------------------------------------
QStringList qTarnelCropVolumeModule::associatedNodeTypes() const
{
  // The same class that the widget's setEditedNode accepts; a type added here needs a branch there
  // as well.
  return QStringList() << "vtkKSDLCropVolumeParametersNode";
}

//-----------------------------------------------------------------------------
QIcon qTarnelCropVolumeModule::icon() const
{
  // The leading ":/" names a compiled-in Qt resource, not a path on disk.
  return QIcon(":/Icons/CropVolume.png");
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelCropVolumeModule::createWidgetRepresentation()
{
  return new qTarnelCropVolumeModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelCropVolumeModule::createLogic()
{
  // New() returns an object holding one reference, which passes to the caller.
  return vtkTarnelCropVolumeLogic::New();
}
