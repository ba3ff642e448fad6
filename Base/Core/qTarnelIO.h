#ifndef qTarnelIO_h
#define qTarnelIO_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelObject.h"

#include <QObject>
#include <QScopedPointer>
#include <QString>
#include <QVariantMap>

class vtkKSDLMessageCollection;
class qTarnelIOOptions;
class qTarnelIOPrivate;

/// \brief Common base of file readers and writers.
///
/// Holds the scene to read into or write from (qTarnelObject) and a list of
/// user messages in which the reader or writer explains its errors and
/// warnings. The core IO manager clears the messages before each use and
/// passes them on to its caller.
class QTARNELBASEQTCORE_EXPORT qTarnelIO : public QObject, public qTarnelObject
{
  Q_OBJECT
public:
  typedef QObject Superclass;

  /// A kind of file ("VolumeFile", "SceneFile", "NoFile", ...), compared exactly.
  typedef QString IOFileType;
  /// One read or write request: "fileName", "nodeID", reader or writer options...
  typedef QVariantMap IOProperties;

  explicit qTarnelIO(QObject* parent = nullptr);
  ~qTarnelIO() override;

  /// Short user-visible text that names the reader or writer.
  Q_INVOKABLE virtual QString description() const = 0;
  /// The file type handled.
  Q_INVOKABLE virtual IOFileType fileType() const = 0;
  /// A new options object (owned by the caller) set up with the scene, or
  /// null when the reader or writer has no options.
  Q_INVOKABLE virtual qTarnelIOOptions* options() const;

  /// The messages of the last use (never null).
  Q_INVOKABLE vtkKSDLMessageCollection* userMessages() const;

  /// Registers the two value types with Qt's meta-type system (harmless when repeated).
  static void registerMetaTypes();

protected:
  QScopedPointer<qTarnelIOPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelIO);
  Q_DISABLE_COPY(qTarnelIO);
};

#endif
