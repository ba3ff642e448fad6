#ifndef ctkSettingsDialog_h
#define ctkSettingsDialog_h

#include "ctkWidgetsExport.h"

#include <QDialog>
#include <QScopedPointer>

class QAbstractButton;
class QSettings;
class QTreeWidgetItem;
class ctkSettingsPanel;
class ctkSettingsDialogPrivate;

/// \brief A dialog listing settings panels by title in a tree.
///
/// OK applies every panel; when a changed setting requires a restart, the
/// labels of those settings are shown and restartRequested() is emitted if
/// the user agrees. Cancel and Reset go back to the last applied values.
class CTKWIDGETS_EXPORT ctkSettingsDialog : public QDialog
{
  Q_OBJECT
  Q_PROPERTY(bool resetButton READ resetButton WRITE setResetButton)

public:
  explicit ctkSettingsDialog(QWidget* parent = nullptr);
  ~ctkSettingsDialog() override;

  QSettings* settings() const;
  /// Given to every panel, present and future.
  void setSettings(QSettings* settings);

  /// Adds panel under parentPanel (top level when null); the dialog owns it.
  void addPanel(ctkSettingsPanel* panel, ctkSettingsPanel* parentPanel = nullptr);
  void addPanel(const QString& label, ctkSettingsPanel* panel, ctkSettingsPanel* parentPanel = nullptr);
  void addPanel(const QString& label, const QIcon& icon, ctkSettingsPanel* panel,
    ctkSettingsPanel* parentPanel = nullptr);

  /// The panel titled label, null when none.
  ctkSettingsPanel* panel(const QString& label) const;
  ctkSettingsPanel* currentPanel() const;
  QList<ctkSettingsPanel*> panels() const;

  bool resetButton() const;
  void setResetButton(bool show);

  /// The labels of the changed settings that require a restart.
  QStringList changedRestartRequiredLabels() const;

  QSize minimumSizeHint() const override;

public Q_SLOTS:
  void setCurrentPanel(ctkSettingsPanel* panel);
  void setCurrentPanel(const QString& label);
  void applySettings();
  void resetSettings();
  void restoreDefaultSettings();
  void reloadSettings();
  void accept() override;
  void reject() override;

Q_SIGNALS:
  void settingChanged(const QString& key, const QVariant& value);
  void restartRequested();

protected Q_SLOTS:
  void onSettingChanged(const QString& key, const QVariant& value);
  void onCurrentItemChanged(QTreeWidgetItem* currentItem, QTreeWidgetItem* previous);
  void onDialogButtonClicked(QAbstractButton* button);

protected:
  /// Asks whether to restart now for the listed settings; true to restart.
  /// Runs a modal question; subclasses may answer differently.
  virtual bool confirmRestart(const QStringList& settingLabels);

  /// The dialog opens within the screen it is shown on: a page taller than
  /// the screen scrolls inside the dialog.
  void showEvent(QShowEvent* event) override;

  QScopedPointer<ctkSettingsDialogPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(ctkSettingsDialog)
  Q_DISABLE_COPY(ctkSettingsDialog)
};

#endif
