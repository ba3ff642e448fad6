/*
 * Links a combo box of rendering techniques with the 3D views, using helpers of the base class for
 * filling, reading and writing. A choice reaches the views through setRenderingTechnique(), and
 * updateWidgetFromKSDL() brings the state of the first view back into the combo box. Both do
 * nothing unless the display node is of the CPU ray casting type.
 */
#include "qTarnelCPURayCastVolumeRenderingPropertiesWidget.h"

#include "ui_qTarnelCPURayCastVolumeRenderingPropertiesWidget.h"

#include <vtkKSDLCPURayCastVolumeRenderingDisplayNode.h>

//-----------------------------------------------------------------------------
class qTarnelCPURayCastVolumeRenderingPropertiesWidgetPrivate
  : public Ui_qTarnelCPURayCastVolumeRenderingPropertiesWidget
{
public:
};

//-----------------------------------------------------------------------------
qTarnelCPURayCastVolumeRenderingPropertiesWidget::qTarnelCPURayCastVolumeRenderingPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelCPURayCastVolumeRenderingPropertiesWidgetPrivate)
{
  Q_D(qTarnelCPURayCastVolumeRenderingPropertiesWidget);
  d->setupUi(this);
  // Filled before the connection is made: the first item added to an empty combo box becomes
  // current and emits currentIndexChanged, which would otherwise call setRenderingTechnique()
  // during construction.
  addRenderingTechniques(d->RenderingTechniqueComboBox);
  connect(d->RenderingTechniqueComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setRenderingTechnique(int)));
}

//-----------------------------------------------------------------------------
qTarnelCPURayCastVolumeRenderingPropertiesWidget::~qTarnelCPURayCastVolumeRenderingPropertiesWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLCPURayCastVolumeRenderingDisplayNode*
qTarnelCPURayCastVolumeRenderingPropertiesWidget::ksdlCPURayCastDisplayNode() const
{
  // Null also for a display node of another rendering method, which makes this the guard that
  // keeps the widget from acting on behalf of that method.
  return vtkKSDLCPURayCastVolumeRenderingDisplayNode::SafeDownCast(this->ksdlVolumeRenderingDisplayNode());
}

//-----------------------------------------------------------------------------
void qTarnelCPURayCastVolumeRenderingPropertiesWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelCPURayCastVolumeRenderingPropertiesWidget);
  if (this->ksdlCPURayCastDisplayNode())
  {
    // With the signals live: a view holding a technique that is not listed
    // gets the first one, in every view showing the volume.
    this->updateControlsFromFirstView(d->RenderingTechniqueComboBox, false, nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelCPURayCastVolumeRenderingPropertiesWidget::setRenderingTechnique(int index)
{
  Q_D(qTarnelCPURayCastVolumeRenderingPropertiesWidget);
  if (this->ksdlCPURayCastDisplayNode())
  {
    this->writeRenderingTechniqueToViews(d->RenderingTechniqueComboBox, index);
  }
}
