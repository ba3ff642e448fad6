/*
 * Keeps a set of clipping controls and one display node in step, in both directions. A
 * ModifiedEvent of the node leads to updateWidgetFromKSDL(), which fills the controls; a change of
 * a control leads to updateKSDLFromWidget(), which writes the controls back. The updating flag and
 * blocked signals keep a refresh from being written back as if it were an edit. Most values live
 * on the display node, but the whole-cells choice lives on the clip node it refers to.
 */
#include "qKSDLClipNodeDisplayWidget.h"
#include "ui_qKSDLClipNodeDisplayWidget.h"

#include <vtkKSDLClipNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLModelDisplayNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>

#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qKSDLClipNodeDisplayWidgetPrivate : public Ui_qKSDLClipNodeDisplayWidget
{
  Q_DECLARE_PUBLIC(qKSDLClipNodeDisplayWidget);

protected:
  qKSDLClipNodeDisplayWidget* const q_ptr;

public:
  explicit qKSDLClipNodeDisplayWidgetPrivate(qKSDLClipNodeDisplayWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  // Looked up on each call, so it follows the display node's current reference; null without a
  // display node or when it refers to no clip node.
  vtkKSDLClipNode* clipNode() const
  {
    return this->KSDLDisplayNode ? vtkKSDLClipNode::SafeDownCast(this->KSDLDisplayNode->GetClipNode()) : nullptr;
  }

  // Does not keep the node alive: the pointer turns null when the node is deleted, so each use has
  // to check it.
  vtkWeakPointer<vtkKSDLDisplayNode> KSDLDisplayNode;
  // True while the controls are being filled; both update slots return at once then.
  bool IsUpdatingWidgetFromKSDL = false;
};

//-----------------------------------------------------------------------------
void qKSDLClipNodeDisplayWidgetPrivate::init()
{
  Q_Q(qKSDLClipNodeDisplayWidget);
  this->setupUi(q);
  q->setEnabled(false);
  // Every control leads to the same slot, which writes the whole set of values and does not need
  // to know which control changed.
  QObject::connect(this->checkBox_Clipping, SIGNAL(toggled(bool)), q, SLOT(updateKSDLFromWidget()));
  QObject::connect(this->checkBox_ClippingCapping, SIGNAL(toggled(bool)), q, SLOT(updateKSDLFromWidget()));
  QObject::connect(this->checkBox_ClippingOutline, SIGNAL(toggled(bool)), q, SLOT(updateKSDLFromWidget()));
  QObject::connect(this->checkBox_ClippingKeepWholeCells, SIGNAL(toggled(bool)), q, SLOT(updateKSDLFromWidget()));
  QObject::connect(this->sliderWidget_ClippingCapOpacity, SIGNAL(valueChanged(double)), q,
    SLOT(updateKSDLFromWidget()));
}

//-----------------------------------------------------------------------------
qKSDLClipNodeDisplayWidget::qKSDLClipNodeDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLClipNodeDisplayWidgetPrivate(*this))
{
  Q_D(qKSDLClipNodeDisplayWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLClipNodeDisplayWidget::~qKSDLClipNodeDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qKSDLClipNodeDisplayWidget::ksdlDisplayNode() const
{
  Q_D(const qKSDLClipNodeDisplayWidget);
  return d->KSDLDisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeDisplayWidget::setKSDLDisplayNode(vtkKSDLNode* node)
{
  // The cast result has the display node type, so this picks the other overload and does not call
  // itself.
  this->setKSDLDisplayNode(vtkKSDLDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeDisplayWidget::setKSDLDisplayNode(vtkKSDLDisplayNode* node)
{
  Q_D(qKSDLClipNodeDisplayWidget);
  // Must come before the assignment below, since the old pointer is needed to drop the old
  // observation.
  this->qvtkReconnect(d->KSDLDisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLDisplayNode = node;
  // The observation reports only later changes, so the current values are loaded here.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLClipNodeDisplayWidget);
  if (d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  vtkKSDLDisplayNode* node = d->KSDLDisplayNode;
  // Without a node the widget is only disabled; the controls keep the values they last showed.
  this->setEnabled(node != nullptr);
  if (!node)
  {
    return;
  }
  const bool wasUpdating = d->IsUpdatingWidgetFromKSDL;
  d->IsUpdatingWidgetFromKSDL = true;

  vtkKSDLClipNode* clipNode = d->clipNode();
  vtkKSDLModelDisplayNode* modelDisplay = vtkKSDLModelDisplayNode::SafeDownCast(node);
  vtkKSDLSegmentationDisplayNode* segmentationDisplay = vtkKSDLSegmentationDisplayNode::SafeDownCast(node);
  // Only these two display node types have cap and outline settings. For others the defaults above
  // fill the controls, which are then hidden.
  const bool hasCap = modelDisplay || segmentationDisplay;
  bool capVisible = false;
  double capOpacity = 0.;
  bool outlineVisible = false;
  if (modelDisplay)
  {
    capVisible = modelDisplay->GetClippingCapSurface();
    capOpacity = modelDisplay->GetClippingCapOpacity();
    outlineVisible = modelDisplay->GetClippingOutline();
  }
  else if (segmentationDisplay)
  {
    capVisible = segmentationDisplay->GetClippingCapSurface();
    capOpacity = segmentationDisplay->GetClippingCapOpacity();
    outlineVisible = segmentationDisplay->GetClippingOutline();
  }

  // Setting a control would otherwise emit its signal while its neighbours still show old values,
  // and those could be written to the node. blockSignals() returns the previous state, which is
  // put back afterwards.
  bool blocked = d->checkBox_Clipping->blockSignals(true);
  d->checkBox_Clipping->setEnabled(clipNode != nullptr);
  d->checkBox_Clipping->setChecked(node->GetClipping() != 0);
  d->checkBox_Clipping->blockSignals(blocked);

  blocked = d->checkBox_ClippingCapping->blockSignals(true);
  d->checkBox_ClippingCapping->setEnabled(clipNode != nullptr);
  d->checkBox_ClippingCapping->setChecked(capVisible);
  d->checkBox_ClippingCapping->setVisible(hasCap);
  d->checkBox_ClippingCapping->blockSignals(blocked);

  blocked = d->sliderWidget_ClippingCapOpacity->blockSignals(true);
  // Follows the cap, not the clip node as the check boxes do: with the cap off, the slider is
  // visible but greyed out.
  d->sliderWidget_ClippingCapOpacity->setEnabled(capVisible);
  d->sliderWidget_ClippingCapOpacity->setValue(capOpacity);
  d->sliderWidget_ClippingCapOpacity->setVisible(hasCap);
  d->sliderWidget_ClippingCapOpacity->blockSignals(blocked);

  blocked = d->checkBox_ClippingOutline->blockSignals(true);
  d->checkBox_ClippingOutline->setEnabled(clipNode != nullptr);
  d->checkBox_ClippingOutline->setChecked(outlineVisible);
  d->checkBox_ClippingOutline->setVisible(hasCap);
  d->checkBox_ClippingOutline->blockSignals(blocked);

  blocked = d->checkBox_ClippingKeepWholeCells->blockSignals(true);
  d->checkBox_ClippingKeepWholeCells->setEnabled(clipNode != nullptr);
  // Read from the shared clip node. A method other than WholeCells, or no clip node, shows as
  // unchecked.
  d->checkBox_ClippingKeepWholeCells->setChecked(
    clipNode && clipNode->GetClippingMethod() == vtkKSDLClipNode::WholeCells);
  d->checkBox_ClippingKeepWholeCells->setVisible(hasCap);
  d->checkBox_ClippingKeepWholeCells->blockSignals(blocked);

  d->IsUpdatingWidgetFromKSDL = wasUpdating;
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeDisplayWidget::updateKSDLFromWidget()
{
  Q_D(qKSDLClipNodeDisplayWidget);
  vtkKSDLDisplayNode* node = d->KSDLDisplayNode;
  if (d->IsUpdatingWidgetFromKSDL || !node)
  {
    return;
  }
  // Groups the setters below, so that listeners, this widget included, react to the finished set
  // of values. A refresh in between could overwrite controls that have not been read yet.
  int wasModifying = node->StartModify();
  node->SetClipping(d->checkBox_Clipping->isChecked() ? 1 : 0);
  vtkKSDLModelDisplayNode* modelDisplay = vtkKSDLModelDisplayNode::SafeDownCast(node);
  vtkKSDLSegmentationDisplayNode* segmentationDisplay = vtkKSDLSegmentationDisplayNode::SafeDownCast(node);
  if (modelDisplay)
  {
    modelDisplay->SetClippingCapSurface(d->checkBox_ClippingCapping->isChecked());
    modelDisplay->SetClippingCapOpacity(d->sliderWidget_ClippingCapOpacity->value());
    modelDisplay->SetClippingOutline(d->checkBox_ClippingOutline->isChecked());
  }
  else if (segmentationDisplay)
  {
    segmentationDisplay->SetClippingCapSurface(d->checkBox_ClippingCapping->isChecked());
    segmentationDisplay->SetClippingCapOpacity(d->sliderWidget_ClippingCapOpacity->value());
    segmentationDisplay->SetClippingOutline(d->checkBox_ClippingOutline->isChecked());
  }
  vtkKSDLClipNode* clipNode = d->clipNode();
  // The whole-cells choice is shown (and can be changed) only for model and
  // segmentation display nodes; the shared method changes only when the
  // choice differs from what the clip node has.
  if (clipNode && (modelDisplay || segmentationDisplay))
  {
    const bool wholeCells = d->checkBox_ClippingKeepWholeCells->isChecked();
    const bool nodeWholeCells = clipNode->GetClippingMethod() == vtkKSDLClipNode::WholeCells;
    // Compares yes/no choices, not methods: if the clip node uses a third method and the box is
    // unchecked, both sides are false and that method is kept. Ticking the box then sets
    // WholeCells, and unticking it sets Straight.
    if (wholeCells != nodeWholeCells)
    {
      int wasModifyingClip = clipNode->StartModify();
      clipNode->SetClippingMethod(wholeCells ? vtkKSDLClipNode::WholeCells : vtkKSDLClipNode::Straight);
      clipNode->EndModify(wasModifyingClip);
    }
  }
  // Closed after the clip node has been written, so that the refresh it leads to reads the new
  // method too.
  node->EndModify(wasModifying);
}
