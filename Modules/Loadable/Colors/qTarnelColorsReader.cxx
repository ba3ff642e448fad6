#include "qTarnelColorsReader.h"

#include <vtkTarnelColorLogic.h>

#include <vtkKSDLColorTableNode.h>

#include <vtkSmartPointer.h>

#include <QFile>
#include <QTextStream>

//-----------------------------------------------------------------------------
class qTarnelColorsReaderPrivate
{
public:
  vtkSmartPointer<vtkTarnelColorLogic> ColorLogic;
};

//-----------------------------------------------------------------------------
qTarnelColorsReader::qTarnelColorsReader(vtkTarnelColorLogic* logic, QObject* parent)
  : Superclass(parent)
  , d_ptr(new qTarnelColorsReaderPrivate)
{
  this->setColorLogic(logic);
}

//-----------------------------------------------------------------------------
qTarnelColorsReader::~qTarnelColorsReader() = default;

//-----------------------------------------------------------------------------
void qTarnelColorsReader::setColorLogic(vtkTarnelColorLogic* logic)
{
  Q_D(qTarnelColorsReader);
  d->ColorLogic = logic;
}

//-----------------------------------------------------------------------------
vtkTarnelColorLogic* qTarnelColorsReader::colorLogic() const
{
  Q_D(const qTarnelColorsReader);
  return d->ColorLogic.GetPointer();
}

//-----------------------------------------------------------------------------
QString qTarnelColorsReader::description() const
{
  return "Color";
}

//-----------------------------------------------------------------------------
qTarnelIO::IOFileType qTarnelColorsReader::fileType() const
{
  return QString("ColorTableFile");
}

//-----------------------------------------------------------------------------
QStringList qTarnelColorsReader::extensions() const
{
  return QStringList() << "Color (*.csv *.tsv *.txt *.ctbl *.cxml)";
}

//-----------------------------------------------------------------------------
double qTarnelColorsReader::canLoadFileConfidence(const QString& fileName) const
{
  double confidence = this->Superclass::canLoadFileConfidence(fileName);
  // Only ".txt" (and the other short extensions) are looked into: many
  // readers take text files, so the header decides.
  if (confidence <= 0.0 || confidence >= 0.55)
  {
    return confidence;
  }
  if (fileName.toUpper().endsWith("TXT"))
  {
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
      QTextStream in(&file);
      const QString start = in.read(100);
      confidence = start.contains("# Color table file") ? 0.6 : 0.4;
    }
  }
  return confidence;
}

//-----------------------------------------------------------------------------
bool qTarnelColorsReader::load(const IOProperties& properties)
{
  Q_D(qTarnelColorsReader);
  const QString fileName = properties["fileName"].toString();
  if (!d->ColorLogic)
  {
    return false;
  }
  vtkKSDLColorTableNode* node =
    d->ColorLogic->LoadColorFile(fileName.toUtf8().constData(), nullptr, this->userMessages(), true);
  this->setLoadedNodes(node ? QStringList(QString::fromUtf8(node->GetID())) : QStringList());
  return node != nullptr;
}
