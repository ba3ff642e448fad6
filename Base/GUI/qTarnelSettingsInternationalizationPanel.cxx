/*
 * Shows the switch for translations and saves it under the key that the General page reads to
 * decide whether its language selector appears. The constructor calls init(), which builds the
 * form, sets the default, registers the key as needing a restart and then connects the slot.
 * Toggling the box changes the saved value, while the slot itself does nothing.
 */
#include "qTarnelSettingsInternationalizationPanel.h"
#include "ui_qTarnelSettingsInternationalizationPanel.h"

class qTarnelSettingsInternationalizationPanelPrivate : public Ui_qTarnelSettingsInternationalizationPanel
{
  Q_DECLARE_PUBLIC(qTarnelSettingsInternationalizationPanel);

protected:
  qTarnelSettingsInternationalizationPanel* const q_ptr;

public:
  explicit qTarnelSettingsInternationalizationPanelPrivate(qTarnelSettingsInternationalizationPanel& object)
    : q_ptr(&object)
  {
  }
  void init();
};

void qTarnelSettingsInternationalizationPanelPrivate::init()
{
  Q_Q(qTarnelSettingsInternationalizationPanel);
  this->setupUi(q);
  // Has to come before registration, where the value present is taken as the default.
  this->InternationalizationEnabledCheckBox->setChecked(false);
  q->registerProperty("Internationalization/Enabled", this->InternationalizationEnabledCheckBox, "checked",
    SIGNAL(toggled(bool)), qTarnelSettingsInternationalizationPanel::tr("Enable/Disable Internationalization"),
    ctkSettingsPanel::OptionRequireRestart);
  QObject::connect(this->InternationalizationEnabledCheckBox, SIGNAL(toggled(bool)), q,
    SLOT(enableInternationalization(bool)));
}

//-----------------------------------------------------------------------------
qTarnelSettingsInternationalizationPanel::qTarnelSettingsInternationalizationPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSettingsInternationalizationPanelPrivate(*this))
{
  Q_D(qTarnelSettingsInternationalizationPanel);
  d->init();
}

// Needs the complete private class to delete d_ptr, so it is defaulted here and not in the header.
qTarnelSettingsInternationalizationPanel::~qTarnelSettingsInternationalizationPanel() = default;

// The translations are loaded at start-up: nothing changes while running.
void qTarnelSettingsInternationalizationPanel::enableInternationalization(bool value)
{
  Q_UNUSED(value);
}
