/*
 * Runs a two-step registration from the context menu, with movingItemID as its state: an invalid
 * ID means idle, any other value is the item marked as moving. registerCurrentItemTo() sets the
 * mark, showContextMenuActionsForItem() reads it to choose the action to reveal, and the
 * registration slots take the handler's current item as the fixed side. Both registration routes
 * go through inputNodes(), which separates a request that leaves the mark in place from one that
 * ends it. The image-based route prepares a parameter set and an output transform without running
 * them, while the landmark route fills in and confirms the dialog of another module.
 */
#include "qTarnelSubjectHierarchyRegisterPlugin.h"

#include "qTarnelSubjectHierarchyPluginHandler.h"

#include <qTarnelAbstractModuleWidget.h>
#include <qTarnelApplication.h>

#include <qKSDLNodeComboBox.h>

#include <QAction>
#include <QCoreApplication>
#include <QDebug>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSharedPointer>

#include <vtkKSDLBSplineTransformNode.h>
#include <vtkKSDLCommandLineModuleNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

namespace
{
// The parameter node carries this title twice, as its CommandLineModule attribute and as its
// module description, so both uses share one constant.
const char* const RegistrationModuleTitle = "General Registration (GANTRO)";

/// Once a registration was asked for on a valid item it is over, whatever
/// happens: the plug-in goes back to idle when this leaves its scope.
struct BackToIdle
{
  // A reference, so that the destructor resets the plug-in's own member and not a copy. The guard
  // must therefore not outlive the plug-in.
  vtkIdType& MovingItemID;
  ~BackToIdle() { this->MovingItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID; }
};
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyRegisterPluginPrivate
{
public:
  // Revealed while no item is marked.
  QAction* RegisterThisAction = nullptr;
  // Revealed on another volume than the marked one. Its text names the marked item once
  // registerCurrentItemTo() has run.
  QAction* RegisterToAction = nullptr;
  // QAction::setMenu() does not take ownership and the menu has no parent widget, so this pointer
  // is what keeps the menu alive and finally deletes it.
  QSharedPointer<QMenu> RegistrationMethodsMenu;
  // Revealed on the marked item itself.
  QAction* CancelAction = nullptr;

  /// The moving and fixed volumes of the registration asked for from the
  /// current item. Without hierarchy or current item the registration stays
  /// as it is (false, \a started false); past those checks it is over
  /// whatever happens (\a started true), and false tells why it cannot go on.
  static bool inputNodes(vtkIdType movingItemID, vtkKSDLNode*& moving, vtkKSDLNode*& fixed, bool& started,
    const char* function)
  {
    // Cleared first, so that the two early returns below report a registration not begun. The
    // callers then leave movingItemID alone and the user can try again with the same mark.
    started = false;
    qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
    vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
    if (!shNode)
    {
      qCritical("%s: Failed to access subject hierarchy node", function);
      return false;
    }
    const vtkIdType fixedItemID = handler->currentItem();
    if (fixedItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical("%s: Invalid current item", function);
      return false;
    }
    // From here on the callers drop the mark even when false is returned, for example because one
    // of the two items has no data node.
    started = true;
    if (!handler->ksdlScene())
    {
      qCritical("%s: Invalid KSDL scene", function);
      return false;
    }
    // The outputs are written here and nowhere earlier, so callers must initialize them and may
    // use them only after true was returned.
    moving = shNode->GetItemDataNode(movingItemID);
    fixed = shNode->GetItemDataNode(fixedItemID);
    if (!moving || !fixed)
    {
      qCritical("%s: Unable to get input volume nodes from the selected subject hierarchy items", function);
      return false;
    }
    return true;
  }
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyRegisterPlugin::qTarnelSubjectHierarchyRegisterPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyRegisterPluginPrivate)
{
  Q_D(qTarnelSubjectHierarchyRegisterPlugin);
  this->m_Name = QStringLiteral("Register");

  d->RegisterThisAction = new QAction(tr("Register this..."), this);
  d->RegisterThisAction->setToolTip(tr("Select volume as moving image for registration. Second volume can be "
                                       "selected from context menu after the first one has been set."));
  connect(d->RegisterThisAction, &QAction::triggered, this,
    &qTarnelSubjectHierarchyRegisterPlugin::registerCurrentItemTo);

  d->RegisterToAction = new QAction(tr("Register * to this using..."), this);
  d->RegistrationMethodsMenu = QSharedPointer<QMenu>(new QMenu());
  QAction* rigid = d->RegistrationMethodsMenu->addAction(tr("Rigid image-based registration"));
  // QMenu::addAction() makes the menu the parent of the new action. Reparenting hands the action
  // to the plug-in, so its lifetime no longer depends on the menu; the menu still lists it. The
  // same holds for the two actions below.
  rigid->setParent(this);
  connect(rigid, &QAction::triggered, this, &qTarnelSubjectHierarchyRegisterPlugin::registerImageBasedRigid);
  QAction* bspline = d->RegistrationMethodsMenu->addAction(tr("BSpline image-based registration"));
  bspline->setParent(this);
  connect(bspline, &QAction::triggered, this, &qTarnelSubjectHierarchyRegisterPlugin::registerImageBasedBSpline);
  QAction* landmark = d->RegistrationMethodsMenu->addAction(tr("Interactive landmark registration"));
  landmark->setParent(this);
  connect(landmark, &QAction::triggered, this, &qTarnelSubjectHierarchyRegisterPlugin::registerInteractiveLandmark);
  d->RegisterToAction->setMenu(d->RegistrationMethodsMenu.data());

  d->CancelAction = new QAction(tr("Cancel registration (or right-click another volume to start registration)"), this);
  d->CancelAction->setToolTip(tr("Right-click another volume to select second volume and start registration"));
  connect(d->CancelAction, &QAction::triggered, this, &qTarnelSubjectHierarchyRegisterPlugin::cancel);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyRegisterPlugin::~qTarnelSubjectHierarchyRegisterPlugin() = default;

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyRegisterPlugin::itemContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyRegisterPlugin);
  return QList<QAction*>() << d->RegisterThisAction << d->RegisterToAction << d->CancelAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::showContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyRegisterPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    return;
  }
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // Only volumes are registered: the plug-in of volumes must claim the item.
  // (Looked up quietly: without that plug-in no item is a volume.)
  qTarnelSubjectHierarchyAbstractPlugin* volumesPlugin = nullptr;
  for (qTarnelSubjectHierarchyAbstractPlugin* plugin : handler->registeredPlugins())
  {
    if (plugin->name() == QLatin1String("Volumes"))
    {
      volumesPlugin = plugin;
      break;
    }
  }
  // A confidence of exactly 0.0 means that the plug-in does not claim the item; any other value is
  // enough here, even if another plug-in is more confident.
  if (!volumesPlugin || volumesPlugin->canOwnSubjectHierarchyItem(itemID) == 0.0)
  {
    return;
  }
  // The argument decides whether registration applies at all, while the current item decides which
  // step is offered, because the slots work on the current item too.
  const vtkIdType currentItemID = handler->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  // One action is revealed per call and none is hidden here. With item 12 marked, current item 12
  // offers the cancel action and current item 15 offers the registration methods; with nothing
  // marked, either one offers "Register this...".
  if (this->movingItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    d->RegisterThisAction->setVisible(true);
  }
  else if (currentItemID == this->movingItemID)
  {
    d->CancelAction->setVisible(true);
  }
  else
  {
    d->RegisterToAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::registerCurrentItemTo()
{
  Q_D(qTarnelSubjectHierarchyRegisterPlugin);
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLSubjectHierarchyNode* shNode = handler->subjectHierarchyNode();
  if (!shNode)
  {
    qCritical("%s: Failed to access subject hierarchy node", Q_FUNC_INFO);
    return;
  }
  const vtkIdType currentItemID = handler->currentItem();
  if (currentItemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical("%s: Invalid current item", Q_FUNC_INFO);
    return;
  }
  // Setting the mark is what moves the plug-in to its second step. The text below takes the item's
  // name as it is now, so a volume called CT gives "Register CT to this using..." and a later
  // renaming does not show up in it.
  this->movingItemID = currentItemID;
  d->RegisterToAction->setText(
    tr("Register %1 to this using...").arg(QString::fromStdString(shNode->GetItemName(currentItemID))));
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::registerImageBasedRigid()
{
  this->registerImageBased(true);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::registerImageBasedBSpline()
{
  this->registerImageBased(false);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::registerImageBased(bool rigid)
{
  vtkKSDLNode* movingNode = nullptr;
  vtkKSDLNode* fixedNode = nullptr;
  bool started = false;
  // The function name is passed along so that errors logged by inputNodes() name the calling slot.
  const bool ready = qTarnelSubjectHierarchyRegisterPluginPrivate::inputNodes(this->movingItemID, movingNode, fixedNode,
    started, Q_FUNC_INFO);
  if (!started)
  {
    return;
  }
  // Created after the check of started, because an earlier guard would also drop the mark when the
  // request never began. It lives until the method returns, so the mark is cleared after success,
  // after a failed input check and after a failed module switch alike.
  BackToIdle backToIdle{ this->movingItemID };
  if (!ready)
  {
    return;
  }
  // Not null here, since inputNodes() reports ready only after it has checked the scene.
  vtkKSDLScene* scene = qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
  // Done before any node is created, so a module that cannot be opened leaves the scene without
  // stray parameter sets or transforms.
  qTarnelAbstractModuleWidget* panel = switchToModule("GANTROFit");
  if (!panel)
  {
    return;
  }
  // GetName() may return null; such a node contributes an empty part to the names built below.
  const QString movingName = QString::fromUtf8(movingNode->GetName() ? movingNode->GetName() : "");
  const QString fixedName = QString::fromUtf8(fixedNode->GetName() ? fixedNode->GetName() : "");

  vtkNew<vtkKSDLCommandLineModuleNode> parameters;
  // For a moving volume CT and a fixed volume MR this gives GANTRORegistration_CT_To_MR, and the
  // rigid transform below becomes LinearTransform_CT_To_MR.
  parameters->SetName(tr("GANTRORegistration_%1_To_%2").arg(movingName, fixedName).toUtf8().constData());
  parameters->SetAttribute("CommandLineModule", RegistrationModuleTitle);
  parameters->SetModuleDescription(RegistrationModuleTitle);
  scene->AddNode(parameters);
  parameters->SetParameterAsString("movingVolume", movingNode->GetID());
  parameters->SetParameterAsString("fixedVolume", fixedNode->GetID());

  vtkSmartPointer<vtkKSDLTransformNode> transform;
  if (rigid)
  {
    transform = vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
    transform->SetName(tr("LinearTransform_%1_To_%2").arg(movingName, fixedName).toUtf8().constData());
  }
  else
  {
    transform = vtkSmartPointer<vtkKSDLBSplineTransformNode>::New();
    transform->SetName(tr("BSplineTransform_%1_To_%2").arg(movingName, fixedName).toUtf8().constData());
  }
  // The transform joins the scene before its ID is read, since the parameter set refers to its
  // output by that ID.
  scene->AddNode(transform);
  // The output parameter and the switch that enables the method must go together: linearTransform
  // with useRigid, or bsplineTransform with useBSpline.
  parameters->SetParameterAsString(rigid ? "linearTransform" : "bsplineTransform", transform->GetID());
  parameters->SetParameterAsString(rigid ? "useRigid" : "useBSpline", "true");

  // The panel shows and edits the new parameter set; the user starts the run.
  if (qKSDLNodeComboBox* selector = panel->findChild<qKSDLNodeComboBox*>("KSDLCommandLineModuleNodeSelector"))
  {
    selector->setCurrentNode(parameters.GetPointer());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::registerInteractiveLandmark()
{
  vtkKSDLNode* movingNode = nullptr;
  vtkKSDLNode* fixedNode = nullptr;
  bool started = false;
  const bool ready = qTarnelSubjectHierarchyRegisterPluginPrivate::inputNodes(this->movingItemID, movingNode, fixedNode,
    started, Q_FUNC_INFO);
  if (!started)
  {
    return;
  }
  // As in the image-based route, the mark is dropped from here on, also when the module or its
  // dialog cannot be found.
  BackToIdle backToIdle{ this->movingItemID };
  if (!ready)
  {
    return;
  }
  if (!switchToModule("LandmarkRegistration"))
  {
    return;
  }
  // The module shows its volume selection once its events are processed.
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  qTarnelApplication* app = qTarnelApplication::application();
  QMainWindow* mainWindow = app ? app->mainWindow() : nullptr;
  // A missing application, main window or dialog all end up as a null dialog, so the one error
  // below covers the three cases.
  QDialog* dialog = mainWindow ? mainWindow->findChild<QDialog*>("LandmarkRegistrationVolumeSelect") : nullptr;
  if (!dialog)
  {
    qCritical("%s: Failed to get volume selector dialog for landmark registration module", Q_FUNC_INFO);
    return;
  }
  for (qKSDLNodeComboBox* selector : dialog->findChildren<qKSDLNodeComboBox*>())
  {
    // The selectors are told apart by the wording of their tool tips, ignoring case. "moving" is
    // tested first, so a tool tip with both words gets the moving volume, and one with neither is
    // left as it is. Rewording or translating those tool tips would break the match.
    const QString toolTip = selector->toolTip();
    if (toolTip.contains("moving", Qt::CaseInsensitive))
    {
      selector->setCurrentNodeID(QString::fromUtf8(movingNode->GetID()));
    }
    else if (toolTip.contains("fixed", Qt::CaseInsensitive))
    {
      selector->setCurrentNodeID(QString::fromUtf8(fixedNode->GetID()));
    }
  }
  // Must follow the loop, because the click confirms whatever the selectors hold at that moment.
  // Without such a button the volumes stay selected but unconfirmed.
  if (QPushButton* apply = dialog->findChild<QPushButton*>("VolumeDialogApply"))
  {
    apply->click();
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyRegisterPlugin::cancel()
{
  // The text of RegisterToAction may keep the old name, because that action is revealed only while
  // an item is marked and marking rewrites the text.
  this->movingItemID = vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID;
}
