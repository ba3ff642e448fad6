/*
 * Lets a click on the checked button of an exclusive group uncheck it. The press records whether
 * the button was checked, because by the time of the click the button has already settled its new
 * state; the click then compares against that record and clears it.
 */
#include "ctkButtonGroup.h"

#include <QAbstractButton>
#include <QPointer>

class ctkButtonGroupPrivate
{
public:
  /// The button that was checked when the press started.
  QPointer<QAbstractButton> WasChecked;
};

ctkButtonGroup::ctkButtonGroup(QObject* parent)
  : QButtonGroup(parent)
  , d_ptr(new ctkButtonGroupPrivate)
{
  connect(this, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this, &ctkButtonGroup::onButtonClicked);
  connect(this, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonPressed), this, &ctkButtonGroup::onButtonPressed);
}

ctkButtonGroup::~ctkButtonGroup() = default;

void ctkButtonGroup::onButtonPressed(QAbstractButton* button)
{
  Q_D(ctkButtonGroup);
  d->WasChecked = button->isCheckable() && button->isChecked() ? button : nullptr;
}

void ctkButtonGroup::onButtonClicked(QAbstractButton* button)
{
  Q_D(ctkButtonGroup);
  if (!exclusive() || !button->isCheckable() || button != d->WasChecked)
  {
    d->WasChecked = nullptr;
    return;
  }
  d->WasChecked = nullptr;
  // The exclusive group re-checked it: uncheck it for real.
  setExclusive(false);
  // An exclusive group refuses to uncheck its checked button, so this works solely while
  // exclusivity is off.
  button->setChecked(false);
  setExclusive(true);
}
