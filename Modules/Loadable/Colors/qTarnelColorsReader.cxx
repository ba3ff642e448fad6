/*
 * Decides how strongly a file should be claimed as a colour table and loads it through the colour
 * logic. The base class rates the file first; for an undecided rating, the start of a delimited or
 * text file is read and may change it. Loading hands the path to the logic and records the ID of
 * the resulting node, so a logic must be set beforehand.
 */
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
  // Holds a reference, so the logic lives at least as long as the reader uses it.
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
  const QString upper = fileName.toUpper();
  if (upper.endsWith(".CSV") || upper.endsWith(".TSV"))
  {
    // A delimited colour table names its columns in its first row; other
    // comma- or tab-separated files are tables of values, left to the
    // readers of tables.
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
      // Reads at most 4096 bytes of the first row; a column name beyond that is not seen.
      const QString header = QString::fromUtf8(file.readLine(4096));
      const QChar separator = upper.endsWith(".TSV") ? QChar('\t') : QChar(',');
      QStringList columns;
      for (const QString& column : header.split(separator))
      {
        // Trimming also drops the line end from the last column, so a quoted "LabelValue" at the
        // end of the row still matches. The comparison below needs the whole name in this exact
        // case.
        columns << column.trimmed().remove('"');
      }
      if (!columns.contains("LabelValue"))
      {
        // Lowers the rating without refusing the file. A file that has the column, or cannot be
        // opened, keeps the base rating.
        confidence = 0.4;
      }
    }
    return confidence;
  }
  if (upper.endsWith("TXT"))
  {
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly | QIODevice::Text))
    {
      QTextStream in(&file);
      const QString start = in.read(100);
      // The marker has to lie within the first 100 characters: with it the rating is 0.6, without
      // it 0.4.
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
  // A failed load stores an empty list, so nodes of an earlier load are not reported again.
  this->setLoadedNodes(node ? QStringList(QString::fromUtf8(node->GetID())) : QStringList());
  return node != nullptr;
}
