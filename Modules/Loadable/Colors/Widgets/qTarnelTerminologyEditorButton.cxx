/*
 * Holds a terminology bundle and lets the user change it in a modal dialog. A press of the button,
 * through its toggled signal, and a direct call of changeTerminology run the same dialog on the
 * held bundle. Each run ends in either terminologyChanged or canceled, and the bundle is already
 * up to date when the signal goes out.
 */
#include "qTarnelTerminologyEditorButton.h"

#include "qTarnelTerminologyEditorDialog.h"

#include <QStyleOptionButton>
#include <QStylePainter>

//-----------------------------------------------------------------------------
class qTarnelTerminologyEditorButtonPrivate
{
public:
  qTarnelTerminologyNavigatorWidget::TerminologyInfoBundle TerminologyInfo;
};

//-----------------------------------------------------------------------------
qTarnelTerminologyEditorButton::qTarnelTerminologyEditorButton(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologyEditorButtonPrivate)
{
  // Being checkable keeps the button drawn as pressed while its dialog is open.
  this->setCheckable(true);
  connect(this, SIGNAL(toggled(bool)), this, SLOT(onToggled(bool)));
}

//-----------------------------------------------------------------------------
qTarnelTerminologyEditorButton::~qTarnelTerminologyEditorButton() = default;

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorButton::terminologyInfo(TerminologyInfoBundle& info)
{
  Q_D(qTarnelTerminologyEditorButton);
  info = d->TerminologyInfo;
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorButton::setTerminologyInfo(const TerminologyInfoBundle& terminologyInfo)
{
  Q_D(qTarnelTerminologyEditorButton);
  d->TerminologyInfo = terminologyInfo;
  this->update();
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorButton::changeTerminology()
{
  Q_D(qTarnelTerminologyEditorButton);
  if (qTarnelTerminologyEditorDialog::getTerminology(d->TerminologyInfo, this))
  {
    this->update();
    emit terminologyChanged();
  }
  else
  {
    emit canceled();
  }
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorButton::onToggled(bool toggled)
{
  // Unchecking the button at the end of this slot emits toggled(false) and comes back here;
  // returning at once makes one press open one dialog.
  if (!toggled)
  {
    return;
  }
  this->changeTerminology();
  this->setChecked(false);
}

//-----------------------------------------------------------------------------
void qTarnelTerminologyEditorButton::paintEvent(QPaintEvent*)
{
  Q_D(qTarnelTerminologyEditorButton);
  QStylePainter painter(this);
  QStyleOptionButton option;
  this->initStyleOption(&option);
  // The label comes from the bundle at each paint, so the button's own text is not shown and a new
  // bundle needs only an update.
  option.text = d->TerminologyInfo.Name;
  painter.drawControl(QStyle::CE_PushButton, option);
}
