#ifndef qTarnelSettingsPythonPanel_h
#define qTarnelSettingsPythonPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

#include <QFont>

class qTarnelSettingsPythonPanelPrivate;

/// \brief The "Python" page of the settings dialog: the editor of .py files,
/// whether the console is docked, the console's font and the lowest level of
/// log messages the console shows.
///
/// Font and log level act at once; docking is read when the main window is
/// built (restart required).
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsPythonPanel : public ctkSettingsPanel
{
  Q_OBJECT
  Q_PROPERTY(QString consoleLogLevel READ consoleLogLevel WRITE setConsoleLogLevel NOTIFY consoleLogLevelChanged)
public:
  typedef ctkSettingsPanel Superclass;
  explicit qTarnelSettingsPythonPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsPythonPanel() override;

  QString consoleLogLevel() const;

signals:
  void consoleLogLevelChanged(const QString& levelStr);

public slots:
  /// Selects the level named exactly \a levelStr, or the warning level.
  void setConsoleLogLevel(const QString& levelStr);
  /// Adds a non-empty editor path to the editor history, then applies.
  void applySettings() override;

protected slots:
  void onFontChanged(QFont font);
  void onConsoleLogLevelChanged(const QString& levelStr);

protected:
  QScopedPointer<qTarnelSettingsPythonPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsPythonPanel);
  Q_DISABLE_COPY(qTarnelSettingsPythonPanel);
};

#endif
