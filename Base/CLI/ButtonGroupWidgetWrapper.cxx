/*
 * Makes a group of buttons act as one widget with a single string value, read from and matched
 * against the buttons' "EnumeratedValue" property, and passes the group's click signal on as
 * valueChanged().
 */
#include "ButtonGroupWidgetWrapper.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QVariant>

ButtonGroupWidgetWrapper::ButtonGroupWidgetWrapper(QWidget* parentWidget)
  : QWidget(parentWidget)
  , ButtonGroup(new QButtonGroup(this))
{
  connect(this->ButtonGroup, SIGNAL(buttonClicked(int)), this, SIGNAL(valueChanged()));
}

QButtonGroup* ButtonGroupWidgetWrapper::buttonGroup() const
{
  return this->ButtonGroup;
}

QString ButtonGroupWidgetWrapper::checkedValue() const
{
  QAbstractButton* button = this->ButtonGroup->checkedButton();
  return button ? button->property("EnumeratedValue").toString() : QString();
}

void ButtonGroupWidgetWrapper::setCheckedValue(const QString& value)
{
  for (QAbstractButton* button : this->ButtonGroup->buttons())
  {
    if (button->property("EnumeratedValue").toString() == value)
    {
      // setChecked() emits no buttonClicked(), so a value set here does not come back as an edit
      // by the user.
      button->setChecked(true);
      return;
    }
  }
}
