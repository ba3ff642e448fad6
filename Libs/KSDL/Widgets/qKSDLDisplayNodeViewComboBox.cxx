/*
 * Mirrors the views of one display node as check marks, and writes the user's checks back to the
 * node. The node's modified event and the arrival or removal of list nodes lead to
 * updateWidgetFromKSDL, while checkedNodesChanged leads to updateKSDLFromWidget. A flag shared by
 * the two keeps a refresh of the check marks from being written to the node as if it were an edit.
 */
#include "qKSDLDisplayNodeViewComboBox.h"

#include <vtkCommand.h>
#include <vtkKSDLDisplayNode.h>
#include <vtkKSDLScene.h>
#include <vtkWeakPointer.h>

namespace
{
QList<vtkKSDLNode*> viewNodesOnly(const QList<vtkKSDLNode*>& nodes)
{
  QList<vtkKSDLNode*> views;
  for (vtkKSDLNode* node : nodes)
  {
    // A node of another type leaves a null in its place, so the result is as long as the input and
    // callers must check the entries.
    views << ((node && node->IsA("vtkKSDLAbstractViewNode")) ? node : nullptr);
  }
  return views;
}
} // namespace

class qKSDLDisplayNodeViewComboBoxPrivate
{
public:
  // Held weakly: the widget does not keep the node alive, and the pointer reads null once the node
  // is deleted.
  vtkWeakPointer<vtkKSDLDisplayNode> KSDLDisplayNode;
  bool IsUpdatingWidgetFromKSDL = false;
};

//-----------------------------------------------------------------------------
qKSDLDisplayNodeViewComboBox::qKSDLDisplayNodeViewComboBox(QWidget* parentWidget)
  : Superclass(parentWidget)
  , d_ptr(new qKSDLDisplayNodeViewComboBoxPrivate)
{
  this->setNodeTypes(QStringList(QString("vtkKSDLAbstractViewNode")));
  // View nodes are hidden from editors; without this the list would be empty.
  this->setShowHidden(true);
  this->setBaseName("View");
  connect(this, SIGNAL(checkedNodesChanged()), this, SLOT(updateKSDLFromWidget()));
  connect(this, SIGNAL(nodeAdded(vtkKSDLNode*)), this, SLOT(updateWidgetFromKSDL()));
  connect(this, SIGNAL(nodeAboutToBeRemoved(vtkKSDLNode*)), this, SLOT(updateWidgetFromKSDL()));
}

qKSDLDisplayNodeViewComboBox::~qKSDLDisplayNodeViewComboBox() = default;

//-----------------------------------------------------------------------------
vtkKSDLDisplayNode* qKSDLDisplayNodeViewComboBox::ksdlDisplayNode() const
{
  Q_D(const qKSDLDisplayNodeViewComboBox);
  return d->KSDLDisplayNode;
}

void qKSDLDisplayNodeViewComboBox::setKSDLDisplayNode(vtkKSDLNode* displayNode)
{
  this->setKSDLDisplayNode(vtkKSDLDisplayNode::SafeDownCast(displayNode));
}

void qKSDLDisplayNodeViewComboBox::setKSDLDisplayNode(vtkKSDLDisplayNode* displayNode)
{
  Q_D(qKSDLDisplayNodeViewComboBox);
  // The stored pointer still names the old node here, so this has to come before the assignment
  // below.
  this->qvtkReconnect(d->KSDLDisplayNode, displayNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  d->KSDLDisplayNode = displayNode;
  if (!displayNode)
  {
    this->setKSDLScene(nullptr);
  }
  else if (displayNode->GetScene())
  {
    // A node that is in no scene skips both branches, and the list keeps the scene it had.
    this->setKSDLScene(displayNode->GetScene());
  }
  this->updateWidgetFromKSDL();
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeViewComboBox::updateWidgetFromKSDL()
{
  Q_D(qKSDLDisplayNodeViewComboBox);
  this->setEnabled(this->ksdlScene() != nullptr && d->KSDLDisplayNode != nullptr);
  if (!d->KSDLDisplayNode)
  {
    return;
  }
  // The earlier value is put back at the end, so a nested call does not clear the flag for the
  // outer one.
  const bool wasUpdating = d->IsUpdatingWidgetFromKSDL;
  d->IsUpdatingWidgetFromKSDL = true;
  const bool wasBlocking = this->blockSignals(true);
  bool modified = false;
  for (int i = 0; i < this->nodeCount(); ++i)
  {
    vtkKSDLNode* view = this->nodeFromIndex(i);
    if (!view)
    {
      continue;
    }
    const bool visible = view->GetID() && d->KSDLDisplayNode->IsDisplayableInView(view->GetID());
    const Qt::CheckState viewCheckState = visible ? Qt::Checked : Qt::Unchecked;
    if (this->checkState(view) != viewCheckState)
    {
      modified = true;
      this->setCheckState(view, viewCheckState);
    }
  }
  this->blockSignals(wasBlocking);
  if (modified)
  {
    // Sent once for all changed marks. The flag is still set, so updateKSDLFromWidget ignores this
    // signal while outside receivers get it.
    emit checkedNodesChanged();
  }
  d->IsUpdatingWidgetFromKSDL = wasUpdating;
}

//-----------------------------------------------------------------------------
void qKSDLDisplayNodeViewComboBox::updateKSDLFromWidget()
{
  Q_D(qKSDLDisplayNodeViewComboBox);
  if (!d->KSDLDisplayNode || d->IsUpdatingWidgetFromKSDL)
  {
    return;
  }
  // Groups the edits below, so observers do not react to a half-written view list.
  const int wasModifying = d->KSDLDisplayNode->StartModify();
  // All checked and none checked are stored alike, as an empty list of view IDs.
  if (this->allChecked() || this->noneChecked())
  {
    d->KSDLDisplayNode->RemoveAllViewNodeIDs();
  }
  else
  {
    // With two of three views checked, two IDs are added and the third is removed.
    for (vtkKSDLNode* checkedNode : this->checkedNodes())
    {
      d->KSDLDisplayNode->AddViewNodeID(checkedNode ? checkedNode->GetID() : nullptr);
    }
    for (vtkKSDLNode* uncheckedNode : this->uncheckedNodes())
    {
      d->KSDLDisplayNode->RemoveViewNodeID(uncheckedNode ? uncheckedNode->GetID() : nullptr);
    }
  }
  d->KSDLDisplayNode->EndModify(wasModifying);
}

//-----------------------------------------------------------------------------
QList<vtkKSDLNode*> qKSDLDisplayNodeViewComboBox::checkedViewNodes() const
{
  return viewNodesOnly(this->checkedNodes());
}

QList<vtkKSDLNode*> qKSDLDisplayNodeViewComboBox::uncheckedViewNodes() const
{
  return viewNodesOnly(this->uncheckedNodes());
}
