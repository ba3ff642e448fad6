/*
 * Manages the scalar volume items of the subject hierarchy: puts volumes into the layers of the
 * slice views, takes them out, and supplies their icons, tool tips and menus. Which volumes are
 * shown is not stored here; the slice composite nodes hold the layer IDs, which
 * collectShownVolumes reads and showVolumeInAllViews and hideVolumeFromAllViews write. Changes to
 * those nodes come back through the observer connected in onLayoutChanged and refresh the volume
 * rows. The view menu works in two steps: showViewContextMenuActionsForItem finds the volume at
 * the event's position and keeps it in ViewMenuVolume, then setVolumePreset or
 * toggleVisibilityForCurrentItem acts on it.
 */
#include "qTarnelSubjectHierarchyVolumesPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <vtkTarnelColorLogic.h>
#include <vtkTarnelVolumesLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <ctkSignalMapper.h>
#include <ctkVTKObjectEventsObserver.h>

#include <qKSDLSliceWidget.h>

#include <vtkKSDLAbstractViewNode.h>
#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkCollection.h>
#include <vtkCommand.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QActionGroup>
#include <QDebug>
#include <QMenu>
#include <QSettings>
#include <QTimer>

#include <vector>

namespace
{
// Both keys are written by the two toggle slots and read through settingOn, so the stored setting,
// not the check state of a menu action, decides what happens when a volume is shown.
const char* ResetFieldOfViewKey = "SubjectHierarchy/ResetFieldOfViewOnShowVolume";
const char* ResetOrientationKey = "SubjectHierarchy/ResetViewOrientationOnShowVolume";
/// Object-name prefix of the view menu's entries for the display node's own
/// window/level presets (followed by the preset index).
const QString DISPLAY_NODE_PRESET_PREFIX = "_DISPLAY_NODE_";
/// Object name of the view menu's automatic window/level entry.
const QString PRESET_AUTO = "_AUTO";
// Number of menu entries made up front in init for the display node's own presets. The view menu
// shows as many as the current display node has: with 2 presets, entries 0 and 1 appear and 2 and
// 3 are hidden; presets beyond the fourth get no entry.
const int DisplayNodePresetEntries = 4;

// Looks the logic up on each call instead of keeping a pointer. The result is null when there is
// no application object or the module is not available, so callers test it before use.
vtkTarnelVolumesLogic* volumesLogic()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? vtkTarnelVolumesLogic::SafeDownCast(app->moduleLogic("Volumes")) : nullptr;
}

vtkTarnelColorLogic* colorLogic()
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? vtkTarnelColorLogic::SafeDownCast(app->moduleLogic("Colors")) : nullptr;
}

bool settingOn(const char* key)
{
  // A key that has not been stored yet counts as on, so both resets are in effect until the user
  // switches them off.
  return QSettings().value(key, true).toBool();
}

vtkKSDLScene* handlerScene()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->ksdlScene();
}

vtkKSDLSubjectHierarchyNode* handlerHierarchy()
{
  return qTarnelSubjectHierarchyPluginHandler::instance()->subjectHierarchyNode();
}

/// Sets half opacity on the foreground layer of every slice view where that
/// layer is fully transparent, so that a volume just put there is seen.
void revealForegroundLayers(vtkKSDLScene* scene)
{
  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceCompositeNode");
  for (int c = 0; c < count; ++c)
  {
    vtkKSDLSliceCompositeNode* composite =
      vtkKSDLSliceCompositeNode::SafeDownCast(scene->GetNthNodeByClass(c, "vtkKSDLSliceCompositeNode"));
    // The comparison with exactly 0.0 leaves any opacity the user has chosen alone: 0.2 stays 0.2,
    // while 0.0 becomes 0.5.
    if (composite && composite->GetForegroundOpacity() == 0.0)
    {
      composite->SetForegroundOpacity(0.5);
    }
  }
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyVolumesPluginPrivate : public QObject
{
public:
  // Stores the address of the plug-in only. The plug-in is still being constructed at this point,
  // so the work that needs it waits for init.
  explicit qTarnelSubjectHierarchyVolumesPluginPrivate(qTarnelSubjectHierarchyVolumesPlugin& object)
    : q_ptr(&object)
  {
  }
  // The menu is a widget created without a parent, so nothing else deletes it, and its entries go
  // with it as its children. The pointer is still null if init returned early, which delete
  // accepts.
  ~qTarnelSubjectHierarchyVolumesPluginPrivate() override { delete this->PresetsMenu; }
  void init();

  qTarnelSubjectHierarchyVolumesPlugin* q_ptr;
  QIcon VolumeIcon = QIcon(":Icons/Volume.png");
  QIcon HiddenIcon = QIcon(":Icons/VolumeVisibilityOff.png");
  QIcon ShownIcon = QIcon(":Icons/VolumeVisibilityOn.png");
  QAction* ShowVolumesInBranchAction = nullptr;
  QAction* ShowVolumeInForegroundAction = nullptr;
  QAction* ResetFieldOfViewOnShowAction = nullptr;
  QAction* ResetViewOrientationOnShowAction = nullptr;
  // Has no QObject parent, unlike the other actions; the scoped pointer owns it. It does not own
  // the menu attached to it, which the destructor deletes.
  QScopedPointer<QAction> VolumeDisplayPresetAction;
  QMenu* PresetsMenu = nullptr;
  QActionGroup* PresetsGroup = nullptr;
  ctkSignalMapper* PresetsMapper = nullptr;
  QAction* ShowColorLegendAction = nullptr;
  // Volume the view menu was last opened on. It is a weak pointer because the volume can be
  // removed from the scene between opening the menu and choosing an entry; the slots then find
  // null instead of a dangling pointer.
  vtkWeakPointer<vtkKSDLVolumeNode> ViewMenuVolume;
  /// Observes the slice composite nodes to keep eye icons current.
  ctkVTKObjectEventsObserver* Observer = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPluginPrivate::init()
{
  qTarnelSubjectHierarchyVolumesPlugin* q = this->q_ptr;
  this->Observer = new ctkVTKObjectEventsObserver(this);
  qTarnelApplication* app = qTarnelApplication::application();
  if (app && app->layoutManager())
  {
    QObject::connect(app->layoutManager(), SIGNAL(layoutChanged(int)), q, SLOT(onLayoutChanged(int)));
    // The first pass over the slice composite nodes is put off until control returns to the event
    // loop, because init runs inside the plug-in's constructor. Later passes come from the
    // layoutChanged signal.
    QTimer::singleShot(0, q, SLOT(onLayoutChanged()));
  }

  this->ShowVolumesInBranchAction = new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Show volumes in folder"), q);
  QObject::connect(this->ShowVolumesInBranchAction, SIGNAL(triggered()), q, SLOT(showVolumesInBranch()));
  this->ShowVolumeInForegroundAction =
    new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Show in slice views as foreground"), q);
  QObject::connect(this->ShowVolumeInForegroundAction, SIGNAL(triggered()), q, SLOT(showVolumeInForeground()));
  this->ResetFieldOfViewOnShowAction =
    new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Reset field of view on show"), q);
  this->ResetFieldOfViewOnShowAction->setCheckable(true);
  // The unchecked state is a placeholder; showVisibilityContextMenuActionsForItem loads the real
  // one from the settings before the menu is seen. The toggled signal is connected after this, so
  // setting up the action cannot write to the settings.
  this->ResetFieldOfViewOnShowAction->setChecked(false);
  QObject::connect(this->ResetFieldOfViewOnShowAction, SIGNAL(toggled(bool)), q,
    SLOT(toggleResetFieldOfViewOnShowAction(bool)));
  this->ResetViewOrientationOnShowAction =
    new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Reset view orientation on show"), q);
  this->ResetViewOrientationOnShowAction->setCheckable(true);
  this->ResetViewOrientationOnShowAction->setChecked(false);
  QObject::connect(this->ResetViewOrientationOnShowAction, SIGNAL(toggled(bool)), q,
    SLOT(toggleResetViewOrientationOnShowAction(bool)));

  // View menu: colour legend and window/level presets.
  this->ShowColorLegendAction = new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Show color legend"), q);
  this->ShowColorLegendAction->setObjectName("ShowColorLegendAction");
  this->ShowColorLegendAction->setCheckable(true);
  this->ShowColorLegendAction->setChecked(false);
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->ShowColorLegendAction,
    qTarnelSubjectHierarchyAbstractPlugin::SectionBottom, 0, 0.0);
  // Connected to toggled, which setChecked also emits when it changes the state. Code that merely
  // brings the check mark up to date therefore has to block signals, as
  // showViewContextMenuActionsForItem does.
  QObject::connect(this->ShowColorLegendAction, SIGNAL(toggled(bool)), q, SLOT(toggleVisibilityForCurrentItem(bool)));
  this->VolumeDisplayPresetAction.reset(new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Window/level presets")));
  this->VolumeDisplayPresetAction->setObjectName("VolumeDisplayPresetAction");
  qTarnelSubjectHierarchyAbstractPlugin::setActionPosition(this->VolumeDisplayPresetAction.data(),
    qTarnelSubjectHierarchyAbstractPlugin::SectionBottom, 0, 0.0);

  vtkTarnelVolumesLogic* logic = volumesLogic();
  // Without the Volumes logic the method ends here, with the preset action left without a menu and
  // PresetsMenu null. Setup that does not depend on this logic has to stay above this point.
  if (!logic)
  {
    qWarning() << Q_FUNC_INFO << " failed: Module logic 'Volumes' not found.";
    return;
  }
  this->PresetsMenu = new QMenu;
  this->PresetsMenu->setToolTipsVisible(true);
  this->PresetsGroup = new QActionGroup(this);
  // At most one entry is checked at a time: checking another one clears the previous mark.
  this->PresetsGroup->setExclusive(true);
  this->PresetsMapper = new ctkSignalMapper(this);
  // Reads the entry's object name for the mapping, so the name must be set before this is called.
  // That name is the string setVolumePreset later receives.
  auto addEntry = [this](QAction* entry) {
    entry->setCheckable(true);
    this->PresetsMenu->addAction(entry);
    this->PresetsGroup->addAction(entry);
    this->PresetsMapper->setMapping(entry, entry->objectName());
  };
  // These entries get no text here, since their window and level depend on the volume;
  // showViewContextMenuActionsForItem fills in the text when the menu opens.
  for (int i = 0; i < DisplayNodePresetEntries; ++i)
  {
    QAction* entry = new QAction(this->PresetsMenu);
    entry->setObjectName(QString("%1%2").arg(DISPLAY_NODE_PRESET_PREFIX).arg(i));
    entry->setToolTip(qTarnelSubjectHierarchyVolumesPlugin::tr("Default preset for the selected volume"));
    addEntry(entry);
  }
  QAction* automatic = new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr("Automatic"), this->PresetsMenu);
  automatic->setObjectName(PRESET_AUTO);
  automatic->setToolTip(qTarnelSubjectHierarchyVolumesPlugin::tr("Display the full intensity range of the volume."));
  addEntry(automatic);
  for (const std::string& id : logic->GetVolumeDisplayPresetIDs())
  {
    const vtkTarnelVolumesLogic::VolumeDisplayPreset preset = logic->GetVolumeDisplayPreset(id);
    QAction* entry = new QAction(qTarnelSubjectHierarchyVolumesPlugin::tr(preset.name.c_str()), this->PresetsMenu);
    // The preset ID serves as object name, so setVolumePreset can hand it to the logic unchanged,
    // and the applied preset can be found again by comparing names.
    entry->setObjectName(QString::fromStdString(id));
    entry->setToolTip(qTarnelSubjectHierarchyVolumesPlugin::tr(preset.description.c_str()));
    if (!preset.icon.empty())
    {
      entry->setIcon(QIcon(QString::fromStdString(preset.icon)));
    }
    addEntry(entry);
  }
  this->VolumeDisplayPresetAction->setMenu(this->PresetsMenu);
  // The group's triggered signal comes from the user's choice and not from setChecked. Updating
  // the check marks when the menu opens therefore does not apply a preset.
  QObject::connect(this->PresetsGroup, SIGNAL(triggered(QAction*)), this->PresetsMapper, SLOT(map(QAction*)));
  QObject::connect(this->PresetsMapper, SIGNAL(mappedString(QString)), q, SLOT(setVolumePreset(QString)));
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVolumesPlugin::qTarnelSubjectHierarchyVolumesPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyVolumesPluginPrivate(*this))
{
  this->m_Name = "Volumes";
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  // Called from the constructor body because d_ptr must already be set: slots reached through
  // init's connections use it.
  d->init();
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVolumesPlugin::~qTarnelSubjectHierarchyVolumesPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyVolumesPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
  // The result is a score rather than a yes or no: 0.5 for a scalar volume or a class derived from
  // it, since IsA follows inheritance, and 0.0 for other nodes, items without a data node and
  // failures. Other methods here compare it with 0.0 to ask whether an item is a volume.
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return 0.0;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return 0.0;
  }
  vtkKSDLNode* node = shNode->GetItemDataNode(itemID);
  return node && node->IsA("vtkKSDLScalarVolumeNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
const QString qTarnelSubjectHierarchyVolumesPlugin::roleForPlugin() const
{
  return "Scalar volume";
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyVolumesPlugin::icon(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return QIcon();
  }
  return this->canOwnSubjectHierarchyItem(itemID) != 0.0 ? d->VolumeIcon : QIcon();
}

//-----------------------------------------------------------------------------
QIcon qTarnelSubjectHierarchyVolumesPlugin::visibilityIcon(int visible)
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  // Only 1 gives the open eye; 0 and the -1 that getDisplayVisibility returns for items without a
  // volume both give the hidden icon.
  return visible == 1 ? d->ShownIcon : d->HiddenIcon;
}

//-----------------------------------------------------------------------------
QString qTarnelSubjectHierarchyVolumesPlugin::tooltip(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return tr("Invalid");
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return tr("Error");
  }
  QString text = this->Superclass::tooltip(itemID);
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (volume && volume->GetImageData())
  {
    int dims[3];
    volume->GetImageData()->GetDimensions(dims);
    const double* spacing = volume->GetSpacing();
    // Spacing is written with three significant digits. A volume of 256x256x130 voxels with
    // spacing 0.9375, 0.9375, 1.2 adds " (Dimensions: 256x256x130  Spacing: 0.938mm x 0.938mm x
    // 1.2mm)" to the base text.
    text += QString(" (%1 %2x%3x%4  %5 %6mm x %7mm x %8mm)")
              .arg(tr("Dimensions:"))
              .arg(dims[0])
              .arg(dims[1])
              .arg(dims[2])
              .arg(tr("Spacing:"))
              .arg(spacing[0], 0, 'g', 3)
              .arg(spacing[1], 0, 'g', 3)
              .arg(spacing[2], 0, 'g', 3);
  }
  else
  {
    // Reached both for a volume without image data and for an item whose data node is not a scalar
    // volume.
    text += tr(" Empty volume");
  }
  return text;
}

//-----------------------------------------------------------------------------
int qTarnelSubjectHierarchyVolumesPlugin::getDisplayVisibility(vtkIdType itemID) const
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return -1;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return -1;
  }
  // Returns 1 for shown, 0 for hidden and -1 when the question does not apply or cannot be
  // answered. Two sources are asked in turn: the volume's other display nodes, such as a volume
  // rendering or color legend, and then the layers of the slice views.
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!volume)
  {
    return -1;
  }
  for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = volume->GetNthDisplayNode(i);
    // Scalar volume display nodes are left out because presence in a slice view is decided by the
    // composite nodes, which are checked below. A visible rendering is enough to return 1 even if
    // the volume is in no slice layer.
    if (display && display->GetShowMode() == 0 && !display->IsA("vtkKSDLScalarVolumeDisplayNode") &&
        display->GetVisibility())
    {
      return 1;
    }
  }
  QSet<vtkIdType> shown;
  // While the scene is batch processing the set comes back empty, so a volume without another
  // visible display node is reported as hidden until the batch ends.
  this->collectShownVolumes(shown, AllLayers);
  return shown.contains(itemID) ? 1 : 0;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::setDisplayVisibility(vtkIdType itemID, int visible)
{
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!volume)
  {
    // Items without a scalar volume, such as folders, are left to the default plug-in.
    qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->setDisplayVisibility(itemID, visible);
    return;
  }
  if (visible)
  {
    // Showing takes over the background layer in each slice view, so the volume that was there is
    // replaced. Foreground and label volumes stay in place.
    this->showVolumeInAllViews(volume, BackgroundLayer);
  }
  else
  {
    this->hideVolumeFromAllViews(volume);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::collectShownVolumes(QSet<vtkIdType>& shown, int layers) const
{
  // Cleared before the checks, so a caller that passes a used set gets an empty one on failure
  // rather than stale items.
  shown.clear();
  vtkKSDLScene* scene = handlerScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  // In the middle of a batch the nodes may be only partly loaded or removed, so nothing is looked
  // up and no error is printed.
  if (scene->IsBatchProcessing())
  {
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceCompositeNode");
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLSliceCompositeNode* composite =
      vtkKSDLSliceCompositeNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkKSDLSliceCompositeNode"));
    if (!composite)
    {
      continue;
    }
    // Layers not asked for are set to null and skipped below. With layers equal to ForegroundLayer
    // the array is { null, foreground ID, null }; with AllLayers each layer that has a volume
    // contributes its ID.
    const char* ids[3] = { (layers & BackgroundLayer) ? composite->GetBackgroundVolumeID() : nullptr,
      (layers & ForegroundLayer) ? composite->GetForegroundVolumeID() : nullptr,
      (layers & LabelLayer) ? composite->GetLabelVolumeID() : nullptr };
    for (const char* id : ids)
    {
      if (id && *id)
      {
        const vtkIdType item = shNode->GetItemByDataNode(scene->GetNodeByID(id));
        if (item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
        {
          // The set keeps one entry for a volume that several views or layers show.
          shown.insert(item);
        }
      }
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::showVolumeInAllViews(vtkKSDLScalarVolumeNode* node, int layer)
{
  vtkKSDLScene* scene = handlerScene();
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!node || !scene || !shNode)
  {
    qCritical() << Q_FUNC_INFO
                << (!node     ? ": nullptr node"
                     : !scene ? ": Invalid KSDL scene"
                              : ": Failed to access subject hierarchy node");
    return;
  }
  QSet<vtkIdType> modified;
  // Collected before the layers change, because the volumes about to be replaced also need their
  // rows refreshed. If A is in the background and B is shown there, the set holds A and B;
  // collected after the loop, it would miss A and its eye icon could stay open.
  this->collectShownVolumes(modified, layer);
  modified.insert(shNode->GetItemByDataNode(node));
  const bool resetOrientation = settingOn(ResetOrientationKey);
  const bool resetFieldOfView = settingOn(ResetFieldOfViewKey);
  qTarnelApplication* app = qTarnelApplication::application();
  qTarnelLayoutManager* layoutManager = app ? app->layoutManager() : nullptr;

  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceCompositeNode");
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLSliceCompositeNode* composite =
      vtkKSDLSliceCompositeNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkKSDLSliceCompositeNode"));
    if (!composite)
    {
      continue;
    }
    // One layer is set per call. If the mask held several bits, the first match in the order
    // background, foreground, label would win.
    if (layer & BackgroundLayer)
    {
      composite->SetBackgroundVolumeID(node->GetID());
    }
    else if (layer & ForegroundLayer)
    {
      composite->SetForegroundVolumeID(node->GetID());
    }
    else if (layer & LabelLayer)
    {
      composite->SetLabelVolumeID(node->GetID());
    }
    // The layer is already set here; the rest of the loop body only adjusts the geometry of the
    // view and is skipped when both settings are off or there is no layout manager.
    if ((!resetOrientation && !resetFieldOfView) || !layoutManager)
    {
      continue;
    }
    for (const QString& name : layoutManager->sliceViewNames())
    {
      qKSDLSliceWidget* widget = layoutManager->sliceWidget(name);
      // A composite node does not lead to its view directly, so the slice widgets are searched for
      // the one that uses it. The search stops at the first match.
      if (!widget || widget->ksdlSliceCompositeNode() != composite)
      {
        continue;
      }
      vtkKSDLSliceLogic* sliceLogic = widget->sliceLogic();
      vtkKSDLSliceNode* sliceNode = widget->ksdlSliceNode();
      if (!sliceLogic || !sliceNode)
      {
        break;
      }
      if (resetOrientation)
      {
        // The order matters: the layer is set first, then the orientation, then the field of view.
        // The fit thus works with the new background volume and the orientation the slice ends up
        // with.
        sliceNode->SetOrientationToDefault();
        sliceLogic->RotateSliceToLowestVolumeAxes(count == 1);
      }
      if (resetFieldOfView)
      {
        sliceLogic->FitSliceToBackground(-1, -1);
      }
      break;
    }
  }
  // Its volume renderings come back in the 3D views they are meant for.
  const vtkIdType nodeItem = shNode->GetItemByDataNode(node);
  qTarnelSubjectHierarchyAbstractPlugin* volumeRendering =
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("VolumeRendering");
  vtkNew<vtkIdList> itemsToShow;
  itemsToShow->InsertNextId(nodeItem);
  if (volumeRendering)
  {
    std::vector<vtkKSDLNode*> views;
    scene->GetNodesByClass("vtkKSDLViewNode", views);
    // The renderings are gathered before any is shown, since showItemInView belongs to another
    // plug-in and may change the node's list of display nodes. The weak pointers turn null if one
    // is deleted on the way, which the test of display below catches.
    std::vector<vtkWeakPointer<vtkKSDLDisplayNode>> renderings;
    for (int i = 0; i < node->GetNumberOfDisplayNodes(); ++i)
    {
      vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i);
      // Only renderings with show mode 0 are brought back.
      if (display && display->GetShowMode() == 0 && display->IsA("vtkKSDLVolumeRenderingDisplayNode"))
      {
        renderings.emplace_back(display);
      }
    }
    for (const vtkWeakPointer<vtkKSDLDisplayNode>& display : renderings)
    {
      // The views are those the rendering was meant for before it is shown:
      // showing a hidden rendering in its first view restricts it to that
      // view, and one meant for every view would then reach only the first.
      std::vector<vtkKSDLAbstractViewNode*> meantFor;
      for (vtkKSDLNode* view : views)
      {
        vtkKSDLAbstractViewNode* viewNode = vtkKSDLAbstractViewNode::SafeDownCast(view);
        if (display && viewNode && viewNode->IsA("vtkKSDLViewNode") && display->IsDisplayableInView(view->GetID()))
        {
          meantFor.push_back(viewNode);
        }
      }
      for (vtkKSDLAbstractViewNode* viewNode : meantFor)
      {
        volumeRendering->showItemInView(nodeItem, viewNode, itemsToShow);
      }
    }
  }
  for (int i = 0; i < node->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i);
    // hideVolumeFromAllViews clears the visibility of a legend but leaves its show mode at 0, so
    // the legend returns here with its volume. A legend switched off by
    // toggleVisibilityForCurrentItem has show mode 1 and stays off.
    if (display && display->GetShowMode() == 0 && display->IsA("vtkKSDLColorLegendDisplayNode"))
    {
      display->VisibilityOn();
    }
  }
  for (vtkIdType item : modified)
  {
    // The set can hold the invalid ID when the node has no item in the hierarchy, since the item
    // was inserted above without a test.
    if (item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      shNode->ItemModified(item);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::hideVolumeFromAllViews(vtkKSDLScalarVolumeNode* node)
{
  vtkKSDLScene* scene = handlerScene();
  // A volume without an ID is refused as well, because the layers are matched by ID.
  if (!node || !node->GetID() || !scene)
  {
    qCritical() << Q_FUNC_INFO << (!scene && node && node->GetID() ? ": Invalid KSDL scene" : ": nullptr node");
    return;
  }
  const std::string id = node->GetID();
  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceCompositeNode");
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLSliceCompositeNode* composite =
      vtkKSDLSliceCompositeNode::SafeDownCast(scene->GetNthNodeByClass(i, "vtkKSDLSliceCompositeNode"));
    if (!composite)
    {
      continue;
    }
    // The IDs are copied into strings before any layer changes, since the pointers refer to memory
    // of the composite node, which the setters below change. A null ID becomes an empty string.
    const std::string background = composite->GetBackgroundVolumeID() ? composite->GetBackgroundVolumeID() : "";
    const std::string foreground = composite->GetForegroundVolumeID() ? composite->GetForegroundVolumeID() : "";
    const std::string label = composite->GetLabelVolumeID() ? composite->GetLabelVolumeID() : "";
    // The three tests are independent, so a volume that fills both background and foreground of a
    // view is removed from both.
    if (background == id)
    {
      composite->SetBackgroundVolumeID(nullptr);
    }
    if (foreground == id)
    {
      composite->SetForegroundVolumeID(nullptr);
    }
    if (label == id)
    {
      composite->SetLabelVolumeID(nullptr);
    }
  }
  for (int i = 0; i < node->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i);
    // Renderings and legends are switched off too; otherwise getDisplayVisibility would go on
    // reporting the volume as shown. The show mode is left alone so that showVolumeInAllViews can
    // tell which ones to bring back.
    if (display && display->GetShowMode() == 0 && !display->IsA("vtkKSDLScalarVolumeDisplayNode"))
    {
      display->SetVisibility(0);
    }
  }
  // Checked last because the hierarchy is needed just for refreshing the row; without it the
  // volume has still been removed from the views.
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  const vtkIdType item = shNode->GetItemByDataNode(node);
  if (item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    shNode->ItemModified(item);
  }
}

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyVolumesPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node,
  vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is nullptr";
    return 0.0;
  }
  // Same score as canOwnSubjectHierarchyItem, but asked about a node that need not have an item
  // yet.
  return node->IsA("vtkKSDLScalarVolumeNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyVolumesPlugin::showItemInView(vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode,
  vtkIdList* allItemsToShow)
{
  // 3D views are handed over to the VolumeRendering plug-in entirely. The code below handles slice
  // views, and other view types end in the error after the cast.
  if (viewNode && viewNode->IsA("vtkKSDLViewNode"))
  {
    qTarnelSubjectHierarchyAbstractPlugin* volumeRendering =
      qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("VolumeRendering");
    if (!volumeRendering)
    {
      qCritical() << Q_FUNC_INFO << ": Failed to access Volume rendering subject hierarchy plugin";
      return false;
    }
    return volumeRendering->showItemInView(itemID, viewNode, allItemsToShow);
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return false;
  }
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!volume)
  {
    return false;
  }
  vtkKSDLSliceNode* sliceNode = vtkKSDLSliceNode::SafeDownCast(viewNode);
  if (!sliceNode)
  {
    qCritical() << Q_FUNC_INFO << " failed: can only show items if a valid slice view is specified";
    return false;
  }
  // Layers from the items shown together: the first two volumes that are
  // not label maps as background and foreground, the first label map as
  // label layer.
  vtkKSDLVolumeNode* background = nullptr;
  vtkKSDLVolumeNode* foreground = nullptr;
  vtkKSDLVolumeNode* label = nullptr;
  // The layer of an item depends on the whole list, so calls for the items of one list agree with
  // each other whatever order they come in. For A, L, B, C with L a label map, A becomes
  // background, L label and B foreground, and the loop stops before C, which gets no layer.
  for (vtkIdType i = 0; allItemsToShow && i < allItemsToShow->GetNumberOfIds(); ++i)
  {
    vtkKSDLVolumeNode* candidate = vtkKSDLVolumeNode::SafeDownCast(shNode->GetItemDataNode(allItemsToShow->GetId(i)));
    if (!candidate)
    {
      continue;
    }
    if (candidate->IsA("vtkKSDLLabelMapVolumeNode"))
    {
      label = label ? label : candidate;
    }
    else if (!background)
    {
      background = candidate;
    }
    else if (!foreground)
    {
      foreground = candidate;
    }
    if (background && foreground && label)
    {
      break;
    }
  }
  qTarnelApplication* app = qTarnelApplication::application();
  vtkKSDLApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  vtkKSDLSliceLogic* sliceLogic = appLogic ? appLogic->GetSliceLogic(sliceNode) : nullptr;
  if (!sliceLogic)
  {
    qCritical() << Q_FUNC_INFO << " failed: cannot get slice logic";
    return false;
  }
  vtkKSDLSliceCompositeNode* composite = sliceLogic->GetSliceCompositeNode();
  if (!composite)
  {
    qCritical() << Q_FUNC_INFO << " failed: cannot get slice composite node";
    return false;
  }
  if (volume == background)
  {
    sliceLogic->StartSliceCompositeNodeInteraction(19);
    composite->SetBackgroundVolumeID(volume->GetID());
    // With a single volume in the list, the foreground left from an earlier display is cleared so
    // that it does not cover the new background. With two, the call for the second one sets the
    // foreground.
    if (!foreground)
    {
      composite->SetForegroundVolumeID(nullptr);
    }
    sliceLogic->EndSliceCompositeNodeInteraction();
  }
  else if (volume == foreground)
  {
    sliceLogic->StartSliceCompositeNodeInteraction(3);
    composite->SetForegroundVolumeID(volume->GetID());
    // Half opacity is set whatever the previous value was, so both volumes can be seen. This
    // differs from revealForegroundLayers, which changes only a value of 0.0.
    composite->SetForegroundOpacity(0.5);
    sliceLogic->EndSliceCompositeNodeInteraction();
  }
  else if (volume == label)
  {
    sliceLogic->StartSliceCompositeNodeInteraction(4);
    composite->SetLabelVolumeID(volume->GetID());
    sliceLogic->EndSliceCompositeNodeInteraction();
  }
  const bool resetOrientation = settingOn(ResetOrientationKey);
  const bool resetFieldOfView = settingOn(ResetFieldOfViewKey);
  if (resetOrientation || resetFieldOfView)
  {
    // The number passed matches the changes that follow: 3072 for the orientation, 8 for the field
    // of view, and their sum 3080 for both. It has to be kept in step with the two blocks below,
    // and the matching End call has to follow them.
    sliceLogic->StartSliceNodeInteraction(resetOrientation && resetFieldOfView ? 3080 : resetOrientation ? 3072 : 8);
    if (resetOrientation)
    {
      sliceNode->SetOrientationToDefault();
      sliceLogic->RotateSliceToLowestVolumeAxes(true);
    }
    if (resetFieldOfView)
    {
      sliceLogic->FitSliceToBackground(-1, -1);
    }
    sliceLogic->EndSliceNodeInteraction();
  }
  shNode->ItemModified(itemID);
  return true;
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyVolumesPlugin::visibilityContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyVolumesPlugin);
  // Returns the same action objects each time; the methods that show actions for an item only
  // change their visibility and check state.
  return QList<QAction*>() << d->ShowVolumesInBranchAction << d->ShowVolumeInForegroundAction
                           << d->ResetFieldOfViewOnShowAction << d->ResetViewOrientationOnShowAction
                           << d->ShowColorLegendAction;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::showVisibilityContextMenuActionsForItem(vtkIdType itemID)
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  if (itemID == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid input item";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  if (this->canOwnSubjectHierarchyItem(itemID) != 0.0)
  {
    d->ShowVolumeInForegroundAction->setVisible(true);
    // Signals are blocked while the check marks are loaded, because toggled is connected to the
    // slots that write the settings. With nothing stored yet, settingOn gives true and the action
    // starts unchecked, so an unblocked setChecked(true) would store a value the user did not
    // choose. The previous blocking state is restored afterwards.
    const bool blockedFieldOfView = d->ResetFieldOfViewOnShowAction->blockSignals(true);
    const bool blockedOrientation = d->ResetViewOrientationOnShowAction->blockSignals(true);
    d->ResetFieldOfViewOnShowAction->setChecked(settingOn(ResetFieldOfViewKey));
    d->ResetViewOrientationOnShowAction->setChecked(settingOn(ResetOrientationKey));
    d->ResetFieldOfViewOnShowAction->blockSignals(blockedFieldOfView);
    d->ResetViewOrientationOnShowAction->blockSignals(blockedOrientation);
    d->ResetFieldOfViewOnShowAction->setVisible(true);
    d->ResetViewOrientationOnShowAction->setVisible(true);
  }
  // Tested apart from the ownership check above, since these levels describe containers in the
  // hierarchy rather than volumes.
  if (shNode->IsItemLevel(itemID, "Patient") || shNode->IsItemLevel(itemID, "Study") ||
      shNode->IsItemLevel(itemID, "Folder"))
  {
    d->ShowVolumesInBranchAction->setVisible(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::showVolumesInBranch()
{
  vtkTarnelApplicationLogic* appLogic =
    qTarnelApplication::application() ? qTarnelApplication::application()->applicationLogic() : nullptr;
  vtkKSDLSelectionNode* selection = appLogic ? appLogic->GetSelectionNode() : nullptr;
  if (!selection)
  {
    qCritical() << Q_FUNC_INFO << ": Unable to get selection node";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  vtkKSDLScene* scene = handlerScene();
  const vtkIdType current = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (!shNode || !scene || current == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO
                << (!shNode   ? ": Failed to access subject hierarchy node"
                     : !scene ? ": Invalid KSDL scene"
                              : ": Invalid current item");
    return;
  }
  QSet<vtkIdType> background;
  // The items are copied into a set first, as hiding a volume changes the layers being read.
  // Volumes found in the background are removed from their other layers too; one that is only in
  // the foreground stays until another replaces it.
  this->collectShownVolumes(background, BackgroundLayer);
  for (vtkIdType item : background)
  {
    this->hideVolumeFromAllViews(vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(item)));
  }
  // Clearing both IDs is what makes the loop below work, since it uses them to tell which places
  // are still free. With volumes A, B and C in the branch, A becomes active and goes to the
  // background, B becomes secondary and goes to the foreground, and C is left unshown.
  selection->SetActiveVolumeID(nullptr);
  selection->SetActiveSecondaryVolumeID(nullptr);
  vtkNew<vtkCollection> volumes;
  shNode->GetDataNodesInBranch(current, volumes, "vtkKSDLScalarVolumeNode");
  for (int i = 0; i < volumes->GetNumberOfItems(); ++i)
  {
    vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(volumes->GetItemAsObject(i));
    if (!volume)
    {
      continue;
    }
    if (shNode->GetItemByDataNode(volume) == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      qCritical() << Q_FUNC_INFO << ": Unable to get subject hierarchy item";
      continue;
    }
    if (!selection->GetActiveVolumeID())
    {
      selection->SetActiveVolumeID(volume->GetID());
      this->showVolumeInAllViews(volume, BackgroundLayer);
    }
    else if (!selection->GetActiveSecondaryVolumeID())
    {
      selection->SetActiveSecondaryVolumeID(volume->GetID());
      this->showVolumeInAllViews(volume, ForegroundLayer);
      // Called after the volume is in place; a fully transparent foreground layer would otherwise
      // leave it invisible.
      revealForegroundLayers(scene);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::showVolumeInForeground()
{
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  vtkKSDLScene* scene = handlerScene();
  const vtkIdType current = qTarnelSubjectHierarchyPluginHandler::instance()->currentItem();
  if (!shNode || !scene || current == vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
  {
    qCritical() << Q_FUNC_INFO
                << (!shNode   ? ": Failed to access subject hierarchy node"
                     : !scene ? ": Invalid KSDL scene"
                              : ": Invalid current item");
    return;
  }
  vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(shNode->GetItemDataNode(current));
  if (!volume)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to get current item as a volume node";
    return;
  }
  // The background stays as it is, unlike with the eye icon, which goes through
  // setDisplayVisibility and replaces it.
  this->showVolumeInAllViews(volume, ForegroundLayer);
  revealForegroundLayers(scene);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::toggleResetFieldOfViewOnShowAction(bool on)
{
  QSettings().setValue(ResetFieldOfViewKey, on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::toggleResetViewOrientationOnShowAction(bool on)
{
  QSettings().setValue(ResetOrientationKey, on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::onLayoutChanged(int layout)
{
  Q_UNUSED(layout);
  this->onLayoutChanged();
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::onLayoutChanged()
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  vtkKSDLScene* scene = handlerScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  // A new layout can bring slice views whose composite nodes are not observed yet, so the whole
  // list is gone through again.
  const int count = scene->GetNumberOfNodesByClass("vtkKSDLSliceCompositeNode");
  for (int i = 0; i < count; ++i)
  {
    vtkKSDLNode* composite = scene->GetNthNodeByClass(i, "vtkKSDLSliceCompositeNode");
    // The check makes repeated calls harmless: nodes already connected are skipped, where a second
    // connection could run the slot twice for one change.
    if (composite && !d->Observer->containsConnection(composite, vtkCommand::ModifiedEvent, this,
                       SLOT(onSliceCompositeNodeModified())))
    {
      d->Observer->addConnection(composite, vtkCommand::ModifiedEvent, this, SLOT(onSliceCompositeNodeModified()));
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::onSliceCompositeNodeModified()
{
  vtkKSDLScene* scene = handlerScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  if (!shNode)
  {
    // A scene being closed or restored has no hierarchy for a while.
    const int states = scene->GetStates();
    const bool closing = (states & vtkKSDLScene::BatchProcessState) && (states & vtkKSDLScene::CloseState);
    const bool restoring = (states & vtkKSDLScene::BatchProcessState) && (states & vtkKSDLScene::RestoreState);
    // The missing hierarchy is reported only when the scene is neither closing nor being restored;
    // in each case there is nothing to refresh and the method returns.
    if (!closing && !restoring)
    {
      qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    }
    return;
  }
  // Every volume's row (and eye icon) is refreshed.
  std::vector<vtkKSDLNode*> volumes;
  // The event does not say which volume entered or left a layer, so all scalar volumes are
  // refreshed and not just those now shown.
  scene->GetNodesByClass("vtkKSDLScalarVolumeNode", volumes);
  for (vtkKSDLNode* volume : volumes)
  {
    const vtkIdType item = shNode->GetItemByDataNode(volume);
    if (item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID)
    {
      shNode->ItemModified(item);
    }
  }
}

//-----------------------------------------------------------------------------
QList<QAction*> qTarnelSubjectHierarchyVolumesPlugin::viewContextMenuActions() const
{
  Q_D(const qTarnelSubjectHierarchyVolumesPlugin);
  return QList<QAction*>() << d->VolumeDisplayPresetAction.data() << d->ShowColorLegendAction;
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeNode* qTarnelSubjectHierarchyVolumesPlugin::viewMenuVolume() const
{
  Q_D(const qTarnelSubjectHierarchyVolumesPlugin);
  // Null until a view menu has found a volume, and null again once that volume is deleted.
  return d->ViewMenuVolume;
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::showViewContextMenuActionsForItem(vtkIdType itemID, QVariantMap eventData)
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  // Hidden first, so that the early returns below leave the preset entry out of the menu. It is
  // shown again at the end if a volume was found.
  d->VolumeDisplayPresetAction->setVisible(false);
  vtkKSDLSubjectHierarchyNode* shNode = handlerHierarchy();
  vtkKSDLScene* scene = shNode ? shNode->GetScene() : nullptr;
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Failed to access subject hierarchy node";
    return;
  }
  // A click in a view arrives as the scene item together with the ID of the view; anything else is
  // not a view menu request and is ignored without a message.
  if (itemID != shNode->GetSceneItemID() || !eventData.contains("ViewNodeID"))
  {
    return;
  }
  vtkKSDLSliceNode* sliceNode =
    vtkKSDLSliceNode::SafeDownCast(scene->GetNodeByID(eventData["ViewNodeID"].toString().toUtf8().constData()));
  qTarnelApplication* app = qTarnelApplication::application();
  vtkKSDLApplicationLogic* appLogic = app ? app->applicationLogic() : nullptr;
  vtkKSDLSliceLogic* sliceLogic = (sliceNode && appLogic) ? appLogic->GetSliceLogic(sliceNode) : nullptr;
  if (!sliceLogic)
  {
    return;
  }
  const QVariantList position = eventData["WorldPosition"].toList();
  // A missing WorldPosition gives an empty list and so ends here as well, before the three
  // coordinates are read.
  if (position.size() != 3)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid world position";
    return;
  }
  const double world[3] = { position[0].toDouble(), position[1].toDouble(), position[2].toDouble() };
  const int layer = sliceLogic->GetEditableLayerAtWorldPosition(world, true, true);
  // Kept for setVolumePreset and toggleVisibilityForCurrentItem, which run later and receive no
  // volume of their own. If no volume is found, it becomes null and both menu actions are hidden
  // at the end.
  d->ViewMenuVolume = sliceLogic->GetNthLayerVolumeNode(layer);
  vtkKSDLVolumeNode* volume = d->ViewMenuVolume;

  vtkTarnelVolumesLogic* logic = volumesLogic();
  if (volume && logic && d->PresetsMenu)
  {
    vtkKSDLScalarVolumeDisplayNode* display =
      vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
    const double window = display ? display->GetWindow() : 0.;
    const double level = display ? display->GetLevel() : 0.;
    // Counting 0 presets when there is no display node hides all the default entries and also
    // keeps the dereference of display below valid, since index < presetCount cannot hold then.
    const int presetCount = display ? display->GetNumberOfWindowLevelPresets() : 0;
    const bool automatic = display && display->GetAutoWindowLevel();
    const QString applied =
      QString::fromStdString(logic->GetAppliedVolumeDisplayPresetId(volume->GetVolumeDisplayNode()));
    for (QAction* entry : d->PresetsMenu->actions())
    {
      const QString name = entry->objectName();
      if (name.startsWith(DISPLAY_NODE_PRESET_PREFIX))
      {
        // The number after the prefix is the preset index: "_DISPLAY_NODE_2" gives 2, which is
        // shown only if the display node has at least 3 presets.
        const int index = name.mid(DISPLAY_NODE_PRESET_PREFIX.size()).toInt();
        if (index < presetCount)
        {
          const double presetWindow = display->GetWindowPreset(index);
          const double presetLevel = display->GetLevelPreset(index);
          entry->setText(tr("Default (WW=%1, WL=%2)").arg(presetWindow).arg(presetLevel));
          // Window and level must both match exactly, so a manual change of either clears the
          // mark. In automatic mode the mark is left to the Automatic entry, even if the values
          // happen to coincide with a preset.
          entry->setChecked(presetWindow == window && presetLevel == level && !automatic);
          entry->setVisible(true);
        }
        else
        {
          entry->setVisible(false);
        }
      }
      else if (name == PRESET_AUTO)
      {
        entry->setChecked(automatic);
      }
      else
      {
        // An empty ID means that no named preset is applied, and then none of these entries is
        // checked.
        entry->setChecked(!applied.isEmpty() && name == applied);
      }
    }
  }

  bool legendAllowed = false;
  bool legendShown = false;
  if (volume && colorLogic() && vtkKSDLVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode()))
  {
    legendAllowed = true;
    vtkKSDLColorLegendDisplayNode* legend = vtkTarnelColorLogic::GetColorLegendDisplayNode(volume);
    // Asks about the clicked view, so a legend visible only in another view appears unchecked.
    // sliceNode cannot be null here, because a slice logic was obtained for it above.
    legendShown = legend && legend->GetVisibility(sliceNode->GetID());
  }
  d->ShowColorLegendAction->setVisible(legendAllowed);
  // Without blocking, updating the mark would run toggleVisibilityForCurrentItem and could add or
  // hide a legend just by opening the menu.
  const bool blocked = d->ShowColorLegendAction->blockSignals(true);
  d->ShowColorLegendAction->setChecked(legendShown);
  d->ShowColorLegendAction->blockSignals(blocked);
  d->VolumeDisplayPresetAction->setVisible(volume != nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::setVolumePreset(const QString& presetId)
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  // The volume may have been deleted since the menu was opened, so the pointer is tested again.
  vtkKSDLVolumeNode* volume = d->ViewMenuVolume;
  if (!volume)
  {
    qCritical() << Q_FUNC_INFO << " failed: invalid volume";
    return;
  }
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  // The kind of preset is read from the string that init stored as object name: the prefix with an
  // index, the automatic entry, or otherwise a preset ID of the Volumes logic.
  if (presetId.startsWith(DISPLAY_NODE_PRESET_PREFIX))
  {
    if (!display)
    {
      qCritical() << Q_FUNC_INFO << " failed: volume display node is invalid";
      return;
    }
    display->SetWindowLevelFromPreset(presetId.mid(DISPLAY_NODE_PRESET_PREFIX.size()).toInt());
  }
  else if (presetId == PRESET_AUTO)
  {
    if (!display)
    {
      qCritical() << Q_FUNC_INFO << " failed: volume display node is invalid";
      return;
    }
    display->SetAutoWindowLevel(1);
  }
  else
  {
    vtkTarnelVolumesLogic* logic = volumesLogic();
    if (!logic)
    {
      qCritical() << Q_FUNC_INFO << " failed: volumes module logic is not available";
      return;
    }
    logic->ApplyVolumeDisplayPreset(display, presetId.toUtf8().constData());
  }
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchyVolumesPlugin::toggleVisibilityForCurrentItem(bool on)
{
  Q_D(qTarnelSubjectHierarchyVolumesPlugin);
  vtkKSDLVolumeNode* volume = d->ViewMenuVolume;
  vtkKSDLVolumeDisplayNode* display = volume ? volume->GetVolumeDisplayNode() : nullptr;
  if (!display || !display->GetColorNode())
  {
    return;
  }
  // Adding happens only when switching on; switching off looks for an existing legend and creates
  // none, so there may be nothing to change.
  vtkKSDLColorLegendDisplayNode* legend = on ? vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(display)
                                             : vtkTarnelColorLogic::GetColorLegendDisplayNode(display);
  if (!legend)
  {
    return;
  }
  const int wasModifying = legend->StartModify();
  legend->SetVisibility(on ? 1 : 0);
  // Show mode 1 records that the user switched the legend off. showVolumeInAllViews turns on only
  // legends with mode 0, so this one does not return when the volume is shown again; switching it
  // on here sets the mode back to 0.
  legend->SetShowMode(on ? 0 : 1);
  legend->EndModify(wasModifying);
}
