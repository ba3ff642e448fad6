/*
 * Shows the scalar invariants listed by vtkKSDLDiffusionTensorVolumeDisplayNode in a combo box and
 * keeps the selection in step with an optional display properties node. Each entry carries its
 * invariant value as item data, and lookups go by that value, not by row. With a node set, a
 * user's choice or a call to setScalarInvariant writes to the node, whose ModifiedEvent leads back
 * to the list through updateWidgetFromKSDL. Without one, the combo box itself holds the value.
 */
#include "qKSDLScalarInvariantComboBox.h"

#include <QComboBox>
#include <QHBoxLayout>

#include <vtkCommand.h>
#include <vtkKSDLDiffusionTensorDisplayPropertiesNode.h>
#include <vtkKSDLDiffusionTensorVolumeDisplayNode.h>

class qKSDLScalarInvariantComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qKSDLScalarInvariantComboBox);

protected:
  qKSDLScalarInvariantComboBox* const q_ptr;

public:
  qKSDLScalarInvariantComboBoxPrivate(qKSDLScalarInvariantComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  void populateComboBox();
  void setScalarInvariantToComboBox(int scalarInvariant);

  QComboBox* ComboBox = nullptr;
  // Not owned; null means that the combo box alone holds the value.
  vtkKSDLDiffusionTensorDisplayPropertiesNode* DisplayPropertiesNode = nullptr;
};

//------------------------------------------------------------------------------
void qKSDLScalarInvariantComboBoxPrivate::init()
{
  Q_Q(qKSDLScalarInvariantComboBox);
  this->ComboBox = new QComboBox(q);
  QHBoxLayout* layout = new QHBoxLayout(q);
  layout->addWidget(this->ComboBox);
  layout->setContentsMargins(0, 0, 0, 0);
  q->setLayout(layout);
  q->setSizePolicy(this->ComboBox->sizePolicy());
  this->populateComboBox();
  // Connected after populateComboBox because adding the first item to an empty combo box makes it
  // current, which emits currentIndexChanged; connected earlier, the slot would already run during
  // construction.
  QObject::connect(this->ComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(onCurrentScalarInvariantChanged(int)));
}

void qKSDLScalarInvariantComboBoxPrivate::populateComboBox()
{
  this->ComboBox->clear();
  const int count = vtkKSDLDiffusionTensorVolumeDisplayNode::GetNumberOfScalarInvariants();
  for (int i = 0; i < count; ++i)
  {
    const int invariant = vtkKSDLDiffusionTensorVolumeDisplayNode::GetNthScalarInvariant(i);
    this->ComboBox->addItem(
      QString::fromUtf8(vtkKSDLDiffusionTensorDisplayPropertiesNode::GetScalarEnumAsString(invariant)), invariant);
  }
}

void qKSDLScalarInvariantComboBoxPrivate::setScalarInvariantToComboBox(int scalarInvariant)
{
  // findData gives -1 for a value that is not listed, and setCurrentIndex(-1) then clears the
  // selection.
  this->ComboBox->setCurrentIndex(this->ComboBox->findData(scalarInvariant));
}

//------------------------------------------------------------------------------
qKSDLScalarInvariantComboBox::qKSDLScalarInvariantComboBox(QWidget* parentWidget)
  : QWidget(parentWidget)
  , d_ptr(new qKSDLScalarInvariantComboBoxPrivate(*this))
{
  Q_D(qKSDLScalarInvariantComboBox);
  d->init();
}

qKSDLScalarInvariantComboBox::~qKSDLScalarInvariantComboBox() = default;

//------------------------------------------------------------------------------
vtkKSDLDiffusionTensorDisplayPropertiesNode* qKSDLScalarInvariantComboBox::displayPropertiesNode() const
{
  Q_D(const qKSDLScalarInvariantComboBox);
  return d->DisplayPropertiesNode;
}

QComboBox* qKSDLScalarInvariantComboBox::comboBox() const
{
  Q_D(const qKSDLScalarInvariantComboBox);
  return d->ComboBox;
}

void qKSDLScalarInvariantComboBox::setDisplayPropertiesNode(vtkKSDLNode* node)
{
  this->setDisplayPropertiesNode(vtkKSDLDiffusionTensorDisplayPropertiesNode::SafeDownCast(node));
}

void qKSDLScalarInvariantComboBox::setDisplayPropertiesNode(vtkKSDLDiffusionTensorDisplayPropertiesNode* node)
{
  Q_D(qKSDLScalarInvariantComboBox);
  this->qvtkReconnect(d->DisplayPropertiesNode, node, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  // Stored before the selection below: changing the index runs onCurrentScalarInvariantChanged,
  // which writes to the stored node. With the old pointer still in place, the new node's invariant
  // would be written to the old node.
  d->DisplayPropertiesNode = node;
  if (node)
  {
    d->setScalarInvariantToComboBox(node->GetScalarInvariant());
  }
}

//------------------------------------------------------------------------------
void qKSDLScalarInvariantComboBox::updateWidgetFromKSDL()
{
  Q_D(qKSDLScalarInvariantComboBox);
  if (d->DisplayPropertiesNode)
  {
    d->setScalarInvariantToComboBox(d->DisplayPropertiesNode->GetScalarInvariant());
  }
}

int qKSDLScalarInvariantComboBox::scalarInvariant() const
{
  Q_D(const qKSDLScalarInvariantComboBox);
  const QVariant data = d->ComboBox->itemData(d->ComboBox->currentIndex());
  // With no current item, itemData(-1) is an invalid QVariant; toInt alone would turn it into 0,
  // which could pass for an invariant.
  return data.isValid() ? data.toInt() : -1;
}

void qKSDLScalarInvariantComboBox::setScalarInvariant(int value)
{
  Q_D(qKSDLScalarInvariantComboBox);
  if (d->DisplayPropertiesNode)
  {
    d->DisplayPropertiesNode->SetScalarInvariant(value);
  }
  else
  {
    d->setScalarInvariantToComboBox(value);
  }
}

void qKSDLScalarInvariantComboBox::onCurrentScalarInvariantChanged(int index)
{
  Q_D(qKSDLScalarInvariantComboBox);
  if (index < 0)
  {
    // No current item (an unlisted value was asked for): nothing to write,
    // and no invariant to select in its place.
    emit scalarInvariantChanged(-1);
    return;
  }
  const int scalarInvariant = d->ComboBox->itemData(index).toInt();
  if (d->DisplayPropertiesNode)
  {
    // When the node takes the value, the refresh this sets off selects the index that is already
    // current, for which Qt emits no currentIndexChanged, so the exchange ends there.
    d->DisplayPropertiesNode->SetScalarInvariant(scalarInvariant);
  }
  else
  {
    d->setScalarInvariantToComboBox(scalarInvariant);
  }
  emit scalarInvariantChanged(scalarInvariant);
}
