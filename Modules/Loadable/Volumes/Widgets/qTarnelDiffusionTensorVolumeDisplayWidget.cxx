/*
 * Binds a panel of controls to a diffusion-tensor volume's display node and to the glyph display
 * nodes of its slice views. Setting a volume moves the observers, fills the controls and hands the
 * first glyph node to the embedded glyph editor. After that, a change to the display node
 * refreshes the controls, and a change to the first glyph node is copied to the other two. User
 * edits run the other way, from a control's signal through a slot to nodes looked up from the
 * current volume, so that shared pointer must be updated before code changes a control.
 */
#include "qTarnelDiffusionTensorVolumeDisplayWidget.h"

#include "qTarnelDTISliceDisplayWidget.h"
#include "qTarnelScalarVolumeDisplayWidget.h"

#include <ctkCollapsibleGroupBox.h>

#include <qKSDLScalarInvariantComboBox.h>

#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>
#include <vtkKSDLDiffusionTensorVolumeNode.h>
#include <vtkKSDLGlyphableVolumeSliceDisplayNode.h>

#include <vtkCommand.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelDiffusionTensorVolumeDisplayWidgetPrivate
{
public:
  // Builds the child widgets and layouts by hand and fills the pointers below, so it has to run
  // before anything else uses them.
  void setupUi(QWidget* widget);

  // The widgets are owned by their Qt parents, not by this class; the raw pointers stay null until
  // setupUi() runs.
  qKSDLScalarInvariantComboBox* ScalarInvariantComboBox = nullptr;
  qTarnelScalarVolumeDisplayWidget* ScalarVolumeDisplayWidget = nullptr;
  ctkCollapsibleGroupBox* GlyphsOnSlicesDisplayCollapsibleGroupBox = nullptr;
  QCheckBox* RedSliceCheckBox = nullptr;
  QCheckBox* YellowSliceCheckBox = nullptr;
  QCheckBox* GreenSliceCheckBox = nullptr;
  qTarnelDTISliceDisplayWidget* DTISliceDisplayWidget = nullptr;
  // A weak pointer does not keep the volume alive and turns null when the volume is deleted, which
  // is why the methods test it each time.
  vtkWeakPointer<vtkKSDLDiffusionTensorVolumeNode> VolumeNode;
};

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidgetPrivate::setupUi(QWidget* widget)
{
  // A name the caller has already given the widget is kept.
  if (widget->objectName().isEmpty())
  {
    widget->setObjectName("qTarnelDiffusionTensorVolumeDisplayWidget");
  }
  // This class is not a QObject and has no tr() of its own, so the translation context is passed
  // explicitly with each string.
  const char* context = "qTarnelDiffusionTensorVolumeDisplayWidget";
  widget->resize(271, 121);
  widget->setWindowTitle(QCoreApplication::translate(context, "Tensor Display Properties"));
  QVBoxLayout* verticalLayout = new QVBoxLayout(widget);
  verticalLayout->setObjectName("verticalLayout");
  verticalLayout->setContentsMargins(0, 0, 0, 0);

  ctkCollapsibleGroupBox* scalarGroup = new ctkCollapsibleGroupBox(widget);
  scalarGroup->setObjectName("CollapsibleGroupBox_2");
  scalarGroup->setTitle(QCoreApplication::translate(context, "Scalar Display"));
  QFormLayout* formLayout = new QFormLayout(scalarGroup);
  formLayout->setObjectName("formLayout");
  formLayout->setContentsMargins(0, 0, 0, 0);
  QLabel* invariantLabel = new QLabel(QCoreApplication::translate(context, "Scalar Mode:"), scalarGroup);
  invariantLabel->setObjectName("ScalarInvariantLabel");
  this->ScalarInvariantComboBox = new qKSDLScalarInvariantComboBox(scalarGroup);
  this->ScalarInvariantComboBox->setObjectName("ScalarInvariantComboBox");
  formLayout->addRow(invariantLabel, this->ScalarInvariantComboBox);
  this->ScalarVolumeDisplayWidget = new qTarnelScalarVolumeDisplayWidget(scalarGroup);
  this->ScalarVolumeDisplayWidget->setObjectName("ScalarVolumeDisplayWidget");
  formLayout->addRow(this->ScalarVolumeDisplayWidget);
  verticalLayout->addWidget(scalarGroup);

  this->GlyphsOnSlicesDisplayCollapsibleGroupBox = new ctkCollapsibleGroupBox(widget);
  this->GlyphsOnSlicesDisplayCollapsibleGroupBox->setObjectName("GlyphsOnSlicesDisplayCollapsibleGroupBox");
  this->GlyphsOnSlicesDisplayCollapsibleGroupBox->setTitle(
    QCoreApplication::translate(context, "Glyphs on Slices Display"));
  QFormLayout* formLayout_4 = new QFormLayout(this->GlyphsOnSlicesDisplayCollapsibleGroupBox);
  formLayout_4->setObjectName("formLayout_4");
  formLayout_4->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  formLayout_4->setContentsMargins(0, 0, 0, 0);
  QLabel* visibilityLabel = new QLabel(QCoreApplication::translate(context, "Slice Visibility:"),
    this->GlyphsOnSlicesDisplayCollapsibleGroupBox);
  visibilityLabel->setObjectName("GlyphVisibilityLabel");
  // Created without a parent; addRow() below hands it over to the form layout.
  QHBoxLayout* horizontalLayout = new QHBoxLayout;
  horizontalLayout->setObjectName("horizontalLayout");
  // Creates one check box, appends it to the row and returns it for the matching field. The order
  // of the calls below is therefore the order on screen. Capturing by reference is fine because
  // the lambda is used only within this function.
  auto sliceBox = [&](const char* name, const char* text) {
    QCheckBox* box =
      new QCheckBox(QCoreApplication::translate(context, text), this->GlyphsOnSlicesDisplayCollapsibleGroupBox);
    box->setObjectName(name);
    horizontalLayout->addWidget(box);
    return box;
  };
  this->RedSliceCheckBox = sliceBox("RedSliceCheckBox", "Red");
  this->YellowSliceCheckBox = sliceBox("YellowSliceCheckBox", "Yellow");
  this->GreenSliceCheckBox = sliceBox("GreenSliceCheckBox", "Green");
  formLayout_4->addRow(visibilityLabel, horizontalLayout);
  this->DTISliceDisplayWidget = new qTarnelDTISliceDisplayWidget(this->GlyphsOnSlicesDisplayCollapsibleGroupBox);
  this->DTISliceDisplayWidget->setObjectName("DTISliceDisplayWidget");
  formLayout_4->addRow(this->DTISliceDisplayWidget);
  verticalLayout->addWidget(this->GlyphsOnSlicesDisplayCollapsibleGroupBox);

  // Passes scene changes on to the two embedded widgets. The string form of connect() is needed
  // because the sender is known here only as a QWidget, which does not declare this signal; the
  // names are matched at run time.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ScalarVolumeDisplayWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->DTISliceDisplayWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
}

//-----------------------------------------------------------------------------
qTarnelDiffusionTensorVolumeDisplayWidget::qTarnelDiffusionTensorVolumeDisplayWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelDiffusionTensorVolumeDisplayWidgetPrivate)
{
  Q_D(qTarnelDiffusionTensorVolumeDisplayWidget);
  // The connections below use the child widgets, so they must exist first.
  d->setupUi(this);
  // The three slice boxes take the place of the glyph editor's own row.
  d->DTISliceDisplayWidget->setVisibilityHidden(true);
  connect(d->ScalarInvariantComboBox, SIGNAL(scalarInvariantChanged(int)), this, SLOT(setVolumeScalarInvariant(int)));
  connect(d->RedSliceCheckBox, SIGNAL(toggled(bool)), this, SLOT(setRedSliceVisible(bool)));
  connect(d->YellowSliceCheckBox, SIGNAL(toggled(bool)), this, SLOT(setYellowSliceVisible(bool)));
  connect(d->GreenSliceCheckBox, SIGNAL(toggled(bool)), this, SLOT(setGreenSliceVisible(bool)));
  // Stays disabled until updateWidgetFromKSDL() finds a volume.
  this->setEnabled(false);
}

//-----------------------------------------------------------------------------
qTarnelDiffusionTensorVolumeDisplayWidget::~qTarnelDiffusionTensorVolumeDisplayWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeNode* qTarnelDiffusionTensorVolumeDisplayWidget::volumeNode() const
{
  Q_D(const qTarnelDiffusionTensorVolumeDisplayWidget);
  return d->VolumeNode;
}

//-----------------------------------------------------------------------------
vtkKSDLDiffusionTensorVolumeDisplayNode* qTarnelDiffusionTensorVolumeDisplayWidget::volumeDisplayNode() const
{
  Q_D(const qTarnelDiffusionTensorVolumeDisplayWidget);
  // The volume is tested before it is dereferenced; the cast gives null for a display node of
  // another class.
  return d->VolumeNode ? vtkKSDLDiffusionTensorVolumeDisplayNode::SafeDownCast(d->VolumeNode->GetVolumeDisplayNode())
                       : nullptr;
}

//-----------------------------------------------------------------------------
std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> qTarnelDiffusionTensorVolumeDisplayWidget::sliceDisplayNodes()
  const
{
  Q_D(const qTarnelDiffusionTensorVolumeDisplayWidget);
  vtkKSDLDiffusionTensorVolumeDisplayNode* display = this->volumeDisplayNode();
  // Looked up again on each call rather than cached, so callers get the list as it stands at that
  // moment.
  return display ? display->GetSliceGlyphDisplayNodes(d->VolumeNode)
                 : std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*>();
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLNode* node)
{
  // A node of another class becomes null in the cast, so passing one clears the selection just as
  // null does. The typed argument selects the other overload, so this does not call itself.
  this->setKSDLVolumeNode(vtkKSDLDiffusionTensorVolumeNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::setKSDLVolumeNode(vtkKSDLDiffusionTensorVolumeNode* volumeNode)
{
  Q_D(qTarnelDiffusionTensorVolumeDisplayWidget);
  // The previous display node is found through the stored volume, so this has to come before
  // VolumeNode is replaced.
  this->qvtkReconnect(this->volumeDisplayNode(), volumeNode ? volumeNode->GetVolumeDisplayNode() : nullptr,
    vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  // Must be set before the check boxes below. Their toggled() signals reach the visibility slots,
  // which look up the nodes through this pointer; with the old volume still stored, the new states
  // would be written to the old volume's nodes.
  d->VolumeNode = volumeNode;
  d->ScalarVolumeDisplayWidget->setKSDLVolumeNode(volumeNode);

  vtkKSDLGlyphableVolumeSliceDisplayNode* first = nullptr;
  if (vtkKSDLDiffusionTensorVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> nodes = display->GetSliceGlyphDisplayNodes(volumeNode);
    // Glyph nodes are added only when the volume has none, so selecting the same volume again
    // reuses those it has. The list is then read again because the earlier copy is still empty.
    if (nodes.empty())
    {
      display->AddSliceGlyphDisplayNodes(volumeNode);
      nodes = display->GetSliceGlyphDisplayNodes(volumeNode);
    }
    if (!nodes.empty())
    {
      // If this flips the box, setRedSliceVisible() writes the state back to the node it came
      // from. For example, a visible node and a cleared box give toggled(true), then
      // SetVisibility(1), which is the value the node already has.
      d->RedSliceCheckBox->setChecked(nodes[0]->GetVisibility() != 0);
      first = nodes[0];
    }
    // Each size is tested separately, so a shorter list still fills the boxes it has nodes for.
    if (nodes.size() >= 2)
    {
      d->YellowSliceCheckBox->setChecked(nodes[1]->GetVisibility() != 0);
    }
    if (nodes.size() >= 3)
    {
      d->GreenSliceCheckBox->setChecked(nodes[2]->GetVisibility() != 0);
    }
  }
  // Without a glyph node this passes null, so the editor lets go of the previous volume's node.
  d->DTISliceDisplayWidget->setKSDLDTISliceDisplayNode(first);
  // The previous first node is not stored, so a null sender is used to drop this slot's connection
  // whichever node it came from. Without this, edits to a node of an earlier volume would still
  // trigger the copy.
  this->qvtkDisconnect(nullptr, vtkCommand::ModifiedEvent, this, SLOT(synchronizeSliceDisplayNodes()));
  if (first)
  {
    this->qvtkConnect(first, vtkCommand::ModifiedEvent, this, SLOT(synchronizeSliceDisplayNodes()));
  }
  // The observer reports only later changes, so the second and third nodes are matched to the
  // first once here.
  this->synchronizeSliceDisplayNodes();
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::updateWidgetFromKSDL()
{
  Q_D(qTarnelDiffusionTensorVolumeDisplayWidget);
  // Done before the early return so that clearing the volume also disables the panel.
  this->setEnabled(d->VolumeNode != nullptr);
  vtkKSDLDiffusionTensorVolumeDisplayNode* display = this->volumeDisplayNode();
  if (!d->VolumeNode || !display)
  {
    return;
  }
  // The value comes from the node itself, so if the combo box reports it back through
  // setVolumeScalarInvariant(), the same value is written.
  d->ScalarInvariantComboBox->setScalarInvariant(display->GetScalarInvariant());
  // For colour orientation invariants the colour table and window/level controls are locked and
  // automatic window/level is switched on. This writes to the node being observed, so a
  // ModifiedEvent it raises runs this slot again.
  if (vtkKSDLDiffusionTensorVolumeDisplayNode::IsColorOrientationInvariant(display->GetScalarInvariant()))
  {
    d->ScalarVolumeDisplayWidget->setColorTableComboBoxEnabled(false);
    d->ScalarVolumeDisplayWidget->setKSDLWindowLevelWidgetEnabled(false);
    display->SetAutoWindowLevel(1);
  }
  else
  {
    // Only the controls are unlocked; the automatic window/level flag keeps its current value.
    d->ScalarVolumeDisplayWidget->setColorTableComboBoxEnabled(true);
    d->ScalarVolumeDisplayWidget->setKSDLWindowLevelWidgetEnabled(true);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::synchronizeSliceDisplayNodes()
{
  // Copies the glyph settings of the first node to the second and third. Only the first is
  // observed for this slot and only the others are written, so the copying does not trigger
  // itself. Visibility is left out because each view has its own check box.
  std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*> nodes = this->sliceDisplayNodes();
  // Any count other than three, including an empty list when no volume is set, leaves the nodes
  // untouched.
  if (nodes.size() != 3)
  {
    return;
  }
  vtkKSDLGlyphableVolumeSliceDisplayNode* first = nodes[0];
  for (int i = 1; i < 3; ++i)
  {
    vtkKSDLGlyphableVolumeSliceDisplayNode* node = nodes[i];
    // Groups the setters so that observers are notified once at EndModify() instead of after each
    // one. The returned state must be passed back so that an enclosing batch on the same node
    // stays open.
    const int wasModifying = node->StartModify();
    node->SetColorMode(first->GetColorMode());
    node->SetOpacity(first->GetOpacity());
    node->SetAndObserveColorNodeID(first->GetColorNodeID());
    node->SetAutoScalarRange(first->GetAutoScalarRange());
    double range[2];
    first->GetScalarRange(range);
    node->SetScalarRange(range[0], range[1]);
    node->EndModify(wasModifying);
  }
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::setVolumeScalarInvariant(int scalarInvariant)
{
  // The combo box is not updated here; the display node's ModifiedEvent brings the change back
  // through updateWidgetFromKSDL().
  if (vtkKSDLDiffusionTensorVolumeDisplayNode* display = this->volumeDisplayNode())
  {
    display->SetScalarInvariant(scalarInvariant);
  }
}

namespace
{
// Shared by the three slots below, which pass index 0 for red, 1 for yellow and 2 for green.
// Requiring exactly three nodes keeps each index in range and makes the call do nothing when there
// is no volume or display node.
void setSliceVisible(const std::vector<vtkKSDLGlyphableVolumeSliceDisplayNode*>& nodes, size_t index, bool visible)
{
  if (nodes.size() == 3)
  {
    nodes[index]->SetVisibility(visible ? 1 : 0);
  }
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::setRedSliceVisible(bool visible)
{
  // For the red view this also modifies the node that synchronizeSliceDisplayNodes() observes, but
  // the copy skips visibility, so the other views stay as they are.
  setSliceVisible(this->sliceDisplayNodes(), 0, visible);
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::setYellowSliceVisible(bool visible)
{
  setSliceVisible(this->sliceDisplayNodes(), 1, visible);
}

//-----------------------------------------------------------------------------
void qTarnelDiffusionTensorVolumeDisplayWidget::setGreenSliceVisible(bool visible)
{
  setSliceVisible(this->sliceDisplayNodes(), 2, visible);
}
