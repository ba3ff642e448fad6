/*
 * Connects the technique list and the smoothing check box to the 3D views of a multi-volume
 * display node. The wiring matches the GPU ray cast widget; what differs is the node type that
 * ksdlDisplayNode accepts. Slots pass user changes to the base class helpers that write to the
 * views, and updateWidgetFromKSDL brings view settings back into the controls.
 */
#include "qTarnelMultiVolumeRenderingPropertiesWidget.h"

#include "ui_qTarnelMultiVolumeRenderingPropertiesWidget.h"

#include <vtkKSDLMultiVolumeRenderingDisplayNode.h>

//-----------------------------------------------------------------------------
class qTarnelMultiVolumeRenderingPropertiesWidgetPrivate : public Ui_qTarnelMultiVolumeRenderingPropertiesWidget
{
public:
};

//-----------------------------------------------------------------------------
qTarnelMultiVolumeRenderingPropertiesWidget::qTarnelMultiVolumeRenderingPropertiesWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMultiVolumeRenderingPropertiesWidgetPrivate)
{
  Q_D(qTarnelMultiVolumeRenderingPropertiesWidget);
  d->setupUi(this);
  // Filled before connecting, because the first item added to an empty combo box emits
  // currentIndexChanged and would call setRenderingTechnique during construction.
  addRenderingTechniques(d->RenderingTechniqueComboBox);
  connect(d->RenderingTechniqueComboBox, SIGNAL(currentIndexChanged(int)), this, SLOT(setRenderingTechnique(int)));
  connect(d->SurfaceSmoothingCheckBox, SIGNAL(toggled(bool)), this, SLOT(setSurfaceSmoothing(bool)));
}

//-----------------------------------------------------------------------------
qTarnelMultiVolumeRenderingPropertiesWidget::~qTarnelMultiVolumeRenderingPropertiesWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLMultiVolumeRenderingDisplayNode* qTarnelMultiVolumeRenderingPropertiesWidget::ksdlDisplayNode() const
{
  // Null for a missing node as well as for one of another rendering method; the slots and the
  // update rely on this as their single guard.
  return vtkKSDLMultiVolumeRenderingDisplayNode::SafeDownCast(this->ksdlVolumeRenderingDisplayNode());
}

//-----------------------------------------------------------------------------
void qTarnelMultiVolumeRenderingPropertiesWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelMultiVolumeRenderingPropertiesWidget);
  // Without a matching node the controls are left as they are.
  if (this->ksdlDisplayNode())
  {
    this->updateControlsFromFirstView(d->RenderingTechniqueComboBox, true, d->SurfaceSmoothingCheckBox);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMultiVolumeRenderingPropertiesWidget::setRenderingTechnique(int index)
{
  Q_D(qTarnelMultiVolumeRenderingPropertiesWidget);
  // A choice made while no multi-volume node is set changes the list alone and is not written to a
  // view.
  if (this->ksdlDisplayNode())
  {
    this->writeRenderingTechniqueToViews(d->RenderingTechniqueComboBox, index);
  }
}

//-----------------------------------------------------------------------------
void qTarnelMultiVolumeRenderingPropertiesWidget::setSurfaceSmoothing(bool on)
{
  if (this->ksdlDisplayNode())
  {
    this->writeSurfaceSmoothingToViews(on);
  }
}
