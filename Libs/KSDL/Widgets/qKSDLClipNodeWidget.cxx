/*
 * Edits a clip node: how its clipping nodes combine, which nodes they are and which side of each
 * one clips. The frame holds one row per clipping node plus an empty last row for adding another.
 * updateWidgetFromKSDL() fills the controls and rebuilds the rows when they no longer match the
 * node; updateClippingNodeFromWidget() turns the rows back into the node's list. Both decide
 * through needToUpdateClippingNodeFrame(), and a flag stops one from triggering the other. Rows
 * are tied to nodes by ID and to each other by object names and properties.
 */
#include "qKSDLClipNodeWidget.h"
#include "qKSDLNodeComboBox.h"
#include "qKSDLSortFilterProxyModel.h"
#include "ui_qKSDLClipNodeWidget.h"

#include <vtkKSDLClipNode.h>
#include <vtkKSDLScene.h>

#include <vtkWeakPointer.h>

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>

//-----------------------------------------------------------------------------
class qKSDLClipNodeWidgetPrivate : public Ui_qKSDLClipNodeWidget
{
  Q_DECLARE_PUBLIC(qKSDLClipNodeWidget);

protected:
  qKSDLClipNodeWidget* const q_ptr;

public:
  explicit qKSDLClipNodeWidgetPrivate(qKSDLClipNodeWidget& object)
    : q_ptr(&object)
  {
  }
  void init();
  // Builds one row; a null node makes the empty row for adding. The row is returned without a
  // parent, so the caller has to place it.
  QWidget* createRow(int index, vtkKSDLNode* clippingNode);

  // Not an owning pointer: it turns null when the clip node is deleted.
  vtkWeakPointer<vtkKSDLClipNode> KSDLClipNode;
  // Set while the controls are filled or rows are rebuilt, so that signals from the rows are not
  // taken for user edits.
  bool IsUpdatingWidgetFromKSDL = false;
};

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidgetPrivate::init()
{
  Q_Q(qKSDLClipNodeWidget);
  this->setupUi(q);
  QButtonGroup* typeGroup = new QButtonGroup(q);
  typeGroup->addButton(this->UnionRadioButton);
  typeGroup->addButton(this->IntersectionRadioButton);
  // A switch toggles both buttons, so the slot can run twice; it reads the same type each time.
  QObject::connect(this->UnionRadioButton, SIGNAL(toggled(bool)), q, SLOT(updateNodeClipType()));
  QObject::connect(this->IntersectionRadioButton, SIGNAL(toggled(bool)), q, SLOT(updateNodeClipType()));
  q->setEnabled(false);
}

//-----------------------------------------------------------------------------
QWidget* qKSDLClipNodeWidgetPrivate::createRow(int index, vtkKSDLNode* clippingNode)
{
  Q_Q(qKSDLClipNodeWidget);
  QWidget* row = new QWidget;
  QHBoxLayout* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);

  qKSDLNodeComboBox* selector = new qKSDLNodeComboBox;
  // Choosing none is how a row's node is removed: updateClippingNodeFromWidget() collects only
  // rows that have a node.
  selector->setNoneEnabled(true);
  selector->setAddEnabled(false);
  selector->setRemoveEnabled(false);
  selector->setEditEnabled(false);
  selector->setRenameEnabled(false);
  // Slice nodes are view nodes, hidden from editors, yet they are the
  // commonest clipping nodes.
  selector->sortFilterProxyModel()->setShowHiddenForTypes(QStringList() << "vtkKSDLSliceNode");
  // The scene comes before the current node, which the selector has to find in it.
  selector->setKSDLScene(q->ksdlScene());
  selector->setNodeTypes(QStringList() << "vtkKSDLSliceNode"
                                       << "vtkKSDLMarkupsPlaneNode"
                                       << "vtkKSDLMarkupsROINode"
                                       << "vtkKSDLModelNode");
  selector->setCurrentNode(clippingNode);
  // Marks the row for adding. needToUpdateClippingNodeFrame() uses the mark to tell a row that is
  // meant to be empty from one whose node was taken out.
  selector->setProperty("NewSelector", clippingNode == nullptr);
  layout->addWidget(selector);
  // Connected after setCurrentNode(), so that filling the row does not look like an edit.
  QObject::connect(selector, SIGNAL(currentNodeChanged(vtkKSDLNode*)), q, SLOT(updateClippingNodeFromWidget()));

  QButtonGroup* group = new QButtonGroup(row);
  // The update methods find the groups by this name, so it must change there too.
  group->setObjectName("ClipButtonGroup");
  group->setProperty("Index", index);
  struct ButtonInfo
  {
    const char* Name;
    const char* Text;
    const char* Icon;
  };
  // The object names are what the update methods compare to map a button to a state; the visible
  // texts play no part in it.
  const ButtonInfo buttons[] = { { "OffRadioButton", "Off", nullptr },
    { "PositiveRadioButton", "Positive", ":/Icons/GreySpacePositive.png" },
    { "NegativeRadioButton", "Negative", ":/Icons/GreySpaceNegative.png" } };
  for (const ButtonInfo& info : buttons)
  {
    QRadioButton* button = new QRadioButton(QString::fromLatin1(info.Text), row);
    button->setObjectName(info.Name);
    if (info.Icon)
    {
      button->setIcon(QIcon(info.Icon));
    }
    button->setProperty("Index", index);
    if (clippingNode)
    {
      // The buttons carry the ID for writing their state to the clip node, the group carries it
      // for reading the state back.
      button->setProperty("ID", QString::fromUtf8(clippingNode->GetID()));
    }
    // The empty row has no node whose side could be chosen; its buttons come to life when the row
    // is rebuilt with a node.
    button->setEnabled(clippingNode != nullptr);
    group->addButton(button);
    layout->addWidget(button);
    // No button is checked yet; updateWidgetFromKSDL() does that later with signals blocked.
    QObject::connect(button, SIGNAL(toggled(bool)), q, SLOT(updateClippingNodeFromWidget()));
  }
  if (clippingNode)
  {
    group->setProperty("ID", QString::fromUtf8(clippingNode->GetID()));
  }
  return row;
}

//-----------------------------------------------------------------------------
qKSDLClipNodeWidget::qKSDLClipNodeWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qKSDLClipNodeWidgetPrivate(*this))
{
  Q_D(qKSDLClipNodeWidget);
  d->init();
}

//-----------------------------------------------------------------------------
qKSDLClipNodeWidget::~qKSDLClipNodeWidget() = default;

//-----------------------------------------------------------------------------
vtkKSDLClipNode* qKSDLClipNodeWidget::ksdlClipNode() const
{
  Q_D(const qKSDLClipNodeWidget);
  return d->KSDLClipNode;
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::setKSDLClipNode(vtkKSDLNode* node)
{
  this->setKSDLClipNode(vtkKSDLClipNode::SafeDownCast(node));
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::setKSDLClipNode(vtkKSDLClipNode* clipNode)
{
  Q_D(qKSDLClipNodeWidget);
  // Needs the old pointer to drop the old observation, so it precedes the assignment.
  this->qvtkReconnect(d->KSDLClipNode, clipNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLClipNode = clipNode;
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::setClipType(int type)
{
  Q_D(qKSDLClipNodeWidget);
  // Writes to the node, not to the buttons, which follow through the node's ModifiedEvent. Without
  // a clip node the type is dropped.
  if (d->KSDLClipNode)
  {
    d->KSDLClipNode->SetClipType(type);
  }
}

//-----------------------------------------------------------------------------
int qKSDLClipNodeWidget::clipType() const
{
  Q_D(const qKSDLClipNodeWidget);
  // Read from the buttons, not from the node. Anything but a checked union button counts as
  // intersection, even when neither is checked.
  return d->UnionRadioButton->isChecked() ? vtkKSDLClipNode::ClipUnion : vtkKSDLClipNode::ClipIntersection;
}

//-----------------------------------------------------------------------------
int qKSDLClipNodeWidget::clipState(vtkKSDLNode* node) const
{
  Q_D(const qKSDLClipNodeWidget);
  // Without a clip node, nothing clips, so the state is off.
  return d->KSDLClipNode ? d->KSDLClipNode->GetClippingNodeState(node) : vtkKSDLClipNode::ClipOff;
}

//-----------------------------------------------------------------------------
int qKSDLClipNodeWidget::clipState(const char* nodeID) const
{
  Q_D(const qKSDLClipNodeWidget);
  return d->KSDLClipNode ? d->KSDLClipNode->GetClippingNodeState(nodeID) : vtkKSDLClipNode::ClipOff;
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::setClipState(vtkKSDLNode* node, int state)
{
  Q_D(qKSDLClipNodeWidget);
  if (d->KSDLClipNode)
  {
    d->KSDLClipNode->SetClippingNodeState(node, state);
  }
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::setClipState(const char* nodeID, int state)
{
  Q_D(qKSDLClipNodeWidget);
  if (d->KSDLClipNode)
  {
    d->KSDLClipNode->SetClippingNodeState(nodeID, state);
  }
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::updateNodeClipType()
{
  Q_D(qKSDLClipNodeWidget);
  if (d->KSDLClipNode)
  {
    d->KSDLClipNode->SetClipType(this->clipType());
  }
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::updateWidgetFromKSDL()
{
  Q_D(qKSDLClipNodeWidget);
  if (d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  this->setEnabled(d->KSDLClipNode != nullptr);
  if (!d->KSDLClipNode)
  {
    return;
  }
  const bool wasUpdating = d->IsUpdatingWidgetFromKSDL;
  d->IsUpdatingWidgetFromKSDL = true;

  // Both are blocked because checking one button unchecks the other through the group, and either
  // would call updateNodeClipType().
  const bool unionBlocked = d->UnionRadioButton->blockSignals(true);
  const bool intersectionBlocked = d->IntersectionRadioButton->blockSignals(true);
  if (d->KSDLClipNode->GetClipType() == vtkKSDLClipNode::ClipUnion)
  {
    d->UnionRadioButton->setChecked(true);
  }
  else if (d->KSDLClipNode->GetClipType() == vtkKSDLClipNode::ClipIntersection)
  {
    d->IntersectionRadioButton->setChecked(true);
  }
  d->UnionRadioButton->blockSignals(unionBlocked);
  d->IntersectionRadioButton->blockSignals(intersectionBlocked);

  // Rebuilding only on a mismatch keeps the existing rows, and the selector the user is working
  // in, alive when just a state or the type has changed. The flag is already set, so the new rows
  // cannot write back.
  if (this->needToUpdateClippingNodeFrame())
  {
    this->updateClippingNodeFrame();
  }

  for (QButtonGroup* group : d->ClipNodeFrame->findChildren<QButtonGroup*>("ClipButtonGroup"))
  {
    // Filled in the order of group->buttons(), and read back by the same position at the end of
    // the loop.
    QList<bool> blocked;
    for (QAbstractButton* button : group->buttons())
    {
      blocked << button->blockSignals(true);
    }
    const QString id = group->property("ID").toString();
    // A group without an ID belongs to the row for adding, and none of its buttons gets checked.
    const int state =
      id.isEmpty() ? vtkKSDLClipNode::ClipOff : d->KSDLClipNode->GetClippingNodeState(id.toUtf8().constData());
    // A state outside these three gives null, which leaves the row's buttons as they are.
    const char* checkedName = state == vtkKSDLClipNode::ClipOff             ? "OffRadioButton"
                              : state == vtkKSDLClipNode::ClipPositiveSpace ? "PositiveRadioButton"
                              : state == vtkKSDLClipNode::ClipNegativeSpace ? "NegativeRadioButton"
                                                                            : nullptr;
    for (QAbstractButton* button : group->buttons())
    {
      if (checkedName && !id.isEmpty() && button->objectName() == QLatin1String(checkedName))
      {
        // The group is exclusive, so this also unchecks the button that was checked before.
        button->setChecked(true);
      }
    }
    const QList<QAbstractButton*> buttons = group->buttons();
    for (int i = 0; i < buttons.size(); ++i)
    {
      buttons[i]->blockSignals(blocked[i]);
    }
  }
  d->IsUpdatingWidgetFromKSDL = wasUpdating;
}

//-----------------------------------------------------------------------------
bool qKSDLClipNodeWidget::needToUpdateClippingNodeFrame() const
{
  Q_D(const qKSDLClipNodeWidget);
  QList<vtkKSDLNode*> clippingNodes;
  // Without a clip node the loop does not run and the list stays empty.
  for (int i = 0; d->KSDLClipNode && i < d->KSDLClipNode->GetNumberOfClippingNodes(); ++i)
  {
    clippingNodes << d->KSDLClipNode->GetNthClippingNode(i);
  }
  const QList<qKSDLNodeComboBox*> selectors = d->ClipNodeFrame->findChildren<qKSDLNodeComboBox*>();
  // No rows have been built yet. Even a clip node without clipping nodes needs the row for adding,
  // so this counts as a mismatch.
  if (selectors.isEmpty())
  {
    return true;
  }
  QList<vtkKSDLNode*> rowNodes;
  for (qKSDLNodeComboBox* selector : selectors)
  {
    if (selector->property("NewSelector").toBool())
    {
      // A node picked in the row for adding is one the clip node has yet to receive.
      if (selector->currentNode())
      {
        return true;
      }
      continue;
    }
    rowNodes << selector->currentNode();
  }
  // Order counts as well as content. With clipping nodes A, B and the second row set to none, the
  // rows give A, null, which differs from A, B and asks for an update.
  return rowNodes != clippingNodes;
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::updateClippingNodeFrame()
{
  Q_D(qKSDLClipNodeWidget);
  if (!d->KSDLClipNode)
  {
    return;
  }
  QLayout* layout = d->ClipNodeFrame->layout();
  // takeAt() passes ownership of the layout item to this loop; deleting the item does not delete
  // its widget, which is handled separately.
  while (QLayoutItem* item = layout->takeAt(0))
  {
    if (QWidget* widget = item->widget())
    {
      // Detaching takes the row out of the frame at once. Until deleteLater() takes effect,
      // findChildren() would otherwise still return the old selectors and groups beside the new
      // ones.
      widget->setParent(nullptr);
      widget->hide();
      // Not deleted directly, because this code can run inside a signal sent by a selector of this
      // very row.
      widget->deleteLater();
    }
    delete item;
  }
  const int count = d->KSDLClipNode->GetNumberOfClippingNodes();
  // Runs one step past the last node: with two clipping nodes, rows 0 and 1 show them and row 2 is
  // the empty one.
  for (int i = 0; i <= count; ++i)
  {
    vtkKSDLNode* clippingNode = i < count ? d->KSDLClipNode->GetNthClippingNode(i) : nullptr;
    QWidget* row = d->createRow(i, clippingNode);
    // Rows are parented in list order, and findChildren() returns them in that order, which the
    // comparison in needToUpdateClippingNodeFrame() depends on.
    row->setParent(d->ClipNodeFrame);
    layout->addWidget(row);
  }
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::updateClippingNodeFromWidget()
{
  Q_D(qKSDLClipNodeWidget);
  vtkKSDLClipNode* clipNode = d->KSDLClipNode;
  if (!clipNode || d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  // Keeps the changes together, since the list is emptied and refilled below and a refresh in
  // between would rebuild the rows from a half-filled list.
  int wasModifying = clipNode->StartModify();
  if (this->needToUpdateClippingNodeFrame())
  {
    // The selectors in order give the clipping nodes; the choices of the
    // nodes that stay are kept with their nodes.
    QList<QByteArray> ids;
    // The IDs are copied into byte arrays, so they stay valid after the clip node's own list has
    // been cleared.
    for (qKSDLNodeComboBox* selector : d->ClipNodeFrame->findChildren<qKSDLNodeComboBox*>())
    {
      if (vtkKSDLNode* node = selector->currentNode())
      {
        ids << QByteArray(node->GetID());
      }
    }
    // Keyed by ID and not by position. If A (negative) and B (negative) are listed and the first
    // row changes from A to C, the new list is C, B: B stays negative and C, having no saved
    // state, starts as positive.
    QMap<QByteArray, int> states;
    for (int i = 0; i < clipNode->GetNumberOfClippingNodes(); ++i)
    {
      if (const char* id = clipNode->GetNthClippingNodeID(i))
      {
        states[QByteArray(id)] = clipNode->GetNthClippingNodeState(i);
      }
    }
    // Must follow the two loops above, which save what is about to be removed.
    clipNode->RemoveAllClippingNodeIDs();
    for (const QByteArray& id : ids)
    {
      clipNode->AddAndObserveClippingNodeID(id.constData(), states.value(id, vtkKSDLClipNode::ClipPositiveSpace));
    }
  }
  for (QButtonGroup* group : d->ClipNodeFrame->findChildren<QButtonGroup*>("ClipButtonGroup"))
  {
    QAbstractButton* checked = group->checkedButton();
    // The row for adding has no checked button, so it is passed over here.
    if (!checked)
    {
      continue;
    }
    const QByteArray id = checked->property("ID").toString().toUtf8();
    // Rows are not rebuilt yet, so a button can still carry the ID of a node that was just
    // replaced or removed; its state must not be written.
    if (id.isEmpty() || !clipNode->HasClippingNodeID(id.constData()))
    {
      continue;
    }
    const QString name = checked->objectName();
    // The last branch takes any other name as negative, which is right as long as createRow()
    // makes just these three buttons.
    const int state = name == "OffRadioButton"        ? vtkKSDLClipNode::ClipOff
                      : name == "PositiveRadioButton" ? vtkKSDLClipNode::ClipPositiveSpace
                                                      : vtkKSDLClipNode::ClipNegativeSpace;
    clipNode->SetClippingNodeState(id.constData(), state);
  }
  // Brings the rows in line with the new list before the changes are announced, so the refresh
  // that follows EndModify() finds matching rows and need not rebuild them.
  this->updateWidgetFromKSDL();
  clipNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
void qKSDLClipNodeWidget::updateKSDLFromWidget()
{
  Q_D(qKSDLClipNodeWidget);
  vtkKSDLClipNode* clipNode = d->KSDLClipNode;
  if (d->IsUpdatingWidgetFromKSDL || !clipNode)
  {
    return;
  }
  // The call below opens and closes its own group inside this one. Each level hands back the value
  // it got from StartModify(), so the type and the list are still announced together by the outer
  // EndModify().
  int wasModifying = clipNode->StartModify();
  clipNode->SetClipType(this->clipType());
  this->updateClippingNodeFromWidget();
  clipNode->EndModify(wasModifying);
}
