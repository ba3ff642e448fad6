/*
 * Keeps a drop-down list in step with the entries of one color node and reports the chosen one as
 * an index into that node. The list is built again when the node is modified or when names or
 * values are shown or hidden. A choice, whether by the user or through setCurrentColor(), goes
 * through the combo box, and its index change ends in onCurrentIndexChanged(), which stores the
 * choice and sends the signals. With the None item on, list positions are one ahead of color
 * indexes: position 0 is None (-1) and position 3 is color 2.
 */
#include "qKSDLLabelComboBox.h"
#include "qKSDLUtils.h"

#include <ctkComboBox.h>

#include <QDebug>
#include <QVBoxLayout>

#include <vtkCommand.h>
#include <vtkKSDLColorNode.h>

class qKSDLLabelComboBoxPrivate
{
  Q_DECLARE_PUBLIC(qKSDLLabelComboBox);

protected:
  qKSDLLabelComboBox* const q_ptr;

public:
  qKSDLLabelComboBoxPrivate(qKSDLLabelComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  QColor colorFromIndex(int index) const;

  ctkComboBox* ComboBox = nullptr;
  bool NoneEnabled = false;
  // A plain pointer: the widget takes no reference on the node.
  vtkKSDLColorNode* ColorNode = nullptr;
  // Index into the color node, not a position in the list; -1 stands for None.
  int CurrentColor = -1;
  // 0 lists as many colors as the node has; a larger value is used as the count instead.
  int MaximumColorCount = 0;
  bool ColorNameVisible = true;
  bool LabelValueVisible = false;
};

//------------------------------------------------------------------------------
void qKSDLLabelComboBoxPrivate::init()
{
  Q_Q(qKSDLLabelComboBox);
  this->ComboBox = new ctkComboBox(q);
  this->ComboBox->setDefaultText("None");
  QVBoxLayout* layout = new QVBoxLayout(q);
  layout->addWidget(this->ComboBox);
  layout->setContentsMargins(0, 0, 0, 0);
  q->setLayout(layout);
  QObject::connect(this->ComboBox, SIGNAL(currentIndexChanged(int)), q, SLOT(onCurrentIndexChanged(int)));
  // Stays disabled until setKSDLColorNode() gets a color node.
  q->setEnabled(false);
}

//------------------------------------------------------------------------------
QColor qKSDLLabelComboBoxPrivate::colorFromIndex(int index) const
{
  // Without a node, or for None (-1), the color is invalid; listeners of
  // currentColorChanged(QColor) can tell None by that.
  if (!this->ColorNode || index < 0)
  {
    return QColor();
  }
  double rgba[4] = { 0., 0., 0., 1. };
  if (!this->ColorNode->GetColor(index, rgba))
  {
    return QColor();
  }
  // Black entries are shown opaque.
  if (rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0)
  {
    rgba[3] = 1.0;
  }
  return QColor::fromRgbF(rgba[0], rgba[1], rgba[2], rgba[3]);
}

//------------------------------------------------------------------------------
qKSDLLabelComboBox::qKSDLLabelComboBox(QWidget* newParent)
  : Superclass(newParent)
  , d_ptr(new qKSDLLabelComboBoxPrivate(*this))
{
  Q_D(qKSDLLabelComboBox);
  d->init();
}

// Defined here, where the private class is complete, as QScopedPointer needs for deleting it.
qKSDLLabelComboBox::~qKSDLLabelComboBox() = default;

//------------------------------------------------------------------------------
void qKSDLLabelComboBox::printAdditionalInfo()
{
  Q_D(qKSDLLabelComboBox);
  qDebug().nospace() << "qKSDLLabelComboBox:" << this << Qt::endl
                     << " KSDLColorNode:" << static_cast<void*>(d->ColorNode) << Qt::endl
                     << "  ClassName:" << (d->ColorNode ? d->ColorNode->GetClassName() : "null") << Qt::endl
                     << "  ID:" << (d->ColorNode && d->ColorNode->GetID() ? d->ColorNode->GetID() : "null") << Qt::endl
                     << "  Type:" << (d->ColorNode ? d->ColorNode->GetTypeDisplayName().c_str() : "null") << Qt::endl
                     << " CurrentColor:" << d->CurrentColor << Qt::endl
                     << " NoneEnabled:" << (d->NoneEnabled ? "true" : "false") << Qt::endl
                     << " ColorNameVisible:" << (d->ColorNameVisible ? "true" : "false");
}

//------------------------------------------------------------------------------
vtkKSDLColorNode* qKSDLLabelComboBox::ksdlColorNode() const
{
  return d_func()->ColorNode;
}
bool qKSDLLabelComboBox::noneEnabled() const
{
  return d_func()->NoneEnabled;
}
int qKSDLLabelComboBox::currentColor() const
{
  return d_func()->CurrentColor;
}
QString qKSDLLabelComboBox::currentColorName() const
{
  return d_func()->ComboBox->currentText();
}
int qKSDLLabelComboBox::maximumColorCount() const
{
  return d_func()->MaximumColorCount;
}
bool qKSDLLabelComboBox::colorNameVisible() const
{
  return d_func()->ColorNameVisible;
}
bool qKSDLLabelComboBox::labelValueVisible() const
{
  return d_func()->LabelValueVisible;
}
QComboBox* qKSDLLabelComboBox::comboBox() const
{
  return d_func()->ComboBox;
}

//------------------------------------------------------------------------------
void qKSDLLabelComboBox::setNoneEnabled(bool enabled)
{
  Q_D(qKSDLLabelComboBox);
  if (d->NoneEnabled == enabled)
  {
    return;
  }
  // Set before the item is added or removed, because that can move the current position and so
  // call onCurrentIndexChanged(), which reads the flag. With color 2 chosen, adding None moves
  // position 2 to 3, and 3 - 1 still gives color 2.
  d->NoneEnabled = enabled;
  if (enabled)
  {
    d->ComboBox->insertItem(0, "None");
  }
  else
  {
    d->ComboBox->removeItem(0);
  }
}

void qKSDLLabelComboBox::setMaximumColorCount(int maximum)
{
  Q_D(qKSDLLabelComboBox);
  // A negative maximum counts as 0, which means no limit.
  d->MaximumColorCount = maximum < 0 ? 0 : maximum;
}

void qKSDLLabelComboBox::setColorNameVisible(bool visible)
{
  Q_D(qKSDLLabelComboBox);
  if (visible != d->ColorNameVisible)
  {
    d->ColorNameVisible = visible;
    this->updateWidgetFromKSDL();
  }
}

void qKSDLLabelComboBox::setLabelValueVisible(bool visible)
{
  Q_D(qKSDLLabelComboBox);
  if (visible != d->LabelValueVisible)
  {
    d->LabelValueVisible = visible;
    this->updateWidgetFromKSDL();
  }
}

//------------------------------------------------------------------------------
void qKSDLLabelComboBox::setKSDLColorNode(vtkKSDLNode* newNode)
{
  Q_D(qKSDLLabelComboBox);
  // A node of another class becomes null here and is treated like no node at all.
  vtkKSDLColorNode* newColorNode = vtkKSDLColorNode::SafeDownCast(newNode);
  if (d->ColorNode == newColorNode)
  {
    return;
  }
  // d->ColorNode must still be the old node at this point, so that its observation is dropped when
  // the new one is made.
  this->qvtkReconnect(d->ColorNode, newColorNode, vtkCommand::ModifiedEvent, this, SLOT(updateWidgetFromKSDL()));
  this->setEnabled(newColorNode != nullptr);
  d->ColorNode = newColorNode;
  if (d->ColorNode)
  {
    this->updateWidgetFromKSDL();
  }
  else
  {
    d->ComboBox->clear();
  }
}

//------------------------------------------------------------------------------
void qKSDLLabelComboBox::setCurrentColor(int index)
{
  Q_D(qKSDLLabelComboBox);
  if (index == d->CurrentColor)
  {
    return;
  }
  const int count = d->ComboBox->count();
  if (d->NoneEnabled)
  {
    // With None, five items stand for -1 and colors 0 to 3: index 3 is the last one accepted and
    // selects position 4. An index out of range changes nothing.
    if (index >= -1 && index <= count - 2)
    {
      d->ComboBox->setCurrentIndex(index + 1);
    }
  }
  else if (index >= 0 && index < count)
  {
    // CurrentColor is not set here: the combo box reports its new position and
    // onCurrentIndexChanged() stores it.
    d->ComboBox->setCurrentIndex(index);
  }
}

void qKSDLLabelComboBox::setCurrentColor(const QString& colorName)
{
  Q_D(qKSDLLabelComboBox);
  // Compares with the whole item text, the one currentColorName() returns: with values shown that
  // is "2, " followed by the name.
  d->ComboBox->setCurrentIndex(d->ComboBox->findText(colorName, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

//------------------------------------------------------------------------------
void qKSDLLabelComboBox::updateWidgetFromKSDL()
{
  Q_D(qKSDLLabelComboBox);
  d->ComboBox->clear();
  if (d->NoneEnabled)
  {
    d->ComboBox->insertItem(0, "None");
  }
  if (d->ColorNode)
  {
    const int count = d->MaximumColorCount > 0 ? d->MaximumColorCount : d->ColorNode->GetNumberOfColors();
    for (int i = 0; i < count; ++i)
    {
      const char* name = d->ColorNode->GetColorName(i);
      // A color without a name gets an empty text.
      const QString colorName = QString::fromUtf8(name ? name : "");
      const QIcon icon(qKSDLUtils::createColorPixmap(this->style(), d->colorFromIndex(i)));
      QString text;
      // Color 2 reads "2, " and its name with both parts on, one of the two with one on, and shows
      // just its swatch with both off.
      if (d->LabelValueVisible)
      {
        text += QString::number(i);
      }
      if (d->LabelValueVisible && d->ColorNameVisible)
      {
        text += ", ";
      }
      if (d->ColorNameVisible)
      {
        text += colorName;
      }
      d->ComboBox->addItem(icon, text);
    }
  }
  d->CurrentColor = -1;
}

//------------------------------------------------------------------------------
void qKSDLLabelComboBox::onCurrentIndexChanged(int index)
{
  Q_D(qKSDLLabelComboBox);
  // Stored before the signals go out, so that a listener calling currentColor() gets the new
  // index.
  d->CurrentColor = d->NoneEnabled ? index - 1 : index;
  const QColor color = d->colorFromIndex(d->CurrentColor);
  emit currentColorChanged(color);
  // Item texts go by list position, hence index and not CurrentColor.
  emit currentColorChanged(d->ComboBox->itemText(index));
  emit currentColorChanged(d->CurrentColor);
}
