#ifndef qTarnelScriptedFileReader_h
#define qTarnelScriptedFileReader_h

#include "PythonQtPythonInclude.h"

#include "qTarnelBaseQTCoreExport.h"
#include "qTarnelFileReader.h"

#include <QScopedPointer>
#include <QStringList>

class qTarnelScriptedFileReaderPrivate;

/// \brief A file reader implemented by a Python class.
///
/// setPythonSource() binds the reader to the class "<Name>FileReader" (or the
/// given class) of the Python module loaded from "<Name>.py". The class is
/// instantiated with the reader itself; each reader operation calls the
/// method of the same name (description, fileType, extensions, canLoadFile,
/// canLoadFileConfidence, load) and checks the type of its answer. A method
/// that is missing or raises falls back to the base reader's answer; an
/// answer of another type is logged and replaced by a neutral value. The
/// Python class reports what it loaded by setting the property loadedNodes.
class QTARNELBASEQTCORE_EXPORT qTarnelScriptedFileReader : public qTarnelFileReader
{
  Q_OBJECT
  Q_PROPERTY(QStringList loadedNodes READ loadedNodes WRITE setLoadedNodes)
public:
  typedef qTarnelFileReader Superclass;
  explicit qTarnelScriptedFileReader(QObject* parent = nullptr);
  ~qTarnelScriptedFileReader() override;

  QString pythonSource() const;

  /// Binds the reader to a class of the already loaded module named after
  /// \a filePath's base name. With \a missingClassIsExpected a missing class
  /// is answered with false silently; otherwise it is reported.
  bool setPythonSource(const QString& filePath, const QString& className = QString(),
    bool missingClassIsExpected = true);

  /// The Python instance (a new reference), or null when unbound.
  Q_INVOKABLE PyObject* self();

  QString description() const override;
  IOFileType fileType() const override;
  QStringList extensions() const override;
  bool canLoadFile(const QString& file) const override;
  double canLoadFileConfidence(const QString& file) const override;
  bool load(const IOProperties& properties) override;
  QStringList loadedNodes() const override;

protected:
  void setLoadedNodes(const QStringList& nodes) override;

  QScopedPointer<qTarnelScriptedFileReaderPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelScriptedFileReader);
  Q_DISABLE_COPY(qTarnelScriptedFileReader);
};

#endif
