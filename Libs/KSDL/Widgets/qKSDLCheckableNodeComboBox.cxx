/*
 * Adds check boxes to the node selector by putting a ctkCheckableComboBox in place of the inner
 * combo box. The box holds the check states by model index, and the public methods translate
 * between nodes and indexes on each call, so no second list of checked nodes has to be kept in
 * step. The private class must create the box before the base set-up runs. Whether a row can be
 * checked by the user is a flag on the scene model's item instead.
 */
#include "qKSDLCheckableNodeComboBox.h"
#include "qKSDLNodeComboBox_p.h"
#include "qKSDLSceneModel.h"

#include <ctkCheckableComboBox.h>

#include <QSet>
#include <QStandardItem>

class qKSDLCheckableNodeComboBoxPrivate : public qKSDLNodeComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qKSDLCheckableNodeComboBox);

protected:
  // Has the derived type, and is the pointer that Q_Q uses within this class.
  qKSDLCheckableNodeComboBox* const q_ptr;
  void setModel(QAbstractItemModel* model) override;

public:
  qKSDLCheckableNodeComboBoxPrivate(qKSDLCheckableNodeComboBox& object)
    : qKSDLNodeComboBoxPrivate(object)
    , q_ptr(&object)
  {
  }
  void init(QAbstractItemModel* model) override;
  // The static cast is unchecked: it holds only because init() puts a ctkCheckableComboBox into
  // ComboBox.
  ctkCheckableComboBox* checkableComboBox() const { return static_cast<ctkCheckableComboBox*>(this->ComboBox); }
};

//-----------------------------------------------------------------------------
void qKSDLCheckableNodeComboBoxPrivate::init(QAbstractItemModel* model)
{
  Q_Q(qKSDLCheckableNodeComboBox);
  // Must come before the base init(), so that the base set-up finds this box and
  // checkableComboBox() is valid if setModel() is reached from there.
  this->ComboBox = new ctkCheckableComboBox(nullptr);
  this->qKSDLNodeComboBoxPrivate::init(model);
  // Switched off after the base init(), so that base defaults cannot turn them on again; the list
  // then offers nodes to check and no editing actions.
  q->setAddEnabled(false);
  q->setRemoveEnabled(false);
  q->setEditEnabled(false);
  q->setRenameEnabled(false);
}

//-----------------------------------------------------------------------------
void qKSDLCheckableNodeComboBoxPrivate::setModel(QAbstractItemModel* model)
{
  // A null model is not handed to the check box handling, but the base class still receives it.
  if (model)
  {
    this->checkableComboBox()->setCheckableModel(model);
  }
  this->qKSDLNodeComboBoxPrivate::setModel(model);
}

//-----------------------------------------------------------------------------
qKSDLCheckableNodeComboBox::qKSDLCheckableNodeComboBox(QWidget* parentWidget)
  : Superclass(new qKSDLCheckableNodeComboBoxPrivate(*this), parentWidget)
{
  Q_D(qKSDLCheckableNodeComboBox);
  // Needs ComboBox to exist, so init() must have run by the time this body is entered.
  connect(d->ComboBox, SIGNAL(checkedIndexesChanged()), this, SIGNAL(checkedNodesChanged()));
}

qKSDLCheckableNodeComboBox::~qKSDLCheckableNodeComboBox() = default;

//-----------------------------------------------------------------------------
QList<vtkKSDLNode*> qKSDLCheckableNodeComboBox::checkedNodes() const
{
  Q_D(const qKSDLCheckableNodeComboBox);
  QList<vtkKSDLNode*> res;
  for (const QModelIndex& checkedIndex : d->checkableComboBox()->checkedIndexes())
  {
    // An index that stands for no node is skipped, so the result can be shorter than
    // checkedIndexes().
    if (vtkKSDLNode* node = d->ksdlNodeFromIndex(checkedIndex))
    {
      res << node;
    }
  }
  return res;
}

QList<vtkKSDLNode*> qKSDLCheckableNodeComboBox::uncheckedNodes() const
{
  // One look-up per listed node: removing each checked node from the list
  // would scan the list once per checked node.
  const QList<vtkKSDLNode*> checked = this->checkedNodes();
  // Nodes are compared by pointer, and the result keeps the order of nodes(): with A, B, C listed
  // and B checked, it is A, C.
  const QSet<vtkKSDLNode*> checkedSet(checked.cbegin(), checked.cend());
  QList<vtkKSDLNode*> res;
  for (vtkKSDLNode* node : this->nodes())
  {
    if (!checkedSet.contains(node))
    {
      res << node;
    }
  }
  return res;
}

bool qKSDLCheckableNodeComboBox::allChecked() const
{
  Q_D(const qKSDLCheckableNodeComboBox);
  // The answer comes straight from the box, without the node look-up that checkedNodes() does.
  return d->checkableComboBox()->allChecked();
}

bool qKSDLCheckableNodeComboBox::noneChecked() const
{
  Q_D(const qKSDLCheckableNodeComboBox);
  return d->checkableComboBox()->noneChecked();
}

//-----------------------------------------------------------------------------
Qt::CheckState qKSDLCheckableNodeComboBox::checkState(vtkKSDLNode* node) const
{
  Q_D(const qKSDLCheckableNodeComboBox);
  const QModelIndex index = d->indexFromNodeID((node && node->GetID()) ? QString::fromUtf8(node->GetID()) : QString());
  // A null node, a node without an ID or one that is not listed ends here and reads as Unchecked,
  // so the caller cannot tell it from a listed node that is not checked.
  if (!index.isValid())
  {
    return Qt::Unchecked;
  }
  return d->checkableComboBox()->checkState(index);
}

void qKSDLCheckableNodeComboBox::setCheckState(vtkKSDLNode* node, Qt::CheckState check)
{
  Q_D(qKSDLCheckableNodeComboBox);
  const QModelIndex index = d->indexFromNodeID((node && node->GetID()) ? QString::fromUtf8(node->GetID()) : QString());
  // A node that has no row is silently ignored; its state is not remembered for when it appears
  // later.
  if (!index.isValid())
  {
    return;
  }
  d->checkableComboBox()->setCheckState(index, check);
}

//-----------------------------------------------------------------------------
void qKSDLCheckableNodeComboBox::setUserCheckable(vtkKSDLNode* node, bool userCheckable)
{
  qKSDLSceneModel* sceneModel = this->sceneModel();
  QStandardItem* item = sceneModel ? sceneModel->itemFromNode(node) : nullptr;
  if (item)
  {
    Qt::ItemFlags flags = item->flags();
    // Only this one flag changes; the other flags and the current check state stay. It governs
    // clicks by the user, while setCheckState() remains available to code.
    flags.setFlag(Qt::ItemIsUserCheckable, userCheckable);
    item->setFlags(flags);
  }
}
