/*
 * Shows one of four display panels (scalar, label map, diffusion-weighted, diffusion tensor)
 * according to the class of the volume node it is given. The public slot asks the private class
 * which panel fits, empties the panel shown so far, hands node and scene to the new one and then
 * swaps their visibility. The panels are built once, hidden, and live as long as the widget.
 * CurrentWidget is the shared state: it is the visible panel, or null when no volume fits.
 */
#include "qTarnelVolumeDisplayWidget.h"

#include "qTarnelDiffusionTensorVolumeDisplayWidget.h"
#include "qTarnelDiffusionWeightedVolumeDisplayWidget.h"
#include "qTarnelLabelMapVolumeDisplayWidget.h"
#include "qTarnelScalarVolumeDisplayWidget.h"

#include <vtkKSDLNode.h>
#include <vtkKSDLScene.h>

#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelVolumeDisplayWidgetPrivate
{
public:
  // Tests run from the special classes to the general one, and a volume of none of these kinds
  // gets no panel, just like null or a node that is no volume.
  QWidget* panelForNode(vtkKSDLNode* node) const
  {
    if (!node || !node->IsA("vtkKSDLVolumeNode"))
    {
      return nullptr;
    }
    // Tensor, diffusion-weighted and label map volumes are scalar volumes
    // too: the scalar panel comes last.
    if (node->IsA("vtkKSDLDiffusionTensorVolumeNode"))
    {
      return this->DiffusionTensorWidget;
    }
    if (node->IsA("vtkKSDLDiffusionWeightedVolumeNode"))
    {
      return this->DiffusionWeightedWidget;
    }
    if (node->IsA("vtkKSDLLabelMapVolumeNode"))
    {
      return this->LabelMapWidget;
    }
    if (node->IsA("vtkKSDLScalarVolumeNode"))
    {
      return this->ScalarWidget;
    }
    return nullptr;
  }

  // Gives the panel its scene before the node and takes the scene away after it, so the panel has
  // a scene whenever it handles a node from one. A null panel fails the cast and is ignored.
  void setNodeInPanel(QWidget* panel, vtkKSDLNode* node)
  {
    qTarnelWidget* sceneWidget = qobject_cast<qTarnelWidget*>(panel);
    if (!sceneWidget)
    {
      return;
    }
    vtkKSDLScene* scene = node ? node->GetScene() : nullptr;
    if (scene && sceneWidget->ksdlScene() != scene)
    {
      sceneWidget->setKSDLScene(scene);
    }
    if (panel == this->ScalarWidget)
    {
      this->ScalarWidget->setKSDLVolumeNode(node);
    }
    else if (panel == this->LabelMapWidget)
    {
      this->LabelMapWidget->setKSDLVolumeNode(node);
    }
    else if (panel == this->DiffusionWeightedWidget)
    {
      this->DiffusionWeightedWidget->setKSDLVolumeNode(node);
    }
    else if (panel == this->DiffusionTensorWidget)
    {
      this->DiffusionTensorWidget->setKSDLVolumeNode(node);
    }
    // Reached with a null node, or with a node that belongs to no scene.
    if (!scene && sceneWidget->ksdlScene())
    {
      sceneWidget->setKSDLScene(nullptr);
    }
  }

  void setCurrentPanel(QWidget* panel)
  {
    if (panel == this->CurrentWidget)
    {
      return;
    }
    if (this->CurrentWidget)
    {
      this->CurrentWidget->hide();
    }
    this->CurrentWidget = panel;
    if (panel)
    {
      panel->show();
    }
  }

  // One of the four panels below or null. The panels are Qt children of the widget, so these
  // pointers own nothing.
  QWidget* CurrentWidget = nullptr;
  qTarnelScalarVolumeDisplayWidget* ScalarWidget = nullptr;
  qTarnelLabelMapVolumeDisplayWidget* LabelMapWidget = nullptr;
  qTarnelDiffusionWeightedVolumeDisplayWidget* DiffusionWeightedWidget = nullptr;
  qTarnelDiffusionTensorVolumeDisplayWidget* DiffusionTensorWidget = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelVolumeDisplayWidget::qTarnelVolumeDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelVolumeDisplayWidgetPrivate)
{
  Q_D(qTarnelVolumeDisplayWidget);
  QVBoxLayout* layout = new QVBoxLayout(this);
  layout->setSpacing(4);
  layout->setContentsMargins(0, 0, 0, 0);
  d->ScalarWidget = new qTarnelScalarVolumeDisplayWidget(this);
  layout->addWidget(d->ScalarWidget);
  // An explicit hide keeps a child hidden when its parent is shown, so no panel appears until
  // setCurrentPanel shows it.
  d->ScalarWidget->hide();
  d->LabelMapWidget = new qTarnelLabelMapVolumeDisplayWidget(this);
  layout->addWidget(d->LabelMapWidget);
  d->LabelMapWidget->hide();
  d->DiffusionWeightedWidget = new qTarnelDiffusionWeightedVolumeDisplayWidget(this);
  layout->addWidget(d->DiffusionWeightedWidget);
  d->DiffusionWeightedWidget->hide();
  d->DiffusionTensorWidget = new qTarnelDiffusionTensorVolumeDisplayWidget(this);
  layout->addWidget(d->DiffusionTensorWidget);
  d->DiffusionTensorWidget->hide();
}

//-----------------------------------------------------------------------------
qTarnelVolumeDisplayWidget::~qTarnelVolumeDisplayWidget() = default;

//-----------------------------------------------------------------------------
QWidget* qTarnelVolumeDisplayWidget::currentWidget() const
{
  Q_D(const qTarnelVolumeDisplayWidget);
  return d->CurrentWidget;
}

//-----------------------------------------------------------------------------
void qTarnelVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  Q_D(qTarnelVolumeDisplayWidget);
  QWidget* panel = d->panelForNode(node);
  if (!panel)
  {
    // With no fitting panel the node is dropped too, so the call acts like one with null.
    node = nullptr;
  }
  // Same kind of volume as before, or nothing before and nothing now: the node changes without any
  // hiding or showing.
  if (panel == d->CurrentWidget)
  {
    d->setNodeInPanel(panel, node);
    return;
  }
  if (d->CurrentWidget)
  {
    // The panel about to be hidden lets go of its node and scene first, so it does not keep
    // working on a volume that is no longer displayed.
    d->setNodeInPanel(d->CurrentWidget, nullptr);
  }
  // Filled before it is shown, so the panel does not appear with empty controls.
  d->setNodeInPanel(panel, node);
  d->setCurrentPanel(panel);
}

//-----------------------------------------------------------------------------
void qTarnelVolumeDisplayWidget::updateFromKSDL(vtkObject* volume)
{
  // An object that is not a volume node, or null, clears the display.
  vtkKSDLNode* node = vtkKSDLNode::SafeDownCast(volume);
  this->setKSDLVolumeNode(node && node->IsA("vtkKSDLVolumeNode") ? node : nullptr);
}
