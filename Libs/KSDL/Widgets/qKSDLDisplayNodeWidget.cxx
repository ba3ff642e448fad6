/*
 * Shows a display node in a form and writes edits back to it. Plain controls take a short path:
 * their signals call setters that pass the value to the node. The surface look takes a longer one,
 * through a vtkProperty shared with the property editor and copied to the node by
 * updateNodeFromProperty. Both end in the node's modified event, which runs updateWidgetFromKSDL
 * to show the node again. That method blocks the control signals and the property connection while
 * it copies, which keeps the two directions from calling each other in a loop.
 */
#include "qKSDLDisplayNodeWidget.h"
#include "ui_qKSDLDisplayNodeWidget.h"

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>

#include <vtkProperty.h>
#include <vtkSmartPointer.h>

//-----------------------------------------------------------------------------
class qKSDLDisplayNodeWidgetPrivate : public Ui_qKSDLDisplayNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLDisplayNodeWidget);

protected:
  qKSDLDisplayNodeWidget* const q_ptr;

public:
  explicit qKSDLDisplayNodeWidgetPrivate(qKSDLDisplayNodeWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  /// The controls whose changes write the node.
  QList<QWidget*> nodeControls() const
  {
    // The order must be the same at each call, because updateWidgetFromKSDL saves the blocked
    // states from one call and restores them by position with the list of another. The view combo
    // box is left out, as it guards its own refresh with a flag.
    return QList<QWidget*>() << this->VisibilityCheckBox << this->SelectedCheckBox << this->ClippingCheckBox
                             << this->ThreeDVisibilityCheckBox << this->SliceIntersectionVisibilityCheckBox
                             << this->SliceIntersectionThicknessSpinBox << this->SliceIntersectionOpacitySlider;
  }

  // A counted reference: the node stays alive as long as the widget edits it.
  vtkSmartPointer<vtkKSDLDisplayNode> KSDLDisplayNode;
  // Created once in init and kept for the life of the widget; a change of node changes its values,
  // not the object.
  vtkSmartPointer<vtkProperty> Property;
  // Names the one connection that updateWidgetFromKSDL blocks, so other observers of the property
  // still hear of changes.
  QString PropertyConnection;
};

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidgetPrivate::init()
{
  Q_Q(qKSDLDisplayNodeWidget);
  this->Property = vtkSmartPointer<vtkProperty>::New();
  // Creates the controls, so it has to run before the connections below use their pointers.
  this->setupUi(q);
  QObject::connect(this->VisibilityCheckBox, SIGNAL(toggled(bool)), q, SLOT(setVisibility(bool)));
  QObject::connect(this->SelectedCheckBox, SIGNAL(toggled(bool)), q, SLOT(setSelected(bool)));
  QObject::connect(this->ClippingCheckBox, SIGNAL(toggled(bool)), q, SLOT(setClipping(bool)));
  QObject::connect(this->ThreeDVisibilityCheckBox, SIGNAL(toggled(bool)), q, SLOT(setThreeDVisible(bool)));
  QObject::connect(this->SliceIntersectionVisibilityCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(setSliceIntersectionVisible(bool)));
  QObject::connect(this->SliceIntersectionThicknessSpinBox, SIGNAL(valueChanged(int)), q,
    SLOT(setSliceIntersectionThickness(int)));
  QObject::connect(this->SliceIntersectionOpacitySlider, SIGNAL(valueChanged(double)), q,
    SLOT(setSliceIntersectionOpacity(double)));
  // The editor gets the property before the connection below exists, so nothing done to the
  // property here reaches updateNodeFromProperty.
  this->PropertyWidget->setProperty(this->Property);
  this->PropertyConnection =
    q->qvtkConnect(this->Property, vtkCommand::ModifiedEvent, q, SLOT(updateNodeFromProperty()));
  // The widget starts without a node; updateWidgetFromKSDL enables it when one is set.
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
qKSDLDisplayNodeWidget::qKSDLDisplayNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLDisplayNodeWidgetPrivate(*this))
{
  Q_D(qKSDLDisplayNodeWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLDisplayNodeWidget::~qKSDLDisplayNodeWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qKSDLDisplayNodeWidget::ksdlDisplayNode() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  return d->KSDLDisplayNode;
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidget::setKSDLDisplayableNode(vtkKSDLNode* node)
{
  // A null node or one of another type gives null here, which ends as a widget with no node and
  // disabled.
  vtkKSDLDisplayableNode* displayableNode = vtkKSDLDisplayableNode::SafeDownCast(node);
  this->setKSDLDisplayNode(displayableNode ? displayableNode->GetDisplayNode() : nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidget::setKSDLDisplayNode(vtkKSDLNode* node)
{
  this->setKSDLDisplayNode(vtkKSDLDisplayNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidget::setKSDLDisplayNode(vtkKSDLDisplayNode* node)
{
  Q_D(qKSDLDisplayNodeWidget);
  // Moves the observation from the old node to the new one, so it has to run while the member
  // still holds the old node.
  this->qvtkReconnect(d->KSDLDisplayNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLDisplayNode = node;
  // Setting a node is not a modification of it, so no event would bring its values into the
  // controls without this call.
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
#define qKSDLDisplayNodeWidget_define_setter(_SLOT, _TYPE, _CALL) \
  void qKSDLDisplayNodeWidget::_SLOT(_TYPE value)                 \
  {                                                               \
    Q_D(qKSDLDisplayNodeWidget);                                  \
    if (d->KSDLDisplayNode)                                       \
    {                                                             \
      d->KSDLDisplayNode->_CALL(value);                           \
    }                                                             \
  }

// Each setter made here passes its value to the node and leaves the control alone; the control
// follows through the node's modified event. With no node set, the call does nothing.
qKSDLDisplayNodeWidget_define_setter(setVisibility, bool, SetVisibility);
qKSDLDisplayNodeWidget_define_setter(setSelected, bool, SetSelected);
qKSDLDisplayNodeWidget_define_setter(setClipping, bool, SetClipping);
// The 3D check box and the slice intersection check box map to separate flags of the node, both
// apart from its overall visibility.
qKSDLDisplayNodeWidget_define_setter(setThreeDVisible, bool, SetVisibility3D);
qKSDLDisplayNodeWidget_define_setter(setSliceIntersectionVisible, bool, SetVisibility2D);
qKSDLDisplayNodeWidget_define_setter(setSliceIntersectionThickness, int, SetSliceIntersectionThickness);
qKSDLDisplayNodeWidget_define_setter(setSliceIntersectionOpacity, double, SetSliceIntersectionOpacity);

//-----------------------------------------------------------------------------
bool qKSDLDisplayNodeWidget::visibility() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  // This getter and those below read the control, not the node, so with no node set they return
  // what the control last showed.
  return d->VisibilityCheckBox->isChecked();
}

bool qKSDLDisplayNodeWidget::selected() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  return d->SelectedCheckBox->isChecked();
}

bool qKSDLDisplayNodeWidget::clipping() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  return d->ClippingCheckBox->isChecked();
}

bool qKSDLDisplayNodeWidget::threeDVisible() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  return d->ThreeDVisibilityCheckBox->isChecked();
}

bool qKSDLDisplayNodeWidget::sliceIntersectionVisible() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  return d->SliceIntersectionVisibilityCheckBox->isChecked();
}

int qKSDLDisplayNodeWidget::sliceIntersectionThickness() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  // May differ from the node: a thickness of 12 in a spin box that ends at 10 reads as 10 here,
  // while the node keeps 12.
  return d->SliceIntersectionThicknessSpinBox->value();
}

double qKSDLDisplayNodeWidget::sliceIntersectionOpacity() const
{
  Q_D(const qKSDLDisplayNodeWidget);
  return d->SliceIntersectionOpacitySlider->value();
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidget::setVisibilityVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  // This method and the similar ones below show or hide a control; the node's value stays as it
  // is.
  d->VisibilityCheckBox->setVisible(visible);
}

void qKSDLDisplayNodeWidget::setSelectedVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  // The label is a separate widget and has to be hidden along with its check box, or it would stay
  // behind alone.
  d->SelectedLabel->setVisible(visible);
  d->SelectedCheckBox->setVisible(visible);
}

void qKSDLDisplayNodeWidget::setClippingVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  d->ClippingCheckBox->setVisible(visible);
}

void qKSDLDisplayNodeWidget::setThreeDVisibleVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  d->ThreeDVisibilityCheckBox->setVisible(visible);
}

void qKSDLDisplayNodeWidget::setSliceIntersectionVisibleVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  d->SliceIntersectionVisibilityCheckBox->setVisible(visible);
}

void qKSDLDisplayNodeWidget::setSliceIntersectionThicknessVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  d->SliceIntersectionThicknessSpinBox->setVisible(visible);
}

void qKSDLDisplayNodeWidget::setSliceIntersectionOpacityVisible(bool visible)
{
  Q_D(qKSDLDisplayNodeWidget);
  d->SliceIntersectionOpacitySlider->setVisible(visible);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLDisplayNodeWidget);
  vtkKSDLDisplayNode* node = d->KSDLDisplayNode;
  // Without a node the controls are disabled but keep the last values shown, since the method
  // returns before touching them.
  this->setEnabled(node != nullptr);
  if (!node)
  {
    return;
  }
  // The controls show the node with their signals blocked: showing never
  // writes the node, also where a control cannot show the node's value.
  QList<bool> blocked;
  for (QWidget* control : d->nodeControls())
  {
    // The former state is kept for each control, so one that a caller had already blocked stays
    // blocked afterwards.
    blocked << control->blockSignals(true);
  }
  d->VisibilityCheckBox->setChecked(node->GetVisibility() != 0);
  // Passed on at each update; the combo box moves its own observation to this node and refreshes
  // its check marks.
  d->DisplayNodeViewComboBox->setKSDLDisplayNode(node);
  // A node that is not selectable still shows its selected state, but the user cannot change it.
  d->SelectedCheckBox->setEnabled(node->GetSelectable() != 0);
  d->SelectedCheckBox->setChecked(node->GetSelected() != 0);
  d->ClippingCheckBox->setChecked(node->GetClipping() != 0);
  d->ThreeDVisibilityCheckBox->setChecked(node->GetVisibility3D() != 0);
  d->SliceIntersectionVisibilityCheckBox->setChecked(node->GetVisibility2D() != 0);
  // The spin box limits what it takes to its own range. With signals on, a node value of 12 would
  // come back through the setter as 10.
  d->SliceIntersectionThicknessSpinBox->setValue(node->GetSliceIntersectionThickness());
  d->SliceIntersectionOpacitySlider->setValue(node->GetSliceIntersectionOpacity());
  const QList<QWidget*> controls = d->nodeControls();
  for (int i = 0; i < controls.size(); ++i)
  {
    // Unblocked only after the last control is filled, so no signal from this refresh reaches a
    // setter.
    controls[i]->blockSignals(blocked[i]);
  }

  // The node's look into the property, without writing it back.
  const bool wasBlocked = this->qvtkBlock(d->PropertyConnection, true);
  vtkProperty* property = d->Property;
  property->SetRepresentation(node->GetRepresentation());
  // vtkProperty stores point size and line width as float, hence the narrowing from the node's
  // values.
  property->SetPointSize(static_cast<float>(node->GetPointSize()));
  property->SetLineWidth(static_cast<float>(node->GetLineWidth()));
  property->SetFrontfaceCulling(node->GetFrontfaceCulling());
  property->SetBackfaceCulling(node->GetBackfaceCulling());
  const double* color = node->GetColor();
  // vtkProperty gives this one color to its ambient, diffuse and specular colors together.
  property->SetColor(color[0], color[1], color[2]);
  property->SetOpacity(node->GetOpacity());
  property->SetEdgeVisibility(node->GetEdgeVisibility());
  property->SetEdgeColor(node->GetEdgeColor());
  property->SetLighting(node->GetLighting() != 0);
  property->SetInterpolation(node->GetInterpolation());
  property->SetShading(node->GetShading());
  property->SetAmbient(node->GetAmbient());
  property->SetDiffuse(node->GetDiffuse());
  property->SetSpecular(node->GetSpecular());
  property->SetSpecularPower(node->GetPower());
  property->SetMetallic(node->GetMetallic());
  property->SetRoughness(node->GetRoughness());
  // Puts back the state found before, so a nested refresh does not lift a block set by an outer
  // one.
  this->qvtkBlock(d->PropertyConnection, wasBlocked);
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeWidget::updateNodeFromProperty()
{
  Q_D(qKSDLDisplayNodeWidget);
  vtkKSDLDisplayNode* node = d->KSDLDisplayNode;
  // The property exists without a node too, and its changes then have nowhere to go.
  if (!node)
  {
    return;
  }
  vtkProperty* property = d->Property;
  // Holds back the node's modified event until EndModify. Were it sent after the first setter,
  // updateWidgetFromKSDL would copy the node's old values over property edits not yet read below.
  int wasModifying = node->StartModify();
  node->SetRepresentation(property->GetRepresentation());
  node->SetPointSize(property->GetPointSize());
  node->SetLineWidth(property->GetLineWidth());
  node->SetFrontfaceCulling(property->GetFrontfaceCulling());
  node->SetBackfaceCulling(property->GetBackfaceCulling());
  node->SetColor(property->GetColor());
  node->SetOpacity(property->GetOpacity());
  node->SetEdgeVisibility(property->GetEdgeVisibility());
  node->SetEdgeColor(property->GetEdgeColor());
  // The property returns a bool, while the node takes 1 or 0.
  node->SetLighting(property->GetLighting() ? 1 : 0);
  node->SetInterpolation(property->GetInterpolation());
  node->SetShading(property->GetShading());
  node->SetAmbient(property->GetAmbient());
  node->SetDiffuse(property->GetDiffuse());
  node->SetSpecular(property->GetSpecular());
  node->SetPower(property->GetSpecularPower());
  // Physically based look too: edits of metallic and roughness are kept.
  node->SetMetallic(property->GetMetallic());
  node->SetRoughness(property->GetRoughness());
  // The event released here runs updateWidgetFromKSDL, which copies the same values back into the
  // property with its connection blocked, so the round trip ends there.
  node->EndModify(wasModifying);
}
