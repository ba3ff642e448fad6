/*
 * Connects a panel of two controls, a technique list and a smoothing check box, to the 3D views of
 * a GPU ray cast volume. A change in a control runs a slot, which hands the new value to a base
 * class helper that writes it to the views; updateWidgetFromKSDL goes the other way. Both
 * directions first ask ksdlGPURayCastDisplayNode for a node of this method and do nothing without
 * one.
 */
#include "qTarnelGPURayCastVolumeRenderingPropertiesWidget.h"

#include "ui_qTarnelGPURayCastVolumeRenderingPropertiesWidget.h"

#include <vtkKSDLGPURayCastVolumeRenderingDisplayNode.h>

//-----------------------------------------------------------------------------
class qTarnelGPURayCastVolumeRenderingPropertiesWidgetPrivate
  : public Ui_qTarnelGPURayCastVolumeRenderingPropertiesWidget
{
public:
};

//-----------------------------------------------------------------------------
qTarnelGPURayCastVolumeRenderingPropertiesWidget::qTarnelGPURayCastVolumeRenderingPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelGPURayCastVolumeRenderingPropertiesWidgetPrivate)
{
  Q_D(qTarnelGPURayCastVolumeRenderingPropertiesWidget);
  d->setupUi(this);
  // The list is filled before it is connected: the first item added to an empty combo box moves
  // the index from -1 to 0 and emits currentIndexChanged, which would otherwise already run
  // setRenderingTechnique here.
  addRenderingTechniques(d->RenderingTechniqueComboBox);
  connect(d->RenderingTechniqueComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setRenderingTechnique(int)));
  connect(d->SurfaceSmoothingCheckBox, SIGNAL(toggled(bool)), this, SLOT(setSurfaceSmoothing(bool)));
}

//-----------------------------------------------------------------------------
qTarnelGPURayCastVolumeRenderingPropertiesWidget::~qTarnelGPURayCastVolumeRenderingPropertiesWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLGPURayCastVolumeRenderingDisplayNode*
qTarnelGPURayCastVolumeRenderingPropertiesWidget::ksdlGPURayCastDisplayNode() const
{
  // SafeDownCast gives null both for no node and for a node of another rendering method, so
  // callers need just one null test.
  return vtkKSDLGPURayCastVolumeRenderingDisplayNode::SafeDownCast(this->ksdlVolumeRenderingDisplayNode());
}

//-----------------------------------------------------------------------------
void qTarnelGPURayCastVolumeRenderingPropertiesWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelGPURayCastVolumeRenderingPropertiesWidget);
  // With a node of another method the controls keep what they last showed.
  if (this->ksdlGPURayCastDisplayNode())
  {
    this->updateControlsFromFirstView(d->RenderingTechniqueComboBox, true, d->SurfaceSmoothingCheckBox);
  }
}

//-----------------------------------------------------------------------------
void qTarnelGPURayCastVolumeRenderingPropertiesWidget::setRenderingTechnique(int index)
{
  Q_D(qTarnelGPURayCastVolumeRenderingPropertiesWidget);
  if (this->ksdlGPURayCastDisplayNode())
  {
    // The combo box goes along with the index, since the technique is looked up from the item.
    this->writeRenderingTechniqueToViews(d->RenderingTechniqueComboBox, index);
  }
}

//-----------------------------------------------------------------------------
void qTarnelGPURayCastVolumeRenderingPropertiesWidget::setSurfaceSmoothing(bool on)
{
  if (this->ksdlGPURayCastDisplayNode())
  {
    this->writeSurfaceSmoothingToViews(on);
  }
}
