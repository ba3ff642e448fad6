#ifndef qTarnelApplicationUpdateManager_h
#define qTarnelApplicationUpdateManager_h

#include "qTarnelBaseQTCoreExport.h"

#include <QDateTime>
#include <QObject>
#include <QScopedPointer>
#include <QUrl>
#include <QUuid>

class qTarnelApplicationUpdateManagerPrivate;

/// \brief Finds out whether a newer release of the application exists.
///
/// The latest release found by a previous check is kept in the user settings
/// ("ApplicationUpdate/..."), keyed to the server address that produced it.
/// Without a server address ("ApplicationUpdate/ServerUrl") no query is made:
/// checkForUpdate() only recomputes availability from what is stored.
class QTARNELBASEQTCORE_EXPORT qTarnelApplicationUpdateManager : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString tarnelRevision READ tarnelRevision)
  Q_PROPERTY(QString tarnelOs READ tarnelOs)
  Q_PROPERTY(QString tarnelArch READ tarnelArch)
  Q_PROPERTY(bool autoUpdateCheck READ autoUpdateCheck WRITE setAutoUpdateCheck NOTIFY autoUpdateCheckChanged)
  Q_PROPERTY(bool isUpdateAvailable READ isUpdateAvailable)
  Q_PROPERTY(QString latestReleaseVersion READ latestReleaseVersion)
  Q_PROPERTY(QUrl applicationDownloadPageUrl READ applicationDownloadPageUrl)

public:
  typedef QObject Superclass;
  explicit qTarnelApplicationUpdateManager(QObject* parent = nullptr);
  ~qTarnelApplicationUpdateManager() override;

  /// Starts a release query when forced or due and none is running. Returns
  /// false when no server address is configured.
  bool checkForUpdate(bool force, bool waitForCompletion);

  void setTarnelRequirements(const QString& revision, const QString& os, const QString& arch);
  QString tarnelRevision() const;
  QString tarnelOs() const;
  QString tarnelArch() const;
  QString latestReleaseVersion() const;
  QString latestReleaseRevision() const;
  bool autoUpdateCheck() const;
  bool isUpdateAvailable() const;
  QDateTime lastUpdateCheckTime() const;
  QUrl applicationDownloadPageUrl() const;
  Q_INVOKABLE QUrl serverUrl() const;

  /// "ApplicationUpdates/Enabled" of the user settings, default true.
  static bool isApplicationUpdateEnabled();

signals:
  void updateAvailable(bool isAvailable);
  void updateCheckCompleted(bool success);
  void tarnelRequirementsChanged(const QString& revision, const QString& os, const QString& arch);
  void autoUpdateCheckChanged();

public slots:
  /// checkForUpdate(false, false).
  void checkForUpdate();
  void setAutoUpdateCheck(bool enable);

protected slots:
  bool onReleaseInfoQueryFinished(const QUuid& requestId);
  void refreshUpdateAvailable();

protected:
  QScopedPointer<qTarnelApplicationUpdateManagerPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelApplicationUpdateManager);
  Q_DISABLE_COPY(qTarnelApplicationUpdateManager);
};

#endif
