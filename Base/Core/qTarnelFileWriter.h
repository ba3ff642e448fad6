#ifndef qTarnelFileWriter_h
#define qTarnelFileWriter_h

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelIO.h"

#include <QStringList>

class vtkObject;
class qTarnelFileWriterPrivate;

/// \brief Base of the file writers registered with the core IO manager.
///
/// A writer accepts objects (nodes or the scene) with a confidence, offers
/// name filters (formats) per object, writes the node of "nodeID" (or the
/// scene) to "fileName" and reports which nodes it wrote.
class QTARNELBASEQTCORE_EXPORT qTarnelFileWriter : public qTarnelIO
{
  Q_OBJECT
public:
  typedef qTarnelIO Superclass;
  explicit qTarnelFileWriter(QObject* parent = nullptr);
  ~qTarnelFileWriter() override;

  /// Whether the writer can write \a object. Default: false.
  virtual bool canWriteObject(vtkObject* object) const;
  /// 0.5 when canWriteObject(\a object), else 0. Writers that should win for
  /// some objects return more.
  virtual double canWriteObjectConfidence(vtkObject* object) const;
  /// The name filters (formats) in which \a object (may be null) can be written.
  virtual QStringList extensions(vtkObject* object) const = 0;
  /// Writes the request. Default: clears the written nodes and returns false.
  virtual bool write(const qTarnelIO::IOProperties& properties);
  /// Identifiers of the nodes written by the last write.
  virtual QStringList writtenNodes() const;

protected:
  virtual void setWrittenNodes(const QStringList& nodes);

  QScopedPointer<qTarnelFileWriterPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelFileWriter);
  Q_DISABLE_COPY(qTarnelFileWriter);
};

#endif
