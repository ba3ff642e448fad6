/*
 * Presents a property of the parent object as a path, without keeping a copy: getters read the
 * property and setters write it, so the target stays the only store. The relative variants convert
 * through the application object on the way in and out, and pass paths unchanged when there is
 * none. Changes made on the target arrive through the signal connected in the constructor, and
 * both forms are then emitted.
 */
#include "qTarnelRelativePathMapper.h"

#include "qTarnelCoreApplication.h"

#include <QVariant>

class qTarnelRelativePathMapperPrivate
{
public:
  QByteArray PropertyName;
};

qTarnelRelativePathMapper::qTarnelRelativePathMapper(QObject* targetObject, const QByteArray& property,
  const QByteArray& signal)
  : Superclass(targetObject)
  , d_ptr(new qTarnelRelativePathMapperPrivate)
{
  Q_D(qTarnelRelativePathMapper);
  d->PropertyName = property;
  if (targetObject && !signal.isEmpty())
  {
    // The type is examined once, here. A property that does not exist gives an invalid value with
    // no type name, and so takes the single-path branch.
    const QVariant value = targetObject->property(property.constData());
    if (QString(value.typeName()) == "QStringList")
    {
      // The signal is known only by its text at run time, hence the string-based connect. The slot
      // takes no arguments, so it fits a signal with any parameters.
      connect(targetObject, signal.constData(), this, SLOT(emitPathsChanged()));
    }
    else
    {
      connect(targetObject, signal.constData(), this, SLOT(emitPathChanged()));
    }
  }
}

qTarnelRelativePathMapper::~qTarnelRelativePathMapper() = default;

QObject* qTarnelRelativePathMapper::targetObject() const
{
  // The parent is the target, so the mapper is destroyed along with it.
  return this->parent();
}

QByteArray qTarnelRelativePathMapper::propertyName() const
{
  Q_D(const qTarnelRelativePathMapper);
  return d->PropertyName;
}

QString qTarnelRelativePathMapper::path() const
{
  Q_D(const qTarnelRelativePathMapper);
  return this->targetObject() ? this->targetObject()->property(d->PropertyName.constData()).toString() : QString();
}

QStringList qTarnelRelativePathMapper::paths() const
{
  Q_D(const qTarnelRelativePathMapper);
  return this->targetObject() ? this->targetObject()->property(d->PropertyName.constData()).toStringList()
                              : QStringList();
}

QString qTarnelRelativePathMapper::relativePath() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeRelativePath(this->path()) : this->path();
}

QStringList qTarnelRelativePathMapper::relativePaths() const
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  return app ? app->toTarnelHomeRelativePaths(this->paths()) : this->paths();
}

void qTarnelRelativePathMapper::setPath(const QString& path)
{
  Q_D(qTarnelRelativePathMapper);
  // Stopping on an equal value ends the echo when two objects update each other.
  if (path == this->path() || !this->targetObject())
  {
    return;
  }
  this->targetObject()->setProperty(d->PropertyName.constData(), path);
  this->emitPathChanged();
}

void qTarnelRelativePathMapper::setPaths(const QStringList& paths)
{
  Q_D(qTarnelRelativePathMapper);
  // List order counts: replacing ("a", "b") by ("b", "a") is a change.
  if (paths == this->paths() || !this->targetObject())
  {
    return;
  }
  this->targetObject()->setProperty(d->PropertyName.constData(), paths);
  this->emitPathsChanged();
}

void qTarnelRelativePathMapper::setRelativePath(const QString& path)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  this->setPath(app ? app->toTarnelHomeAbsolutePath(path) : path);
}

void qTarnelRelativePathMapper::setRelativePaths(const QStringList& paths)
{
  qTarnelCoreApplication* app = qTarnelCoreApplication::application();
  this->setPaths(app ? app->toTarnelHomeAbsolutePaths(paths) : paths);
}

void qTarnelRelativePathMapper::emitPathChanged()
{
  // Reads the property again, so listeners get what the target actually holds, even if it adjusted
  // the value written.
  emit this->pathChanged(this->path());
  emit this->relativePathChanged(this->relativePath());
}

void qTarnelRelativePathMapper::emitPathsChanged()
{
  emit this->pathsChanged(this->paths());
  emit this->relativePathsChanged(this->relativePaths());
}
