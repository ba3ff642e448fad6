/*
 * Shows a single check box and keeps the "clear" entry of the option properties equal to its
 * state. Control runs both ways: a toggle writes the property through updateProperties(), and
 * updateGUI() moves a given "clear" value into the check box, whose signal then leads back to
 * updateProperties().
 */
#include "qTarnelSceneIOOptionsWidget.h"

#include <ctkFlowLayout.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>

//-----------------------------------------------------------------------------
class qTarnelSceneIOOptionsWidgetPrivate
{
public:
  void setupUi(QWidget* widget)
  {
    if (widget->objectName().isEmpty())
    {
      widget->setObjectName("qTarnelSceneIOOptionsWidget");
    }
    widget->resize(256, 17);
    widget->setWindowTitle(QCoreApplication::translate("qTarnelSceneIOOptionsWidget", "Scene Options"));
    QHBoxLayout* horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    // The widget is the parent and deletes the check box, so the plain pointer kept here needs no
    // cleanup.
    this->ClearSceneCheckBox =
      new QCheckBox(QCoreApplication::translate("qTarnelSceneIOOptionsWidget", "Clear existing scene"), widget);
    this->ClearSceneCheckBox->setObjectName("ClearSceneCheckBox");
    horizontalLayout->addWidget(this->ClearSceneCheckBox);
  }

  QCheckBox* ClearSceneCheckBox = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelSceneIOOptionsWidget::qTarnelSceneIOOptionsWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSceneIOOptionsWidgetPrivate)
{
  Q_D(qTarnelSceneIOOptionsWidget);
  d->setupUi(this);
  // Has to follow setupUi(), because it swaps the layout installed there for a flow layout.
  ctkFlowLayout::replaceLayout(this);
  connect(d->ClearSceneCheckBox, SIGNAL(toggled(bool)), this, SLOT(updateProperties()));
  // The signal comes with a change of state only, so this call is what puts "clear" = false into
  // the properties before the first click.
  this->updateProperties();
}

//-----------------------------------------------------------------------------
qTarnelSceneIOOptionsWidget::~qTarnelSceneIOOptionsWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelSceneIOOptionsWidget::updateProperties()
{
  Q_D(qTarnelSceneIOOptionsWidget);
  this->mutableProperties()["clear"] = d->ClearSceneCheckBox->isChecked();
}

//-----------------------------------------------------------------------------
void qTarnelSceneIOOptionsWidget::updateGUI(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelSceneIOOptionsWidget);
  this->Superclass::updateGUI(properties);
  if (properties.contains("clear"))
  {
    // Without "clear" the check box keeps its state.
    d->ClearSceneCheckBox->setChecked(properties.value("clear").toBool());
  }
}
