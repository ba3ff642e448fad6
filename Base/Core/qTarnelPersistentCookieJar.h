#ifndef qTarnelPersistentCookieJar_h
#define qTarnelPersistentCookieJar_h

#include "qTarnelBaseQTCoreExport.h"

#include <QNetworkCookieJar>
#include <QScopedPointer>

class qTarnelPersistentCookieJarPrivate;

/// \brief Cookie jar that keeps its cookies in an INI file across runs.
///
/// The file ("cookies.ini" next to the user settings file by default) holds
/// one group per cookie domain; each cookie is stored in full (value, domain,
/// path, expiry, secure and http-only flags) so that Qt's checks still apply
/// when it is read back: a cookie is only sent to the hosts and paths it was
/// set for, a secure cookie only over https, and expired cookies are dropped.
/// The file is readable and writable by its owner only (mode 0600).
class QTARNELBASEQTCORE_EXPORT qTarnelPersistentCookieJar : public QNetworkCookieJar
{
public:
  typedef QNetworkCookieJar Superclass;
  explicit qTarnelPersistentCookieJar(QObject* parent = nullptr);
  ~qTarnelPersistentCookieJar() override;

  QString filePath() const;
  void setFilePath(const QString& filePath);

  QList<QNetworkCookie> cookiesForUrl(const QUrl& url) const override;
  bool setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url) override;

protected:
  QScopedPointer<qTarnelPersistentCookieJarPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelPersistentCookieJar);
  Q_DISABLE_COPY(qTarnelPersistentCookieJar);
};

#endif
