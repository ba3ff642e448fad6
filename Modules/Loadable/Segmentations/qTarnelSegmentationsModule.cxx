/*
 * Plugs segmentation support into the application and keeps the subject hierarchy informed about
 * segmentation nodes. The set-up runs in numbered steps, and each step copes with a missing
 * application object, IO manager or Python, so the module also loads without a GUI. Afterwards
 * setKSDLScene moves one observation of added nodes from scene to scene, and onNodeAdded connects
 * the events of a new node straight to the registered "Segmentations" plug-in. The plug-in
 * therefore has to be registered in setup before nodes arrive. The connections are held in one
 * events observer owned by the module.
 */
#include "qTarnelSegmentationsModule.h"
#include "qTarnelSegmentationsModuleWidget.h"

#include "qTarnelSegmentationsNodeWriter.h"
#include "qTarnelSegmentationsReader.h"
#include "qTarnelSegmentationsSettingsPanel.h"

#include <qTarnelSubjectHierarchySegmentationsPlugin.h>
#include <qTarnelSubjectHierarchySegmentsPlugin.h>

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkKSDLSegmentationsDisplayableManager2D.h>
#include <vtkKSDLSegmentationsDisplayableManager3D.h>

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <qTarnelSegmentEditorEffectFactory.h>
#include <qTarnelSegmentEditorEraseEffect.h>
#include <qTarnelSegmentEditorPaintEffect.h>
#include <qTarnelSegmentEditorScissorsEffect.h>
#include <qTarnelSegmentEditorScriptedEffect.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelIOManager.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>

#include <ctkSettingsDialog.h>
#include <ctkVTKObjectEventsObserver.h>

#include <PythonQt.h>

#include <vtkCollection.h>
#include <vtkSegmentation.h>
#include <vtkSmartPointer.h>

#include <QDebug>
#include <QIcon>

#include <initializer_list>

//-----------------------------------------------------------------------------
class qTarnelSegmentationsModulePrivate
{
public:
  // Owned by the module (its child): its connections go when the module goes.
  ctkVTKObjectEventsObserver* EventsObserver = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSegmentationsModule::qTarnelSegmentationsModule(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentationsModulePrivate)
{
  Q_D(qTarnelSegmentationsModule);
  // Made in the constructor and not in setup, so that the observer exists whenever a scene is set.
  d->EventsObserver = new ctkVTKObjectEventsObserver(this);
}

qTarnelSegmentationsModule::~qTarnelSegmentationsModule() = default;

//-----------------------------------------------------------------------------
ctkVTKObjectEventsObserver* qTarnelSegmentationsModule::eventsObserver() const
{
  Q_D(const qTarnelSegmentationsModule);
  return d->EventsObserver;
}

//-----------------------------------------------------------------------------
QString qTarnelSegmentationsModule::title() const
{
  return tr("Segmentations");
}

QStringList qTarnelSegmentationsModule::categories() const
{
  return QStringList() << QString();
}

QStringList qTarnelSegmentationsModule::contributors() const
{
  return QStringList() << tr("The Tarnel developers (segmentation data model and editing)")
                       << tr("The Tarnel developers (import and export)")
                       << tr("The Tarnel developers (display and files)");
}

QString qTarnelSegmentationsModule::helpText() const
{
  // The documentation link is appended outside tr(), so translators handle the prose alone.
  return tr("Segmentations module manages segmentations. Each segmentation can contain multiple segments, which "
            "correspond to one structure or ROI. Each segment can contain multiple data representations for the "
            "same structure, and the module supports automatic conversion between these representations as well "
            "as advanced display settings and import/export features.") +
         this->defaultDocumentationLink();
}

QString qTarnelSegmentationsModule::acknowledgementText() const
{
  return tr("The segmentation data model, its representations and their conversions, and the editing tools were "
            "written for Tarnel by its developers.");
}

QStringList qTarnelSegmentationsModule::dependencies() const
{
  // A plain NRRD or NIfTI image is claimed by the segmentation reader with
  // the volume reader's confidence, and of equal readers the one registered
  // first is chosen: the Volumes module, when the application has it, is set
  // up first so that such files open as volumes.
  QStringList dependencies;
  // Asked for unconditionally: the module's panel fetches the logic of this module by the same
  // name to list terminology contexts.
  dependencies << "Terminologies";
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  // The application or its module manager may be null; the factory is then null too and the list
  // holds "Terminologies" alone.
  qTarnelModuleFactoryManager* factory = app && app->moduleManager() ? app->moduleManager()->factoryManager() : nullptr;
  if (factory && factory->isRegistered("Volumes"))
  {
    dependencies << "Volumes";
  }
  return dependencies;
}

QStringList qTarnelSegmentationsModule::associatedNodeTypes() const
{
  return QStringList() << "vtkKSDLSegmentationNode";
}

QIcon qTarnelSegmentationsModule::icon() const
{
  return QIcon(":/Icons/Segmentations.png");
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModule::setup()
{
  this->Superclass::setup();
  // This is the object createLogic made, seen as its own type; the reader and the settings panel
  // below both receive it.
  vtkTarnelSegmentationsModuleLogic* segmentationsLogic =
    vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->logic());

  // 1. Subject hierarchy plug-ins; one of a name already registered (a
  // second set-up) is not used.
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qTarnelSubjectHierarchySegmentationsPlugin* segmentationsPlugin = new qTarnelSubjectHierarchySegmentationsPlugin;
  // A refused plug-in has not been taken over by the handler, so it is deleted here. An accepted
  // one must not be.
  if (!handler->registerPlugin(segmentationsPlugin))
  {
    delete segmentationsPlugin;
  }
  qTarnelSubjectHierarchySegmentsPlugin* segmentsPlugin = new qTarnelSubjectHierarchySegmentsPlugin;
  if (!handler->registerPlugin(segmentsPlugin))
  {
    delete segmentsPlugin;
  }

  // 2. Writer, then reader: with the GUI application's IO manager, else the
  // core application's (a core launch reads and writes segmentations too).
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelCoreApplication* coreApp = qTarnelCoreApplication::application();
  // Three outcomes: the GUI manager when there is a GUI application that has one, else the core
  // application's manager, else null, which leads to the warning below.
  qTarnelCoreIOManager* ioManager = app && app->ioManager() ? app->ioManager()
                                    : coreApp               ? coreApp->coreIOManager()
                                                            : nullptr;
  if (ioManager)
  {
    // Both objects get the module as parent. The reader also gets the logic, as it has to create
    // segmentations; the writer works without it.
    ioManager->registerIO(new qTarnelSegmentationsNodeWriter(this));
    ioManager->registerIO(new qTarnelSegmentationsReader(segmentationsLogic, this));
  }
  else
  {
    qWarning() << Q_FUNC_INFO << ": no IO manager; segmentation files cannot be read or written";
  }

  // 3. Settings page, only in the GUI application.
  if (app && app->settingsDialog())
  {
    // Made without a parent and handed to the dialog by addPanel. The logic is given to the panel
    // after it has been added.
    qTarnelSegmentationsSettingsPanel* panel = new qTarnelSegmentationsSettingsPanel;
    app->settingsDialog()->addPanel(tr("Segmentations"), panel);
    panel->setSegmentationsLogic(segmentationsLogic);
  }

  // 4. Displayable managers: instances made first so that their library's
  // registrations have run, then registered by class name.
  {
    // The two instances are dropped at the end of this block; the factories are given class names
    // and not these objects.
    vtkSmartPointer<vtkKSDLSegmentationsDisplayableManager3D> manager3D =
      vtkSmartPointer<vtkKSDLSegmentationsDisplayableManager3D>::New();
    vtkSmartPointer<vtkKSDLSegmentationsDisplayableManager2D> manager2D =
      vtkSmartPointer<vtkKSDLSegmentationsDisplayableManager2D>::New();
    vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLSegmentationsDisplayableManager3D");
    vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->RegisterDisplayableManager(
      "vtkKSDLSegmentationsDisplayableManager2D");
  }

  // 5. The built-in effects, in the order the editors show them; the
  // factory keeps them (an effect of a name already registered is dropped).
  qTarnelSegmentEditorEffectFactory* effects = qTarnelSegmentEditorEffectFactory::instance();
  // The list is built anew on each call, so a second set-up creates three fresh effects that the
  // factory refuses because of their names.
  for (qTarnelSegmentEditorAbstractEffect* effect :
    std::initializer_list<qTarnelSegmentEditorAbstractEffect*>{ new qTarnelSegmentEditorPaintEffect,
      new qTarnelSegmentEditorEraseEffect, new qTarnelSegmentEditorScissorsEffect })
  {
    // As with the plug-ins, a refused effect still belongs to this loop and would leak without the
    // delete.
    if (!effects->registerEffect(effect))
    {
      delete effect;
    }
  }

  // 6. Effects written in Python, unless Python is disabled. A missing
  // effects package is no error: only the built-in effects are offered.
  if (!qTarnelCoreApplication::testAttribute(qTarnelCoreApplication::AA_PythonDisabled))
  {
    // PythonQt has to be initialised before classes can be published to it and before self() can
    // give an instance, so this call comes first.
    PythonQt::init(PythonQt::IgnoreSiteModule | PythonQt::RedirectStdOut, QByteArray());
    // Scripts reach the effect classes, the scripted bridges and the effect
    // factory in the tarnel package, so that effects written in Python can
    // be registered, at start-up or later.
    if (!qTarnelSegmentEditorScriptedEffect::publishClassesToPython())
    {
      qWarning() << Q_FUNC_INFO << ": the segment editor effect classes could not be published to Python";
    }
    // Without an instance the context is a null object and the script is skipped; set-up still
    // finishes normally.
    PythonQt* python = PythonQt::self();
    PythonQtObjectPtr context = python ? python->getMainModule() : PythonQtObjectPtr();
    if (context)
    {
      // find_spec gives None for an absent package instead of raising, so the import is tried when
      // the package can be found. Py_file_input lets Python run the text as several statements; it
      // must come after the classes are published, since registerEffects builds on them.
      python->evalScript(context,
        QString("import importlib.util\n"
                "if importlib.util.find_spec('SegmentEditorEffects') is not None:\n"
                "    import SegmentEditorEffects; SegmentEditorEffects.registerEffects()\n"),
        Py_file_input);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModule::setKSDLScene(vtkKSDLScene* scene)
{
  ctkVTKObjectEventsObserver* observer = this->eventsObserver();
  vtkKSDLScene* previous = this->ksdlScene();
  // When the same scene is set again the connection stays untouched; adding it a second time could
  // make onNodeAdded run twice for one node.
  if (observer && previous != scene)
  {
    if (previous)
    {
      observer->removeConnection(previous, vtkKSDLScene::NodeAddedEvent, this,
        SLOT(onNodeAdded(vtkObject*, vtkObject*)));
    }
    if (scene)
    {
      // Connected before the base class sees the scene, so nodes added while the base class
      // handles the change are already noticed.
      observer->addConnection(scene, vtkKSDLScene::NodeAddedEvent, this, SLOT(onNodeAdded(vtkObject*, vtkObject*)),
        0.0);
    }
  }
  this->Superclass::setKSDLScene(scene);
  if (!scene)
  {
    return;
  }
  // GetNodesByClass returns a collection the caller owns. Take adopts that reference without
  // adding one, so the collection is freed at the end of the method.
  vtkSmartPointer<vtkCollection> trees =
    vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByClass("vtkKSDLSubjectHierarchyNode"));
  // The first hierarchy node is used when there are several. With none, the null pointer passed
  // below makes onNodeAdded return without connecting anything.
  vtkObject* tree = trees->GetNumberOfItems() > 0 ? trees->GetItemAsObject(0) : nullptr;
  // A hierarchy node that was in the scene before the observation began raises no added event, so
  // the slot is called directly, with the scene as sender as the event would have it.
  this->onNodeAdded(scene, tree);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModule::onNodeAdded(vtkObject* sender, vtkObject* nodeObject)
{
  // Events of other senders are ignored; the direct call from setKSDLScene passes the scene to get
  // past this test.
  if (!vtkKSDLScene::SafeDownCast(sender))
  {
    return;
  }
  // Found by name, so the name of the plug-in registered in setup and this text must agree. The
  // cast also gives null when another class holds that name.
  qTarnelSubjectHierarchySegmentationsPlugin* plugin = qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"));
  if (!plugin)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access segmentations subject hierarchy plugin";
    return;
  }
  ctkVTKObjectEventsObserver* observer = this->eventsObserver();
  if (!nodeObject || !observer)
  {
    return;
  }
  if (vtkKSDLSegmentationNode::SafeDownCast(nodeObject))
  {
    // The node is observed although the event ids belong to vtkSegmentation, so the connection
    // depends on the node and not on the segmentation object it holds. The slots are the plug-in's
    // own; the module is not called again for these events.
    observer->addConnection(nodeObject, vtkSegmentation::SegmentAdded, plugin, SLOT(onSegmentAdded(vtkObject*, void*)));
    observer->addConnection(nodeObject, vtkSegmentation::SegmentRemoved, plugin,
      SLOT(onSegmentRemoved(vtkObject*, void*)));
    observer->addConnection(nodeObject, vtkSegmentation::SegmentModified, plugin,
      SLOT(onSegmentModified(vtkObject*, void*)));
    observer->addConnection(nodeObject, vtkKSDLDisplayableNode::DisplayModifiedEvent, plugin,
      SLOT(onDisplayNodeModified(vtkObject*)));
    observer->addConnection(nodeObject, vtkSegmentation::SegmentsOrderModified, plugin,
      SLOT(onSegmentsOrderModified(vtkObject*, void*)));
  }
  if (vtkKSDLSubjectHierarchyNode::SafeDownCast(nodeObject))
  {
    // The hierarchy events go to the same plug-in, so changes made in the tree and changes made in
    // a segmentation meet in one object.
    observer->addConnection(nodeObject, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent, plugin,
      SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
    observer->addConnection(nodeObject, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemAboutToBeRemovedEvent, plugin,
      SLOT(onSubjectHierarchyItemAboutToBeRemoved(vtkObject*, void*)));
    observer->addConnection(nodeObject, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemChildrenReorderedEvent, plugin,
      SLOT(onSubjectHierarchyItemChildrenReordered(vtkObject*, void*)));
  }
}

//-----------------------------------------------------------------------------
qTarnelAbstractModuleRepresentation* qTarnelSegmentationsModule::createWidgetRepresentation()
{
  // A new panel for each call; the caller takes it over, as nothing here keeps a pointer to it.
  return new qTarnelSegmentationsModuleWidget;
}

vtkKSDLAbstractLogic* qTarnelSegmentationsModule::createLogic()
{
  // New hands its reference to the caller, so the result must not be wrapped in a smart pointer
  // that releases it here.
  return vtkTarnelSegmentationsModuleLogic::New();
}
