/*
 * Lets a Python class do the work of a file reader by forwarding the operations to a shared
 * helper. The constructor registers the Python method names under numbers; setPythonSource() then
 * binds an instance, and later calls pass a number, an optional argument and a variable for the
 * answer. The variable starts at a neutral value, and the helper's result tells whether Python
 * answered at all, which decides if the base class is asked. The loaded nodes travel the other
 * way, from Python through the property into the base class.
 */
#include "qTarnelScriptedFileReader.h"

#include "qTarnelScriptedIOHelper.h"

class qTarnelScriptedFileReaderPrivate
{
public:
  enum
  {
    // Numbers 0 and 1 belong to the helper's description and fileType, so these run from 2 to 5.
    // Starting at 0 would overwrite the helper's own registrations.
    ExtensionsMethod = qTarnelScriptedIOHelper::FirstOwnMethod,
    CanLoadFileMethod,
    CanLoadFileConfidenceMethod,
    LoadMethod
  };

  qTarnelScriptedIOHelper Script{ "FileReader",
    "qTarnelScriptedFileReader::setPythonSource - "
    "Failed to load scripted file Reader: class %1 was not found in file %2" };
};

//-----------------------------------------------------------------------------
qTarnelScriptedFileReader::qTarnelScriptedFileReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedFileReaderPrivate)
{
  Q_D(qTarnelScriptedFileReader);
  qTarnelScriptedIOHelper& script = d->Script;
  // Registered here, before any source can be bound, because the later calls find the Python
  // method by its number alone.
  script.declareMethod(qTarnelScriptedFileReaderPrivate::ExtensionsMethod, "extensions",
    "is expected to return a string list !");
  script.declareMethod(qTarnelScriptedFileReaderPrivate::CanLoadFileMethod, "canLoadFile",
    "is expected to return a boolean!");
  script.declareMethod(qTarnelScriptedFileReaderPrivate::CanLoadFileConfidenceMethod, "canLoadFileConfidence",
    "is expected to return a float!");
  script.declareMethod(qTarnelScriptedFileReaderPrivate::LoadMethod, "load",
    "is expected to return a string boolean !");
}

//-----------------------------------------------------------------------------
qTarnelScriptedFileReader::~qTarnelScriptedFileReader() = default;

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileReader::pythonSource() const
{
  Q_D(const qTarnelScriptedFileReader);
  return d->Script.pythonSource();
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileReader::setPythonSource(const QString& filePath, const QString& className,
  bool missingClassIsExpected)
{
  Q_D(qTarnelScriptedFileReader);
  return d->Script.setPythonSource(this, filePath, className, missingClassIsExpected);
}

//-----------------------------------------------------------------------------
PyObject* qTarnelScriptedFileReader::self()
{
  Q_D(qTarnelScriptedFileReader);
  // The caller owns the returned reference and has to release it.
  return d->Script.self();
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileReader::description() const
{
  Q_D(const qTarnelScriptedFileReader);
  return d->Script.description();
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelScriptedFileReader::fileType() const
{
  Q_D(const qTarnelScriptedFileReader);
  return d->Script.fileType();
}

//-----------------------------------------------------------------------------
QStringList qTarnelScriptedFileReader::extensions() const
{
  Q_D(const qTarnelScriptedFileReader);
  QStringList extensions;
  // The result is ignored on purpose of the empty start value: a missing or raising method gives
  // an empty list, without asking the base class.
  d->Script.answer(qTarnelScriptedFileReaderPrivate::ExtensionsMethod, extensions);
  return extensions;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileReader::canLoadFile(const QString& file) const
{
  Q_D(const qTarnelScriptedFileReader);
  bool value = false;
  // The base class is asked only when Python gave no answer. A method that returns 1 instead of
  // True did answer, so the result is false with a warning, not the base class's opinion.
  return d->Script.answer(qTarnelScriptedFileReaderPrivate::CanLoadFileMethod, file, value)
           ? value
           : this->Superclass::canLoadFile(file);
}

//-----------------------------------------------------------------------------
double qTarnelScriptedFileReader::canLoadFileConfidence(const QString& file) const
{
  Q_D(const qTarnelScriptedFileReader);
  double value = 0.0;
  // Only a Python float counts: 0.8 is passed on, while the integer 1 is logged and gives 0.0.
  return d->Script.answer(qTarnelScriptedFileReaderPrivate::CanLoadFileConfidenceMethod, file, value)
           ? value
           : this->Superclass::canLoadFileConfidence(file);
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileReader::load(const IOProperties& properties)
{
  Q_D(qTarnelScriptedFileReader);
  bool value = false;
  // There is no base class fallback here: a missing method, an exception or an answer that is not
  // a boolean all make the load fail.
  d->Script.answer(qTarnelScriptedFileReaderPrivate::LoadMethod, properties, value);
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
  // Serves as the write side of the loadedNodes property, through which the Python code can reach
  // it although the method is protected.
  this->Superclass::setLoadedNodes(nodes);
}
