#include "qTarnelScriptedFileReader.h"
#include <PythonQtGILGuard.h>

#include "qTarnelPythonCppAPI.h"
#include "qTarnelScriptedIOHelper.h"

#include <PythonQt.h>
#include <PythonQtConv.h>

class qTarnelScriptedFileReaderPrivate
{
public:
  enum
  {
    DescriptionMethod = 0,
    FileTypeMethod,
    ExtensionsMethod,
    CanLoadFileMethod,
    CanLoadFileConfidenceMethod,
    LoadMethod
  };

  /// The answer of a declared method; null when it is missing or raised.
  PythonQtObjectPtr call(int method, PyObject* arguments = nullptr) const
  {
    PythonQtObjectPtr result;
    result.setNewRef(this->PythonCppAPI.callMethod(method, arguments));
    return result;
  }
  void warn(const char* method, const char* expectation) const
  {
    qTarnelScriptedIOHelper::warn(this->PythonSource, this->PythonClassName, method, expectation);
  }

  mutable qTarnelPythonCppAPI PythonCppAPI;
  QString PythonSource;
  QString PythonClassName;
};

namespace
{
/// The file name as a one-element argument tuple.
PythonQtObjectPtr fileNameArguments(const QString& fileName)
{
  PythonQtObjectPtr arguments;
  arguments.setNewRef(Py_BuildValue("(s)", fileName.toUtf8().constData()));
  return arguments;
}
} // namespace

//-----------------------------------------------------------------------------
qTarnelScriptedFileReader::qTarnelScriptedFileReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedFileReaderPrivate)
{
  Q_D(qTarnelScriptedFileReader);
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileReaderPrivate::DescriptionMethod, "description");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileReaderPrivate::FileTypeMethod, "fileType");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileReaderPrivate::ExtensionsMethod, "extensions");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileReaderPrivate::CanLoadFileMethod, "canLoadFile");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileReaderPrivate::CanLoadFileConfidenceMethod, "canLoadFileConfidence");
  d->PythonCppAPI.declareMethod(qTarnelScriptedFileReaderPrivate::LoadMethod, "load");
}

//-----------------------------------------------------------------------------
qTarnelScriptedFileReader::~qTarnelScriptedFileReader() = default;

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileReader::pythonSource() const
{
  Q_D(const qTarnelScriptedFileReader);
  return d->PythonSource;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileReader::setPythonSource(
  const QString& filePath, const QString& className, bool missingClassIsExpected)
{
  Q_D(qTarnelScriptedFileReader);
  if (!qTarnelScriptedIOHelper::bind(this, d->PythonCppAPI, filePath, className, "FileReader",
        missingClassIsExpected,
        "qTarnelScriptedFileReader::setPythonSource - "
        "Failed to load scripted file Reader: class %1 was not found in file %2",
        d->PythonClassName))
  {
    return false;
  }
  d->PythonSource = filePath;
  return true;
}

//-----------------------------------------------------------------------------
PyObject* qTarnelScriptedFileReader::self()
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedFileReader);
  return d->PythonCppAPI.pythonSelf();
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileReader::description() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileReader);
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileReaderPrivate::DescriptionMethod);
  QString text;
  if (!result.isNull() && !qTarnelScriptedIOHelper::toString(result, text))
  {
    d->warn("description", "is expected to return a string !");
  }
  return text;
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelScriptedFileReader::fileType() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileReader);
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileReaderPrivate::FileTypeMethod);
  QString text;
  if (!result.isNull() && !qTarnelScriptedIOHelper::toString(result, text))
  {
    d->warn("fileType", "is expected to return a string !");
  }
  return text;
}

//-----------------------------------------------------------------------------
QStringList qTarnelScriptedFileReader::extensions() const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileReader);
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileReaderPrivate::ExtensionsMethod);
  QStringList extensions;
  bool complete = true;
  if (!result.isNull() && (!qTarnelScriptedIOHelper::toStringList(result, extensions, complete) || !complete))
  {
    d->warn("extensions", "is expected to return a string list !");
  }
  return extensions;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileReader::canLoadFile(const QString& file) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileReader);
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileReaderPrivate::CanLoadFileMethod, fileNameArguments(file));
  if (result.isNull())
  {
    return this->Superclass::canLoadFile(file);
  }
  bool value = false;
  if (!qTarnelScriptedIOHelper::toBool(result, value))
  {
    d->warn("canLoadFile", "is expected to return a boolean!");
  }
  return value;
}

//-----------------------------------------------------------------------------
double qTarnelScriptedFileReader::canLoadFileConfidence(const QString& file) const
{
  PythonQtGILGuard gil;
  Q_D(const qTarnelScriptedFileReader);
  const PythonQtObjectPtr result =
    d->call(qTarnelScriptedFileReaderPrivate::CanLoadFileConfidenceMethod, fileNameArguments(file));
  if (result.isNull())
  {
    return this->Superclass::canLoadFileConfidence(file);
  }
  double value = 0.0;
  if (!qTarnelScriptedIOHelper::toDouble(result, value))
  {
    d->warn("canLoadFileConfidence", "is expected to return a float!");
  }
  return value;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileReader::load(const IOProperties& properties)
{
  PythonQtGILGuard gil;
  Q_D(qTarnelScriptedFileReader);
  PythonQtObjectPtr dictionary;
  dictionary.setNewRef(PythonQtConv::QVariantToPyObject(QVariant(properties)));
  if (dictionary.isNull())
  {
    PythonQt::self()->handleError();
    return false;
  }
  PythonQtObjectPtr arguments;
  arguments.setNewRef(PyTuple_Pack(1, dictionary.object()));
  const PythonQtObjectPtr result = d->call(qTarnelScriptedFileReaderPrivate::LoadMethod, arguments);
  bool value = false;
  if (!result.isNull() && !qTarnelScriptedIOHelper::toBool(result, value))
  {
    d->warn("load", "is expected to return a string boolean !");
  }
  return value;
}

//-----------------------------------------------------------------------------
QStringList qTarnelScriptedFileReader::loadedNodes() const
{
  return this->Superclass::loadedNodes();
}

//-----------------------------------------------------------------------------
void qTarnelScriptedFileReader::setLoadedNodes(const QStringList& nodes)
{
  this->Superclass::setLoadedNodes(nodes);
}
