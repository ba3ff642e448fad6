#include "qTarnelPersistentCookieJar.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkCookie>
#include <QSettings>
#include <QUrl>

namespace
{
const QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

class qTarnelPersistentCookieJarPrivate
{
public:
  QString FilePath;

  /// Every stored cookie that has not expired.
  QList<QNetworkCookie> load() const;
  /// Replaces the file's content by \a cookies; false when it cannot be written.
  bool save(const QList<QNetworkCookie>& cookies) const;
  static QString cookieKey(const QNetworkCookie& cookie);
};

QString qTarnelPersistentCookieJarPrivate::cookieKey(const QNetworkCookie& cookie)
{
  // Name and path identify a cookie inside its domain; percent-encoding keeps
  // "/" and other separators out of the settings key.
  return QString::fromLatin1((cookie.name() + ';' + cookie.path().toUtf8()).toPercentEncoding());
}

QList<QNetworkCookie> qTarnelPersistentCookieJarPrivate::load() const
{
  QList<QNetworkCookie> cookies;
  if (this->FilePath.isEmpty() || !QFileInfo(this->FilePath).isFile())
  {
    return cookies;
  }
  QSettings settings(this->FilePath, QSettings::IniFormat);
  const QDateTime now = QDateTime::currentDateTimeUtc();
  for (const QString& group : settings.childGroups())
  {
    settings.beginGroup(group);
    for (const QString& key : settings.childKeys())
    {
      const QList<QNetworkCookie> parsed = QNetworkCookie::parseCookies(settings.value(key).toByteArray());
      for (const QNetworkCookie& cookie : parsed)
      {
        if (!cookie.isSessionCookie() && cookie.expirationDate() < now)
        {
          continue;
        }
        cookies << cookie;
      }
    }
    settings.endGroup();
  }
  return cookies;
}

bool qTarnelPersistentCookieJarPrivate::save(const QList<QNetworkCookie>& cookies) const
{
  if (this->FilePath.isEmpty())
  {
    return false;
  }
  const QFileInfo fileInfo(this->FilePath);
  if (!QDir().mkpath(fileInfo.absolutePath()))
  {
    qWarning() << "qTarnelPersistentCookieJar: failed to create folder" << fileInfo.absolutePath();
    return false;
  }
  // Create the file private to its owner before anything is written to it.
  if (!fileInfo.exists())
  {
    QFile file(this->FilePath);
    if (!file.open(QIODevice::WriteOnly))
    {
      return false;
    }
    file.close();
  }
  if (!QFile::setPermissions(this->FilePath, OwnerOnly))
  {
    return false;
  }
  {
    QSettings settings(this->FilePath, QSettings::IniFormat);
    settings.clear();
    for (const QNetworkCookie& cookie : cookies)
    {
      settings.beginGroup(QString::fromLatin1(cookie.domain().toUtf8().toPercentEncoding()));
      settings.setValue(cookieKey(cookie), cookie.toRawForm(QNetworkCookie::Full));
      settings.endGroup();
    }
    settings.sync();
    if (settings.status() != QSettings::NoError)
    {
      return false;
    }
  }
  return QFile::setPermissions(this->FilePath, OwnerOnly);
}

qTarnelPersistentCookieJar::qTarnelPersistentCookieJar(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelPersistentCookieJarPrivate)
{
  Q_D(qTarnelPersistentCookieJar);
  const QSettings::Format previousFormat = QSettings::defaultFormat();
  QSettings::setDefaultFormat(QSettings::IniFormat);
  {
    QSettings settings;
    d->FilePath = QFileInfo(settings.fileName()).dir().filePath("cookies.ini");
  }
  QSettings::setDefaultFormat(previousFormat);
}

qTarnelPersistentCookieJar::~qTarnelPersistentCookieJar() = default;

QString qTarnelPersistentCookieJar::filePath() const
{
  Q_D(const qTarnelPersistentCookieJar);
  return d->FilePath;
}

void qTarnelPersistentCookieJar::setFilePath(const QString& filePath)
{
  Q_D(qTarnelPersistentCookieJar);
  d->FilePath = filePath;
}

QList<QNetworkCookie> qTarnelPersistentCookieJar::cookiesForUrl(const QUrl& url) const
{
  Q_D(const qTarnelPersistentCookieJar);
  // The file is the store: load it into the base jar, whose own matching
  // (domain, path, secure flag, expiry) decides what is sent.
  qTarnelPersistentCookieJar* self = const_cast<qTarnelPersistentCookieJar*>(this);
  self->setAllCookies(d->load());
  return Superclass::cookiesForUrl(url);
}

bool qTarnelPersistentCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookieList, const QUrl& url)
{
  Q_D(qTarnelPersistentCookieJar);
  this->setAllCookies(d->load());
  // The base jar validates each cookie against the URL (domain, path) and
  // removes cookies that arrive already expired.
  const bool accepted = Superclass::setCookiesFromUrl(cookieList, url);
  if (!d->save(this->allCookies()))
  {
    qWarning() << "qTarnelPersistentCookieJar::setCookiesFromUrl failed: cannot write" << d->FilePath;
    return false;
  }
  return accepted || cookieList.isEmpty();
}
