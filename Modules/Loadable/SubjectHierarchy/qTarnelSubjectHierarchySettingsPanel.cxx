/*
 * Builds a settings page of six check boxes and ties them to keys in a settings store. The
 * constructor does the work in a fixed order: create the form, set the default check states,
 * choose the store, register the properties, then connect the slots. After that the base class
 * carries values between the check boxes and the store, so the slots ignore their argument.
 */
#include "qTarnelSubjectHierarchySettingsPanel.h"

#include "ui_qTarnelSubjectHierarchySettingsPanel.h"

#include <qTarnelApplication.h>

#include <ctkSettingsDialog.h>

#include <QSettings>

//-----------------------------------------------------------------------------
class qTarnelSubjectHierarchySettingsPanelPrivate : public Ui_qTarnelSubjectHierarchySettingsPanel
{
};

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchySettingsPanel::qTarnelSubjectHierarchySettingsPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSubjectHierarchySettingsPanelPrivate)
{
  Q_D(qTarnelSubjectHierarchySettingsPanel);
  d->setupUi(this);

  // The check states just before registration are the defaults.
  d->AutoDeleteSubjectHierarchyChildrenEnabledCheckBox->setChecked(false);
  // Changing a state here changes what users without a stored value get. By default the patient
  // item name includes the ID but not the birth date, and the study item name includes the date
  // but not the ID.
  d->PatientIDTagCheckBox->setChecked(true);
  d->PatientBirthDateTagCheckBox->setChecked(false);
  d->StudyIDTagCheckBox->setChecked(false);
  d->StudyDateTagCheckBox->setChecked(true);
  d->UseTerminologyCheckBox->setChecked(true);

  // The settings the plug-in handler reads: those of the settings dialog,
  // else the user settings.
  qTarnelApplication* app = qTarnelApplication::application();
  // Stays null when there is no application object, and registerProperty() is then given null in
  // place of a store.
  QSettings* settings = nullptr;
  if (app)
  {
    // The dialog and its settings are both tested, since either may be null; in both cases the
    // user settings are taken.
    settings = app->settingsDialog() && app->settingsDialog()->settings() ? app->settingsDialog()->settings()
                                                                          : app->userSettings();
  }
  // One row per setting, so that all six are registered in the same way by the loop below. The
  // check boxes come from the form, so setupUi() must have run before this table is filled.
  const struct
  {
    // The name under which the value is stored. Renaming a key here leaves values saved under the
    // old name unread, and whatever else reads the key has to change with it.
    const char* Key;
    QCheckBox* CheckBox;
    const char* Description;
  } properties[] = {
    { "SubjectHierarchy/AutoDeleteSubjectHierarchyChildren", d->AutoDeleteSubjectHierarchyChildrenEnabledCheckBox,
      "Enable/disable automatic subject hierarchy children deletion" },
    { "SubjectHierarchy/DisplayPatientIDInSubjectHierarchyItemName", d->PatientIDTagCheckBox,
      "Include patient ID in the name of the patient item" },
    { "SubjectHierarchy/DisplayPatientBirthDateInSubjectHierarchyItemName", d->PatientBirthDateTagCheckBox,
      "Include patient birth date in the name of the patient item" },
    { "SubjectHierarchy/DisplayStudyIDInSubjectHierarchyItemName", d->StudyIDTagCheckBox,
      "Include study ID in the name of the study item" },
    { "SubjectHierarchy/DisplayStudyDateInSubjectHierarchyItemName", d->StudyDateTagCheckBox,
      "Include study date in the name of the study item" },
    { "SubjectHierarchy/UseTerminologySelector", d->UseTerminologyCheckBox,
      "Use standard terminology for color selection" },
  };
  for (const auto& property : properties)
  {
    // The base class reads and writes the "checked" property by name and learns of changes through
    // toggled(bool), hence the string-based SIGNAL() form here, unlike the typed connections
    // below.
    this->registerProperty(property.Key, property.CheckBox, "checked", SIGNAL(toggled(bool)), tr(property.Description),
      ctkSettingsPanel::OptionNone, settings);
  }

  // Connected after registration, so a check box that changes state while its property is being
  // registered does not call these slots.
  connect(d->AutoDeleteSubjectHierarchyChildrenEnabledCheckBox, &QCheckBox::toggled, this,
    &qTarnelSubjectHierarchySettingsPanel::setAutoDeleteSubjectHierarchyChildrenEnabled);
  connect(d->PatientIDTagCheckBox, &QCheckBox::toggled, this,
    &qTarnelSubjectHierarchySettingsPanel::setDisplayPatientIDEnabled);
  connect(d->PatientBirthDateTagCheckBox, &QCheckBox::toggled, this,
    &qTarnelSubjectHierarchySettingsPanel::setDisplayPatientBirthDateEnabled);
  connect(d->StudyIDTagCheckBox, &QCheckBox::toggled, this,
    &qTarnelSubjectHierarchySettingsPanel::setDisplayStudyIDEnabled);
  connect(d->StudyDateTagCheckBox, &QCheckBox::toggled, this,
    &qTarnelSubjectHierarchySettingsPanel::setDisplayStudyDateEnabled);
  connect(d->UseTerminologyCheckBox, &QCheckBox::toggled, this,
    &qTarnelSubjectHierarchySettingsPanel::setUseTerminology);
}

//-----------------------------------------------------------------------------
qTarnelSubjectHierarchySettingsPanel::~qTarnelSubjectHierarchySettingsPanel() = default;

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySettingsPanel::setAutoDeleteSubjectHierarchyChildrenEnabled(bool on)
{
  Q_UNUSED(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySettingsPanel::setDisplayPatientIDEnabled(bool on)
{
  Q_UNUSED(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySettingsPanel::setDisplayPatientBirthDateEnabled(bool on)
{
  Q_UNUSED(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySettingsPanel::setDisplayStudyIDEnabled(bool on)
{
  Q_UNUSED(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySettingsPanel::setDisplayStudyDateEnabled(bool on)
{
  Q_UNUSED(on);
}

//-----------------------------------------------------------------------------
void qTarnelSubjectHierarchySettingsPanel::setUseTerminology(bool on)
{
  Q_UNUSED(on);
}
