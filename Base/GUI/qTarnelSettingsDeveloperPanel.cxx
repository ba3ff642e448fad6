/*
 * Builds the settings page that stores the developer switches and the self-test message delay. The
 * private object's init creates the widgets, gives some of them default values, registers them
 * under their settings keys and then connects their signals. The slots behind the switches do
 * nothing, so the registered keys are what carries a change. The designer button is the exception:
 * it calls the application object directly.
 */
#include "qTarnelSettingsDeveloperPanel.h"
#include "ui_qTarnelSettingsDeveloperPanel.h"

#include "qTarnelApplication.h"

class qTarnelSettingsDeveloperPanelPrivate : public Ui_qTarnelSettingsDeveloperPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsDeveloperPanel);

protected:
  qTarnelSettingsDeveloperPanel* const q_ptr;

public:
  explicit qTarnelSettingsDeveloperPanelPrivate(qTarnelSettingsDeveloperPanel& object)
    : q_ptr(&object)
  {
  }
  void init();
};

void qTarnelSettingsDeveloperPanelPrivate::init()
{
  Q_Q(qTarnelSettingsDeveloperPanel);
  typedef qTarnelSettingsDeveloperPanel Panel;
  // Creates the widgets, so it must come before the lines below that use them.
  this->setupUi(q);

  // The defaults go in before registration, so the widgets already hold them when the keys are
  // bound. PreserveCLIModuleDataFilesCheckBox gets none here and keeps the state the form gives
  // it.
  this->DeveloperModeEnabledCheckBox->setChecked(false);
  this->SelfTestMessageDelaySlider->setValue(750);
  this->QtTestingEnabledCheckBox->setChecked(false);

  q->registerProperty("Developer/DeveloperMode", this->DeveloperModeEnabledCheckBox, "checked", SIGNAL(toggled(bool)),
    Panel::tr("Enable/Disable developer mode"), ctkSettingsPanel::OptionRequireRestart);
  q->registerProperty("Developer/PreserveCLIModuleDataFiles", this->PreserveCLIModuleDataFilesCheckBox, "checked",
    SIGNAL(toggled(bool)), Panel::tr("Preserve CLI module input/output files"), ctkSettingsPanel::OptionRequireRestart);
  // The only key here registered without OptionRequireRestart, and its widget has no slot
  // connected below.
  q->registerProperty("Developer/SelfTestDisplayMessageDelay", this->SelfTestMessageDelaySlider, "value",
    SIGNAL(valueChanged(double)),
    Panel::tr("Time to wait before resuming self-test execution and hiding messages displayed to the user"));
  q->registerProperty("QtTesting/Enabled", this->QtTestingEnabledCheckBox, "checked", SIGNAL(toggled(bool)),
    Panel::tr("Enable/Disable QtTesting"), ctkSettingsPanel::OptionRequireRestart);

  QObject::connect(this->DeveloperModeEnabledCheckBox, SIGNAL(toggled(bool)), q, SLOT(enableDeveloperMode(bool)));
  QObject::connect(this->PreserveCLIModuleDataFilesCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(preserveCLIModuleDataFiles(bool)));
  QObject::connect(this->QtTestingEnabledCheckBox, SIGNAL(toggled(bool)), q, SLOT(enableQtTesting(bool)));
  // Without an application object the button stays unconnected and a click does nothing.
  if (qTarnelApplication* app = qTarnelApplication::application())
  {
    QObject::connect(this->QtDesignerButton, SIGNAL(clicked()), app, SLOT(launchDesigner()));
  }
}

//-----------------------------------------------------------------------------
qTarnelSettingsDeveloperPanel::qTarnelSettingsDeveloperPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsDeveloperPanelPrivate(*this))
{
  Q_D(qTarnelSettingsDeveloperPanel);
  d->init();
}

qTarnelSettingsDeveloperPanel::~qTarnelSettingsDeveloperPanel() = default;

// The switches act where they are read: nothing changes while running.
void qTarnelSettingsDeveloperPanel::enableDeveloperMode(bool value)
{
  Q_UNUSED(value);
}

void qTarnelSettingsDeveloperPanel::enableQtTesting(bool value)
{
  Q_UNUSED(value);
}

void qTarnelSettingsDeveloperPanel::preserveCLIModuleDataFiles(bool value)
{
  Q_UNUSED(value);
}
