#ifndef qTarnelSettingsExtensionsPanel_h
#define qTarnelSettingsExtensionsPanel_h

#include "qTarnelBaseQTGUIExport.h"

#include <ctkSettingsPanel.h>

#include <QScopedPointer>

class qTarnelSettingsExtensionsPanelPrivate;

/// \brief The "Extensions" page of the settings: manager on or off, the
/// automatic update switches, the catalogue addresses and the install folder.
class QTARNELBASEQTGUI_EXPORT qTarnelSettingsExtensionsPanel : public ctkSettingsPanel
{
  Q_OBJECT
public:
  explicit qTarnelSettingsExtensionsPanel(QWidget* parent = nullptr);
  ~qTarnelSettingsExtensionsPanel() override;

  /// Default address of the catalogue's REST server and of its web site.
  static QString defaultServerUrl();
  static QString defaultFrontendServerUrl();

signals:
  void extensionsServerUrlChanged(const QString& url);
  void extensionsFrontendServerUrlChanged(const QString& url);
  void extensionsAutoUpdateSettingsChanged();

protected slots:
  void onExtensionsManagerEnabled(bool value);
  void onExtensionsPathChanged(const QString& path);
  void updateAutoUpdateWidgetsFromModel();

protected:
  QScopedPointer<qTarnelSettingsExtensionsPanelPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelSettingsExtensionsPanel);
  Q_DISABLE_COPY(qTarnelSettingsExtensionsPanel);
};

#endif
