/*
 * Lets a Python class do the work of a file writer, with the same helper and binding scheme as the
 * scripted reader. What differs is the argument: the questions about capability and extensions
 * hand the VTK object to Python, while the write itself hands over the property map. The two
 * capability questions turn to the base class when Python gives no answer; the extensions and the
 * write keep their neutral start values instead. Python reports the written nodes through a
 * property that ends in the base class.
 */
#include "qTarnelScriptedFileWriter.h"

#include "qTarnelScriptedIOHelper.h"

#include <vtkObject.h>

class qTarnelScriptedFileWriterPrivate
{
public:
  enum
  {
    // The order differs from the reader's: here 2 is canWriteObject and 4 is extensions. The
    // numbers have meaning only within the helper of this class, so the two lists need not agree.
    CanWriteObjectMethod = qTarnelScriptedIOHelper::FirstOwnMethod,
    CanWriteObjectConfidenceMethod,
    ExtensionsMethod,
    WriteMethod
  };

  qTarnelScriptedIOHelper Script{ "FileWriter",
    "qTarnelScriptedFileWriter::setPythonSource - "
    "Failed to load scripted file writer: class %1 was not found in file %2" };
};

//-----------------------------------------------------------------------------
qTarnelScriptedFileWriter::qTarnelScriptedFileWriter(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelScriptedFileWriterPrivate)
{
  Q_D(qTarnelScriptedFileWriter);
  qTarnelScriptedIOHelper& script = d->Script;
  // The name must match the Python method exactly; the second text only completes the warning
  // about an answer of the wrong type.
  script.declareMethod(qTarnelScriptedFileWriterPrivate::CanWriteObjectMethod, "canWriteObject",
    "is expected to return a boolean !");
  script.declareMethod(qTarnelScriptedFileWriterPrivate::CanWriteObjectConfidenceMethod, "canWriteObjectConfidence",
    "is expected to return a float!");
  script.declareMethod(qTarnelScriptedFileWriterPrivate::ExtensionsMethod, "extensions",
    "is expected to return a string list !");
  script.declareMethod(qTarnelScriptedFileWriterPrivate::WriteMethod, "write",
    "is expected to return a string boolean !");
}

//-----------------------------------------------------------------------------
qTarnelScriptedFileWriter::~qTarnelScriptedFileWriter() = default;

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileWriter::pythonSource() const
{
  Q_D(const qTarnelScriptedFileWriter);
  return d->Script.pythonSource();
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileWriter::setPythonSource(const QString& filePath, const QString& className,
  bool missingClassIsExpected)
{
  Q_D(qTarnelScriptedFileWriter);
  // Passes the writer itself along, as the object that the Python instance is created with.
  return d->Script.setPythonSource(this, filePath, className, missingClassIsExpected);
}

//-----------------------------------------------------------------------------
PyObject* qTarnelScriptedFileWriter::self()
{
  Q_D(qTarnelScriptedFileWriter);
  return d->Script.self();
}

//-----------------------------------------------------------------------------
QString qTarnelScriptedFileWriter::description() const
{
  Q_D(const qTarnelScriptedFileWriter);
  return d->Script.description();
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelScriptedFileWriter::fileType() const
{
  Q_D(const qTarnelScriptedFileWriter);
  return d->Script.fileType();
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileWriter::canWriteObject(vtkObject* object) const
{
  Q_D(const qTarnelScriptedFileWriter);
  bool value = false;
  // The condition is evaluated first, so value already holds Python's answer when it is read. An
  // object that cannot be turned into a Python argument also counts as no answer and leads to the
  // base class.
  return d->Script.answer(qTarnelScriptedFileWriterPrivate::CanWriteObjectMethod, object, value)
           ? value
           : this->Superclass::canWriteObject(object);
}

//-----------------------------------------------------------------------------
double qTarnelScriptedFileWriter::canWriteObjectConfidence(vtkObject* object) const
{
  Q_D(const qTarnelScriptedFileWriter);
  double value = 0.0;
  // An answer of the wrong type does not reach the base class: it leaves 0.0, the lowest start
  // value, and a warning.
  return d->Script.answer(qTarnelScriptedFileWriterPrivate::CanWriteObjectConfidenceMethod, object, value)
           ? value
           : this->Superclass::canWriteObjectConfidence(object);
}

//-----------------------------------------------------------------------------
QStringList qTarnelScriptedFileWriter::extensions(vtkObject* object) const
{
  Q_D(const qTarnelScriptedFileWriter);
  QStringList extensions;
  // A list such as ["*.a", 3, "*.b"] is logged and yields just "*.a", because reading stops at the
  // first item that is not a string.
  d->Script.answer(qTarnelScriptedFileWriterPrivate::ExtensionsMethod, object, extensions);
  return extensions;
}

//-----------------------------------------------------------------------------
bool qTarnelScriptedFileWriter::write(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelScriptedFileWriter);
  bool value = false;
  // False covers both a write that Python reports as failed and one that never ran, for instance
  // because the method is missing or the properties could not be converted.
  d->Script.answer(qTarnelScriptedFileWriterPrivate::WriteMethod, properties, value);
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
  // Python sets writtenNodes through this method, normally from within its write method, so that
  // the list is in place when write() returns.
  this->Superclass::setWrittenNodes(nodes);
}
