/*
 * Keeps a method panel attached to one display node and to the volume that node renders, and gives
 * derived panels helpers for reading and writing view options. Setting the display node moves the
 * Modified observation to it and runs updateWidgetFromKSDL, which looks up the volume, observes it
 * too and calls updateWidgetFromKSDLVolumeNode. Derived panels override these two virtual slots to
 * refresh their controls. Reading goes through the first view only, while writing goes to the
 * whole list from viewNodesShowingDisplayNode, so views that differ become equal once a control is
 * changed.
 */
#include "qTarnelVolumeRenderingPropertiesWidget.h"

#include <vtkKSDLVolumeRenderingDisplayNode.h>

#include <vtkKSDLScene.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeNode.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

#include <algorithm>
#include <vector>

//-----------------------------------------------------------------------------
class qTarnelVolumeRenderingPropertiesWidgetPrivate
{
  Q_DECLARE_PUBLIC(qTarnelVolumeRenderingPropertiesWidget);

protected:
  qTarnelVolumeRenderingPropertiesWidget* const q_ptr;

public:
  explicit qTarnelVolumeRenderingPropertiesWidgetPrivate(qTarnelVolumeRenderingPropertiesWidget& object)
    : q_ptr(&object)
  {
  }

  // Not reference counted. It also serves as the old sender when the observation moves to another
  // node, so it must change only together with a qvtkReconnect call.
  vtkKSDLVolumeRenderingDisplayNode* DisplayNode = nullptr;
  // Derived from DisplayNode at each refresh and never set from outside; null when there is no
  // display node or it has no volume.
  vtkKSDLVolumeNode* VolumeNode = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingPropertiesWidget::qTarnelVolumeRenderingPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeRenderingPropertiesWidgetPrivate(*this))
{
}

//-----------------------------------------------------------------------------
qTarnelVolumeRenderingPropertiesWidget::~qTarnelVolumeRenderingPropertiesWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLNode* qTarnelVolumeRenderingPropertiesWidget::ksdlNode() const
{
  Q_D(const qTarnelVolumeRenderingPropertiesWidget);
  return vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(d->DisplayNode);
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeRenderingDisplayNode* qTarnelVolumeRenderingPropertiesWidget::ksdlVolumeRenderingDisplayNode() const
{
  Q_D(const qTarnelVolumeRenderingPropertiesWidget);
  return d->DisplayNode;
}

//-----------------------------------------------------------------------------
vtkKSDLVolumeNode* qTarnelVolumeRenderingPropertiesWidget::ksdlVolumeNode() const
{
  Q_D(const qTarnelVolumeRenderingPropertiesWidget);
  return d->VolumeNode;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::setKSDLNode(vtkKSDLNode* node)
{
  // A node of another type is cast to null here, which detaches the panel instead of leaving it on
  // its previous node.
  this->setKSDLVolumeRenderingDisplayNode(vtkKSDLVolumeRenderingDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::setKSDLVolumeRenderingDisplayNode(vtkKSDLVolumeRenderingDisplayNode* node)
{
  Q_D(qTarnelVolumeRenderingPropertiesWidget);
  // The reconnect needs the old pointer to drop its observation, so it has to come before the
  // assignment below.
  this->qvtkReconnect(d->DisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->DisplayNode = node;
  // The new node has not fired an event yet, so the first refresh is made by hand.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelVolumeRenderingPropertiesWidget);
  // Looked up again on each Modified event of the display node, because that node may have been
  // pointed at another volume in the meantime.
  vtkKSDLVolumeNode* volume = d->DisplayNode ? d->DisplayNode->GetVolumeNode() : nullptr;
  this->qvtkReconnect(d->VolumeNode, volume, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDLVolumeNode()));
  d->VolumeNode = volume;
  // Called even when the volume is the same as before, so a derived panel that overrides only the
  // volume slot still sees display node changes.
  this->updateWidgetFromKSDLVolumeNode();
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::updateWidgetFromKSDLVolumeNode() {}

//-----------------------------------------------------------------------------
QList<vtkKSDLViewNode*> qTarnelVolumeRenderingPropertiesWidget::viewNodesShowingDisplayNode() const
{
  Q_D(const qTarnelVolumeRenderingPropertiesWidget);
  QList<vtkKSDLViewNode*> views;
  // A display node outside a scene has no views to search; the empty list then turns the write
  // helpers into loops that do nothing.
  vtkKSDLScene* scene = d->DisplayNode ? d->DisplayNode->GetScene() : nullptr;
  if (!scene)
  {
    return views;
  }
  std::vector<vtkKSDLNode*> nodes;
  scene->GetNodesByClass("vtkKSDLViewNode", nodes);
  for (vtkKSDLNode* node : nodes)
  {
    if (d->DisplayNode->IsDisplayableInView(node->GetID()))
    {
      views << vtkKSDLViewNode::SafeDownCast(node);
    }
  }
  return views;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::addRenderingTechniques(QComboBox* techniques)
{
  techniques->clear();
  techniques->addItem(tr("Composite With Shading"), vtkKSDLViewNode::Composite);
  techniques->addItem(tr("Maximum Intensity Projection"), vtkKSDLViewNode::MaximumIntensityProjection);
  techniques->addItem(tr("Minimum Intensity Projection"), vtkKSDLViewNode::MinimumIntensityProjection);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::updateControlsFromFirstView(QComboBox* techniques,
  bool blockTechniqueSignals, QCheckBox* smoothing)
{
  Q_D(qTarnelVolumeRenderingPropertiesWidget);
  vtkKSDLViewNode* firstView = d->DisplayNode ? d->DisplayNode->GetFirstViewNode() : nullptr;
  if (!firstView)
  {
    return;
  }
  // findData gives -1 for a code that is not listed, and max(0, -1) selects item 0. A code found
  // at item 2 stays 2.
  const int index = std::max(0, techniques->findData(firstView->GetRaycastTechnique()));
  {
    // QSignalBlocker accepts a null pointer and then blocks nothing, so one statement serves both
    // modes. The braces end the blocking right after the selection changes.
    const QSignalBlocker blocker(blockTechniqueSignals ? techniques : nullptr);
    techniques->setCurrentIndex(index);
  }
  if (smoothing)
  {
    // Blocked in either mode, so showing the first view's smoothing does not send it to the other
    // views.
    const QSignalBlocker blocker(smoothing);
    smoothing->setChecked(firstView->GetVolumeRenderingSurfaceSmoothing());
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::writeRenderingTechniqueToViews(QComboBox* techniques, int index)
{
  // The view node's code comes from the item data and not from the position, so the items can be
  // reordered without changing what is written.
  const int technique = techniques->itemData(index).toInt();
  for (vtkKSDLViewNode* view : this->viewNodesShowingDisplayNode())
  {
    view->SetRaycastTechnique(technique);
  }
}

//-----------------------------------------------------------------------------
void qTarnelVolumeRenderingPropertiesWidget::writeSurfaceSmoothingToViews(bool on)
{
  for (vtkKSDLViewNode* view : this->viewNodesShowingDisplayNode())
  {
    view->SetVolumeRenderingSurfaceSmoothing(on);
  }
}
