/*
 * Ties the controls of the segmentations settings page to stored settings and to the segmentations
 * logic. init() gives the controls their default states, registers them as settings properties and
 * then connects them to the slots. Surface smoothing and overwrite mode are handed to the logic on
 * each change and again when the application has started; automatic opacities and terminology use
 * are only stored. The default terminology entry is a property of the panel itself, held as a
 * serialized string and shown in short form on its button.
 */
#include "qTarnelSegmentationsSettingsPanel.h"

#include "ui_qTarnelSegmentationsSettingsPanel.h"

#include <vtkTarnelSegmentationsModuleLogic.h>

#include <vtkTarnelTerminologiesModuleLogic.h>
#include <vtkTarnelTerminologyCategory.h>
#include <vtkTarnelTerminologyEntry.h>
#include <vtkTarnelTerminologyType.h>

#include <qTarnelTerminologySelectorDialog.h>

#include <qTarnelApplication.h>

#include <vtkKSDLSegmentEditorNode.h>

#include <ctkSettingsDialog.h>

#include <vtkNew.h>
#include <vtkWeakPointer.h>

#include <QDebug>
#include <QSettings>

//-----------------------------------------------------------------------------
class qTarnelSegmentationsSettingsPanelPrivate : public Ui_qTarnelSegmentationsSettingsPanel
{
  Q_DECLARE_PUBLIC(qTarnelSegmentationsSettingsPanel);

protected:
  // Set from a reference, so it is not null; the panel owns this object and outlives its use.
  qTarnelSegmentationsSettingsPanel* const q_ptr;

public:
  explicit qTarnelSegmentationsSettingsPanelPrivate(qTarnelSegmentationsSettingsPanel& object)
    : q_ptr(&object)
  {
  }
  void init();

  // The entry in serialized form, as it goes to the settings; empty until one is set.
  QString DefaultTerminologyEntry;
  // Weak pointers: the panel does not keep the logics alive, and the pointers turn null when a
  // logic is deleted. The slots therefore test them before each use.
  vtkWeakPointer<vtkTarnelSegmentationsModuleLogic> SegmentationsLogic;
  vtkWeakPointer<vtkTarnelTerminologiesModuleLogic> TerminologiesLogic;
};

//-----------------------------------------------------------------------------
void qTarnelSegmentationsSettingsPanelPrivate::init()
{
  Q_Q(qTarnelSegmentationsSettingsPanel);
  this->setupUi(q);

  qTarnelCoreApplication* coreApp = qTarnelCoreApplication::application();
  // Looked up before the properties are registered, because setDefaultTerminologyEntry() needs it
  // to show a stored entry as text. When it is missing the page still works, but the terminology
  // entry cannot be edited.
  this->TerminologiesLogic =
    coreApp ? vtkTarnelTerminologiesModuleLogic::SafeDownCast(coreApp->moduleLogic("Terminologies")) : nullptr;
  if (!this->TerminologiesLogic)
  {
    qCritical() << Q_FUNC_INFO << ": Terminologies logic is not found";
  }

  // The settings of the dialog the page is shown in, else the user settings.
  qTarnelApplication* app = qTarnelApplication::application();
  // Stays null when the application object is not a qTarnelApplication.
  QSettings* settings = nullptr;
  if (app)
  {
    settings = app->settingsDialog() && app->settingsDialog()->settings() ? app->settingsDialog()->settings()
                                                                          : app->userSettings();
  }

  // The control states at registration are the defaults.
  this->AutoOpacitiesCheckBox->setChecked(true);
  this->SurfaceSmoothingCheckBox->setChecked(true);
  this->UseTerminologyCheckBox->setChecked(true);
  q->registerProperty("Segmentations/AutoOpacities", this->AutoOpacitiesCheckBox, "checked", SIGNAL(toggled(bool)),
    qTarnelSegmentationsSettingsPanel::tr("Automatically set opacities of the segments based on which contains "
                                          "which, so that no segment obscures another"),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty("Segmentations/DefaultSurfaceSmoothing", this->SurfaceSmoothingCheckBox, "checked",
    SIGNAL(toggled(bool)),
    qTarnelSegmentationsSettingsPanel::tr("Enable closed surface representation smoothing by default"),
    ctkSettingsPanel::OptionNone, settings);
  q->registerProperty("Segmentations/UseTerminologySelector", this->UseTerminologyCheckBox, "checked",
    SIGNAL(toggled(bool)), qTarnelSegmentationsSettingsPanel::tr("Use standard terminology for segments"),
    ctkSettingsPanel::OptionNone, settings);
  // Here the registered object is the panel, not a control: the value passes through
  // defaultTerminologyEntry() and its setter, and the signal tells that it has changed.
  q->registerProperty("Segmentations/DefaultTerminologyEntry", q, "defaultTerminologyEntry",
    SIGNAL(defaultTerminologyEntryChanged(QString)), qTarnelSegmentationsSettingsPanel::tr("Default terminology entry"),
    ctkSettingsPanel::OptionNone, settings);

  // The user data is what gets stored, as a string, and not the label, so a setting stays valid
  // when the language changes. The items have to be present before registration for a stored value
  // to find its item.
  this->AllowEditingHiddenSegmentComboBox->addItem(qTarnelSegmentationsSettingsPanel::tr("Ask user"), -1);
  this->AllowEditingHiddenSegmentComboBox->addItem(qTarnelSegmentationsSettingsPanel::tr("Always make visible"), 16384);
  this->AllowEditingHiddenSegmentComboBox->addItem(qTarnelSegmentationsSettingsPanel::tr("Always allow"), 65536);
  q->registerProperty("Segmentations/ConfirmEditHiddenSegment", this->AllowEditingHiddenSegmentComboBox,
    "currentUserDataAsString", SIGNAL(currentIndexChanged(int)), QString(), ctkSettingsPanel::OptionNone, settings);

  // The data strings are what setDefaultOverwriteMode() hands to ConvertOverwriteModeFromString(),
  // so a new item needs a string known to that function.
  this->DefaultOverwriteModeComboBox->addItem(qTarnelSegmentationsSettingsPanel::tr("Overwrite all"),
    QString("OverwriteAllSegments"));
  this->DefaultOverwriteModeComboBox->addItem(qTarnelSegmentationsSettingsPanel::tr("Overwrite visible"),
    QString("OverwriteVisibleSegments"));
  this->DefaultOverwriteModeComboBox->addItem(qTarnelSegmentationsSettingsPanel::tr("Allow overlap"),
    QString("OverwriteNone"));
  q->registerProperty("Segmentations/DefaultOverwriteMode", this->DefaultOverwriteModeComboBox,
    "currentUserDataAsString", SIGNAL(currentIndexChanged(int)), QString(), ctkSettingsPanel::OptionNone, settings);

  // Connected after registration, so setting the defaults above does not run the slots.
  QObject::connect(this->AutoOpacitiesCheckBox, SIGNAL(toggled(bool)), q, SLOT(setAutoOpacities(bool)));
  QObject::connect(this->SurfaceSmoothingCheckBox, SIGNAL(toggled(bool)), q, SLOT(setDefaultSurfaceSmoothing(bool)));
  QObject::connect(this->UseTerminologyCheckBox, SIGNAL(toggled(bool)), q, SLOT(setUseTerminology(bool)));
  QObject::connect(this->EditDefaultTerminologyEntryPushButton, SIGNAL(clicked()), q,
    SLOT(onEditDefaultTerminologyEntry()));
  // Passes on the item's data, not its index or label: "Overwrite visible" sends
  // "OverwriteVisibleSegments". With q as context the connection ends with the panel.
  QObject::connect(this->DefaultOverwriteModeComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), q,
    [this, q](
      int index) { q->setDefaultOverwriteMode(this->DefaultOverwriteModeComboBox->itemData(index).toString()); });
  if (app)
  {
    // The logic is not yet set while init() runs, so the values present at construction cannot
    // reach it then. These two calls deliver them once startup is complete.
    QObject::connect(app, SIGNAL(startupCompleted()), q, SLOT(updateDefaultSegmentationNodeFromWidget()));
    QObject::connect(app, SIGNAL(startupCompleted()), q, SLOT(updateDefaultOverwriteModeFromWidget()));
  }
}

//-----------------------------------------------------------------------------
qTarnelSegmentationsSettingsPanel::qTarnelSegmentationsSettingsPanel(QWidget* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelSegmentationsSettingsPanelPrivate(*this))
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  // Runs in the constructor body, when d_ptr is already set, because the panel's own setters and
  // getters go through d_ptr and can be called during registration.
  d->init();
}

qTarnelSegmentationsSettingsPanel::~qTarnelSegmentationsSettingsPanel() = default;

//-----------------------------------------------------------------------------
vtkTarnelSegmentationsModuleLogic* qTarnelSegmentationsSettingsPanel::segmentationsLogic() const
{
  Q_D(const qTarnelSegmentationsSettingsPanel);
  return d->SegmentationsLogic;
}

void qTarnelSegmentationsSettingsPanel::setSegmentationsLogic(vtkTarnelSegmentationsModuleLogic* logic)
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  // Only stores the pointer. Smoothing and overwrite mode reach a newly set logic with the next
  // change of their controls or at the end of startup.
  d->SegmentationsLogic = logic;
}

QString qTarnelSegmentationsSettingsPanel::defaultTerminologyEntry() const
{
  Q_D(const qTarnelSegmentationsSettingsPanel);
  return d->DefaultTerminologyEntry;
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsSettingsPanel::setAutoOpacities(bool on)
{
  // Read from the settings by the segmentation reader's options.
  Q_UNUSED(on);
}

void qTarnelSegmentationsSettingsPanel::setUseTerminology(bool on)
{
  // Read from the settings by the segment tables.
  Q_UNUSED(on);
}

void qTarnelSegmentationsSettingsPanel::setDefaultSurfaceSmoothing(bool on)
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  if (d->SegmentationsLogic)
  {
    d->SegmentationsLogic->SetDefaultSurfaceSmoothingEnabled(on);
  }
}

void qTarnelSegmentationsSettingsPanel::updateDefaultSegmentationNodeFromWidget()
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  if (d->SegmentationsLogic)
  {
    // Does the same as setDefaultSurfaceSmoothing(), but reads the check box, since
    // startupCompleted() carries no value.
    d->SegmentationsLogic->SetDefaultSurfaceSmoothingEnabled(d->SurfaceSmoothingCheckBox->isChecked());
  }
}

void qTarnelSegmentationsSettingsPanel::setDefaultOverwriteMode(QString mode)
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  if (d->SegmentationsLogic)
  {
    // The logic takes the mode as the segment editor node's value, hence the conversion from the
    // stored string.
    d->SegmentationsLogic->SetDefaultOverwriteMode(
      vtkKSDLSegmentEditorNode::ConvertOverwriteModeFromString(mode.toUtf8().constData()));
  }
}

void qTarnelSegmentationsSettingsPanel::updateDefaultOverwriteModeFromWidget()
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  this->setDefaultOverwriteMode(d->DefaultOverwriteModeComboBox->currentData().toString());
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsSettingsPanel::setDefaultTerminologyEntry(QString entry)
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  // Emits no change signal, so restoring a stored entry does not report it as a new edit;
  // onEditDefaultTerminologyEntry() emits it for the user's choice.
  d->DefaultTerminologyEntry = entry;
  // Remains the button text when the entry is empty, cannot be deserialized or there is no
  // terminologies logic.
  QString text = tr("(set)");
  if (d->TerminologiesLogic && !entry.isEmpty())
  {
    vtkNew<vtkTarnelTerminologyEntry> terminologyEntry;
    if (vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(entry.toUtf8().constData(), terminologyEntry))
    {
      // A missing code or meaning shows as "?": a category "Tissue" without a type gives
      // "Tissue/?".
      auto meaning = [](vtkCodedEntry* coded) {
        return coded && coded->GetCodeMeaning() ? QString::fromUtf8(coded->GetCodeMeaning()) : QString("?");
      };
      text = meaning(terminologyEntry->GetCategoryObject()) + "/" + meaning(terminologyEntry->GetTypeObject());
    }
  }
  d->EditDefaultTerminologyEntryPushButton->setText(text);
}

void qTarnelSegmentationsSettingsPanel::onEditDefaultTerminologyEntry()
{
  Q_D(qTarnelSegmentationsSettingsPanel);
  if (!d->TerminologiesLogic)
  {
    return;
  }
  vtkNew<vtkTarnelTerminologyEntry> terminologyEntry;
  // The result is not tested: with an empty or unreadable entry the dialog still opens, so that
  // the user can choose one.
  vtkTarnelTerminologiesModuleLogic::DeserializeTerminologyEntry(d->DefaultTerminologyEntry.toUtf8().constData(),
    terminologyEntry);
  // Cancelling keeps the entry, the button text and the stored setting as they were.
  if (!qTarnelTerminologySelectorDialog::getTerminology(terminologyEntry, this))
  {
    return;
  }
  this->setDefaultTerminologyEntry(
    QString::fromStdString(vtkTarnelTerminologiesModuleLogic::SerializeTerminologyEntry(terminologyEntry)));
  // Comes after the setter because whoever handles the signal may read the property, which by then
  // has to hold the new entry. Without the signal the choice would not be noticed by the settings.
  emit defaultTerminologyEntryChanged(d->DefaultTerminologyEntry);
}
