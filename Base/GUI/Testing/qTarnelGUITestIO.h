// Readers and fixture files for the tests of the data dialogs.
//
// The modules that read volumes, models and transforms have readers of
// their own; these tests stand in for them with one small reader that hands
// the file to a storage node of the scene library (which does the real
// reading), so that the dialogs load real files.
#ifndef qTarnelGUITestIO_h
#define qTarnelGUITestIO_h

#include <qTarnelFileReader.h>

#include <vtkKSDLDisplayableNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLStorableNode.h>
#include <vtkKSDLStorageNode.h>

#include <ctkUtils.h>

#include <vtkNew.h>
#include <vtkStringArray.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cmath>

/// Reads files of some extensions into a new node of one class through a
/// new storage node of one class.
class qTarnelGUITestStorageReader : public qTarnelFileReader
{
public:
  qTarnelGUITestStorageReader(const QString& description, const QString& fileType, const QString& nodeClass,
    const QString& storageNodeClass, const QStringList& extensions, QObject* parent = nullptr)
    : qTarnelFileReader(parent)
    , Description(description)
    , FileType(fileType)
    , NodeClass(nodeClass)
    , StorageNodeClass(storageNodeClass)
    , Extensions(extensions)
  {
  }
  QString description() const override { return this->Description; }
  qTarnelIO::IOFileType fileType() const override { return this->FileType; }
  QStringList extensions() const override { return this->Extensions; }
  bool load(const qTarnelIO::IOProperties& properties) override
  {
    this->setLoadedNodes(QStringList());
    vtkKSDLScene* scene = this->ksdlScene();
    const QString fileName = properties.value("fileName").toString();
    if (!scene)
    {
      return false;
    }
    this->Loads << fileName;
    const std::string name = QFileInfo(fileName).baseName().toStdString();
    vtkKSDLStorableNode* node =
      vtkKSDLStorableNode::SafeDownCast(scene->AddNewNodeByClass(this->NodeClass.toStdString(), name));
    vtkKSDLStorageNode* storageNode =
      vtkKSDLStorageNode::SafeDownCast(scene->AddNewNodeByClass(this->StorageNodeClass.toStdString()));
    if (!node || !storageNode)
    {
      return false;
    }
    storageNode->SetFileName(fileName.toUtf8().constData());
    node->SetAndObserveStorageNodeID(storageNode->GetID());
    if (!storageNode->ReadData(node))
    {
      this->userMessages()->AddMessages(storageNode->GetUserMessages());
      this->userMessages()->AddError("Cannot read " + fileName.toStdString());
      scene->RemoveNode(storageNode);
      scene->RemoveNode(node);
      return false;
    }
    if (vtkKSDLDisplayableNode* displayable = vtkKSDLDisplayableNode::SafeDownCast(node))
    {
      displayable->CreateDefaultDisplayNodes();
    }
    this->setLoadedNodes(QStringList() << QString::fromUtf8(node->GetID()));
    return true;
  }

  QString Description;
  QString FileType;
  QString NodeClass;
  QString StorageNodeClass;
  QStringList Extensions;
  QStringList Loads;
};

namespace qTarnelGUITestFiles
{
/// The example volume of the toolkit's examples (NIfTI, gzip-compressed).
inline QString exampleNIfTI()
{
  return "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz";
}

/// A 4 x 3 x 2 NRRD volume of 16-bit values v(i,j,k) = 100k + 10j + i - 7,
/// spacing 0.5 1 2, origin 10 -20 30 (LPS, so RAS -10 20 30).
inline bool writeNRRD(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
  {
    return false;
  }
  file.write("NRRD0004\n"
             "type: short\n"
             "dimension: 3\n"
             "space: left-posterior-superior\n"
             "sizes: 4 3 2\n"
             "space directions: (0.5,0,0) (0,1,0) (0,0,2)\n"
             "kinds: domain domain domain\n"
             "endian: little\n"
             "encoding: raw\n"
             "space origin: (10,-20,30)\n"
             "\n");
  QDataStream stream(&file);
  stream.setByteOrder(QDataStream::LittleEndian);
  for (int k = 0; k < 2; ++k)
  {
    for (int j = 0; j < 3; ++j)
    {
      for (int i = 0; i < 4; ++i)
      {
        stream << static_cast<qint16>(100 * k + 10 * j + i - 7);
      }
    }
  }
  return file.error() == QFile::NoError;
}

/// A legacy VTK polygon file: a tetrahedron with 4 points and 4 triangles.
inline bool writeModel(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
  {
    return false;
  }
  QTextStream stream(&file);
  stream << "# vtk DataFile Version 3.0\n"
            "tetrahedron\n"
            "ASCII\n"
            "DATASET POLYDATA\n"
            "POINTS 4 float\n"
            "0 0 0\n"
            "10 0 0\n"
            "0 20 0\n"
            "0 0 30\n"
            "POLYGONS 4 16\n"
            "3 0 1 2\n"
            "3 0 1 3\n"
            "3 0 2 3\n"
            "3 1 2 3\n";
  return stream.status() == QTextStream::Ok;
}

/// A transform file: an affine transform (LPS) with a rotation about the
/// third axis and a translation.
inline bool writeTransform(const QString& path)
{
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
  {
    return false;
  }
  QTextStream stream(&file);
  stream << "#Insight Transform File V1.0\n"
            "# Transform 0\n"
            "Transform: AffineTransform_double_3_3\n"
            "Parameters: 0 -1 0 1 0 0 0 0 1 5 -6 7\n"
            "FixedParameters: 0 0 0\n";
  return stream.status() == QTextStream::Ok;
}

/// The extensions (".nii.gz") that a reader's name filters offer, without
/// the pattern that takes every file.
inline QStringList nameFilterExtensions(const QStringList& nameFilters)
{
  QStringList extensions;
  for (const QString& pattern : ctk::nameFiltersToExtensions(nameFilters))
  {
    if (pattern.startsWith("*."))
    {
      extensions << pattern.mid(1);
    }
  }
  return extensions;
}

/// The extensions of a storage node's list of file types ("NRRD (.nrrd)"),
/// without the type that takes every file.
inline QStringList fileTypeExtensions(vtkStringArray* fileTypes)
{
  vtkNew<vtkStringArray> extensions;
  vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(fileTypes, extensions);
  QStringList result;
  for (vtkIdType i = 0; i < extensions->GetNumberOfValues(); ++i)
  {
    const QString extension = QString::fromStdString(extensions->GetValue(i));
    if (extension.startsWith('.'))
    {
      result << extension;
    }
  }
  return result;
}
} // namespace qTarnelGUITestFiles

#endif
