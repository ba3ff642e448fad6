#ifndef qTarnelScriptedFileWriter_h
#define qTarnelScriptedFileWriter_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelFileWriter.h"

#include <QScopedPointer>
#include <QStringList>

class qTarnelScriptedFileWriterPrivate;

/// \brief A file writer implemented by a Python class.
///
/// The twin of qTarnelScriptedFileReader: setPythonSource() binds the writer
/// to the class "<Name>FileWriter" (or the given class) of the loaded module
/// "<Name>"; the operations call description, fileType, canWriteObject,
/// canWriteObjectConfidence, extensions and write on the instance, with the
/// same checks and fallbacks. The Python class reports what it wrote by
/// setting the property writtenNodes.
class QTARNELBASEQTCORE_EXPORT qTarnelScriptedFileWriter : public qTarnelFileWriter
{
  Q_OBJECT
  Q_PROPERTY(QStringList writtenNodes READ writtenNodes WRITE setWrittenNodes)
public:
  typedef qTarnelFileWriter Superclass;
  explicit qTarnelScriptedFileWriter(QObject* parent = nullptr);
  ~qTarnelScriptedFileWriter() override;

  QString pythonSource() const;

  bool setPythonSource(const QString& filePath, const QString& className = QString(),
    bool missingClassIsExpected = true);

  /// The Python instance (a new reference), or null when unbound.
  Q_INVOKABLE PyObject* self();

  QString description() const override;
  IOFileType fileType() const override;
  bool canWriteObject(vtkObject* object) const override;
  double canWriteObjectConfidence(vtkObject* object) const override;
  QStringList extensions(vtkObject* object) const override;
  bool write(const qTarnelIO::IOProperties& properties) override;
  QStringList writtenNodes() const override;

protected:
  void setWrittenNodes(const QStringList& nodes) override;

  QScopedPointer<qTarnelScriptedFileWriterPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScriptedFileWriter);
  Q_DISABLE_COPY(qTarnelScriptedFileWriter);
};

#endif
