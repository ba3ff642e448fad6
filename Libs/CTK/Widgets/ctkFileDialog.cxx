/*
 * Extends Qt's own non-native file dialog by finding its inner widgets by object name and hooking
 * into them. Selection changes in the views and edits of the file name both lead to
 * onSelectionChanged(), which drops repeats before it emits fileSelectionChanged(). Two flags
 * decide on the accept button: the caller's switch (AcceptButtonEnable) and the state the dialog
 * gave it (AcceptButtonState). setAcceptButtonEnable() and eventFilter() combine them, with
 * IgnoreEvent telling their own changes from the dialog's.
 */
#include "ctkFileDialog.h"

#include <QAbstractItemView>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

class ctkFileDialogPrivate
{
  Q_DECLARE_PUBLIC(ctkFileDialog);

protected:
  ctkFileDialog* const q_ptr;

public:
  explicit ctkFileDialogPrivate(ctkFileDialog& object)
    : q_ptr(&object)
  {
  }
  void init();
  QPushButton* acceptButton() const;
  void observeSelectionModels();

  QPointer<QWidget> BottomWidget;
  QPointer<QLabel> BottomLabel;
  bool AcceptButtonEnable = true;
  bool AcceptButtonState = true;
  bool IgnoreEvent = false;
  QStringList LastSelection;
};

void ctkFileDialogPrivate::init()
{
  Q_Q(ctkFileDialog);
  // Must come first: a native dialog has no child widgets, so the lookups below would find nothing
  // to hook into.
  q->setOption(QFileDialog::DontUseNativeDialog, true);
  if (QPushButton* button = acceptButton())
  {
    button->installEventFilter(q);
  }
  observeSelectionModels();
  // The typed or preselected names are the selection too.
  if (QLineEdit* fileNameEdit = q->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
  {
    QObject::connect(fileNameEdit, &QLineEdit::textChanged, q, &ctkFileDialog::onSelectionChanged);
  }
}

QPushButton* ctkFileDialogPrivate::acceptButton() const
{
  Q_Q(const ctkFileDialog);
  QDialogButtonBox* box = q->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
  if (!box)
  {
    return nullptr;
  }
  QPushButton* button = box->button(QDialogButtonBox::Open);
  return button ? button : box->button(QDialogButtonBox::Save);
}

void ctkFileDialogPrivate::observeSelectionModels()
{
  Q_Q(ctkFileDialog);
  for (QAbstractItemView* view : q->findChildren<QAbstractItemView*>())
  {
    // A view without a model has no selection model. UniqueConnection keeps a second call from
    // connecting the same model twice.
    if (QItemSelectionModel* selection = view->selectionModel())
    {
      QObject::connect(selection, &QItemSelectionModel::selectionChanged, q, &ctkFileDialog::onSelectionChanged,
        Qt::UniqueConnection);
    }
  }
}

//-----------------------------------------------------------------------------
ctkFileDialog::ctkFileDialog(QWidget* parentWidget, const QString& caption, const QString& directory,
  const QString& filter)
  : QFileDialog(parentWidget, caption, directory, filter)
  , d_ptr(new ctkFileDialogPrivate(*this))
{
  Q_D(ctkFileDialog);
  d->init();
}

ctkFileDialog::~ctkFileDialog() = default;

void ctkFileDialog::setBottomWidget(QWidget* widget, const QString& label)
{
  Q_D(ctkFileDialog);
  QGridLayout* gridLayout = qobject_cast<QGridLayout*>(layout());
  if (!gridLayout)
  {
    qWarning("ctkFileDialog::setBottomWidget: the dialog has no grid layout");
    return;
  }
  delete d->BottomWidget;
  delete d->BottomLabel;
  d->BottomWidget = widget;
  if (!widget)
  {
    return;
  }
  // rowCount() is one past the last row, so the widget goes below what is there. In a grid of 4
  // rows and 3 columns the label takes row 4, column 0, and the widget columns 1 and 2.
  const int row = gridLayout->rowCount();
  if (!label.isEmpty())
  {
    d->BottomLabel = new QLabel(label, this);
    gridLayout->addWidget(d->BottomLabel, row, 0);
    gridLayout->addWidget(widget, row, 1, 1, gridLayout->columnCount() - 1);
  }
  else
  {
    gridLayout->addWidget(widget, row, 0, 1, gridLayout->columnCount());
  }
}

QWidget* ctkFileDialog::bottomWidget() const
{
  Q_D(const ctkFileDialog);
  return d->BottomWidget;
}

QPushButton* ctkFileDialog::acceptButton() const
{
  Q_D(const ctkFileDialog);
  return d->acceptButton();
}

void ctkFileDialog::setAcceptButtonEnable(bool enable)
{
  Q_D(ctkFileDialog);
  d->AcceptButtonEnable = enable;
  if (QPushButton* button = d->acceptButton())
  {
    d->IgnoreEvent = true;
    button->setEnabled(enable && d->AcceptButtonState);
    d->IgnoreEvent = false;
  }
}

bool ctkFileDialog::eventFilter(QObject* obj, QEvent* event)
{
  Q_D(ctkFileDialog);
  QPushButton* button = d->acceptButton();
  if (obj == button && event->type() == QEvent::EnabledChange && !d->IgnoreEvent)
  {
    // The dialog enables the button by the selection; keep our switch.
    d->IgnoreEvent = true;
    // setEnabled() sends EnabledChange at once and so comes back into this filter; without
    // IgnoreEvent the forced state would be recorded as the dialog's. If the switch is off and the
    // dialog enables the button, true is kept here while the button goes back to disabled, so
    // switching on later enables it.
    d->AcceptButtonState = button->isEnabled();
    button->setEnabled(d->AcceptButtonEnable && d->AcceptButtonState);
    d->IgnoreEvent = false;
  }
  return QFileDialog::eventFilter(obj, event);
}

void ctkFileDialog::accept()
{
  Q_D(ctkFileDialog);
  // accept() can also be called without a click on the button, so the switch is tested here too.
  if (!d->AcceptButtonEnable)
  {
    return;
  }
  QFileDialog::accept();
}

void ctkFileDialog::onSelectionChanged()
{
  Q_D(ctkFileDialog);
  const QStringList selected = selectedFiles();
  if (selected == d->LastSelection)
  {
    return;
  }
  // Stored before the signal, so a slot that causes another call with the same files does not set
  // off a second signal.
  d->LastSelection = selected;
  emit fileSelectionChanged(selected);
}
