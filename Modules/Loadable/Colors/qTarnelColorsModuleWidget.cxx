/*
 * Connects the panel's selectors, buttons and editors to the colour nodes and colour legends of
 * the scene. The colour selector holds the central state: a change of its current node refreshes
 * the editors through onKSDLColorNodeChanged, and the editing slots read that node back through
 * currentColorNode when they run. A second path starts at the displayable node selector, whose
 * node is observed so that a display change ends in updateColorLegendFromKSDL, which finds the
 * legend node again and sets the buttons. The widgets exist once setup has run, and the scene has
 * to reach the selectors before a default node can be chosen.
 */
#include "qTarnelColorsModuleWidget.h"
#include "ui_qTarnelColorsModuleWidget.h"

#include <vtkTarnelColorLogic.h>

#include <qKSDLColorTableComboBox.h>
#include <qKSDLColorTableView.h>
#include <qKSDLNodeComboBox.h>
#include <qKSDLRangeWidget.h>

#include <qKSDLColorLegendDisplayNodeWidget.h>

#include <ctkCollapsibleButton.h>
#include <ctkDynamicSpacer.h>
#include <ctkVTKScalarsToColorsView.h>
#include <ctkVTKScalarsToColorsWidget.h>

#include <vtkKSDLColorLegendDisplayNode.h>
#include <vtkKSDLColorLogic.h>
#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLProceduralColorNode.h>
#include <vtkKSDLScene.h>

#include <vtkLookupTable.h>
#include <vtkWeakPointer.h>

#include <QCheckBox>
#include <QDebug>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <qKSDLColorModel.h>
#include <qKSDLSortFilterColorProxyModel.h>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>

//-----------------------------------------------------------------------------
class qTarnelColorsModuleWidgetPrivate : public Ui_qTarnelColorsModuleWidget
{
public:
  // Builds the widgets, then makes the connections that need no code of the panel: the scene
  // passes from the panel to its child widgets, and the colour view follows the selector.
  void setupUi(qTarnelColorsModuleWidget* panel);
  // Leaves an existing selection alone, so it can be called again after each scene change without
  // overriding the user's choice.
  void selectDefaultColorNode(qTarnelColorsModuleWidget* panel);
  // Reads the selector at each call instead of caching the node, so the slots act on what is
  // selected at that moment. The result is null when nothing is selected, and callers have to test
  // for it.
  vtkKSDLColorNode* currentColorNode() const
  {
    return this->ColorTableComboBox ? vtkKSDLColorNode::SafeDownCast(this->ColorTableComboBox->currentNode()) : nullptr;
  }

  // Weak pointers, so the panel does not keep nodes alive that the scene has dropped. They turn
  // null when the node is deleted, which is why the slots test them before each use.
  vtkWeakPointer<vtkKSDLDisplayableNode> DisplayableNode;
  vtkWeakPointer<vtkKSDLColorLegendDisplayNode> ColorLegendNode;
};

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidgetPrivate::setupUi(qTarnelColorsModuleWidget* panel)
{
  this->Ui_qTarnelColorsModuleWidget::setupUi(panel);

  // The panel's own scene signal drives the child widgets, so a later setKSDLScene on the panel
  // reaches them without further calls.
  QObject::connect(panel, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorTableComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(panel, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->LUTRangeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(panel, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->DisplayableNodeComboBox,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(panel, SIGNAL(ksdlSceneChanged(vtkKSDLScene*)), this->ColorLegendDisplayNodeWidget,
    SLOT(setKSDLScene(vtkKSDLScene*)));
  QObject::connect(this->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this->ColorView,
    SLOT(setKSDLColorNode(vtkKSDLNode*)));
  QObject::connect(this->EditColorsCollapsibleButton, SIGNAL(toggled(bool)), this->DynamicSpacer,
    SLOT(setInactive(bool)));
  QObject::connect(this->EditColorsCollapsibleButton, SIGNAL(toggled(bool)), this->ColorView,
    SLOT(setShowOnlyNamedColors(bool)));
  QObject::connect(this->HideInvalidColorsCheckBox, SIGNAL(toggled(bool)), this->ColorView,
    SLOT(setShowOnlyNamedColors(bool)));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidgetPrivate::selectDefaultColorNode(qTarnelColorsModuleWidget* panel)
{
  vtkKSDLScene* scene = panel->ksdlScene();
  if (!scene || !this->ColorTableComboBox || this->ColorTableComboBox->currentNode())
  {
    return;
  }
  vtkTarnelColorLogic* logic = vtkTarnelColorLogic::SafeDownCast(panel->logic());
  // Without a colour logic, or when the scene has no node of this ID, the node below stays null
  // and the selector is left with no selection.
  const char* id = logic ? logic->GetDefaultLabelMapColorNodeID() : nullptr;
  vtkKSDLColorNode* node = id ? vtkKSDLColorNode::SafeDownCast(scene->GetNodeByID(id)) : nullptr;
  this->ColorTableComboBox->setCurrentNode(node);
}

//-----------------------------------------------------------------------------
qTarnelColorsModuleWidget::qTarnelColorsModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelColorsModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelColorsModuleWidget::~qTarnelColorsModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::setup()
{
  Q_D(qTarnelColorsModuleWidget);
  this->Superclass::setup();
  // Has to come before the connections below, since it creates the widgets they refer to.
  d->setupUi(this);
  // Connected before the selector gets its scene further down, so a node that becomes current at
  // that point already refreshes the editors.
  connect(d->ColorTableComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onKSDLColorNodeChanged(vtkKSDLNode*)));
  // QSpinBox emits editingFinished on Enter or loss of focus, not on setValue, so showing a node's
  // count in the box does not write the count back to the node.
  connect(d->NumberOfColorsSpinBox, SIGNAL(editingFinished()), this, SLOT(updateNumberOfColors()));
  connect(d->LUTRangeWidget, SIGNAL(valuesChanged(double, double)), this, SLOT(setLookupTableRange(double, double)));
  connect(d->AddNewColorButton, SIGNAL(clicked()), this, SLOT(addNewColorInCurrentNode()));
  connect(d->RemoveCurrentColorButton, SIGNAL(clicked()), this, SLOT(removeCurrentColorEntry()));
  connect(d->CopyColorNodeButton, SIGNAL(clicked()), this, SLOT(copyCurrentColorNode()));
  connect(d->AddColorTableNodeButton, SIGNAL(clicked()), this, SLOT(addNewColorTableNode()));
  // The continuous scale editor: any abscissa, opacities 0..1, one colour
  // transfer function plot that the current procedural node fills.
  double validBounds[4] = { -1e299, 1e299, 0., 1. };
  d->ContinuousScalarsToColorsWidget->view()->setValidBounds(validBounds);
  d->ContinuousScalarsToColorsWidget->view()->addColorTransferFunction(nullptr, true);
  connect(d->DisplayableNodeComboBox, SIGNAL(currentNodeChanged(vtkKSDLNode*)), this,
    SLOT(onDisplayableNodeChanged(vtkKSDLNode*)));
  connect(d->CreateColorLegendButton, SIGNAL(clicked()), this, SLOT(createColorLegend()));
  connect(d->DeleteColorLegendButton, SIGNAL(clicked()), this, SLOT(deleteColorLegend()));
  connect(d->UseCurrentColorsButton, SIGNAL(clicked()), this, SLOT(useCurrentColorsForColorLegend()));
  // The scene may have been set before the connections of setupUi existed, so the signal cannot be
  // relied on here and the current scene is handed over directly.
  d->ColorTableComboBox->setKSDLScene(this->ksdlScene());
  d->LUTRangeWidget->setKSDLScene(this->ksdlScene());
  d->DisplayableNodeComboBox->setKSDLScene(this->ksdlScene());
  d->ColorLegendDisplayNodeWidget->setKSDLScene(this->ksdlScene());
  // The selector emits no signal when its current node stays the same, for example when it stays
  // null, so the first state of the editors and legend buttons is set by explicit calls.
  this->onKSDLColorNodeChanged(d->ColorTableComboBox->currentNode());
  this->updateColorLegendFromKSDL();
  // Comes last, with the selector connected and holding the scene, so that selecting the default
  // node refreshes the editors through the normal signal path.
  d->selectDefaultColorNode(this);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::setKSDLScene(vtkKSDLScene* scene)
{
  Q_D(qTarnelColorsModuleWidget);
  // The base class goes first: selectDefaultColorNode reads the scene back from the panel, and the
  // selector must already hold it for a node to be selectable.
  this->Superclass::setKSDLScene(scene);
  d->selectDefaultColorNode(this);
}

//-----------------------------------------------------------------------------
bool qTarnelColorsModuleWidget::setEditedNode(vtkKSDLNode* node, QString role, QString context)
{
  Q_D(qTarnelColorsModuleWidget);
  Q_UNUSED(role);
  Q_UNUSED(context);
  // Returning false tells the caller that this panel does not edit the node; the selection is
  // unchanged in that case.
  if (!vtkKSDLColorNode::SafeDownCast(node) || !d->ColorTableComboBox)
  {
    return false;
  }
  d->ColorTableComboBox->setCurrentNode(node);
  return true;
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::setCurrentColorNode(vtkKSDLNode* colorNode)
{
  Q_D(qTarnelColorsModuleWidget);
  if (d->ColorTableComboBox)
  {
    d->ColorTableComboBox->setCurrentNode(colorNode);
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::onKSDLColorNodeChanged(vtkKSDLNode* node)
{
  // Sorts the node into one of three cases: none, which disables the editors; a continuous scale,
  // which shows the transfer function editor; or a discrete table, which shows the entry list,
  // count and range. The first two return early, so the code at the end deals with tables alone.
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLColorNode* colorNode = vtkKSDLColorNode::SafeDownCast(node);
  d->CopyColorNodeButton->setEnabled(colorNode != nullptr);
  if (!colorNode)
  {
    d->AddNewColorButton->setEnabled(false);
    d->RemoveCurrentColorButton->setEnabled(false);
    d->NumberOfColorsSpinBox->setEnabled(false);
    d->NumberOfColorsSpinBox->setValue(0);
    d->LUTRangeWidget->setEnabled(false);
    d->LUTRangeWidget->setValues(0., 0.);
    d->ContinuousScalarsToColorsWidget->setEnabled(false);
    return;
  }
  // User nodes can be edited; nodes of other types are displayed with the same widgets disabled.
  // The flag is passed on to the editors in both cases below.
  const bool editable = colorNode->GetType() == vtkKSDLColorNode::User;
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(colorNode);
  vtkKSDLProceduralColorNode* procedural = vtkKSDLProceduralColorNode::SafeDownCast(colorNode);
  if (procedural && !table)
  {
    // A continuous scale: no entries to edit one by one.
    d->NumberOfColorsSpinBox->setEnabled(false);
    d->NumberOfColorsSpinBox->setValue(0);
    d->LUTRangeWidget->setEnabled(false);
    d->LUTRangeWidget->setValues(0., 0.);
    d->AddNewColorButton->setEnabled(false);
    d->RemoveCurrentColorButton->setEnabled(false);
    d->ColorTableFrame->setVisible(false);
    d->ContinuousScalarsToColorsWidget->setVisible(true);
    d->EditColorsCollapsibleButton->setText(tr("Continuous scale"));
    // The plot works on the node's own transfer function, not on a copy made here, so the editable
    // flag is what decides whether its points may be changed.
    d->ContinuousScalarsToColorsWidget->view()->setColorTransferFunctionToPlots(procedural->GetColorTransferFunction(),
      editable);
    // The axes span the scale's points.
    d->ContinuousScalarsToColorsWidget->view()->setAxesToChartBounds();
    d->ContinuousScalarsToColorsWidget->setEnabled(editable);
    // The scale editor keeps its height at the top of the section.
    d->EditLayout->setRowStretch(7, 1);
    return;
  }
  if (!table || procedural)
  {
    d->LUTRangeWidget->setValues(0., 0.);
    return;
  }
  d->ContinuousScalarsToColorsWidget->setVisible(false);
  // Undoes the stretch given to this row for a continuous scale, so that the entry list gets the
  // height back.
  d->EditLayout->setRowStretch(7, 0);
  d->ColorTableFrame->setVisible(true);
  d->EditColorsCollapsibleButton->setText(tr("Discrete table"));
  d->NumberOfColorsSpinBox->setEnabled(editable);
  d->AddNewColorButton->setEnabled(editable);
  d->RemoveCurrentColorButton->setEnabled(editable);
  d->LUTRangeWidget->setEnabled(editable);
  d->NumberOfColorsSpinBox->setValue(table->GetNumberOfColors());

  // Showing the range of the new table must not write it back to any table.
  disconnect(d->LUTRangeWidget, SIGNAL(valuesChanged(double, double)), this, SLOT(setLookupTableRange(double, double)));
  vtkLookupTable* lut = table->GetLookupTable();
  // The range pointer refers to the look-up table's own storage, so both values are copied to
  // locals before the widget is touched.
  const double* range = lut ? lut->GetRange() : nullptr;
  if (range)
  {
    const double min = range[0];
    const double max = range[1];
    // Leaves room to drag the handles past the present range. A range of 0 to 100 gives a margin
    // of 10 and limits of -10 to 110. A range of 5 to 5 has no width to take a tenth of, so the
    // fixed margin gives -5 to 15.
    const double margin = (max - min) != 0. ? 0.1 * (max - min) : 10.;
    // The limits are set before the values, since values outside the previous table's limits could
    // otherwise be clamped.
    d->LUTRangeWidget->setRange(min - margin, max + margin);
    d->LUTRangeWidget->setValues(min, max);
  }
  else
  {
    d->LUTRangeWidget->setEnabled(false);
    d->LUTRangeWidget->setValues(0., 0.);
  }
  // Restores the connection dropped above. Both branches reach this line, so from here on user
  // changes are written to the table again.
  connect(d->LUTRangeWidget, SIGNAL(valuesChanged(double, double)), this, SLOT(setLookupTableRange(double, double)));
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::updateNumberOfColors()
{
  Q_D(qTarnelColorsModuleWidget);
  // The box is disabled for built-in nodes, continuous scales and an empty selection, so this test
  // keeps a late editingFinished from resizing them.
  if (!d->NumberOfColorsSpinBox->isEnabled())
  {
    return;
  }
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(d->currentColorNode());
  if (!table)
  {
    qWarning() << "updateNumberOfColors: please select a discrete color table node to adjust the number of colors";
    return;
  }
  table->SetNumberOfColors(d->NumberOfColorsSpinBox->value());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::setLookupTableRange(double min, double max)
{
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLColorNode* colorNode = d->currentColorNode();
  vtkLookupTable* lut = colorNode ? colorNode->GetLookupTable() : nullptr;
  if (lut)
  {
    // Changing the look-up table does not by itself mark the node as changed, so the node's
    // Modified is called as well to notify its observers.
    lut->SetRange(min, max);
    colorNode->Modified();
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::addNewColorInCurrentNode()
{
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(d->currentColorNode());
  if (!table)
  {
    return;
  }
  const int count = table->GetNumberOfColors();
  // An empty table grows to two entries at once, otherwise by one. With 0 colours the new count is
  // 2 and entry 1 becomes the grey "Unnamed" one; with 5 it is 6 and entry 5 is set. Indices start
  // at zero, hence newCount - 1 below.
  const int newCount = count == 0 ? 2 : count + 1;
  table->SetNumberOfColors(newCount);
  table->SetColor(newCount - 1, tr("Unnamed").toStdString(), 0.5, 0.5, 0.5, 1.0);
  // The table already has its new size, so the box is updated silently to match it.
  const QSignalBlocker blocker(d->NumberOfColorsSpinBox);
  d->NumberOfColorsSpinBox->setValue(newCount);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::onDisplayableNodeChanged(vtkKSDLNode* node)
{
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node);
  // Moves the observation from the old node to the new one. The old node is taken from the member,
  // so the member must be assigned after this call; the other way round, the previous node would
  // stay observed. Either of them may be null.
  qvtkReconnect(d->DisplayableNode, displayable, vtkKSDLDisplayableNode::DisplayModifiedEvent, this,
    SLOT(updateColorLegendFromKSDL()));
  d->DisplayableNode = displayable;
  this->updateColorLegendFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::updateColorLegendFromKSDL()
{
  Q_D(qTarnelColorsModuleWidget);
  const bool hasDisplay = d->DisplayableNode && d->DisplayableNode->GetDisplayNode();
  // The legend is looked up afresh at each call, so the member follows legends added or removed
  // elsewhere once a display change is reported.
  d->ColorLegendNode = vtkTarnelColorLogic::GetColorLegendDisplayNode(d->DisplayableNode.GetPointer());
  const bool hasLegend = d->ColorLegendNode != nullptr;
  // Create and use-current-colours exclude each other: with a display node, exactly one is shown
  // depending on whether a legend exists; without a display node, both are hidden.
  d->CreateColorLegendButton->setVisible(hasDisplay && !hasLegend);
  d->UseCurrentColorsButton->setVisible(hasDisplay && hasLegend);
  d->DeleteColorLegendButton->setEnabled(hasLegend);
  d->ColorLegendDisplayNodeWidget->setKSDLColorLegendDisplayNode(d->ColorLegendNode.GetPointer());
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::createColorLegend()
{
  Q_D(qTarnelColorsModuleWidget);
  // An existing legend ends the call here, so repeated clicks do not add a second one.
  if (!d->DisplayableNode || !vtkTarnelColorLogic::SafeDownCast(this->logic()) || d->ColorLegendNode)
  {
    return;
  }
  vtkKSDLDisplayNode* displayNode = d->DisplayableNode->GetDisplayNode();
  if (!displayNode)
  {
    return;
  }
  vtkKSDLColorNode* colorNode = d->currentColorNode();
  // The selected colours are used just to fill a gap: a display node that already has a colour
  // node keeps it. Replacing it is left to useCurrentColorsForColorLegend.
  if (!displayNode->GetColorNode() && colorNode)
  {
    displayNode->SetAndObserveColorNodeID(colorNode->GetID());
  }
  if (!vtkTarnelColorLogic::AddDefaultColorLegendDisplayNode(d->DisplayableNode.GetPointer()))
  {
    qWarning() << "createColorLegend: failed to add display node to scene";
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::useCurrentColorsForColorLegend()
{
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLColorNode* colorNode = d->currentColorNode();
  vtkKSDLDisplayNode* displayNode = d->DisplayableNode ? d->DisplayableNode->GetDisplayNode() : nullptr;
  if (colorNode && displayNode)
  {
    // The colours are set on the main display node, not on the legend, so the displayed data
    // changes its colours too.
    displayNode->SetAndObserveColorNodeID(colorNode->GetID());
  }
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::deleteColorLegend()
{
  Q_D(qTarnelColorsModuleWidget);
  // A legend node that has already left its scene has nothing to be removed from, but the refresh
  // below still runs and updates the buttons.
  if (d->ColorLegendNode && d->ColorLegendNode->GetScene())
  {
    d->ColorLegendNode->GetScene()->RemoveNode(d->ColorLegendNode);
  }
  // Removing a display node from the scene does not always make the
  // displayable node report a display change: refresh here as well.
  this->updateColorLegendFromKSDL();
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::copyCurrentColorNode()
{
  Q_D(qTarnelColorsModuleWidget);
  // Held weakly because the dialog below lets other events run, which may delete the node; the
  // pointer then reads null instead of dangling.
  vtkWeakPointer<vtkKSDLColorNode> colorNode = d->currentColorNode();
  if (!colorNode)
  {
    return;
  }
  const QString name =
    QInputDialog::getText(this, tr("Color node name"), tr("Please select a new name for the color node copy"),
      QLineEdit::Normal, QString::fromUtf8(colorNode->GetName() ? colorNode->GetName() : "") + "Copy");
  // The dialog ran an event loop: the node may have left the scene meanwhile.
  if (name.isEmpty() || !colorNode || colorNode->GetScene() != this->ksdlScene())
  {
    return;
  }
  vtkSmartPointer<vtkKSDLColorNode> copy;
  if (vtkKSDLColorTableNode::SafeDownCast(colorNode))
  {
    // The copy functions hand over a reference that the caller owns. TakeReference adopts it
    // without adding another, so the copy is released on each return path, including a failed
    // AddNode.
    copy.TakeReference(vtkKSDLColorLogic::CopyNode(colorNode, name.toUtf8().constData()));
  }
  else if (vtkKSDLProceduralColorNode::SafeDownCast(colorNode))
  {
    copy.TakeReference(vtkKSDLColorLogic::CopyProceduralNode(colorNode, name.toUtf8().constData()));
  }
  else
  {
    qWarning() << "void qTarnelColorsModuleWidget::copyCurrentColorNode()"
               << "Current node not of a color node type "
               << "that can be copied. It's a " << colorNode->GetClassName()
               << ", not a procedural or color table node";
    return;
  }
  if (!copy || !this->ksdlScene() || !this->ksdlScene()->AddNode(copy))
  {
    qWarning() << "void qTarnelColorsModuleWidget::copyCurrentColorNode()"
               << "Failed to add new node to scene";
    return;
  }
  // The copy is selected after AddNode, since the selector offers nodes of its scene. The
  // selection then refreshes the editors through onKSDLColorNodeChanged.
  d->ColorTableComboBox->setCurrentNode(copy);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::addNewColorTableNode()
{
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLScene* scene = this->ksdlScene();
  if (!scene)
  {
    qCritical() << "void qTarnelColorsModuleWidget::addNewColorTableNode()"
                << "failed: Invalid scene";
    return;
  }
  const QString name = QInputDialog::getText(this, tr("Color node name"), tr("Please select a name for the color node"),
    QLineEdit::Normal, QString::fromStdString(scene->GenerateUniqueName("ColorTable")));
  // Cancelling the dialog also gives an empty string, so both cases leave the scene unchanged.
  if (name.isEmpty())
  {
    return;
  }
  // Take adopts the reference returned by CreateNodeByClass. The scene holds its own once the node
  // is added, and this one ends with the function.
  vtkSmartPointer<vtkKSDLNode> created =
    vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass("vtkKSDLColorTableNode"));
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(created);
  if (!table)
  {
    qCritical() << "void qTarnelColorsModuleWidget::addNewColorTableNode()"
                << "failed: could not instantiate vtkKSDLColorTableNode";
    return;
  }
  // The type, visibility and name are set before AddNode, so that observers of the scene meet a
  // finished node. The User type is also what makes onKSDLColorNodeChanged enable the editors.
  table->SetTypeToUser();
  table->SetHideFromEditors(0);
  table->SetName(name.toUtf8().constData());
  if (!scene->AddNode(table))
  {
    qCritical() << "void qTarnelColorsModuleWidget::addNewColorTableNode()"
                << "Failed to add new node to scene";
    d->ColorTableComboBox->setCurrentNode(nullptr);
    return;
  }
  d->ColorTableComboBox->setCurrentNode(table);
}

//-----------------------------------------------------------------------------
void qTarnelColorsModuleWidget::removeCurrentColorEntry()
{
  Q_D(qTarnelColorsModuleWidget);
  vtkKSDLColorTableNode* table = vtkKSDLColorTableNode::SafeDownCast(d->currentColorNode());
  // isHidden tells whether the frame itself was hidden, as is done for continuous scales; it stays
  // false when merely a parent is collapsed.
  if (!table || d->ColorTableFrame->isHidden())
  {
    return;
  }
  // The view may sort or filter its rows, so a row number is not an entry number. The index is
  // mapped to the source model first, and the model then gives the entry. With the first two
  // entries filtered out, for instance, the top row stands for entry 2.
  const QModelIndex sourceIndex = d->ColorView->sortFilterProxyModel()->mapToSource(d->ColorView->currentIndex());
  const int entry = d->ColorView->colorModel()->colorFromItem(d->ColorView->colorModel()->itemFromIndex(sourceIndex));
  // A negative entry means that the current row stands for no colour, and the table is left as it
  // is.
  if (entry >= 0)
  {
    table->RemoveColor(entry);
  }
}
