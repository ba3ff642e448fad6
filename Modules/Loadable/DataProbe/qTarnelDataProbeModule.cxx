/*
 * Plugs the Data Probe into the application and joins three parts: the probe in the main window,
 * the slice view annotations and the stored on/off choice. setup() builds both helpers, reads the
 * choice from the settings and hands over the layout manager and the scene. Later scene changes go
 * through setKSDLScene(), and a switch of the annotations goes through
 * setSliceViewAnnotationsEnabled(), which stores the value and applies it. Both helpers are held
 * in QPointers and tested before use, because they are null until setup() has run.
 */
#include "qTarnelDataProbeModule.h"

#include "qTarnelDataProbeInfoWidget.h"
#include "qTarnelDataProbeModuleWidget.h"
#include "qTarnelDataProbeSliceAnnotations.h"

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <ctkCollapsibleButton.h>

#include <QLayout>
#include <QMainWindow>
#include <QSettings>

//-----------------------------------------------------------------------------
qTarnelDataProbeModule::qTarnelDataProbeModule(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qTarnelDataProbeModule::~qTarnelDataProbeModule()
{
  // The probe belongs to the main window's section; it goes with the module.
  delete this->InfoWidget;
}

//-----------------------------------------------------------------------------
QString qTarnelDataProbeModule::title() const
{
  return tr("Data Probe");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDataProbeModule::categories() const
{
  return QStringList() << QCoreApplication::translate("qTarnelAbstractCoreModule", "Quantification");
}

//-----------------------------------------------------------------------------
QStringList qTarnelDataProbeModule::contributors() const
{
  return QStringList() << "The Tarnel developers";
}

//-----------------------------------------------------------------------------
QString qTarnelDataProbeModule::helpText() const
{
  return tr("The Data Probe section below the module panel shows, for the slice view under the mouse, the position "
            "(RAS) and, for the label, foreground and background layers, the volume, the voxel (IJK) and its "
            "value; for a label map the name of the label. The slice views show the patient directions at their "
            "edges and the volumes of their layers in the lower left corner; this panel switches them on and "
            "off.<br>") +
         this->defaultDocumentationLink();
}

//-----------------------------------------------------------------------------
QString qTarnelDataProbeModule::acknowledgementText() const
{
  return tr("The Data Probe is part of the application's own modules.");
}

//-----------------------------------------------------------------------------
QIcon qTarnelDataProbeModule::icon() const
{
  return QIcon(":/Icons/DataProbe.png");
}

//-----------------------------------------------------------------------------
const char* qTarnelDataProbeModule::sliceViewAnnotationsSettingsKey()
{
  // setup() reads this key and setSliceViewAnnotationsEnabled() writes it. Changing the text makes
  // choices stored under the old key unreachable, and the annotations start switched on again.
  return "DataProbe/SliceViewAnnotationsEnabled";
}

//-----------------------------------------------------------------------------
qTarnelDataProbeInfoWidget* qTarnelDataProbeModule::infoWidget() const
{
  return this->InfoWidget;
}

//-----------------------------------------------------------------------------
qTarnelDataProbeSliceAnnotations* qTarnelDataProbeModule::sliceAnnotations() const
{
  return this->SliceAnnotations;
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModule::setup()
{
  this->Superclass::setup();
  // The application object may be null, so each use of it below has a fallback: plain QSettings,
  // no layout manager, no main window.
  qTarnelApplication* app = qTarnelApplication::application();

  // Owned by this module through the Qt parent, so the destructor has no delete for it.
  this->SliceAnnotations = new qTarnelDataProbeSliceAnnotations(this);
  // The application's settings object: a settings object of its own would
  // rewrite the settings file at once with what the start has not written yet.
  const QString key = sliceViewAnnotationsSettingsKey();
  // With nothing stored the value defaults to true. The flag is set before a layout manager is
  // known, so the update it triggers returns without touching a view.
  this->SliceAnnotations->setEnabled(
    (app ? app->userSettings()->value(key, true) : QSettings().value(key, true)).toBool());
  // From here on updates are only scheduled. They run from the event loop, after the scene below
  // has been set as well.
  this->SliceAnnotations->setLayoutManager(app ? app->layoutManager() : nullptr);
  this->SliceAnnotations->setKSDLScene(this->ksdlScene());

  // The probe goes into the main window's "Data Probe" section.
  QMainWindow* window = app ? app->mainWindow() : nullptr;
  // The section is found by its object name. Without a window, a section of that name or a layout
  // in it, InfoWidget stays null and the rest of the module works without the probe.
  ctkCollapsibleButton* section =
    window ? window->findChild<ctkCollapsibleButton*>("DataProbeCollapsibleWidget") : nullptr;
  if (section && section->layout())
  {
    this->InfoWidget = new qTarnelDataProbeInfoWidget(section);
    // The layout makes the section the widget's parent. If the window is destroyed first, the
    // probe goes with it, the QPointer turns null and the delete in the destructor does nothing.
    section->layout()->addWidget(this->InfoWidget);
    // A scene set before setup() could not reach the probe, so the current one is passed on here.
    this->InfoWidget->setKSDLScene(this->ksdlScene());
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModule::setKSDLScene(vtkKSDLScene* scene)
{
  this->Superclass::setKSDLScene(scene);
  // Null before setup(), and for the whole run when no section was found; setup() passes the scene
  // itself once the helpers exist.
  if (this->InfoWidget)
  {
    this->InfoWidget->setKSDLScene(scene);
  }
  if (this->SliceAnnotations)
  {
    this->SliceAnnotations->setKSDLScene(scene);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataProbeModule::setSliceViewAnnotationsEnabled(bool enabled)
{
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    // Must be the same settings object that setup() reads, or the choice would not be found at the
    // next start.
    app->userSettings()->setValue(sliceViewAnnotationsSettingsKey(), enabled);
  }
  else
  {
    QSettings().setValue(sliceViewAnnotationsSettingsKey(), enabled);
  }
  // Before setup() only the stored value changes, and setup() then picks it up.
  if (this->SliceAnnotations)
  {
    this->SliceAnnotations->setEnabled(enabled);
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelDataProbeModule::createWidgetRepresentation()
{
  return new qTarnelDataProbeModuleWidget;
}

//-----------------------------------------------------------------------------
vtkKSDLAbstractLogic* qTarnelDataProbeModule::createLogic()
{
  // There is no processing logic; the two helper objects do the work.
  return nullptr;
}
