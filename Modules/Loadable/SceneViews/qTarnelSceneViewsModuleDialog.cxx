/*
 * Dialog that captures a new scene view or edits an existing one, adding the choice of nodes to
 * the inherited name, description and screenshot fields. The check states in the node selector are
 * what gets captured; the three category boxes are both a shortcut for setting them and a summary
 * of them. A click on a box is pushed to the nodes and then all the boxes are worked out again,
 * because categories can share nodes; a change in the selector needs only the second step. Set the
 * logic first, then call reset() for a new scene view or loadSceneViewInfo() for an edit; accept()
 * passes the result to the logic.
 */
#include "qTarnelSceneViewsModuleDialog.h"

#include <vtkTarnelSceneViewsModuleLogic.h>

#include <vtkKSDLSequenceBrowserNode.h>

#include <qKSDLCheckableNodeComboBox.h>
#include <qKSDLSortFilterProxyModel.h>

#include <qTarnelApplication.h>
#include <qTarnelLayoutManager.h>

#include <ctkCollapsibleGroupBox.h>

#include <vtkKSDLScene.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include <vtkCollection.h>
#include <vtkNew.h>
#include <vtkWeakPointer.h>

//-----------------------------------------------------------------------------
class qTarnelSceneViewsModuleDialogPrivate
{
public:
  enum Category
  {
    ExistingNodes,
    DisplayNodes,
    ViewNodes
  };
  QList<vtkKSDLNode*> categoryNodes(Category category, bool forJudging) const;
  void applyCategory(Category category, Qt::CheckState state);
  void updateNodeSelection();
  void updateCategorySelection();
  QCheckBox* box(Category category) const;

  // Weak, so the dialog does not keep the logic alive; the methods that use it test it for null
  // first.
  vtkWeakPointer<vtkTarnelSceneViewsModuleLogic> Logic;
  QCheckBox* UpdateExistingNodesCheckBox = nullptr;
  QCheckBox* CaptureDisplayNodesCheckBox = nullptr;
  QCheckBox* CaptureViewNodesCheckBox = nullptr;
  ctkCollapsibleGroupBox* AdvancedNodeSelectionGroupBox = nullptr;
  qKSDLCheckableNodeComboBox* NodeSelectorComboBox = nullptr;
  // Index of the scene view being edited, or -1 for a new one. It decides which nodes count as
  // ExistingNodes, so it has to be set before the selection is updated.
  int EditedIndex = -1;
};

//-----------------------------------------------------------------------------
QCheckBox* qTarnelSceneViewsModuleDialogPrivate::box(Category category) const
{
  return category == ExistingNodes  ? this->UpdateExistingNodesCheckBox
         : category == DisplayNodes ? this->CaptureDisplayNodesCheckBox
                                    : this->CaptureViewNodesCheckBox;
}

//-----------------------------------------------------------------------------
QList<vtkKSDLNode*> qTarnelSceneViewsModuleDialogPrivate::categoryNodes(Category category, bool /*forJudging*/) const
{
  QList<vtkKSDLNode*> nodes;
  if (!this->Logic)
  {
    return nodes;
  }
  vtkNew<vtkCollection> collection;
  if (category == ExistingNodes)
  {
    // Only an edited scene view has existing nodes; for a new one (index -1) the category is
    // empty.
    vtkKSDLSequenceBrowserNode* browser =
      this->EditedIndex >= 0 ? this->Logic->GetNthSceneViewSequenceBrowserNode(this->EditedIndex) : nullptr;
    if (browser)
    {
      browser->GetAllProxyNodes(collection);
    }
  }
  else if (category == DisplayNodes)
  {
    this->Logic->GetDisplayNodes(collection);
  }
  else
  {
    this->Logic->GetViewNodes(collection);
  }
  for (int i = 0; i < collection->GetNumberOfItems(); ++i)
  {
    nodes << vtkKSDLNode::SafeDownCast(collection->GetItemAsObject(i));
  }
  return nodes;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialogPrivate::applyCategory(Category category, Qt::CheckState state)
{
  // A partial state says that the nodes differ, so there is no single state to give them and their
  // own states are kept.
  if (state == Qt::PartiallyChecked || !this->Logic)
  {
    return;
  }
  const QList<vtkKSDLNode*> listed = this->NodeSelectorComboBox->nodes();
  // Holds back checkedNodesChanged() during the loop, so that the boxes are not worked out from a
  // half-applied selection.
  QSignalBlocker blocker(this->NodeSelectorComboBox);
  for (vtkKSDLNode* node : this->categoryNodes(category, false))
  {
    // A category may hold nodes that the selector does not list; these are skipped. Listed nodes
    // outside the category keep their state.
    if (listed.contains(node))
    {
      this->NodeSelectorComboBox->setCheckState(node, state);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialogPrivate::updateNodeSelection()
{
  if (!this->Logic)
  {
    return;
  }
  {
    // The boxes are read one after another below, so none may be changed by
    // onNodeSelectionChanged() in between. The blockers inside applyCategory() restore the state
    // they found, so signals stay blocked until this scope ends.
    QSignalBlocker blocker(this->NodeSelectorComboBox);
    // The order matters for nodes in several categories, as the last one applied wins: a display
    // node that is also an existing node ends up checked if "Save display settings" is off but
    // "Update existing nodes" is on.
    this->applyCategory(ViewNodes, this->CaptureViewNodesCheckBox->checkState());
    this->applyCategory(DisplayNodes, this->CaptureDisplayNodesCheckBox->checkState());
    this->applyCategory(ExistingNodes, this->UpdateExistingNodesCheckBox->checkState());
  }
  // Shared nodes may have left a box at odds with its nodes, so the boxes are derived anew from
  // the final selection.
  this->updateCategorySelection();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialogPrivate::updateCategorySelection()
{
  if (!this->Logic)
  {
    return;
  }
  const QList<vtkKSDLNode*> listed = this->NodeSelectorComboBox->nodes();
  for (Category category : { ExistingNodes, DisplayNodes, ViewNodes })
  {
    const QList<vtkKSDLNode*> members = this->categoryNodes(category, true);
    int counted = 0;
    int checked = 0;
    // Only listed nodes are counted, so a member that the selector does not show cannot hold a box
    // back from Checked.
    for (vtkKSDLNode* node : listed)
    {
      if (members.contains(node))
      {
        ++counted;
        checked += this->NodeSelectorComboBox->checkState(node) == Qt::Checked ? 1 : 0;
      }
    }
    QCheckBox* checkBox = this->box(category);
    QSignalBlocker blocker(checkBox);
    // With 3 listed members, 3 checked gives Checked, 0 gives Unchecked and 2 gives
    // PartiallyChecked. This test comes first, so a category without listed members (0 == 0) shows
    // as Checked.
    if (checked == counted)
    {
      checkBox->setTristate(false);
      checkBox->setCheckState(Qt::Checked);
    }
    else if (checked == 0)
    {
      checkBox->setTristate(false);
      checkBox->setCheckState(Qt::Unchecked);
    }
    else
    {
      // The third state is enabled only while it is shown; otherwise a user's click could cycle
      // into it.
      checkBox->setTristate(true);
      checkBox->setCheckState(Qt::PartiallyChecked);
    }
  }
}

//-----------------------------------------------------------------------------
qTarnelSceneViewsModuleDialog::qTarnelSceneViewsModuleDialog(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSceneViewsModuleDialogPrivate)
{
  Q_D(qTarnelSceneViewsModuleDialog);
  qTarnelApplication* app = qTarnelApplication::application();
  if (app)
  {
    this->setLayoutManager(app->layoutManager());
  }
  this->setShowScaleFactorSpinBox(false);
  this->setWindowTitle(tr("Tarnel SceneView"));
  this->setNameEdit("SceneView");

  QGridLayout* grid = qobject_cast<QGridLayout*>(this->layout());
  QDialogButtonBox* buttonBox = this->findChild<QDialogButtonBox*>("buttonBox");
  // The row where the new widgets start: the one the button box had, or the first row after the
  // grid if there is no button box.
  int row = grid ? grid->rowCount() : 0;
  if (grid && buttonBox)
  {
    int column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(buttonBox), &row, &column, &rowSpan, &columnSpan);
    // Removed from the layout only, not deleted; it is put back below the added rows. With the
    // buttons in row 3, the boxes go to rows 3 to 5, the group box to 6 and the buttons to 7.
    grid->removeWidget(buttonBox);
  }
  d->UpdateExistingNodesCheckBox = new QCheckBox(tr("Update existing nodes"), this);
  d->UpdateExistingNodesCheckBox->setObjectName("UpdateExistingNodesCheckBox");
  d->UpdateExistingNodesCheckBox->setToolTip(tr("If checked, the nodes already contained in the scene view will be "
                                                "updated to match the current state of the scene."));
  d->CaptureDisplayNodesCheckBox = new QCheckBox(tr("Save display settings"), this);
  d->CaptureDisplayNodesCheckBox->setObjectName("CaptureDisplayNodesCheckBox");
  d->CaptureDisplayNodesCheckBox->setToolTip(
    tr("When enabled, the Scene View will store which objects are visible as well as color and transparency, and "
       "restore them when the Scene View is loaded.") +
    "\n" + tr("This option does not affect saving of view layout and window arrangement."));
  d->CaptureViewNodesCheckBox = new QCheckBox(tr("Save view layout"), this);
  d->CaptureViewNodesCheckBox->setObjectName("CaptureViewNodesCheckBox");
  d->CaptureViewNodesCheckBox->setToolTip(
    tr("When enabled, the Scene View will store the arrangement of views on the screen (for example, which slice and "
       "3D views are shown, how they are arranged, and their slice positions and 3D view orientations), and will "
       "restore this arrangement when the Scene View is loaded."));
  d->AdvancedNodeSelectionGroupBox = new ctkCollapsibleGroupBox(this);
  d->AdvancedNodeSelectionGroupBox->setObjectName("AdvancedNodeSelectionGroupBox");
  d->AdvancedNodeSelectionGroupBox->setTitle(tr("Advanced"));
  d->AdvancedNodeSelectionGroupBox->setToolTip(tr("Select the nodes to be captured in the scene view."));
  QGridLayout* advancedLayout = new QGridLayout(d->AdvancedNodeSelectionGroupBox);
  advancedLayout->addWidget(new QLabel("Nodes to capture:"), 0, 0);
  d->NodeSelectorComboBox = new qKSDLCheckableNodeComboBox(d->AdvancedNodeSelectionGroupBox);
  d->NodeSelectorComboBox->setObjectName("NodeSelectorComboBox");
  d->NodeSelectorComboBox->setToolTip(tr("Select the nodes to be captured in the scene view."));
  // Every node of the scene can be captured.
  d->NodeSelectorComboBox->setNodeTypes(QStringList() << "vtkKSDLNode");
  // Hidden nodes are left out by the filter by default, but they can be captured too.
  d->NodeSelectorComboBox->sortFilterProxyModel()->setShowHidden(true);
  if (app)
  {
    d->NodeSelectorComboBox->setKSDLScene(app->ksdlScene());
  }
  advancedLayout->addWidget(d->NodeSelectorComboBox, 0, 1);
  d->AdvancedNodeSelectionGroupBox->setCollapsed(true);
  // Without a grid layout the widgets still exist as children of the dialog, so the other methods
  // can use them without null checks.
  if (grid)
  {
    grid->addWidget(d->UpdateExistingNodesCheckBox, row, 0, 1, 2);
    grid->addWidget(d->CaptureDisplayNodesCheckBox, row + 1, 0, 1, 2);
    grid->addWidget(d->CaptureViewNodesCheckBox, row + 2, 0, 1, 2);
    grid->addWidget(d->AdvancedNodeSelectionGroupBox, row + 3, 0, 1, 2);
    if (buttonBox)
    {
      grid->addWidget(buttonBox, row + 4, 0, 1, 2);
    }
  }
  // clicked() comes from user clicks and not from setCheckState(), so updating the boxes in code
  // does not run these slots.
  connect(d->UpdateExistingNodesCheckBox, SIGNAL(clicked()), this, SLOT(onUpdateExistingNodesClicked()));
  connect(d->CaptureDisplayNodesCheckBox, SIGNAL(clicked()), this, SLOT(onCaptureDisplayNodesClicked()));
  connect(d->CaptureViewNodesCheckBox, SIGNAL(clicked()), this, SLOT(onCaptureViewNodesClicked()));
  connect(d->NodeSelectorComboBox, SIGNAL(checkedNodesChanged()), this, SLOT(onNodeSelectionChanged()));
}

qTarnelSceneViewsModuleDialog::~qTarnelSceneViewsModuleDialog() = default;

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialog::setLogic(vtkTarnelSceneViewsModuleLogic* logic)
{
  Q_D(qTarnelSceneViewsModuleDialog);
  // A null logic is refused and the one set earlier stays in use.
  if (!logic)
  {
    qErrnoWarning("setLogic: We need the SceneViews module logic here!");
    return;
  }
  d->Logic = logic;
  if (logic->GetKSDLScene())
  {
    // Replaces the application's scene set in the constructor, so that selector and logic work on
    // the same scene. If the logic has no scene, the earlier one is kept.
    d->NodeSelectorComboBox->setKSDLScene(logic->GetKSDLScene());
  }
  d->updateNodeSelection();
}

vtkTarnelSceneViewsModuleLogic* qTarnelSceneViewsModuleDialog::logic() const
{
  Q_D(const qTarnelSceneViewsModuleDialog);
  return d->Logic;
}

qKSDLCheckableNodeComboBox* qTarnelSceneViewsModuleDialog::nodeSelector() const
{
  Q_D(const qTarnelSceneViewsModuleDialog);
  return d->NodeSelectorComboBox;
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialog::loadSceneViewInfo(int index)
{
  Q_D(qTarnelSceneViewsModuleDialog);
  if (!d->Logic)
  {
    qErrnoWarning("initialize: We need the SceneViews module logic here!");
    return;
  }
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    this->setLayoutManager(app->layoutManager());
  }
  // Needed before updateNodeSelection() below, which looks up the existing nodes by this index.
  d->EditedIndex = index;
  // accept() reads the index back from here to tell an edit from a new capture.
  this->setData(QVariant(index));
  this->setNameEdit(QString::fromStdString(d->Logic->GetNthSceneViewName(index)));
  this->setDescription(QString::fromStdString(d->Logic->GetNthSceneViewDescription(index)));
  const int type = d->Logic->GetNthSceneViewScreenshotType(index);
  // A stored type outside 0 to FullLayout, such as -1, is shown as FullLayout, so the cast never
  // yields a value beyond that range.
  this->setWidgetType(static_cast<WidgetType>(type >= 0 && type <= FullLayout ? type : FullLayout));
  this->setImageData(d->Logic->GetNthSceneViewScreenshot(index));
  d->UpdateExistingNodesCheckBox->setVisible(true);
  for (QCheckBox* box : { d->UpdateExistingNodesCheckBox, d->CaptureDisplayNodesCheckBox, d->CaptureViewNodesCheckBox })
  {
    box->setTristate(false);
    // An edit starts with all boxes off, so accepting it without touching the selection need not
    // overwrite captured node states.
    box->setCheckState(Qt::Unchecked);
  }
  d->updateNodeSelection();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialog::reset()
{
  Q_D(qTarnelSceneViewsModuleDialog);
  // Read before resetDialog() and set again after it, so the name the user had typed outlives the
  // reset.
  QString name = this->nameEdit();
  if (name.isEmpty())
  {
    name = "SceneView";
  }
  vtkKSDLScene* scene = d->Logic ? d->Logic->GetKSDLScene() : nullptr;
  if (scene)
  {
    // Take() adopts the reference that comes with the returned collection; a plain assignment
    // would add one more and leak it.
    vtkSmartPointer<vtkCollection> named =
      vtkSmartPointer<vtkCollection>::Take(scene->GetNodesByName(name.toUtf8().constData()));
    if (named && named->GetNumberOfItems() > 0)
    {
      // The name is altered only if some node of the scene, of whatever kind, already bears it; a
      // free name is kept as typed.
      name = QString::fromStdString(scene->GetUniqueNameByString(name.toUtf8().constData()));
    }
  }
  d->EditedIndex = -1;
  this->resetDialog();
  this->setNameEdit(name);
  // A new scene view has no nodes to update yet, so this choice is not offered.
  d->UpdateExistingNodesCheckBox->setVisible(false);
  for (QCheckBox* box : { d->UpdateExistingNodesCheckBox, d->CaptureDisplayNodesCheckBox, d->CaptureViewNodesCheckBox })
  {
    box->setTristate(false);
    box->setCheckState(Qt::Checked);
  }
  // Has to follow the change of EditedIndex and of the boxes, as it reads both and checks the
  // display and view nodes in the selector.
  d->updateNodeSelection();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialog::onUpdateExistingNodesClicked()
{
  Q_D(qTarnelSceneViewsModuleDialog);
  // A click moves a partial box on to Checked; turning the third state off makes the next click a
  // plain on/off switch.
  d->UpdateExistingNodesCheckBox->setTristate(false);
  d->applyCategory(qTarnelSceneViewsModuleDialogPrivate::ExistingNodes, d->UpdateExistingNodesCheckBox->checkState());
  // The nodes just changed may belong to the other categories as well, so their boxes are brought
  // up to date too.
  d->updateCategorySelection();
}

void qTarnelSceneViewsModuleDialog::onCaptureDisplayNodesClicked()
{
  Q_D(qTarnelSceneViewsModuleDialog);
  d->CaptureDisplayNodesCheckBox->setTristate(false);
  d->applyCategory(qTarnelSceneViewsModuleDialogPrivate::DisplayNodes, d->CaptureDisplayNodesCheckBox->checkState());
  d->updateCategorySelection();
}

void qTarnelSceneViewsModuleDialog::onCaptureViewNodesClicked()
{
  Q_D(qTarnelSceneViewsModuleDialog);
  d->CaptureViewNodesCheckBox->setTristate(false);
  d->applyCategory(qTarnelSceneViewsModuleDialogPrivate::ViewNodes, d->CaptureViewNodesCheckBox->checkState());
  d->updateCategorySelection();
}

void qTarnelSceneViewsModuleDialog::onNodeSelectionChanged()
{
  Q_D(qTarnelSceneViewsModuleDialog);
  // Goes one way only, from nodes to boxes; applying the boxes here would overwrite the single
  // node the user just changed.
  d->updateCategorySelection();
}

//-----------------------------------------------------------------------------
void qTarnelSceneViewsModuleDialog::accept()
{
  Q_D(qTarnelSceneViewsModuleDialog);
  if (!d->Logic)
  {
    qWarning("qTarnelSceneViewsModuleDialog::accept: no scene views logic; nothing is captured");
    this->Superclass::accept();
    return;
  }
  const std::string name = this->nameEdit().toStdString();
  const std::string description = this->description().toStdString();
  const int type = static_cast<int>(this->widgetType());
  vtkImageData* screenshot = this->imageData();
  // An unset value reads as empty text and means a new scene view. The text is tested because
  // toInt() would turn an unset value into 0, the valid index of the first scene view.
  const int index = this->data().toString().isEmpty() ? -1 : this->data().toInt();
  vtkNew<vtkCollection> nodes;
  for (vtkKSDLNode* node : d->NodeSelectorComboBox->checkedNodes())
  {
    nodes->AddItem(node);
  }
  if (index < 0)
  {
    d->Logic->CreateSceneView(nodes, name, description, type, screenshot);
  }
  else
  {
    // PartiallyChecked counts as on. With all three boxes off, the captured nodes are left alone
    // and only name, description and screenshot are changed.
    const bool anyBox = d->UpdateExistingNodesCheckBox->checkState() != Qt::Unchecked ||
                        d->CaptureDisplayNodesCheckBox->checkState() != Qt::Unchecked ||
                        d->CaptureViewNodesCheckBox->checkState() != Qt::Unchecked;
    if (anyBox)
    {
      // The last argument tells the logic whether to update the nodes already in the scene view as
      // well as the ones passed in.
      d->Logic->UpdateNthSceneView(index, nodes, d->UpdateExistingNodesCheckBox->checkState() != Qt::Unchecked);
    }
    d->Logic->ModifyNthSceneView(index, name, description, type, screenshot);
  }
  // Closes the dialog with the accepted result after the logic was called, so code that runs on
  // acceptance finds the changes already made.
  this->Superclass::accept();
}
