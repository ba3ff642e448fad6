#include "ctkCheckableComboBox.h"

#include "ctkCheckableModelHelper.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QStyleOptionComboBox>
#include <QStylePainter>

class ctkCheckableComboBoxPrivate
{
  Q_DECLARE_PUBLIC(ctkCheckableComboBox);

protected:
  ctkCheckableComboBox* const q_ptr;

public:
  explicit ctkCheckableComboBoxPrivate(ctkCheckableComboBox& object)
    : q_ptr(&object)
  {
  }
  void init();
  QModelIndexList computeCheckedIndexes() const;
  void updateCheckedList();
  QList<QModelIndex> rowIndexes() const;

  ctkCheckableModelHelper* Helper = nullptr;
  QList<QPersistentModelIndex> Checked;
  QModelIndex PressedIndex;
  bool MouseButtonPressed = false;
};

void ctkCheckableComboBoxPrivate::init()
{
  Q_Q(ctkCheckableComboBox);
  Helper = new ctkCheckableModelHelper(Qt::Horizontal, q);
  Helper->setForceCheckability(true);
  q->setCheckableModel(q->model());
  q->view()->installEventFilter(q);
  q->view()->viewport()->installEventFilter(q);
}

QList<QModelIndex> ctkCheckableComboBoxPrivate::rowIndexes() const
{
  Q_Q(const ctkCheckableComboBox);
  QList<QModelIndex> result;
  QAbstractItemModel* model = q->model();
  if (!model)
  {
    return result;
  }
  const int rows = model->rowCount(q->rootModelIndex());
  for (int r = 0; r < rows; ++r)
  {
    result << model->index(r, q->modelColumn(), q->rootModelIndex());
  }
  return result;
}

QModelIndexList ctkCheckableComboBoxPrivate::computeCheckedIndexes() const
{
  QModelIndexList result;
  for (const QModelIndex& index : rowIndexes())
  {
    if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked)
    {
      result << index;
    }
  }
  return result;
}

void ctkCheckableComboBoxPrivate::updateCheckedList()
{
  Q_Q(ctkCheckableComboBox);
  const QModelIndexList now = computeCheckedIndexes();
  QList<QPersistentModelIndex> persistent;
  for (const QModelIndex& index : now)
  {
    persistent << QPersistentModelIndex(index);
  }
  if (persistent == Checked)
  {
    return;
  }
  Checked = persistent;
  q->update();
  emit q->checkedIndexesChanged();
}

//-----------------------------------------------------------------------------
ctkCheckableComboBox::ctkCheckableComboBox(QWidget* parent)
  : QComboBox(parent)
  , d_ptr(new ctkCheckableComboBoxPrivate(*this))
{
  Q_D(ctkCheckableComboBox);
  d->init();
}

ctkCheckableComboBox::~ctkCheckableComboBox() = default;

void ctkCheckableComboBox::setCheckableModel(QAbstractItemModel* newModel)
{
  Q_D(ctkCheckableComboBox);
  if (model())
  {
    disconnect(model(), nullptr, this, nullptr);
  }
  if (newModel != model())
  {
    setModel(newModel);
  }
  d->Helper->setModel(newModel);
  if (newModel)
  {
    connect(newModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) { onDataChanged(a, b); });
    connect(newModel, &QAbstractItemModel::rowsInserted, this, &ctkCheckableComboBox::onRowsChanged);
    connect(newModel, &QAbstractItemModel::rowsRemoved, this, &ctkCheckableComboBox::onRowsChanged);
    connect(newModel, &QAbstractItemModel::modelReset, this, &ctkCheckableComboBox::onRowsChanged);
    connect(newModel, &QAbstractItemModel::layoutChanged, this, &ctkCheckableComboBox::onRowsChanged);
  }
  d->Checked.clear();
  d->updateCheckedList();
}

QAbstractItemModel* ctkCheckableComboBox::checkableModel() const
{
  return model();
}

QModelIndexList ctkCheckableComboBox::checkedIndexes() const
{
  Q_D(const ctkCheckableComboBox);
  QModelIndexList result;
  for (const QPersistentModelIndex& index : d->Checked)
  {
    if (index.isValid())
    {
      result << index;
    }
  }
  return result;
}

bool ctkCheckableComboBox::allChecked() const
{
  Q_D(const ctkCheckableComboBox);
  for (const QModelIndex& index : d->rowIndexes())
  {
    if (index.data(Qt::CheckStateRole).toInt() != Qt::Checked)
    {
      return false;
    }
  }
  return true;
}

bool ctkCheckableComboBox::noneChecked() const
{
  Q_D(const ctkCheckableComboBox);
  return d->Checked.isEmpty();
}

void ctkCheckableComboBox::setCheckState(const QModelIndex& index, Qt::CheckState check)
{
  Q_D(ctkCheckableComboBox);
  d->Helper->setCheckState(index, check);
}

Qt::CheckState ctkCheckableComboBox::checkState(const QModelIndex& index) const
{
  Q_D(const ctkCheckableComboBox);
  Qt::CheckState state = Qt::Unchecked;
  d->Helper->checkState(index, state);
  return state;
}

ctkCheckableModelHelper* ctkCheckableComboBox::checkableModelHelper() const
{
  Q_D(const ctkCheckableComboBox);
  return d->Helper;
}

void ctkCheckableComboBox::onDataChanged(const QModelIndex&, const QModelIndex&)
{
  Q_D(ctkCheckableComboBox);
  d->updateCheckedList();
}

void ctkCheckableComboBox::onRowsChanged()
{
  Q_D(ctkCheckableComboBox);
  d->updateCheckedList();
}

bool ctkCheckableComboBox::eventFilter(QObject* o, QEvent* e)
{
  Q_D(ctkCheckableComboBox);
  if (o != view()->viewport())
  {
    return QComboBox::eventFilter(o, e);
  }
  switch (e->type())
  {
    case QEvent::MouseButtonPress:
    {
      QMouseEvent* m = static_cast<QMouseEvent*>(e);
      d->PressedIndex = view()->indexAt(m->pos());
      d->MouseButtonPressed = true;
      break;
    }
    case QEvent::MouseButtonRelease:
    {
      QMouseEvent* m = static_cast<QMouseEvent*>(e);
      const QModelIndex index = view()->indexAt(m->pos());
      const bool wasPressed = d->MouseButtonPressed;
      d->MouseButtonPressed = false;
      if (wasPressed && index.isValid() && index == d->PressedIndex && (model()->flags(index) & Qt::ItemIsEnabled))
      {
        // Toggle and keep the list open.
        d->Helper->toggleCheckState(index);
        return true;
      }
      // A release without a press here (e.g. the click that opened the list)
      // must not close the list either.
      return !wasPressed;
    }
    default:
      break;
  }
  return QComboBox::eventFilter(o, e);
}

void ctkCheckableComboBox::paintEvent(QPaintEvent*)
{
  Q_D(ctkCheckableComboBox);
  QStylePainter painter(this);
  painter.setPen(palette().color(QPalette::Text));
  QStyleOptionComboBox option;
  initStyleOption(&option);
  QStringList texts;
  for (const QPersistentModelIndex& index : d->Checked)
  {
    texts << index.data(Qt::DisplayRole).toString();
  }
  option.currentText = texts.join(QStringLiteral(", "));
  option.currentIcon = QIcon();
  const QRect textRect = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, textRect.width());
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
