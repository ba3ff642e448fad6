/*
 * Builds a panel around one navigator and, after the base class has done its own setup, tells the
 * navigator which terminology its combo box is showing. The private class keeps the navigator
 * pointer between creation and that last step. Layout and navigator are children of the panel and
 * are deleted with it.
 */
#include "qTarnelTerminologiesModuleWidget.h"

#include <qTarnelTerminologyNavigatorWidget.h>

#include <QComboBox>

#include <QGridLayout>
#include <QSpacerItem>

//-----------------------------------------------------------------------------
class qTarnelTerminologiesModuleWidgetPrivate
{
public:
  // Null until setup() creates the navigator; the panel owns it as its Qt parent.
  qTarnelTerminologyNavigatorWidget* TerminologyNavigatorWidget = nullptr;
};

//-----------------------------------------------------------------------------
qTarnelTerminologiesModuleWidget::qTarnelTerminologiesModuleWidget(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologiesModuleWidgetPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelTerminologiesModuleWidget::~qTarnelTerminologiesModuleWidget() = default;

//-----------------------------------------------------------------------------
void qTarnelTerminologiesModuleWidget::setup()
{
  Q_D(qTarnelTerminologiesModuleWidget);
  this->resize(365, 326);
  this->setWindowTitle(tr("Terminologies"));
  QGridLayout* gridLayout = new QGridLayout(this);
  gridLayout->setObjectName("gridLayout");
  gridLayout->setSpacing(4);
  gridLayout->setContentsMargins(4, 4, 4, 4);
  d->TerminologyNavigatorWidget = new qTarnelTerminologyNavigatorWidget(this);
  d->TerminologyNavigatorWidget->setObjectName("TerminologyNavigatorWidget");
  gridLayout->addWidget(d->TerminologyNavigatorWidget, 0, 0);
  // The expanding spacer in row 1 takes the spare height, so the navigator stays at the top.
  gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
  this->Superclass::setup();
  // The navigator's box shows its first terminology without choosing it:
  // the panel chooses it, so that its categories and types are listed.
  if (QComboBox* terminologyBox = d->TerminologyNavigatorWidget->findChild<QComboBox*>("ComboBox_Terminology"))
  {
    if (terminologyBox->currentIndex() >= 0)
    {
      // The slot is called by name: if it is renamed, this still compiles and fails only at run
      // time.
      QMetaObject::invokeMethod(d->TerminologyNavigatorWidget, "onTerminologySelectionChanged",
        Q_ARG(int, terminologyBox->currentIndex()));
    }
  }
}
