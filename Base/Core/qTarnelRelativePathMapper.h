#ifndef qTarnelRelativePathMapper_h
#define qTarnelRelativePathMapper_h

#include "qTarnelBaseQTCoreExport.h"

#include <QObject>
#include <QScopedPointer>
#include <QStringList>

class qTarnelRelativePathMapperPrivate;

/// \brief Exposes a path (or path-list) property of its parent in plain and
/// home-relative form.
///
/// Settings panels bind relativePath/relativePaths to a settings key, so that
/// folders inside the application home are stored relative to it.
class QTARNELBASEQTCORE_EXPORT qTarnelRelativePathMapper : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QByteArray propertyName READ propertyName)
  Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
  Q_PROPERTY(QStringList paths READ paths WRITE setPaths NOTIFY pathsChanged)
  Q_PROPERTY(QString relativePath READ relativePath WRITE setRelativePath NOTIFY relativePathChanged STORED false)
  Q_PROPERTY(
    QStringList relativePaths READ relativePaths WRITE setRelativePaths NOTIFY relativePathsChanged STORED false)

public:
  typedef QObject Superclass;
  /// \a property names the target's property; \a signal is its change signal
  /// as SIGNAL() writes it, or empty.
  qTarnelRelativePathMapper(QObject* targetObject, const QByteArray& property, const QByteArray& signal);
  ~qTarnelRelativePathMapper() override;

  QObject* targetObject() const;
  QByteArray propertyName() const;

  QString path() const;
  QStringList paths() const;
  QString relativePath() const;
  QStringList relativePaths() const;

signals:
  void pathChanged(QString path);
  void pathsChanged(QStringList paths);
  void relativePathChanged(QString path);
  void relativePathsChanged(QStringList paths);

public slots:
  void setPath(const QString& path);
  void setPaths(const QStringList& paths);
  void setRelativePath(const QString& path);
  void setRelativePaths(const QStringList& paths);

protected slots:
  void emitPathChanged();
  void emitPathsChanged();

protected:
  QScopedPointer<qTarnelRelativePathMapperPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelRelativePathMapper);
  Q_DISABLE_COPY(qTarnelRelativePathMapper);
};

#endif
