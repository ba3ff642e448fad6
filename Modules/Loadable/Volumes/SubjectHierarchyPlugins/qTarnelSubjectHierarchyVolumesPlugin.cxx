#include "qTarnelSubjectHierarchyVolumesPlugin.h"

#include <qTarnelSubjectHierarchyDefaultPlugin.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <qKSDLSliceWidget.h>

#include <vtkKSDLApplicationLogic.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSliceCompositeNode.h>
#include <vtkKSDLSliceLogic.h>
#include <vtkKSDLSliceNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkTarnelApplicationLogic.h>

#include <vtkIdList.h>
#include <vtkImageData.h>

#include <QDebug>
#include <QSettings>

namespace
{
const char* ResetFieldOfViewKey = "SubjectHierarchy/ResetFieldOfViewOnShowVolume";
const char* ResetOrientationKey = "SubjectHierarchy/ResetViewOrientationOnShowVolume";

bool settingOn(const char* key)
{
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
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchyVolumesPluginPrivate
{
public:
  QIcon VolumeIcon = QIcon(":Icons/Volume.png");
  QIcon HiddenIcon = QIcon(":Icons/VolumeVisibilityOff.png");
  QIcon ShownIcon = QIcon(":Icons/VolumeVisibilityOn.png");
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVolumesPlugin::qTarnelSubjectHierarchyVolumesPlugin(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchyVolumesPluginPrivate)
{
  this->m_Name = "Volumes";
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchyVolumesPlugin::~qTarnelSubjectHierarchyVolumesPlugin() = default;

//-----------------------------------------------------------------------------
double qTarnelSubjectHierarchyVolumesPlugin::canOwnSubjectHierarchyItem(vtkIdType itemID) const
{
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
  vtkKSDLVolumeNode* volume = vtkKSDLVolumeNode::SafeDownCast(shNode->GetItemDataNode(itemID));
  if (!volume)
  {
    return -1;
  }
  for (int i = 0; i < volume->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = volume->GetNthDisplayNode(i);
    if (display && display->GetShowMode() == 0 && !display->IsA("vtkKSDLScalarVolumeDisplayNode") &&
        display->GetVisibility())
    {
      return 1;
    }
  }
  QSet<vtkIdType> shown;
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
    qTarnelSubjectHierarchyPluginHandler::instance()->defaultPlugin()->setDisplayVisibility(itemID, visible);
    return;
  }
  if (visible)
  {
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
  shown.clear();
  vtkKSDLScene* scene = handlerScene();
  if (!scene)
  {
    qCritical() << Q_FUNC_INFO << ": Invalid KSDL scene";
    return;
  }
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
                << (!node ? ": nullptr node" : !scene ? ": Invalid KSDL scene" : ": Failed to access subject hierarchy node");
    return;
  }
  QSet<vtkIdType> modified;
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
    if ((!resetOrientation && !resetFieldOfView) || !layoutManager)
    {
      continue;
    }
    for (const QString& name : layoutManager->sliceViewNames())
    {
      qKSDLSliceWidget* widget = layoutManager->sliceWidget(name);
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
  for (int i = 0; i < node->GetNumberOfDisplayNodes(); ++i)
  {
    vtkKSDLDisplayNode* display = node->GetNthDisplayNode(i);
    if (display && display->GetShowMode() == 0 && display->IsA("vtkKSDLColorLegendDisplayNode"))
    {
      display->VisibilityOn();
    }
  }
  for (vtkIdType item : modified)
  {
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
    const std::string background = composite->GetBackgroundVolumeID() ? composite->GetBackgroundVolumeID() : "";
    const std::string foreground = composite->GetForegroundVolumeID() ? composite->GetForegroundVolumeID() : "";
    const std::string label = composite->GetLabelVolumeID() ? composite->GetLabelVolumeID() : "";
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
    if (display && display->GetShowMode() == 0 && !display->IsA("vtkKSDLScalarVolumeDisplayNode"))
    {
      display->SetVisibility(0);
    }
  }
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
double qTarnelSubjectHierarchyVolumesPlugin::canAddNodeToSubjectHierarchy(vtkKSDLNode* node, vtkIdType parentItemID) const
{
  Q_UNUSED(parentItemID);
  if (!node)
  {
    qCritical() << Q_FUNC_INFO << ": Input node is nullptr";
    return 0.0;
  }
  return node->IsA("vtkKSDLScalarVolumeNode") ? 0.5 : 0.0;
}

//-----------------------------------------------------------------------------
bool qTarnelSubjectHierarchyVolumesPlugin::showItemInView(
  vtkIdType itemID, vtkKSDLAbstractViewNode* viewNode, vtkIdList* allItemsToShow)
{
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
