/*
 * Offers markups files to the application's file loading and leaves the actual parsing to a
 * markups logic. A file is first rated for how well it fits, which may mean opening it and looking
 * at its start; load() then passes the path on and publishes the IDs of the nodes made. The logic
 * must be set, through a constructor or the setter, before load() can succeed.
 */
#include "qTarnelMarkupsReader.h"

#include <vtkTarnelMarkupsLogic.h>

#include <vtkKSDLMessageCollection.h>

#include <vtkSmartPointer.h>

#include <QFile>
#include <QTextStream>

//-----------------------------------------------------------------------------
class qTarnelMarkupsReaderPrivate
{
public:
  // Counted reference, so the logic lives at least as long as the reader holds it. While it is
  // null, load() returns false.
  vtkSmartPointer<vtkTarnelMarkupsLogic> MarkupsLogic;
};

//-----------------------------------------------------------------------------
qTarnelMarkupsReader::qTarnelMarkupsReader(QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsReaderPrivate)
{
}

//-----------------------------------------------------------------------------
qTarnelMarkupsReader::qTarnelMarkupsReader(vtkTarnelMarkupsLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelMarkupsReaderPrivate)
{
  this->setMarkupsLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelMarkupsReader::~qTarnelMarkupsReader() = default;

//-----------------------------------------------------------------------------
void qTarnelMarkupsReader::setMarkupsLogic(vtkTarnelMarkupsLogic* logic)
{
  Q_D(qTarnelMarkupsReader);
  d->MarkupsLogic = logic;
}

vtkTarnelMarkupsLogic* qTarnelMarkupsReader::markupsLogic() const
{
  Q_D(const qTarnelMarkupsReader);
  return d->MarkupsLogic;
}

//-----------------------------------------------------------------------------
QString qTarnelMarkupsReader::description() const
{
  return tr("Markups");
}

qTarnelIO::IOFileType qTarnelMarkupsReader::fileType() const
{
  return QString("MarkupsFile");
}

QStringList qTarnelMarkupsReader::extensions() const
{
  // "+" binds tighter than "<<", so this list has three entries, each a translated name followed
  // by a fixed pattern.
  return QStringList() << tr("Markups") + " (*.mrk.json)" << tr("Markups") + " (*.json)"
                       << tr("Markups Fiducials") + " (*.fcsv)";
}

//-----------------------------------------------------------------------------
double qTarnelMarkupsReader::canLoadFileConfidence(const QString& fileName) const
{
  // A base result of 0, or of 0.56 and above, is returned without opening the file.
  const double confidence = this->Superclass::canLoadFileConfidence(fileName);
  // A plain .json file is a markups file only when it names the schema
  // near its start.
  if (confidence > 0.0 && confidence < 0.56 && fileName.toUpper().endsWith("JSON"))
  {
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
      QTextStream in(&file);
      const QString start = in.read(300);
      // From a base result of 0.55, say, a file naming the schema rises to 0.6 and one without it
      // drops to 0.4; if the file cannot be opened, 0.55 stands.
      return start.contains("/markups-schema-v1.") ? 0.6 : 0.4;
    }
  }
  return confidence;
}

//-----------------------------------------------------------------------------
bool qTarnelMarkupsReader::load(const qTarnelIO::IOProperties& properties)
{
  Q_D(qTarnelMarkupsReader);
  const QString fileName = properties["fileName"].toString();
  const QString name = properties.contains("name") ? properties["name"].toString() : QString();
  if (!d->MarkupsLogic)
  {
    return false;
  }
  this->userMessages()->ClearMessages();
  // The UTF-8 temporaries last until the end of this statement, so their pointers are good for
  // this call only.
  const char* ids =
    d->MarkupsLogic->LoadMarkups(fileName.toUtf8().constData(), name.toUtf8().constData(), this->userMessages());
  if (!ids)
  {
    this->setLoadedNodes(QStringList());
    return false;
  }
  // The IDs arrive as one comma-separated string; empty parts are dropped, so "a,,b" gives two
  // nodes.
  this->setLoadedNodes(QString::fromUtf8(ids).split(",", Qt::SkipEmptyParts));
  return true;
}
