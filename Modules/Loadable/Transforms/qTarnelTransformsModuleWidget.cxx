/*
 * Implements the panel that edits one current transform, applies it to other nodes and converts it
 * to a displacement volume or a grid transform. The node selector drives it: a new selection
 * reaches onNodeSelected(), which moves the observer, stores the transform in the private part and
 * passes it to the child widgets. Buttons then act on that stored transform, and its modified
 * event brings the controls up to date again. setup() must run first, since it creates the child
 * widgets the other methods use. enter() and exit() bracket the time in which subject hierarchy
 * display changes are observed.
 */
#include "qTarnelTransformsModuleWidget.h"
#include "ui_qTarnelTransformsModuleWidget.h"

#include <vtkTarnelTransformLogic.h>

#include <qTarnelApplication.h>

#include <qKSDLCoordinatesWidget.h>
#include <qKSDLTransformDisplayNodeWidget.h>
#include <qKSDLTransformInfoWidget.h>
#include <qKSDLMatrixWidget.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>
#include <qKSDLSubjectHierarchyTreeView.h>
#include <qKSDLTreeView.h>

#include <ctkCollapsibleButton.h>
#include <ctkCollapsibleGroupBox.h>
#include <ctkExpandableWidget.h>

#include <vtkExtrasMathUtilities.h>

#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <vtkKSDLTransformNode.h>
#include <vtkKSDLTransformableNode.h>
#include <vtkKSDLVectorVolumeNode.h>

#include <vtkGeneralTransform.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QAction>
#include <QCursor>
#include <QFormLayout>
#include <QMessageBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidgetItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>

namespace
{
// Translation context shared with the widget class, so texts translated by the free tr() below are
// found beside those of the widget's own tr(). The private class needs it because it is not a
// QObject.
const char* const Context = "qTarnelTransformsModuleWidget";
QString tr(const char* text)
{
  return QCoreApplication::translate(Context, text);
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelTransformsModuleWidgetPrivate : public Ui_qTarnelTransformsModuleWidget
{
public:
  // Hides the generated function of the same name, which it calls first to create the child
  // widgets, then adds the set-up and connections between them.
  void setupUi(qTarnelTransformsModuleWidget* widget);
  /// The transformable nodes selected in \a tree, without rows whose
  /// ancestor row is selected too, in selection order.
  QList<vtkSmartPointer<vtkKSDLTransformableNode>> selectedNodes(qKSDLTreeView* tree) const;
  /// "Harden transform" works on the nodes selected in the "Transformed"
  /// list: it is enabled only while some are, and says so otherwise.
  void updateHardenButton();

  /// The transform the panel edits; a node deleted from the scene is gone.
  vtkWeakPointer<vtkKSDLTransformNode> CurrentTransform;
  // Both actions are null until the widget's setup() creates them; the widget is their parent and
  // deletes them.
  QAction* CopyAction = nullptr;
  QAction* PasteAction = nullptr;
  // Belongs to the vertical layout once added to it. The pointer is kept so that the size can be
  // changed later.
  QSpacerItem* BottomSpacer = nullptr;
};

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidgetPrivate::setupUi(qTarnelTransformsModuleWidget* widget)
{
  this->Ui_qTarnelTransformsModuleWidget::setupUi(widget);
  // Shown again by onNodeSelected() or onKSDLTransformNodeModified() when the transform is
  // composite.
  this->SplitPushButton->setVisible(false);
  // Its two node trees side by side ask for more than the panel's width:
  // the section asks for what they need at least, and they share the width.
  this->TransformedCollapsibleButton->setSizePolicy(QSizePolicy::Ignored,
    this->TransformedCollapsibleButton->sizePolicy().verticalPolicy());
  this->ConvertOutputDisplacementFieldNodeComboBox->sortFilterProxyModel()->setShowChildNodeTypes(false);
  this->ConvertOutputDisplacementFieldNodeComboBox->setBaseName(tr("Displacement Field"), QString());
  // Takes the spare height while "Apply transform" is collapsed (see
  // onTransformableSectionClicked): a size a form cannot give a spacer.
  this->BottomSpacer = new QSpacerItem(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding);
  this->verticalLayout->addItem(this->BottomSpacer);

  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformableTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformedTreeView,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformDisplayNodeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TranslationSliders,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformInfoWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ConvertOutputDisplacementFieldNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ConvertReferenceVolumeNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->CenterOfTransformationCoordinatesWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // Connected after the other children on purpose of order: Qt calls slots in the order of
  // connection, so when the selector takes the new scene and possibly changes its node, the
  // widgets that onNodeSelected() passes that node to have already been given the scene.
  QObject::connect(widget, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->TransformNodeSelector,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  // Moving a translation slider changes the matrix from outside the rotation sliders, so their
  // inactive sliders are told to reset.
  QObject::connect(this->TranslationSliders, SIGNAL(valuesChanged()), this->RotationSliders,
    SLOT(resetUnactiveSliders()));
}

//-----------------------------------------------------------------------------
QList<vtkSmartPointer<vtkKSDLTransformableNode>> qTarnelTransformsModuleWidgetPrivate::selectedNodes(
  qKSDLTreeView* tree) const
{
  QList<vtkSmartPointer<vtkKSDLTransformableNode>> nodes;
  if (!tree || !tree->selectionModel())
  {
    return nodes;
  }
  // With a parent row and its child row both selected, just the parent is kept. The child thus
  // stays below its parent when the callers move or harden nodes.
  const QModelIndexList rows = qKSDLTreeView::removeChildren(tree->selectionModel()->selectedRows(0));
  for (const QModelIndex& row : rows)
  {
    // The selected indexes belong to the tree's sort and filter proxy, so the node has to be
    // looked up through that proxy and not through the scene model behind it.
    vtkKSDLTransformableNode* node =
      vtkKSDLTransformableNode::SafeDownCast(tree->sortFilterProxyModel()->ksdlNodeFromIndex(row));
    // Rows that stand for something other than a transformable node give null and are left out.
    if (node)
    {
      // The list holds a reference to the node, so it stays alive while a caller's changes
      // rearrange the tree.
      nodes << node;
    }
  }
  return nodes;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidgetPrivate::updateHardenButton()
{
  // The weak pointer turns null when the transform is deleted, so this test also covers a
  // transform that has left the scene.
  const bool enabled = this->CurrentTransform && !this->selectedNodes(this->TransformedTreeView).isEmpty();
  this->HardenToolButton->setEnabled(enabled);
  this->HardenToolButton->setToolTip(
    enabled ? qTarnelTransformsModuleWidget::tr("Harden transform")
            : qTarnelTransformsModuleWidget::tr("Harden transform: select the nodes to harden in the "
                                                "\"Transformed\" list"));
}

//-----------------------------------------------------------------------------
qTarnelTransformsModuleWidget::qTarnelTransformsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTransformsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTransformsModuleWidget::~qTarnelTransformsModuleWidget()
{
  Q_D(qTarnelTransformsModuleWidget);
  // The private part goes before the trees: their selection no longer
  // reaches it while they are taken down.
  if (d->TransformedTreeView && d->TransformedTreeView->selectionModel())
  {
    disconnect(d->TransformedTreeView->selectionModel(), nullptr, this, nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::setup()
{
  Q_D(qTarnelTransformsModuleWidget);
  this->Superclass::setup();
  // Creates the child widgets, so everything below depends on it having run.
  d->setupUi(this);

  d->CopyAction = new QAction(QIcon(":Icons/Medium/TarnelEditCopy.png"), tr("Copy"), this);
  d->CopyAction->setObjectName("CopyAction");
  // The shortcut works while the focus is in this panel or one of its children, so copy and paste
  // elsewhere in the application keep their own meaning.
  d->CopyAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  d->CopyAction->setShortcuts(QKeySequence::Copy);
  d->CopyAction->setToolTip(tr("Copy"));
  this->addAction(d->CopyAction);
  d->PasteAction = new QAction(QIcon(":Icons/Medium/TarnelEditPaste.png"), tr("Paste"), this);
  d->PasteAction->setObjectName("PasteAction");
  d->PasteAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  d->PasteAction->setShortcuts(QKeySequence::Paste);
  d->PasteAction->setToolTip(tr("Paste"));
  this->addAction(d->PasteAction);

  connect(d->TransformNodeSelector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this, SLOT(onNodeSelected(vtkKSDLNode*)));
  // The bottom row of a linear transform's matrix is always 0 0 0 1: it is
  // shown greyed out and cannot be edited.
  d->MatrixWidget->setRange(-1e10, 1e10);
  for (int column = 0; column < 4; ++column)
  {
    // The table returns null for a cell without an item; such a cell is skipped.
    if (QTableWidgetItem* cell = d->MatrixWidget->item(3, column))
    {
      cell->setFlags(cell->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsEditable));
    }
  }
  // Step and precision go together: with fewer decimals a step of 0.1 would be rounded away on
  // display.
  d->RotationSliders->setSingleStep(0.1);
  d->RotationSliders->setDecimals(1);
  connect(d->TranslateFirstToolButton, SIGNAL(toggled(bool)), this, SLOT(onTranslateFirstButtonPressed(bool)));
  connect(d->IdentityPushButton, SIGNAL(clicked()), this, SLOT(identity()));
  connect(d->InvertPushButton, SIGNAL(clicked()), this, SLOT(invert()));
  connect(d->SplitPushButton, SIGNAL(clicked()), this, SLOT(split()));
  // Switching the coordinate system converts the displayed center again; the center stored in the
  // node does not change.
  connect(d->CenterOfTransformationCoordinatesComboBox, SIGNAL(currentIndexChanged(int)), this,
    SLOT(updateCenterOfTransformationWidgets()));
  connect(d->CenterOfTransformationCoordinatesWidget, SIGNAL(coordinatesChanged(double*)), this,
    SLOT(onCenterOfTransformationChanged()));
  connect(d->ResetCenterOfTransformationButton, SIGNAL(clicked()), this, SLOT(resetCenterOfTransformation()));
  connect(d->TransformToolButton, SIGNAL(clicked()), this, SLOT(transformSelectedNodes()));
  connect(d->UntransformToolButton, SIGNAL(clicked()), this, SLOT(untransformSelectedNodes()));
  connect(d->HardenToolButton, SIGNAL(clicked()), this, SLOT(hardenSelectedNodes()));
  // Tied to the selection model the tree has now: if the tree were given another one, the button
  // would no longer follow the selection. The destructor cuts this connection because the lambda
  // uses the private part.
  connect(d->TransformedTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
    [d]() { d->updateHardenButton(); });
  d->updateHardenButton();
  connect(d->DisplayCollapsibleButton, SIGNAL(clicked(bool)), this, SLOT(onDisplaySectionClicked(bool)));
  connect(d->TransformedCollapsibleButton, SIGNAL(clicked(bool)), this, SLOT(onTransformableSectionClicked(bool)));
  // The default action gives the button its icon, text and enabled state, and one action serves
  // both the button and the keyboard shortcut.
  d->CopyTransformToolButton->setDefaultAction(d->CopyAction);
  d->PasteTransformToolButton->setDefaultAction(d->PasteAction);
  connect(d->CopyAction, SIGNAL(triggered()), this, SLOT(copyTransform()));
  connect(d->PasteAction, SIGNAL(triggered()), this, SLOT(pasteTransform()));
  d->TransformToolButton->setIcon(this->style()->standardIcon(QStyle::SP_ArrowRight));
  d->UntransformToolButton->setIcon(this->style()->standardIcon(QStyle::SP_ArrowLeft));

  connect(d->ConvertPushButton, SIGNAL(clicked()), this, SLOT(convert()));
  connect(d->ConvertReferenceVolumeNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(updateConvertButtonState()));
  connect(d->ConvertOutputDisplacementFieldNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(updateConvertButtonState()));

  // Direct calls put the panel in a consistent starting state, since the signals that normally
  // lead to these slots have not been sent yet.
  this->onTransformableSectionClicked(!d->TransformedCollapsibleButton->collapsed());
  this->onNodeSelected(nullptr);
  this->updateConvertButtonState();
}

//-----------------------------------------------------------------------------
qKSDLTransformSliders::CoordinateReferenceType qTarnelTransformsModuleWidget::coordinateReference() const
{
  Q_D(const qTarnelTransformsModuleWidget);
  // Read from the button itself, so there is no second copy of the state to keep in step with
  // onTranslateFirstButtonPressed().
  return d->TranslateFirstToolButton && d->TranslateFirstToolButton->isChecked() ? qKSDLTransformSliders::LOCAL
                                                                                 : qKSDLTransformSliders::GLOBAL;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelTransformsModuleWidget);
  this->Superclass::setKSDLScene(scene);
  if (d->TransformableTreeView)
  {
    // The scene's row index belongs to the model's present content, so it is requested after the
    // superclass has taken the new scene.
    d->TransformableTreeView->setRootIndex(d->TransformableTreeView->sortFilterProxyModel()->ksdlSceneIndex());
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::enter()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (vtkKSDLSubjectHierarchyNode* shNode = d->TransformNodeSelector->subjectHierarchyNode())
  {
    // Reconnecting replaces an earlier connection, so entering again does not make the slot run
    // twice for one event. exit() removes it.
    this->qvtkReconnect(shNode, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemDisplayModifiedEvent, this,
      SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
  }
  else
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
  }
  // A selection that already exists is kept; the first transform of the scene is taken just when
  // there is none. Setting it leads to onNodeSelected() through the selector's signal.
  if (!d->TransformNodeSelector->currentNode())
  {
    vtkKSDLNode* first = d->TransformNodeSelector->findFirstNodeByClass("vtkKSDLTransformNode");
    if (first)
    {
      d->TransformNodeSelector->setCurrentNode(first);
    }
  }
  this->Superclass::enter();
}

//-----------------------------------------------------------------------------
bool qTarnelTransformsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelTransformsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  // Setting the node in the selector, not in the private part, keeps the selector and the panel
  // showing the same transform.
  if (vtkKSDLTransformNode::SafeDownCast(node))
  {
    d->TransformNodeSelector->setCurrentNode(node);
    return true;
  }
  // A transform display node is accepted too and leads to the transform it displays. One that is
  // attached to no transform falls through to the false at the end.
  vtkKSDLDisplayNode* displayNode = vtkKSDLDisplayNode::SafeDownCast(node);
  if (displayNode && displayNode->IsA("vtkKSDLTransformDisplayNode"))
  {
    vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(displayNode->GetDisplayableNode());
    if (transform)
    {
      d->TransformNodeSelector->setCurrentNode(transform);
      return true;
    }
  }
  return false;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onTranslateFirstButtonPressed(bool on)
{
  Q_D(qTarnelTransformsModuleWidget);
  const qKSDLTransformSliders::CoordinateReferenceType reference =
    on ? qKSDLTransformSliders::LOCAL : qKSDLTransformSliders::GLOBAL;
  // Both slider groups must use the same reference, or translating and rotating would be done
  // about different axes.
  d->TranslationSliders->setCoordinateReference(reference);
  d->RotationSliders->setCoordinateReference(reference);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onNodeSelected(vtkKSDLNode* node)
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(node);
  // Needs the old transform to remove its observer, so it has to run before CurrentTransform is
  // replaced below. Otherwise the former transform would go on updating the panel.
  this->qvtkReconnect(d->CurrentTransform, transform, vtkKSDLTransformableNode::TransformModifiedEvent, this,
    SLOT(onKSDLTransformNodeModified(vtkObject*)));
  // Opens the section just on the change from no transform to one. Going from one transform to
  // another leaves it as the user set it.
  if (transform && !d->CurrentTransform)
  {
    d->TransformedCollapsibleButton->setCollapsed(false);
  }
  d->CurrentTransform = transform;
  const bool linear = transform && transform->IsLinear();

  // Inverting and applying work for nonlinear transforms as well, so these controls need a
  // transform but not a linear one. The matrix and identity controls further down do need a linear
  // one.
  d->InvertPushButton->setEnabled(transform != nullptr);
  d->TransformToolButton->setEnabled(transform != nullptr);
  d->UntransformToolButton->setEnabled(transform != nullptr);
  d->updateHardenButton();
  d->TransformableTreeView->setEnabled(transform != nullptr);
  d->TransformedTreeView->setEnabled(transform != nullptr);
  d->ConvertCollapsibleButton->setEnabled(transform != nullptr);

  d->TranslateFirstToolButton->setEnabled(linear);
  d->IdentityPushButton->setEnabled(linear);
  d->MatrixViewGroupBox->setEnabled(linear);
  // With no transform selected these controls keep the visibility they had, so clearing the
  // selection does not by itself hide them.
  if (transform)
  {
    d->MatrixViewGroupBox->setVisible(linear);
    d->TranslationSliders->setVisible(linear);
    d->RotationSliders->setVisible(linear);
    d->TranslateFirstToolButton->setVisible(linear);
    d->CopyTransformToolButton->setVisible(linear);
    d->PasteTransformToolButton->setVisible(linear);
  }
  d->SplitPushButton->setVisible(transform && transform->IsComposite());

  d->TranslationSliders->setKSDLTransformNode(transform);
  d->RotationSliders->setKSDLTransformNode(transform);
  d->MatrixWidget->setKSDLTransformNode(transform);
  d->TransformDisplayNodeWidget->setKSDLTransformNode(transform);
  d->TransformInfoWidget->setKSDLTransformNode(transform);

  // The shift operator binds tighter than the conditional, so the class name is added just to the
  // list used when there is no transform. That name is meant to match no node, which leaves the
  // list empty.
  d->TransformedTreeView->setNodeTypes(transform ? QStringList() : QStringList() << "vtkKSDLNotANode");
  d->TransformedTreeView->setRootNode(transform);
  // The transform is hidden from the nodes it can be applied to, so it cannot be chosen as its own
  // child.
  d->TransformableTreeView->sortFilterProxyModel()->setHiddenNodeIDs(
    transform ? QStringList() << QString::fromUtf8(transform->GetID()) : QStringList());
  this->updateConvertButtonState();
  // The display section has nothing to show without a display node, so it is closed. Opening it by
  // hand creates the node in onDisplaySectionClicked().
  if (!transform || !vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode()))
  {
    d->DisplayCollapsibleButton->setCollapsed(true);
  }

  this->updateCenterOfTransformationWidgets();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onKSDLTransformNodeModified(vtkObject* caller)
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(caller);
  if (!transform)
  {
    return;
  }
  // A transform can change kind while it stays selected, for example from nonlinear to linear.
  // This repeats the switching done in onNodeSelected(), so a control that depends on linearity
  // has to be handled in both places.
  const bool linear = transform->IsLinear();
  d->TranslateFirstToolButton->setEnabled(linear);
  d->IdentityPushButton->setEnabled(linear);
  d->MatrixViewGroupBox->setEnabled(linear);
  d->MatrixViewGroupBox->setVisible(linear);
  d->TranslationSliders->setVisible(linear);
  d->RotationSliders->setVisible(linear);
  d->TranslateFirstToolButton->setVisible(linear);
  d->CopyTransformToolButton->setVisible(linear);
  d->PasteTransformToolButton->setVisible(linear);
  d->SplitPushButton->setVisible(transform->IsComposite());
  // A center shown in world coordinates moves with the transform even when the stored center stays
  // the same.
  this->updateCenterOfTransformationWidgets();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::updateCenterOfTransformationWidgets()
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  const bool linear = transform && transform->IsLinear();
  d->CenterOfTransformationGroupBox->setEnabled(linear);
  d->CenterOfTransformationGroupBox->setVisible(linear);
  // Also covers a null transform, so the code below can use the pointer.
  if (!linear)
  {
    return;
  }
  double center[3] = { 0.0, 0.0, 0.0 };
  transform->GetCenterOfTransformation(center);
  // The node stores the center in its own coordinates; the first entry of the combo box shows it
  // in world coordinates. If the transform to world adds 10 to x, a stored center of (1, 2, 3) is
  // shown as (11, 2, 3).
  if (d->CenterOfTransformationCoordinatesComboBox->currentIndex() == 0)
  {
    vtkNew<vtkGeneralTransform> toWorld;
    transform->GetTransformToWorld(toWorld);
    toWorld->Update();
    toWorld->TransformPoint(center, center);
  }
  // Without the blocker, filling in the coordinates would call onCenterOfTransformationChanged()
  // and write the displayed value back to the node, with the rounding of the conversion there and
  // back.
  QSignalBlocker blocker(d->CenterOfTransformationCoordinatesWidget);
  d->CenterOfTransformationCoordinatesWidget->setCoordinates(center);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onCenterOfTransformationChanged()
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  if (!transform || !transform->IsLinear())
  {
    return;
  }
  const double* edited = d->CenterOfTransformationCoordinatesWidget->coordinates();
  // Copied, because the point is converted in place below and the widget's own values must stay as
  // they were entered.
  double center[3] = { edited[0], edited[1], edited[2] };
  if (d->CenterOfTransformationCoordinatesComboBox->currentIndex() != 1)
  {
    // The reverse of the conversion in updateCenterOfTransformationWidgets(): with a shift of 10
    // along x, an entered (11, 2, 3) is stored as (1, 2, 3).
    vtkNew<vtkGeneralTransform> fromWorld;
    transform->GetTransformFromWorld(fromWorld);
    fromWorld->Update();
    fromWorld->TransformPoint(center, center);
  }
  transform->SetCenterOfTransformation(center);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::resetCenterOfTransformation()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (d->CurrentTransform)
  {
    // Zero in the transform's own coordinates. In world coordinates the panel then shows where the
    // transform carries its origin, for example (10, 0, 0) for a shift of 10 along x.
    d->CurrentTransform->SetCenterOfTransformation(0.0, 0.0, 0.0);
    // Refreshed directly, so the display does not depend on which event a change of the center
    // sends.
    this->updateCenterOfTransformationWidgets();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::identity()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform || !d->CurrentTransform->IsLinear())
  {
    return;
  }
  // Both slider groups are reset before the matrix changes, so that values left from earlier
  // dragging do not remain beside the new matrix.
  d->RotationSliders->resetUnactiveSliders();
  d->TranslationSliders->resetUnactiveSliders();
  // A new vtkMatrix4x4 is the identity, so it needs no filling in.
  vtkNew<vtkMatrix4x4> matrix;
  d->CurrentTransform->SetMatrixTransformToParent(matrix);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::invert()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  d->RotationSliders->resetUnactiveSliders();
  d->TranslationSliders->resetUnactiveSliders();
  // Holds back the modified events of the inversion until EndModify(), so observers react to the
  // finished inverse. Passing the saved state back keeps this correct when a caller had already
  // begun a modification.
  const int wasModifying = d->CurrentTransform->StartModify();
  d->CurrentTransform->Inverse();
  d->CurrentTransform->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::split()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (d->CurrentTransform)
  {
    // No test for a composite transform is made here; the button that leads here is visible just
    // for one.
    d->CurrentTransform->Split();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::copyTransform()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  // The cast gives null for a nonlinear transform. Hiding the copy button does not disable its
  // action, so the shortcut can still bring such a transform here.
  vtkLinearTransform* linear = vtkLinearTransform::SafeDownCast(d->CurrentTransform->GetTransformToParent());
  if (!linear)
  {
    qWarning() << "Unable to cast parent transform as a vtkLinearTransform";
    return;
  }
  // VTK transforms are computed on demand, so the matrix is brought up to date before it is read.
  linear->Update();
  // Writes one matrix row per line with spaces between the values. Both separators are among those
  // pasteTransform() accepts, so a copied matrix can be pasted into another transform.
  const std::string text = vtkExtrasMathUtilities::ToString(linear->GetMatrix(), " ", "\n");
  QApplication::clipboard()->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::pasteTransform()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  const std::string text = QApplication::clipboard()->text(QClipboard::Clipboard).toStdString();
  vtkNew<vtkMatrix4x4> matrix;
  // Besides spaces and line ends, tabs, commas, colons, semicolons and square brackets separate
  // values, so matrices copied from other programs can be read too. On failure the node is left
  // untouched.
  if (!vtkExtrasMathUtilities::FromString(text, matrix, "(\\ |\\,|\\:|\\;|\t|\n|\\[|\\])"))
  {
    qWarning() << "Cannot convert pasted string to matrix.";
    return;
  }
  for (int column = 0; column < 4; ++column)
  {
    // Forces the bottom row to 0 0 0 1, which an affine matrix requires: a pasted row of 0 0 0 2
    // becomes 0 0 0 1. The other rows are kept as pasted and are not rescaled.
    const double wanted = column == 3 ? 1.0 : 0.0;
    if (matrix->GetElement(3, column) != wanted)
    {
      matrix->SetElement(3, column, wanted);
    }
  }
  d->CurrentTransform->SetMatrixTransformToParent(matrix);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::transformSelectedNodes()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (!d->CurrentTransform)
  {
    return;
  }
  // The list is complete before the first node changes, so rows moving in the tree or losing their
  // selection during the loop do not affect which nodes are handled.
  for (vtkKSDLTransformableNode* node : d->selectedNodes(d->TransformableTreeView))
  {
    // A node that would become its own ancestor is refused by the node.
    if (!node->SetAndObserveTransformNodeID(d->CurrentTransform->GetID()))
    {
      // A refusal is logged and the loop goes on with the remaining nodes.
      qWarning() << "Cannot apply" << d->CurrentTransform->GetName() << "to" << node->GetName()
                 << ": the transform would become its own parent";
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::untransformSelectedNodes()
{
  Q_D(qTarnelTransformsModuleWidget);
  for (vtkKSDLTransformableNode* node : d->selectedNodes(d->TransformedTreeView))
  {
    // Null removes the parent transform altogether: the node does not move up to the parent of the
    // current transform, if that has one.
    node->SetAndObserveTransformNodeID(nullptr);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::hardenSelectedNodes()
{
  Q_D(qTarnelTransformsModuleWidget);
  // Override cursors are stacked, so this call needs its matching restore. Nothing in between
  // returns early, and an early return added there would leave the busy cursor on.
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  QStringList refused;
  for (vtkKSDLTransformableNode* node : d->selectedNodes(d->TransformedTreeView))
  {
    const QString refusal = QString::fromStdString(node->GetHardenTransformRefusal());
    // The node's own reason is asked for first; when there is one, hardening is not attempted. An
    // empty reason followed by a failure means that the logic failed, and the message then points
    // to the log.
    if (!refusal.isEmpty() || !vtkTarnelTransformLogic::hardenTransform(node))
    {
      const QString name = QString::fromUtf8(node->GetName() ? node->GetName() : "");
      // The form of arg() with two values replaces both markers in one pass, so a node name that
      // itself contains a marker such as %2 is not filled in by mistake.
      refused << (refusal.isEmpty() ? tr("\"%1\" (see the application log)").arg(name)
                                    : tr("\"%1\": %2").arg(name, refusal));
    }
  }
  // Restored before the message box opens, so the user does not answer it with a busy cursor.
  QApplication::restoreOverrideCursor();
  // Refusals are collected so that one box reports them together, one node per line.
  if (!refused.isEmpty())
  {
    // The nodes refused keep their transform.
    QMessageBox* box = new QMessageBox(QMessageBox::Warning, tr("Harden transform"),
      tr("The transform was not hardened onto:\n%1").arg(refused.join("\n")), QMessageBox::Ok, this);
    qTarnelApplication::runModal(box);
    // The panel is the box's parent, so without this the boxes would pile up until the panel is
    // destroyed.
    box->deleteLater();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onTransformableSectionClicked(bool expanded)
{
  Q_D(qTarnelTransformsModuleWidget);
  if (expanded)
  {
    // While the section is open the spacer takes no height, which leaves the spare room to the
    // node trees.
    d->BottomSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  else
  {
    d->BottomSpacer->changeSize(1, 1, QSizePolicy::Fixed, QSizePolicy::Expanding);
  }
  if (this->layout())
  {
    // Changing the size of a spacer does not make its layout recompute, so without this the new
    // size would have no effect until something else caused a new layout.
    this->layout()->invalidate();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::exit()
{
  Q_D(qTarnelTransformsModuleWidget);
  if (vtkKSDLSubjectHierarchyNode* shNode = d->TransformNodeSelector->subjectHierarchyNode())
  {
    // Must name the same object, event, receiver and slot as the connection made in enter(), or
    // that connection would stay.
    this->qvtkDisconnect(shNode, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemDisplayModifiedEvent, this,
      SLOT(onSubjectHierarchyItemModified(vtkObject*, void*)));
  }
  else
  {
    qCritical() << Q_FUNC_INFO << ": Invalid subject hierarchy";
  }
  this->Superclass::exit();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onSubjectHierarchyItemModified(vtkObject* caller, void* callData)
{
  Q_D(qTarnelTransformsModuleWidget);
  Q_UNUSED(caller);
  Q_UNUSED(callData);
  // Display changes made elsewhere (the eye icon of the tree) show here too.
  d->TransformDisplayNodeWidget->setKSDLTransformNode(d->CurrentTransform.GetPointer());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::onDisplaySectionClicked(bool expanded)
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  // Reached through the button's clicked signal, so a section closed by onNodeSelected() does not
  // come here. Collapsing, having no transform, or having a display node already leaves nothing to
  // create.
  if (!expanded || !transform || vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode()))
  {
    return;
  }
  transform->CreateDefaultDisplayNodes();
  // The display widget was given this transform when it had no display node, so it is given it
  // again to pick up the new one.
  d->TransformDisplayNodeWidget->setKSDLTransformNode(transform);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::updateConvertButtonState()
{
  Q_D(qTarnelTransformsModuleWidget);
  // Conversion needs a transform, a reference volume and an output. A change of any of the three
  // leads here, through onNodeSelected() or the two selectors.
  d->ConvertPushButton->setEnabled(d->CurrentTransform && d->ConvertReferenceVolumeNodeComboBox->currentNode() &&
                                   d->ConvertOutputDisplacementFieldNodeComboBox->currentNode());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleWidget::convert()
{
  Q_D(qTarnelTransformsModuleWidget);
  vtkKSDLTransformNode* transform = d->CurrentTransform;
  if (!transform)
  {
    qWarning() << "qTarnelTransformsModuleWidget::convert failed: KSDLTransformNode is invalid";
    return;
  }
  // The cast fails for an empty selector as well as for a node that is not a volume; both end in
  // the same warning.
  vtkKSDLVolumeNode* reference = vtkKSDLVolumeNode::SafeDownCast(d->ConvertReferenceVolumeNodeComboBox->currentNode());
  if (!reference)
  {
    qWarning() << "qTarnelTransformsModuleWidget::convert failed: reference volume node is invalid";
    return;
  }
  vtkKSDLNode* output = d->ConvertOutputDisplacementFieldNodeComboBox->currentNode();
  if (!output)
  {
    return;
  }
  QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
  // Stays false when no branch matches, so an unsupported output type also leads to the failure
  // message at the end.
  bool success = false;
  // The class of the output node decides what is computed. Vector volumes are tested before scalar
  // ones: if a vector volume also passes as a scalar volume, the reverse order would give it
  // magnitudes in place of vectors.
  if (vtkKSDLVectorVolumeNode* vectors = vtkKSDLVectorVolumeNode::SafeDownCast(output))
  {
    success = vtkTarnelTransformLogic::CreateDisplacementVolumeFromTransform(transform, reference, false, vectors);
  }
  else if (vtkKSDLScalarVolumeNode* magnitudes = vtkKSDLScalarVolumeNode::SafeDownCast(output))
  {
    // The flag asks for the length of the displacement in place of its components: a displacement
    // of (3, 4, 0) gives 5.
    success = vtkTarnelTransformLogic::CreateDisplacementVolumeFromTransform(transform, reference, true, magnitudes);
  }
  else if (vtkKSDLTransformNode* grid = vtkKSDLTransformNode::SafeDownCast(output))
  {
    success = vtkTarnelTransformLogic::ConvertToGridTransform(transform, reference, grid);
  }
  else
  {
    qWarning() << "qTarnelTransformsModuleWidget::convert failed: invalid output node type";
  }
  // Comes after the last branch, so the cursor is restored on success, failure and unsupported
  // output alike, and before the message box can open.
  QApplication::restoreOverrideCursor();
  if (!success)
  {
    QMessageBox::warning(this, tr("Conversion failed"),
      tr("Failed to convert transform. See application log for details."));
  }
}
