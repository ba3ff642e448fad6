#include "qTarnelScriptedFileWriter.h"
#include <PythonQtGILGuard.h>

#include "qTarnelPythonCppAPI.h"
#include "qTarnelScriptedIOHelper.h"

#include <PythonQt.h>
#include <PythonQtConv.h>

#include <vtkObject.h>

class qTarnelScriptedFileWriterPrivate
{
public:
  enum
  {
    DescriptionMethod = 0,
    FileTypeMethod,
    CanWriteObjectMethod,
    CanWriteObjectConfidenceMethod,
    ExtensionsMethod,
    WriteMethod
  };

  /// The answer of a declared method; null when it is missing or raised.
  PythonQtObjectPtr call(int method, PyObject* arguments = nullptr) const
  {
    PythonQtObjectPtr result;
    result.setNewRef(this->PythonCppAPI.callMethod(method, arguments));
    return result;
  }
  /// The answer of a method called with a VTK object; null when the method
  /// is missing or raised, or the object cannot be converted.
  PythonQtObjectPtr callWithObject(int method, vtkObject* object) const
  {
    PythonQtObjectPtr value;
    value.setNewRef(PythonQtConv::vtkObjectToPyObject(object));
    if (value.isNull())
    {
      PythonQt::self()->handleError();
      return PythonQtObjectPtr();
    }
    PythonQtObjectPtr arguments;
    arguments.setNewRef(PyTuple_Pack(1, value.object()));
    return this->call(method, arguments);
  }
  void warn(const char* method, const char* expectation) const
  {
    qTarnelScriptedIOHelper::warn(this->PythonSource, this->PythonClassName, method, expectation);
  }

  mutable qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
  QString PythonClassName;
};

//-----------------------------------------------------------------------------
qTarnelScriptedFileWriter::qTarnelScriptedFileWriter(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedFileWriterPrivate)
{
  Q_D(qTarnelScriptedFileWriter);
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileWriterPrivate::DescriptionMethod, "description");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileWriterPrivate::FileTypeMethod, "fileType");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileWriterPrivate::CanWriteObjectMethod, "canWriteObject");
  d->PythonCppAPI.declareMethod(
    qTarnelScriptedFileWriterPrivate::CanWriteObjectConfidenceMethod, "canWriteObjectConfidence");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileWriterPrivate::ExtensionsMethod, "extensions");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileWriterPrivate::WriteMethod, "write");
}

//-----------------------------------------------------------------------------
qTarnelScriptedFileWriter::~qTarnelScriptedFileWriter() = default;

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileWriter::pythonSource() const
{
  Q_D(const qTarnelScriptedFileWriter);
  return d->PythonSource;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileWriter::setPythonSource(
  const QString& filePath, const QString& className, bool missingClassIsExpected)
{
  Q_D(qTarnelScriptedFileWriter);
  if (!qTarnelScriptedIOHelper::bind(this, d->PythonCppAPI, filePath, className, "FileWriter",
        missingClassIsExpected,
        "qTarnelScriptedFileWriter::setPythonSource - "
        "Failed to load scripted file writer: class %1 was not found in file %2",
        d->PythonClassName))
  {
    return false;
  }
  d->PythonSource = filePath;
  return true;
}

//-----------------------------------------------------------------------------
PyObject* qTarnelScriptedFileWriter::self()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedFileWriter);
  return d->PythonCppAPI.pythonSelf();
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileWriter::description() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileWriter);
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileWriterPrivate::DescriptionMethod);
  QString text;
  if (!result.isNull() && !qTarnelScriptedIOHelper::toString(result, text))
  {
    d->warn("description", "is expected to return a string !");
  }
  return text;
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelScriptedFileWriter::fileType() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileWriter);
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileWriterPrivate::FileTypeMethod);
  QString text;
  if (!result.isNull() && !qTarnelScriptedIOHelper::toString(result, text))
  {
    d->warn("fileType", "is expected to return a string !");
  }
  return text;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileWriter::canWriteObject(vtkObject* object) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileWriter);
  const PythonQtObjectPtr result = d->callWithObject(qTarnelScriptedFileWriterPrivate::CanWriteObjectMethod, object);
  if (result.isNull())
  {
    return this->Superclass::canWriteObject(object);
  }
  bool value = false;
  if (!qTarnelScriptedIOHelper::toBool(result, value))
  {
    d->warn("canWriteObject", "is expected to return a boolean !");
  }
  return value;
}

//-----------------------------------------------------------------------------
double qTarnelScriptedFileWriter::canWriteObjectConfidence(vtkObject* object) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileWriter);
  const PythonQtObjectPtr result =
    d->callWithObject(qTarnelScriptedFileWriterPrivate::CanWriteObjectConfidenceMethod, object);
  if (result.isNull())
  {
    return this->Superclass::canWriteObjectConfidence(object);
  }
  double value = 0.0;
  if (!qTarnelScriptedIOHelper::toDouble(result, value))
  {
    d->warn("canWriteObjectConfidence", "is expected to return a float!");
  }
  return value;
}

//-----------------------------------------------------------------------------
QStringList qTarnelScriptedFileWriter::extensions(vtkObject* object) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileWriter);
  const PythonQtObjectPtr result = d->callWithObject(qTarnelScriptedFileWriterPrivate::ExtensionsMethod, object);
  QStringList extensions;
  bool complete = true;
  if (!result.isNull() && (!qTarnelScriptedIOHelper::toStringList(result, extensions, complete) || !complete))
  {
    d->warn("extensions", "is expected to return a string list !");
  }
  return extensions;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileWriter::write(const qTarnelIO::IOProperties& properties)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedFileWriter);
  PythonQtObjectPtr dictionary;
  dictionary.setNewRef(PythonQtConv::QVariantToPyObject(QVariant(properties)));
  if (dictionary.isNull())
  {
    PythonQt::self()->handleError();
    return false;
  }
  PythonQtObjectPtr arguments;
  arguments.setNewRef(PyTuple_Pack(1, dictionary.object()));
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileWriterPrivate::WriteMethod, arguments);
  bool value = false;
  if (!result.isNull() && !qTarnelScriptedIOHelper::toBool(result, value))
  {
    d->warn("write", "is expected to return a string boolean !");
  }
  return value;
}

//-----------------------------------------------------------------------------
QStringList qTarnelScriptedFileWriter::writtenNodes() const
{
  return this->Superclass::writtenNodes();
}

//-----------------------------------------------------------------------------
void qTarnelScriptedFileWriter::setWrittenNodes(const QStringList& nodes)
{
  this->Superclass::setWrittenNodes(nodes);
}
