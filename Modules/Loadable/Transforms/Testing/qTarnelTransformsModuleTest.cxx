// Tests of the Transforms module in a running application: transform files
// of every format written by the transform storage and read back through the
// logic (linear transforms into linear transform nodes, displacement fields
// into grid transform nodes, damaged files adding nothing), the reader's
// confidence from NIfTI and NRRD headers, its loads and the module's
// registrations.
#include <qTarnelTransformsModule.h>
#include <qTarnelTransformsReader.h>

#include <vtkTarnelTransformLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelIOManager.h>

#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformStorageNode.h>

#include <vtkCommand.h>
#include <vtkDoubleArray.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <zlib.h>

#include <cmath>

namespace
{
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeGzip(const QString& path, const QByteArray& bytes)
{
  gzFile file = gzopen(path.toUtf8().constData(), "wb");
  if (!file)
  {
    return false;
  }
  const int written = gzwrite(file, bytes.constData(), static_cast<unsigned>(bytes.size()));
  return gzclose(file) == Z_OK && written == bytes.size();
}

/// A single-file NIfTI-1 image of float voxels: \a dims (dim[0] and the
/// sizes that follow) and \a intentCode, identity geometry.
QByteArray niftiImage(const QList<short>& dims, short intentCode)
{
  QByteArray header(352, '\0');
  QDataStream out(&header, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << qint32(348);
  out.device()->seek(40);
  for (int i = 0; i < 8; ++i)
  {
    out << qint16(i < dims.size() ? dims[i] : (i == 0 ? 0 : 1));
  }
  out.device()->seek(68);
  out << qint16(intentCode) << qint16(16) << qint16(32); // float32
  out.device()->seek(76);
  for (int i = 0; i < 8; ++i)
  {
    out << 1.0f;
  }
  out << 352.0f << 1.0f << 0.0f; // vox_offset, scl_slope, scl_inter
  out.device()->seek(252);
  out << qint16(1) << qint16(0); // qform_code, sform_code
  out.device()->seek(344);
  out.writeRawData("n+1\0", 4);
  qint64 voxels = 1;
  for (int i = 1; i < dims.size(); ++i)
  {
    voxels *= dims[i];
  }
  return header + QByteArray(static_cast<int>(voxels * 4), '\0');
}

/// A raw NRRD image of 3-vectors on a 2x2x2 grid (no intent code).
QByteArray nrrdVectorImage()
{
  QByteArray header = "NRRD0004\ntype: float\ndimension: 4\nspace: left-posterior-superior\nsizes: 3 2 2 2\n"
                      "space directions: none (1,0,0) (0,1,0) (0,0,1)\nkinds: vector domain domain domain\n"
                      "endian: little\nencoding: raw\nspace origin: (0,0,0)\n\n";
  return header + QByteArray(3 * 8 * 4, '\0');
}

void makeMatrix(vtkMatrix4x4* matrix)
{
  vtkNew<vtkTransform> transform;
  transform->Translate(10.5, -4.0, 2.25);
  transform->RotateWXYZ(30.0, 0.2, 0.4, 0.9);
  transform->Scale(1.0, 1.1, 0.9);
  matrix->DeepCopy(transform->GetMatrix());
}

bool sameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (std::fabs(a->GetElement(i, j) - b->GetElement(i, j)) > 1e-6)
      {
        return false;
      }
    }
  }
  return true;
}

/// Writes a linear transform (from parent \a matrix) through the transform
/// storage into \a path.
bool writeLinearTransform(const QString& path, vtkMatrix4x4* matrix)
{
  vtkNew<vtkKSDLScene> writeScene;
  vtkNew<vtkKSDLLinearTransformNode> node;
  writeScene->AddNode(node);
  node->SetMatrixTransformFromParent(matrix);
  vtkNew<vtkKSDLTransformStorageNode> storage;
  writeScene->AddNode(storage);
  storage->SetFileName(path.toUtf8().constData());
  return storage->WriteData(node) != 0;
}

/// Writes a small displacement field through the transform storage.
bool writeDisplacementField(const QString& path)
{
  vtkNew<vtkKSDLScene> writeScene;
  vtkNew<vtkKSDLGridTransformNode> node;
  writeScene->AddNode(node);
  vtkNew<vtkImageData> field;
  field->SetDimensions(4, 4, 4);
  field->SetSpacing(2.0, 2.0, 2.0);
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(64);
  for (vtkIdType i = 0; i < 64; ++i)
  {
    vectors->SetTuple3(i, 0.5, -0.25 * (i % 4), 0.1 * (i / 16));
  }
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkMatrix4x4> gridToRAS;
  gridToRAS->SetElement(0, 0, 2.0);
  gridToRAS->SetElement(1, 1, 2.0);
  gridToRAS->SetElement(2, 2, 2.0);
  if (!node->SetDisplacementField(field, gridToRAS))
  {
    return false;
  }
  vtkNew<vtkKSDLTransformStorageNode> storage;
  writeScene->AddNode(storage);
  storage->SetFileName(path.toUtf8().constData());
  return storage->WriteData(node) != 0;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelTransformsModuleTest : public QObject
{
  Q_OBJECT
private slots:
  void init();
  void logicReadsLinearTransforms_data();
  void logicReadsLinearTransforms();
  void logicReadsDisplacementFields_data();
  void logicReadsDisplacementFields();
  void displacementIntentFile();
  void logicRefusesDamagedFiles_data();
  void logicRefusesDamagedFiles();
  void readerConfidence_data();
  void readerConfidence();
  void readerLoads();
  void moduleRegistrations();

private:
  QTemporaryDir Folder;
};

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::init()
{
  scene()->Clear(false);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::logicReadsLinearTransforms_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("HDF5 (.h5)") << "linear.h5";
  QTest::newRow("HDF5 (.hdf5)") << "linear.hdf5";
  QTest::newRow("HDF5 (.he5)") << "linear.he5";
  QTest::newRow("text (.tfm)") << "linear.tfm";
  QTest::newRow("text (.txt)") << "linear.txt";
  QTest::newRow("matrix (.mat)") << "linear.mat";
}

void qTarnelTransformsModuleTest::logicReadsLinearTransforms()
{
  QFETCH(QString, fileName);
  const QString path = this->Folder.filePath(fileName);
  vtkNew<vtkMatrix4x4> matrix;
  makeMatrix(matrix);
  QVERIFY(writeLinearTransform(path, matrix));

  vtkNew<vtkTarnelTransformLogic> logic;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkKSDLTransformNode* node = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  QVERIFY2(node, messages->GetAllMessagesAsString().c_str());
  QVERIFY(vtkKSDLLinearTransformNode::SafeDownCast(node));
  QVERIFY(node->GetScene() == scene());
  QCOMPARE(QString(node->GetName()), QString("linear"));
  vtkNew<vtkMatrix4x4> read;
  node->GetMatrixTransformFromParent(read);
  QVERIFY(sameMatrix(matrix, read));
  QVERIFY(node->GetStorageNode());
  QCOMPARE(QString(node->GetStorageNode()->GetFileName()), path);
  QVERIFY(!node->GetModifiedSinceRead());

  // A second read gets a name of its own.
  vtkKSDLTransformNode* again = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  QVERIFY(again && again != node);
  QVERIFY(QString(again->GetName()) != QString(node->GetName()));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::logicReadsDisplacementFields_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("NRRD") << "field.nrrd";
  QTest::newRow("NIfTI") << "field.nii.gz";
  QTest::newRow("MetaImage") << "field.mha";
}

void qTarnelTransformsModuleTest::logicReadsDisplacementFields()
{
  QFETCH(QString, fileName);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeDisplacementField(path));
  vtkNew<vtkTarnelTransformLogic> logic;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkKSDLTransformNode* node = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  QVERIFY2(node, messages->GetAllMessagesAsString().c_str());
  vtkKSDLGridTransformNode* grid = vtkKSDLGridTransformNode::SafeDownCast(node);
  QVERIFY(grid);
  QVERIFY(!grid->IsLinear());
  vtkNew<vtkImageData> field;
  vtkNew<vtkMatrix4x4> gridToRAS;
  QVERIFY(grid->GetDisplacementField(field, gridToRAS));
  int dims[3];
  field->GetDimensions(dims);
  QCOMPARE(dims[0], 4);
  QCOMPARE(dims[2], 4);
  QCOMPARE(QString(node->GetStorageNode()->GetFileName()), path);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::displacementIntentFile()
{
  // A NIfTI file marked as a displacement field (intent 1006), the vector
  // along the fifth dimension, as registration tools write them.
  const QString path = this->Folder.filePath("intent.nii");
  QVERIFY(writeBytes(path, niftiImage(QList<short>() << 5 << 3 << 4 << 2 << 1 << 3, 1006)));
  qTarnelTransformsReader reader;
  QCOMPARE(reader.canLoadFileConfidence(path), 0.6);
  // And the logic reads it as a grid transform.
  vtkNew<vtkTarnelTransformLogic> logic;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkKSDLTransformNode* node = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  QVERIFY2(node, messages->GetAllMessagesAsString().c_str());
  vtkKSDLGridTransformNode* grid = vtkKSDLGridTransformNode::SafeDownCast(node);
  QVERIFY(grid);
  vtkNew<vtkImageData> field;
  vtkNew<vtkMatrix4x4> gridToRAS;
  QVERIFY(grid->GetDisplacementField(field, gridToRAS));
  int dims[3];
  field->GetDimensions(dims);
  QCOMPARE(dims[0], 3);
  QCOMPARE(dims[1], 4);
  QCOMPARE(dims[2], 2);
  QCOMPARE(field->GetNumberOfScalarComponents(), 3);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::logicRefusesDamagedFiles_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("text that is no transform") << "noise.tfm" << QByteArray("just some words\n");
  QTest::newRow("truncated text transform") << "cut.tfm" << QByteArray("#Insight Transform File V1.0\n#Transform 0\n");
  QTest::newRow("HDF5 name, other content") << "fake.h5" << QByteArray("not an HDF5 file at all");
  QTest::newRow("empty matrix file") << "empty.mat" << QByteArray();
  QTest::newRow("image header only") << "short.nrrd" << QByteArray("NRRD0004\ntype: float\n");
}

void qTarnelTransformsModuleTest::logicRefusesDamagedFiles()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeBytes(path, content));
  const int before = scene()->GetNumberOfNodes();
  vtkNew<vtkTarnelTransformLogic> logic;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkObject::GlobalWarningDisplayOff();
  vtkKSDLTransformNode* node = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!node);
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);

  // Missing file and missing scene are refused the same way.
  messages->ClearMessages();
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!logic->AddTransform(this->Folder.filePath("missing.tfm").toUtf8().constData(), scene(), messages));
  QVERIFY(!logic->AddTransform(path.toUtf8().constData(), nullptr, messages));
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(scene()->GetNumberOfNodes(), before);
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) >= 2);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("gzipped");
  QTest::addColumn<double>("expected"); // negative: the base confidence
  const QList<short> field = QList<short>() << 5 << 3 << 3 << 3 << 1 << 3;
  QTest::newRow("tfm: base, no header read") << "a.tfm" << QByteArray("anything") << false << -1.0;
  QTest::newRow("TXT upper case: base") << "A.TXT" << QByteArray("anything") << false << -1.0;
  QTest::newRow("png: not a transform") << "a.png" << QByteArray("anything") << false << 0.0;
  QTest::newRow("displacement field nii.gz") << "field.nii.gz" << niftiImage(field, 1006) << true << 0.6;
  QTest::newRow("displacement field NII") << "FIELD.NII" << niftiImage(field, 1006) << false << 0.6;
  QTest::newRow("vector intent 1007") << "vector.nii.gz" << niftiImage(field, 1007) << true << 0.4;
  QTest::newRow("one component") << "scalar.nii" << niftiImage(QList<short>() << 3 << 3 << 3 << 3, 1006) << false
                                 << 0.4;
  QTest::newRow("four dimensions") << "series.nii"
                                   << niftiImage(QList<short>() << 5 << 3 << 3 << 3 << 2 << 3, 1006) << false << 0.4;
  QTest::newRow("NRRD vectors without intent") << "vectors.nrrd" << nrrdVectorImage() << false << 0.4;
  QTest::newRow("truncated nii") << "cut.nii" << niftiImage(field, 1006).left(100) << false << 0.4;
  QTest::newRow("unreadable nhdr") << "bad.nhdr" << QByteArray("not a header") << false << 0.4;
}

void qTarnelTransformsModuleTest::readerConfidence()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(bool, gzipped);
  QFETCH(double, expected);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(gzipped ? writeGzip(path, content) : writeBytes(path, content));
  qTarnelTransformsReader reader;
  const double base = reader.qTarnelFileReader::canLoadFileConfidence(path);
  if (expected < 0.0)
  {
    QVERIFY(base > 0.5);
    expected = base;
  }
  QCOMPARE(reader.canLoadFileConfidence(path), expected);
  QFile::remove(path);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::readerLoads()
{
  const QString path = this->Folder.filePath("loaded.tfm");
  vtkNew<vtkMatrix4x4> matrix;
  makeMatrix(matrix);
  QVERIFY(writeLinearTransform(path, matrix));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;

  // Without logic every load fails.
  qTarnelTransformsReader noLogic;
  noLogic.setKSDLScene(scene());
  QVERIFY(!noLogic.load(properties));
  QVERIFY(noLogic.loadedNodes().isEmpty());

  vtkNew<vtkTarnelTransformLogic> logic;
  qTarnelTransformsReader reader(logic);
  QVERIFY(reader.transformLogic() == logic.GetPointer());
  reader.setKSDLScene(scene());
  QCOMPARE(reader.description(), QString("Transform"));
  QCOMPARE(reader.fileType(), QString("TransformFile"));
  QCOMPARE(reader.extensions(),
    QStringList() << "Transform (*.h5 *.tfm *.mat *.nrrd *.nhdr *.mha *.mhd *.nii *.nii.gz *.txt *.hdf5 *.he5)");
  QVERIFY(reader.load(properties));
  QCOMPARE(reader.loadedNodes().size(), 1);
  vtkKSDLLinearTransformNode* node =
    vtkKSDLLinearTransformNode::SafeDownCast(scene()->GetNodeByID(reader.loadedNodes().first().toUtf8().constData()));
  QVERIFY(node);
  vtkNew<vtkMatrix4x4> read;
  node->GetMatrixTransformFromParent(read);
  QVERIFY(sameMatrix(matrix, read));

  // No file name: the logic gets an empty name, nothing is loaded.
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!reader.load(qTarnelIO::IOProperties()));
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(reader.loadedNodes().isEmpty());
  QVERIFY(reader.userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::moduleRegistrations()
{
  qTarnelTransformsModule module;
  QCOMPARE(module.title(), QString("Transforms"));
  QCOMPARE(module.categories().size(), 2);
  QCOMPARE(module.categories().first(), QString());
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLTransformNode" << "vtkKSDLTransformDisplayNode");
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  QVERIFY(vtkTarnelTransformLogic::SafeDownCast(module.logic()));

  qTarnelIOManager* ioManager = qTarnelApplication::application()->ioManager();
  qTarnelTransformsReader* found = nullptr;
  for (qTarnelFileReader* reader : ioManager->readers("TransformFile"))
  {
    found = found ? found : qobject_cast<qTarnelTransformsReader*>(reader);
  }
  QVERIFY(found);
  QVERIFY(found->transformLogic() == module.logic());
  QVERIFY(!ioManager->writers("TransformFile").isEmpty());

  // The add-data dialog's path: the file's type, then a load of that type.
  const QString path = this->Folder.filePath("through manager.tfm");
  vtkNew<vtkMatrix4x4> matrix;
  makeMatrix(matrix);
  QVERIFY(writeLinearTransform(path, matrix));
  QCOMPARE(ioManager->fileType(path), QString("TransformFile"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkKSDLNode* loaded = ioManager->loadNodesAndGetFirst("TransformFile", properties);
  QVERIFY(vtkKSDLLinearTransformNode::SafeDownCast(loaded));
  QCOMPARE(QString(loaded->GetName()), QString("through manager"));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  QCoreApplication::setOrganizationName("TarnelTransformsModuleTest");
  QCoreApplication::setApplicationName("TarnelTransformsModuleTest");
  char program[] = "qTarnelTransformsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  qTarnelTransformsModuleTest tester;
  return QTest::qExec(&tester, argc, argv);
}

#include "qTarnelTransformsModuleTest.moc"
