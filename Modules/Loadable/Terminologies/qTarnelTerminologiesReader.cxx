/*
 * Recognises context files and hands them to the terminologies logic, which does the loading. A
 * caller can ask for a confidence, which may look into the file, and then calls load() with the
 * file name; a failure to load is told through the user messages. The logic is kept in the private
 * class and must be set before load() can succeed.
 */
#include "qTarnelTerminologiesReader.h"

#include <vtkTarnelTerminologiesModuleLogic.h>

#include <vtkKSDLMessageCollection.h>

#include <vtkSmartPointer.h>

#include <QFile>
#include <QTextStream>

//-----------------------------------------------------------------------------
class qTarnelTerminologiesReaderPrivate
{
public:
  // Holds a reference, so the logic lives at least as long as the reader uses it.
  vtkSmartPointer<vtkTarnelTerminologiesModuleLogic> TerminologiesLogic;
};

//-----------------------------------------------------------------------------
qTarnelTerminologiesReader::qTarnelTerminologiesReader(vtkTarnelTerminologiesModuleLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelTerminologiesReaderPrivate)
{
  this->setTerminologiesLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelTerminologiesReader::~qTarnelTerminologiesReader() = default;

//-----------------------------------------------------------------------------
void qTarnelTerminologiesReader::setTerminologiesLogic(vtkTarnelTerminologiesModuleLogic* logic)
{
  Q_D(qTarnelTerminologiesReader);
  d->TerminologiesLogic = logic;
}

//-----------------------------------------------------------------------------
vtkTarnelTerminologiesModuleLogic* qTarnelTerminologiesReader::terminologiesLogic() const
{
  Q_D(const qTarnelTerminologiesReader);
  return d->TerminologiesLogic.GetPointer();
}

//-----------------------------------------------------------------------------
QString qTarnelTerminologiesReader::description() const
{
  return tr("Terminology");
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelTerminologiesReader::fileType() const
{
  return QString("TerminologyFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelTerminologiesReader::extensions() const
{
  return QStringList() << "Terminology (*.term.json)"
                       << "Terminology (*.json)";
}

//-----------------------------------------------------------------------------
double qTarnelTerminologiesReader::canLoadFileConfidence(const QString& fileName) const
{
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  // "*.term.json" gives 0.60 and is trusted; a plain ".json" (0.55) may be
  // any JSON file, so its start decides.
  if (confidence <= 0.0 || confidence >= 0.56 || !fileName.toUpper().endsWith("JSON"))
  {
    // Files the base class rejects leave here unopened. The upper-case test lets a name such as
    // "A.JSON" go on to the look at its content.
    return confidence;
  }
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
  {
    // A file that cannot be opened keeps the score of its extension.
    return confidence;
  }
  QTextStream in(&file);
  // Only the first 400 characters are read, so a large file costs little; a schema reference
  // further down is not seen.
  const QString start = in.read(400);
  if (start.contains("/anatomic-context-schema.json") || start.contains("/segment-context-schema.json"))
  {
    return 0.6;
  }
  // This is below the 0.55 that the Texts reader gives a JSON file, so an unrelated one can go
  // there.
  return 0.4;
}

//-----------------------------------------------------------------------------
bool qTarnelTerminologiesReader::load(const IOProperties& properties)
{
  Q_D(qTarnelTerminologiesReader);
  const QString fileName = properties["fileName"].toString();
  // The list stays empty on success too, as a context goes to the logic; only the return value
  // tells the outcome.
  this->setLoadedNodes(QStringList());
  if (!d->TerminologiesLogic)
  {
    return false;
  }
  if (!d->TerminologiesLogic->LoadContextFromFile(fileName.toUtf8().constData()))
  {
    this->userMessages()->AddError(
      tr("The file %1 is not a complete terminology or anatomic region context.").arg(fileName).toStdString());
    this->setLoadedNodes(QStringList());
    return false;
  }
  return true;
}
