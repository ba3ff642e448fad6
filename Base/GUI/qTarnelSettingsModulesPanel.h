#ifndef qTarnelSettingsModulesPanel_h
#define qTarnelSettingsModulesPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

#include <QStringList>

class qTarnelSettingsModulesPanelPrivate;

/// \brief The "Modules" page of the settings dialog: module kinds to skip,
/// modules to load or ignore, hidden modules, the temporary folder,
/// additional module folders, the home module and the favourite modules.
///
/// The additional folders and the modules to ignore require a restart; the
/// skip switches act at the next start through the command-line options of
/// the same names.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsModulesPanel : public ctkSettingsPanel
{
  Q_OBJECT
  Q_PROPERTY(QStringList modulesToAlwaysIgnore READ modulesToAlwaysIgnore WRITE setModulesToAlwaysIgnore NOTIFY
      modulesToAlwaysIgnoreChanged)
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsModulesPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsModulesPanel() override;

  /// The modules ignored at every start (those ignored only through the
  /// command line of this run are not in it).
  QStringList modulesToAlwaysIgnore() const;

signals:
  void modulesToAlwaysIgnoreChanged(const QStringList& modules);
  void favoriteModulesChanged();

public slots:
  void setModulesToAlwaysIgnore(const QStringList& modules);

protected slots:
  void onHomeModuleChanged(const QString& name);
  void onTemporaryPathChanged(const QString& path);
  void onShowHiddenModulesChanged(bool show);
  void onAdditionalModulePathsChanged();
  void onAddModulesAdditionalPathClicked();
  void onRemoveModulesAdditionalPathClicked();

protected:
  QScopedPointer<qTarnelSettingsModulesPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsModulesPanel);
  Q_DISABLE_COPY(qTarnelSettingsModulesPanel);
};

#endif
