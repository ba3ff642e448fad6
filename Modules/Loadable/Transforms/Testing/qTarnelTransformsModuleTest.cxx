// Tests of the Transforms module in a running application: transform files
// of every format written by the transform storage and read back through the
// logic (linear transforms into linear transform nodes, displacement fields
// into grid transform nodes, damaged files adding nothing), the reader's
// confidence from NIfTI and NRRD headers, its loads and the module's
// registrations.
#include <qTarnelTransformsModule.h>
#include <qTarnelTransformsModuleWidget.h>
#include <qTarnelTransformsReader.h>

#include <vtkTarnelTransformLogic.h>

#include <qTarnelApplication.h>
#include <qTarnelIOManager.h>

#include <qKSDLSubjectHierarchyTreeView.h>
#include <qKSDLTreeView.h>
#include <qTarnelSubjectHierarchyTransformsPlugin.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>

#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLTransformDisplayNode.h>
#include <qKSDLTransformDisplayNodeWidget.h>
#include <ctkCollapsibleButton.h>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <qKSDLNodeComboBox.h>
#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkKSDLLinearTransformNode.h>
#include <qKSDLMatrixWidget.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTransformStorageNode.h>
#include <itkFactoryRegistrarFormatLists.h>
#include <tarnelNiftiFixture.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkDoubleArray.h>
#include <vtkGeneralTransform.h>
#include <vtkGridTransform.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkTransform.h>

#include <itkImage.h>
#include <itkImageFileReader.h>
#include <itkNiftiImageIO.h>

#include <QAbstractButton>
#include <QAction>
#include <QItemSelectionModel>
#include <QApplication>
#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPluginLoader>
#include <QPointer>
#include <QClipboard>
#include <QCursor>
#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTest>

#include "qTarnelGUITestModal.h"
#include "vtkBoundedChildProcess.h"

#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace
{
// Borrowed pointer to the one scene of the application, which init() clears before each function
// and row. The two write helpers use a scene of their own instead, so that writing a test file
// adds nothing here.
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
  // The QFile closes when the function returns, so the bytes are on disk before a reader opens the
  // path. A short write counts as failure; an empty array is written as 0 of 0 bytes and succeeds,
  // which the "empty matrix file" row needs.
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// gzwrite counts the uncompressed bytes, hence the comparison with the size of the input. gzclose
// comes first in the result because it must run even after a short write: it flushes the rest of
// the stream and frees the handle.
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
  // The header starts as 352 zero bytes, the 348 of the NIfTI-1 header and 4 more, and the stream
  // overwrites it in place. A field that is not written below therefore stays 0, and the voxels
  // appended at the end begin at byte 352, the offset stored as vox_offset.
  QByteArray header(352, '\0');
  QDataStream out(&header, QIODevice::WriteOnly);
  out.setByteOrder(QDataStream::LittleEndian);
  out.setFloatingPointPrecision(QDataStream::SinglePrecision);
  out << qint32(348);
  out.device()->seek(40);
  // Eight sizes are written whatever the length of the list. Entries past its end become 1, since
  // a missing dimension has one sample: 5, 3, 4, 2, 1, 3 is written as 5, 3, 4, 2, 1, 3, 1, 1.
  for (int i = 0; i < 8; ++i)
  {
    out << qint16(i < dims.size() ? dims[i] : (i == 0 ? 0 : 1));
  }
  out.device()->seek(68);
  out << qint16(intentCode) << qint16(16) << qint16(32); // float32
  out.device()->seek(76);
  // These are the grid spacings of the header, all 1, so one voxel step is one unit along each
  // axis.
  for (int i = 0; i < 8; ++i)
  {
    out << 1.0f;
  }
  out << 352.0f << 1.0f << 0.0f; // vox_offset, scl_slope, scl_inter
  out.device()->seek(252);
  // A positive qform_code makes readers take the geometry from the quaternion fields. Those are
  // left at 0, which means no rotation and no offset, and together with spacings of 1 this gives
  // the identity.
  out << qint16(1) << qint16(0); // qform_code, sform_code
  out.device()->seek(344);
  // The mark of a file holding header and voxels together, closed by a zero byte. It is written
  // raw because streaming a string with operator<< would put a length in front of it.
  out.writeRawData("n+1\0", 4);
  // The loop starts at 1 because dims[0] is the number of dimensions, not a size. For 5, 3, 4, 2,
  // 1, 3 it gives 3 * 4 * 2 * 1 * 3 = 72 values, so 288 bytes of zeros follow the header.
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
  // The first axis holds the vector components, so it has no direction in space ("none"). The
  // empty line at the end separates header and voxels; readerConfidenceOfHeaderWithFifoData()
  // looks for it to cut the header off.
  QByteArray header = "NRRD0004\ntype: float\ndimension: 4\nspace: left-posterior-superior\nsizes: 3 2 2 2\n"
                      "space directions: none (1,0,0) (0,1,0) (0,0,1)\nkinds: vector domain domain domain\n"
                      "endian: little\nencoding: raw\nspace origin: (0,0,0)\n\n";
  return header + QByteArray(3 * 8 * 4, '\0');
}

// Shift, rotation and unequal scales together make a matrix that differs from its transpose and
// its inverse, so a mix-up of direction or of rows and columns shows in sameMatrix(). vtkTransform
// premultiplies by default: a point is scaled, then rotated, then shifted, and the last column is
// exactly 10.5, -4, 2.25.
void makeMatrix(vtkMatrix4x4* matrix)
{
  vtkNew<vtkTransform> transform;
  transform->Translate(10.5, -4.0, 2.25);
  transform->RotateWXYZ(30.0, 0.2, 0.4, 0.9);
  transform->Scale(1.0, 1.1, 0.9);
  matrix->DeepCopy(transform->GetMatrix());
}

// Compares all 16 elements with an absolute tolerance of 1e-6, so that text formats and matrix
// products may round. It suits the millimetre-sized values of these tests; much larger values
// could differ by more through rounding alone.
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
  // A scene of its own keeps the written node and its storage node out of the application's scene,
  // where the tests count nodes and check names. Both go away when the function returns, and the
  // file is what remains.
  vtkNew<vtkKSDLScene> writeScene;
  vtkNew<vtkKSDLLinearTransformNode> node;
  writeScene->AddNode(node);
  // The matrix is set in the from-parent direction, and the tests compare it with
  // GetMatrixTransformFromParent(). Changing one side alone would compare a matrix with its
  // inverse.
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
  // Points are numbered with x fastest, so i % 4 is the x index and i / 16 the z index. Point 37
  // (x 1, y 1, z 2) gets the vector (0.5, -0.25, 0.2); components that vary along different axes
  // make swapped axes visible.
  for (vtkIdType i = 0; i < 64; ++i)
  {
    vectors->SetTuple3(i, 0.5, -0.25 * (i % 4), 0.1 * (i / 16));
  }
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkMatrix4x4> gridToRAS;
  // The grid's matrix repeats the spacing of 2 set on the image, so both describe the same
  // positions: index (1, 0, 0) lies at x = 2.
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
  // Qt Test calls init() before each test function and before each row of its table.
  // cleanupTestCase() runs once, after the last function.
  void init();
  void cleanupTestCase();
  // A slot ending in _data is no test of its own. It fills the table for the function of the same
  // name, which then runs once per row and takes its values with QFETCH; the column names and
  // types of the two must agree.
  void logicReadsLinearTransforms_data();
  void logicReadsLinearTransforms();
  void logicReadsDisplacementFields_data();
  void logicReadsDisplacementFields();
  void plainGridTransformWrittenAsAField_data();
  void plainGridTransformWrittenAsAField();
  void displacementIntentFile();
  void logicRefusesDamagedFiles_data();
  void logicRefusesDamagedFiles();
  void readerConfidence_data();
  void readerConfidence();
  void readerConfidenceOfHeaderWithFifoData();
  void readerLeavesNifti2FilesToVolumes();
  void readerFileFilter_data();
  void readerFileFilter();
  void readerLoads();
  void moduleRegistrations();
  void hardenRigidKeepsVoxels_data();
  void hardenRigidKeepsVoxels();
  void hardenDisplacementResamples_data();
  void hardenDisplacementResamples();
  void hardenMovesModelPoints();
  void hardenSegmentation_data();
  void hardenSegmentation();
  void cycleRefused();
  void panelCopyPaste_data();
  void panelCopyPaste();
  void panelApplyAndHarden();
  void panelDisplaySection();
  void panelConvert_data();
  void panelConvert();
  void panelInformation();
  void panelFollowsTransformKind_data();
  void panelFollowsTransformKind();
  void panelSplit_data();
  void panelSplit();
  void panelMatrixBottomRow();
  void panelEnterChoosesTransform();
  void panelEnterWithoutSubjectHierarchy();
  void moduleCredits();
  void modulePluginInstance();
  void pluginOwnership_data();
  void pluginOwnership();
  void pluginTransformSubmenu();
  void pluginSubmenuSelection_data();
  void pluginSubmenuSelection();
  void pluginSubmenuFailures_data();
  void pluginSubmenuFailures();
  void pluginTransformSubmenuStates_data();
  void pluginTransformSubmenuStates();
  void pluginInteractionSwitch_data();
  void pluginInteractionSwitch();
  void pluginHandleKinds_data();
  void pluginHandleKinds();
  void pluginResetCenter();
  void pluginCentreOfEmptyNode();
  void pluginViewMenuNamesItsTransform();
  void pluginIdentityOfNonLinearTransform();
  void pluginDrop_data();
  void pluginDrop();

private:
  // One folder for the whole run, deleted with its content when the test object goes. Functions
  // share it and some names occur twice (field.nii.gz), so each function writes its file before
  // reading it.
  QTemporaryDir Folder;
};

namespace
{
// Declared ahead because init() calls it; the definition comes further down, next to the module it
// keeps.
qTarnelTransformsModuleWidget* transformsPanel();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::init()
{
  // Nodes, names and parent transforms left by the function or row before must be gone first:
  // later functions compare node counts and default names. Pointers to nodes may not be kept from
  // one function to the next.
  scene()->Clear(false);
  // The module set up (its reader, writer and subject hierarchy plug-in,
  // which gives transforms their items) whatever function runs first: each
  // runs alone as in the whole run.
  QVERIFY(transformsPanel());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::logicReadsLinearTransforms_data()
{
  // Each file is called "linear" before its ending because the test expects the node to be named
  // after the file. A new row has to keep that base name.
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
  // Adding the storage node and naming the transform must not leave it marked as changed: a
  // transform that was just read equals its file.
  QVERIFY(!node->GetModifiedSinceRead());

  // A second read gets a name of its own.
  vtkKSDLTransformNode* again = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  QVERIFY(again && again != node);
  QVERIFY(QString(again->GetName()) != QString(node->GetName()));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::logicReadsDisplacementFields_data()
{
  // The base name "field" is shared but the endings differ, among them the double ending .nii.gz,
  // so each row goes through another image format with the same vectors.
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
  // The field is asked for together with its geometry, and the call fails when the node's
  // transform is not a displacement grid. The sizes below are those writeDisplacementField() used,
  // 4 along each axis.
  QVERIFY(grid->GetDisplacementField(field, gridToRAS));
  int dims[3];
  field->GetDimensions(dims);
  QCOMPARE(dims[0], 4);
  QCOMPARE(dims[2], 4);
  QCOMPARE(QString(node->GetStorageNode()->GetFileName()), path);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::plainGridTransformWrittenAsAField_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("NRRD") << "plain.nrrd";
  QTest::newRow("HDF5") << "plain.h5";
}

void qTarnelTransformsModuleTest::plainGridTransformWrittenAsAField()
{
  // A grid transform made with VTK's own class (as scripts make them) and set
  // as a grid transform node's transform is written as the displacement
  // field it is, and read back moving points alike.
  QFETCH(QString, fileName);
  const QString path = this->Folder.filePath(fileName);
  vtkNew<vtkImageData> field;
  // Three different sizes, 3 * 4 * 5 = 60 points, so that exchanged axes cannot pass unnoticed.
  // The grid reaches from -20 to 20 in x, -30 to 30 in y and -40 to 40 in z.
  field->SetDimensions(3, 4, 5);
  field->SetOrigin(-20.0, -30.0, -40.0);
  field->SetSpacing(20.0, 20.0, 20.0);
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(60);
  // Here i % 3 is the x index and i / 12 the z index, a slice having 3 * 4 = 12 points. Point 40
  // (x 1, y 1, z 3) gets (10, 0.5, -0.75).
  for (vtkIdType i = 0; i < 60; ++i)
  {
    vectors->SetTuple3(i, 10.0, 0.5 * (i % 3), -0.25 * (i / 12));
  }
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkGridTransform> grid;
  grid->SetDisplacementGridData(field);
  grid->SetInterpolationModeToLinear();
  vtkNew<vtkKSDLScene> writeScene;
  vtkNew<vtkKSDLGridTransformNode> written;
  writeScene->AddNode(written);
  written->SetAndObserveTransformFromParent(grid);
  vtkNew<vtkKSDLTransformStorageNode> storage;
  writeScene->AddNode(storage);
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY2(storage->WriteData(written) != 0, storage->GetUserMessages()->GetAllMessagesAsString().c_str());

  vtkNew<vtkTarnelTransformLogic> logic;
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkKSDLTransformNode* read = logic->AddTransform(path.toUtf8().constData(), scene(), messages);
  QVERIFY2(read, messages->GetAllMessagesAsString().c_str());
  vtkNew<vtkGeneralTransform> writtenFromParent;
  // Both nodes are asked for the same direction and neither has a parent transform, so from world
  // equals from parent, the direction in which the grid was set.
  written->GetTransformFromWorld(writtenFromParent);
  vtkNew<vtkGeneralTransform> readFromParent;
  read->GetTransformFromWorld(readFromParent);
  // All three points lie inside the grid, and each is between grid points along at least one axis.
  // The comparison therefore covers the interpolation of the vectors and the placement of the
  // grid, not just stored values.
  const double points[3][3] = { { 0.0, 0.0, 0.0 }, { 12.5, 7.0, -3.0 }, { -10.0, 20.0, 15.0 } };
  for (const double* point : points)
  {
    double expected[3];
    double got[3];
    writtenFromParent->TransformPoint(point, expected);
    readFromParent->TransformPoint(point, got);
    for (int i = 0; i < 3; ++i)
    {
      QVERIFY2(std::abs(expected[i] - got[i]) < 1e-4,
        qPrintable(QString("%1 against %2").arg(got[i]).arg(expected[i])));
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::displacementIntentFile()
{
  // A NIfTI file marked as a displacement field (intent 1006), the vector
  // along the fifth dimension, as registration tools write them.
  const QString path = this->Folder.filePath("intent.nii");
  // Sizes 3, 4 and 2 in space, 1 in time and 3 vector components. The three sizes differ so that
  // the checks of dims below also show the order of the axes.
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
  // The names carry endings the reader accepts, so in each row it is the content that must lead to
  // the refusal. A new row needs a file name that still passes the filter.
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::newRow("text that is no transform") << "noise.tfm" << QByteArray("just some words\n");
  QTest::newRow("truncated text transform") << "cut.tfm" << QByteArray("#Insight Transform File V1.0\n#Transform 0\n");
  QTest::newRow("HDF5 name, other content") << "fake.h5" << QByteArray("not an HDF5 file at all");
  QTest::newRow("empty matrix file") << "empty.mat" << QByteArray();
  QTest::newRow("image header only") << "short.nrrd" << QByteArray("NRRD0004\ntype: float\n");
  // A composite's parameters come from its parts: a file giving the
  // composite its own makes the toolkit set them on an empty composite.
  QTest::newRow("composite with parameters of its own")
    << "composite.tfm"
    << QByteArray("#Insight Transform File V1.0\n#Transform 0\nTransform: CompositeTransform_double_3_3\n"
                  "Parameters: \nFixedParameters: \n#Transform 1\nTransform: TranslationTransform_double_3_3\n"
                  "Parameters: 100 0 0\nFixedParameters: \n");
  // Parameters the toolkit would not set (no fixed parameters line), or
  // fewer than the transform takes (read past their end, or a crash).
  const QByteArray header = "#Insight Transform File V1.0\n#Transform 0\n";
  // The twelve parameters are complete, nine of the matrix and three of the shift, so the missing
  // FixedParameters line is the one thing that can cause the refusal.
  QTest::newRow("affine without fixed parameters")
    << "nofixed.tfm"
    << QByteArray(header + "Transform: AffineTransform_double_3_3\nParameters: 1 0 0 0 1 0 0 0 1 10 20 30\n");
  // A three-dimensional translation takes three parameters and gets one here.
  QTest::newRow("translation of one number")
    << "short.tfm"
    << QByteArray(header + "Transform: TranslationTransform_double_3_3\nParameters: 10\nFixedParameters:\n");
  // The Parameters line is present but empty, which differs from a line that is absent: zero
  // values against the three that are needed.
  QTest::newRow("translation of no number")
    << "empty.tfm"
    << QByteArray(header + "Transform: TranslationTransform_double_3_3\nParameters:\nFixedParameters:\n");
  // This transform takes six parameters, three angles and three shifts, and gets two. The .txt
  // ending puts the same check on the second text file type.
  QTest::newRow("rotation of two angles")
    << "euler.txt"
    << QByteArray(header + "Transform: Euler3DTransform_double_3_3\nParameters: 0.1 0.2\nFixedParameters: 0 0 0 0\n");
}

void qTarnelTransformsModuleTest::logicRefusesDamagedFiles()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeBytes(path, content));
  // Counting all nodes, not just transforms, also catches a storage node left in the scene by a
  // load that gave up half way.
  const int before = scene()->GetNumberOfNodes();
  vtkNew<vtkTarnelTransformLogic> logic;
  vtkNew<vtkKSDLMessageCollection> messages;
  // The damaged files make the libraries print errors that belong to the test. The switch is
  // global to the process, so it is turned on again before the checks, which return from the
  // function when they fail.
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
  // The messages were cleared after the first load, so at least two errors means that both the
  // missing file and the missing scene were reported.
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) >= 2);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<bool>("gzipped");
  QTest::addColumn<double>("expected"); // negative: the base confidence
  // Five dimensions with one time point and three components along the fifth: the layout of a
  // displacement field. The rows below change one property at a time, the intent code, the number
  // of dimensions or the header itself.
  const QList<short> field = QList<short>() << 5 << 3 << 3 << 3 << 1 << 3;
  QTest::newRow("tfm: base, no header read") << "a.tfm" << QByteArray("anything") << false << -1.0;
  QTest::newRow("TXT upper case: base") << "A.TXT" << QByteArray("anything") << false << -1.0;
  QTest::newRow("png: not a transform") << "a.png" << QByteArray("anything") << false << 0.0;
  QTest::newRow("displacement field nii.gz") << "field.nii.gz" << niftiImage(field, 1006) << true << 0.6;
  QTest::newRow("displacement field NII") << "FIELD.NII" << niftiImage(field, 1006) << false << 0.6;
  // The layout is that of a displacement field and the intent code alone differs, which is enough
  // to drop from 0.6 to 0.4.
  QTest::newRow("vector intent 1007") << "vector.nii.gz" << niftiImage(field, 1007) << true << 0.4;
  // The intent code is that of a displacement field but the image has three dimensions and so no
  // vector axis. The code by itself must not be enough.
  QTest::newRow("one component") << "scalar.nii" << niftiImage(QList<short>() << 3 << 3 << 3 << 3, 1006) << false
                                 << 0.4;
  // Three components, but two samples along the fourth dimension: a series of fields, which is not
  // taken as a single one.
  QTest::newRow("four dimensions") << "series.nii" << niftiImage(QList<short>() << 5 << 3 << 3 << 3 << 2 << 3, 1006)
                                   << false << 0.4;
  QTest::newRow("NRRD vectors without intent") << "vectors.nrrd" << nrrdVectorImage() << false << 0.4;
  // 100 bytes are fewer than the 348 of the header, so the header cannot be read at all. The
  // answer is the low confidence, not a failure.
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
  // The content is compressed exactly when the row says so. Uncompressed rows use plain endings,
  // so name and content agree and the header can be read.
  QVERIFY(gzipped ? writeGzip(path, content) : writeBytes(path, content));
  qTarnelTransformsReader reader;
  // The qualified call skips the reader's own override and gives what the base class concludes
  // from the file name. Rows with a negative expectation compare the override with this value.
  const double base = reader.qTarnelFileReader::canLoadFileConfidence(path);
  if (expected < 0.0)
  {
    // For a.tfm the base gives 0.5 plus 0.01 for each of the four characters of ".tfm", 0.54.
    // Without this check the row could pass with both answers 0, the answer for a file that does
    // not match.
    QVERIFY(base > 0.5);
    expected = base;
  }
  QCOMPARE(reader.canLoadFileConfidence(path), expected);
  QFile::remove(path);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::readerLeavesNifti2FilesToVolumes()
{
  // The NIfTI IO reads NIfTI-1 headers only and puts an error on the console
  // for others: a NIfTI-2 file (a displacement field here, a transform as
  // NIfTI-1) is left to the volume reader without being shown to it.
  tarnelNiftiFixture::Image image;
  image.Dim = { 5, 3, 3, 3, 1, 3 };
  image.Datatype = 16;
  image.IntentCode = 1006;
  image.QformCode = 1;
  // One value per sample: 3 * 3 * 3 points, 1 time point and 3 components make 81. A change of Dim
  // has to change this number too.
  image.Values.assign(81, 0.5);
  const QString nifti1 = this->Folder.filePath("field1.nii");
  const QString nifti2 = this->Folder.filePath("field2.nii");
  QVERIFY(tarnelNiftiFixture::Write(image, 1, nifti1));
  QVERIFY(tarnelNiftiFixture::Write(image, 2, nifti2));
  qTarnelTransformsReader reader;
  // The same image as NIfTI-1 is recognised, so the lower answer for the second file can only come
  // from the header version.
  QCOMPARE(reader.canLoadFileConfidence(nifti1), 0.6);

  const QString consoleFile = this->Folder.filePath("console.txt");
  // What is still buffered must go to the real console before the descriptor changes, otherwise it
  // would land in the capture file and look like output of the reader.
  std::fflush(stderr);
  // Output is caught at the level of the file descriptor because the library prints without going
  // through Qt's message handler. The duplicate keeps the real console open so that it can be put
  // back.
  const int console = ::dup(2);
  const int captured = ::open(consoleFile.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Checked before the redirection starts. Between the two dup2 calls there is no check, as a
  // failing one would return with the error stream still pointing at the file.
  QVERIFY(console >= 0 && captured >= 0);
  ::dup2(captured, 2);
  const double confidence = reader.canLoadFileConfidence(nifti2);
  // Buffered text has to reach the capture file while descriptor 2 still points there. The
  // confidence was kept in a variable and is compared after the console is back.
  std::fflush(stderr);
  ::dup2(console, 2);
  ::close(console);
  ::close(captured);
  QCOMPARE(confidence, 0.4);
  QFile printed(consoleFile);
  QVERIFY(printed.open(QIODevice::ReadOnly));
  QCOMPARE(QString(printed.readAll()), QString());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::readerFileFilter_data()
{
  // Files the header of which is not looked at: the filter alone decides,
  // with 0.5 and a hundredth per character of the longest matching ending.
  QTest::addColumn<QString>("fileName");
  // The expected values depend on the length of the ending, so a new ending in the list below
  // needs no number of its own.
  QTest::addColumn<double>("expected");
  for (const char* ending : { ".h5", ".tfm", ".mat", ".mha", ".mhd", ".txt", ".hdf5", ".he5" })
  {
    // ".h5" has three characters and gives 0.53, ".hdf5" has five and gives 0.55. The dot counts.
    QTest::newRow(ending) << QString("transform") + ending << 0.5 + 0.01 * QString(ending).length();
  }
  QTest::newRow("upper case .H5") << "TRANSFORM.H5" << 0.53;
  QTest::newRow("mixed case .Tfm") << "transform.Tfm" << 0.54;
  QTest::newRow(".xfm is not a transform file") << "transform.xfm" << 0.0;
  QTest::newRow("backup copy") << "transform.tfm~" << 0.0;
  QTest::newRow("ending inside the name") << "transform.tfm.bak" << 0.0;
  QTest::newRow("no ending") << "transform" << 0.0;
}

void qTarnelTransformsModuleTest::readerFileFilter()
{
  QFETCH(QString, fileName);
  QFETCH(double, expected);
  const QString path = this->Folder.filePath(fileName);
  QVERIFY(writeBytes(path, "anything"));
  qTarnelTransformsReader reader;
  QCOMPARE(reader.canLoadFileConfidence(path), expected);
  QFile::remove(path);
}

//-----------------------------------------------------------------------------
/// A detached NRRD header whose data file is a FIFO: asking the reader's
/// confidence, and loading it, neither blocks (no one writes to the FIFO)
/// and the load says why it is refused.
void qTarnelTransformsModuleTest::readerConfidenceOfHeaderWithFifoData()
{
  // A folder of its own, since the header refers to its data by a relative name: field.raw has to
  // lie beside field.nhdr.
  QTemporaryDir dir;
  const QString header = dir.filePath("field.nhdr");
  QByteArray text = nrrdVectorImage();
  // Cutting one character after the start of the blank line keeps the newline of the last header
  // field and drops the empty line and the voxels. The added field then ends a header whose data
  // lies in another file.
  text = text.left(text.indexOf("\n\n") + 1) + "data file: field.raw\n";
  QVERIFY(writeBytes(header, text));
  // Opening a FIFO for reading waits until somebody opens it for writing. Nobody does here, so
  // code that simply opened the data file would hang.
  QCOMPARE(::mkfifo(dir.filePath("field.raw").toUtf8().constData(), 0600), 0);
  // The calls run in a child process with a limit, so that a blocked open shows up as an outcome
  // other than Finished instead of stopping the whole test run.
  const vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&header](std::string& output) {
      qTarnelTransformsReader reader;
      const double confidence = reader.canLoadFileConfidence(header);
      vtkNew<vtkTarnelTransformLogic> logic;
      vtkNew<vtkKSDLMessageCollection> messages;
      vtkObject::GlobalWarningDisplayOff();
      vtkKSDLTransformNode* node = logic->AddTransform(header.toUtf8().constData(), scene(), messages);
      // Results come back from the child as text: the confidence on the first line, the messages
      // after it. The checks below split at the first newline.
      output = std::to_string(confidence) + "\n" + messages->GetAllMessagesAsString();
      // The exit code carries whether a node was made: 0 for the refusal the test wants, 1 when
      // the file was loaded after all.
      return node ? 1 : 0;
    },
    20);
  QVERIFY2(result.How == vtkBoundedChildProcess::Outcome::Finished, vtkBoundedChildProcess::OutcomeName(result.How));
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
  // std::to_string writes 0.4 as 0.400000, which std::stod turns back into 0.4.
  QCOMPARE(std::stod(result.Output.substr(0, result.Output.find('\n'))), 0.4);
  QVERIFY2(QString::fromStdString(result.Output).contains("not a regular file"), result.Output.c_str());

  // With its data file a regular one the header is read as before.
  QVERIFY(QFile::remove(dir.filePath("field.raw")));
  // The FIFO had to be removed first, because opening it for writing would wait for a reader. The
  // 96 zero bytes are the 3 * 8 floats that the sizes in the header ask for.
  QVERIFY(writeBytes(dir.filePath("field.raw"), QByteArray(3 * 8 * 4, '\0')));
  qTarnelTransformsReader reader;
  QCOMPARE(reader.canLoadFileConfidence(header), 0.4);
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
  // The scene is set although the load cannot work, so that the missing logic is the one reason
  // left for the failure.
  noLogic.setKSDLScene(scene());
  QVERIFY(!noLogic.load(properties));
  QVERIFY(noLogic.loadedNodes().isEmpty());

  vtkNew<vtkTarnelTransformLogic> logic;
  qTarnelTransformsReader reader(logic);
  QVERIFY(reader.transformLogic() == logic.GetPointer());
  reader.setKSDLScene(scene());
  QCOMPARE(reader.description(), QString("Transform"));
  QCOMPARE(reader.fileType(), QString("TransformFile"));
  // The order of the endings is compared here as text; the block below compares them with the
  // format table regardless of order.
  QCOMPARE(reader.extensions(),
    QStringList() << "Transform (*.h5 *.tfm *.mat *.nrrd *.nhdr *.mha *.mhd *.nii *.nii.gz *.txt *.hdf5 *.he5)");
  // The filter names the transform file types of the format table, each once.
  {
    QStringList tableTypes;
// The table is a macro that calls its argument once for each kind and extension. Given this macro
// it expands into one append per entry, so an ending added to the table but not to the reader's
// filter fails the test.
#define TRANSFORM_FILE_TYPE(kind, extension) tableTypes << QString("*") + extension;
    TARNEL_TRANSFORM_FILE_TYPES(TRANSFORM_FILE_TYPE)
#undef TRANSFORM_FILE_TYPE
    QString filter = reader.extensions().first();
    // The part between the brackets: everything after '(' without the last character, ')'.
    // "Transform (*.h5 *.tfm)" would become "*.h5 *.tfm".
    filter = filter.mid(filter.indexOf('(') + 1).chopped(1);
    QStringList filterTypes = filter.split(' ');
    // removeDuplicates() returns how many entries it took out, so 0 means that no ending is listed
    // twice. It has to be asked before the comparison, which would otherwise see the shortened
    // list.
    QCOMPARE(filterTypes.removeDuplicates(), 0);
    filterTypes.sort();
    tableTypes.sort();
    QCOMPARE(filterTypes, tableTypes);
  }
  QVERIFY(reader.load(properties));
  QCOMPARE(reader.loadedNodes().size(), 1);
  // loadedNodes() holds node IDs, not pointers, hence the way back through the scene.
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
  // The same reader loaded a file just before, so an empty list shows that a failed load clears
  // the nodes of the load before it.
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
  QCOMPARE(module.associatedNodeTypes(), QStringList() << "vtkKSDLTransformNode"
                                                       << "vtkKSDLTransformDisplayNode");
  // initialize() comes before the scene is set: it gives the module the application logic and
  // makes the registrations checked below, and the logic must exist to receive the scene.
  module.initialize(qTarnelApplication::application()->applicationLogic());
  module.setKSDLScene(scene());
  QVERIFY(vtkTarnelTransformLogic::SafeDownCast(module.logic()));

  qTarnelIOManager* ioManager = qTarnelApplication::application()->ioManager();
  // This module's reader (the panel's module, set up for every function,
  // has one too).
  qTarnelTransformsReader* found = nullptr;
  for (qTarnelFileReader* reader : ioManager->readers("TransformFile"))
  {
    qTarnelTransformsReader* transformsReader = qobject_cast<qTarnelTransformsReader*>(reader);
    // The logic tells the readers apart: each module hands its own logic to its reader. Matching
    // the type alone could find the reader of the panel's module.
    if (!found && transformsReader && transformsReader->transformLogic() == module.logic())
    {
      found = transformsReader;
    }
  }
  QVERIFY(found);
  QVERIFY(!ioManager->writers("TransformFile").isEmpty());

  // The transform drawings: the slice manager in slice views only, the 3D
  // manager in 3D views only.
  vtkKSDLDisplayableManagerFactory* sliceFactory = vtkKSDLSliceViewDisplayableManagerFactory::GetInstance();
  vtkKSDLDisplayableManagerFactory* threeDFactory = vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance();
  QVERIFY(sliceFactory->IsDisplayableManagerRegistered("vtkKSDLTransformsDisplayableManager2D"));
  QVERIFY(!sliceFactory->IsDisplayableManagerRegistered("vtkKSDLTransformsDisplayableManager3D"));
  QVERIFY(threeDFactory->IsDisplayableManagerRegistered("vtkKSDLTransformsDisplayableManager3D"));
  QVERIFY(!threeDFactory->IsDisplayableManagerRegistered("vtkKSDLTransformsDisplayableManager2D"));
  // The handles of linear transforms: one manager for both kinds of view.
  QVERIFY(sliceFactory->IsDisplayableManagerRegistered("vtkKSDLLinearTransformsDisplayableManager"));
  QVERIFY(threeDFactory->IsDisplayableManagerRegistered("vtkKSDLLinearTransformsDisplayableManager"));

  // The add-data dialog's path: the file's type, then a load of that type.
  const QString path = this->Folder.filePath("through manager.tfm");
  // The rest goes the way a user's file goes, with the type found from the file and not given by
  // the test.
  vtkNew<vtkMatrix4x4> matrix;
  makeMatrix(matrix);
  QVERIFY(writeLinearTransform(path, matrix));
  QCOMPARE(ioManager->fileType(path), QString("TransformFile"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  vtkKSDLNode* loaded = ioManager->loadNodesAndGetFirst("TransformFile", properties);
  QVERIFY(vtkKSDLLinearTransformNode::SafeDownCast(loaded));
  // The space in the file name must survive: the node name is the file name without its ending.
  QCOMPARE(QString(loaded->GetName()), QString("through manager"));
}

//-----------------------------------------------------------------------------
namespace
{
// The image comes from the installed example files of the toolkit and not from this test. When it
// is absent loadT1() returns null and the functions that use it stop at their first check.
const char* const T1Path = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz";

/// The toolkit's example T1 as a volume node of the scene (geometry from the
/// file, right-anterior-superior); null when it cannot be read.
template <class VolumeNode>
vtkSmartPointer<VolumeNode> loadT1()
{
  using ImageType = itk::Image<unsigned char, 3>;
  // The voxels are read as unsigned char, the type the image is allocated with below, so they can
  // be copied without conversion.
  auto reader = itk::ImageFileReader<ImageType>::New();
  reader->SetFileName(T1Path);
  // Naming the image IO directly makes the read independent of which IO factories happen to be
  // registered in the application.
  reader->SetImageIO(itk::NiftiImageIO::New());
  try
  {
    reader->Update();
  }
  catch (const itk::ExceptionObject&)
  {
    return nullptr;
  }
  ImageType* image = reader->GetOutput();
  const auto size = image->GetLargestPossibleRegion().GetSize();
  vtkNew<vtkImageData> data;
  data->SetDimensions(int(size[0]), int(size[1]), int(size[2]));
  data->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // Both toolkits store the first index fastest and without gaps between rows, so one linear copy
  // keeps each voxel at its index.
  std::copy(image->GetBufferPointer(),
    image->GetBufferPointer() + image->GetLargestPossibleRegion().GetNumberOfPixels(),
    static_cast<unsigned char*>(data->GetScalarPointer()));
  vtkNew<vtkMatrix4x4> ijkToRAS;
  for (int row = 0; row < 3; ++row)
  {
    // The toolkit's coordinates grow to the left and to the back, the volume node's to the right
    // and to the front. Negating the first two rows converts them: an origin of x = 90 becomes
    // -90, while z is unchanged.
    const double flip = row < 2 ? -1.0 : 1.0;
    for (int column = 0; column < 3; ++column)
    {
      // A column of the matrix is the step in space for one voxel along that index, so the
      // direction is multiplied by the spacing of the column, not of the row.
      ijkToRAS->SetElement(row, column, flip * image->GetDirection()[row][column] * image->GetSpacing()[column]);
    }
    ijkToRAS->SetElement(row, 3, flip * image->GetOrigin()[row]);
  }
  vtkSmartPointer<VolumeNode> volume = vtkSmartPointer<VolumeNode>::New();
  volume->SetIJKToRASMatrix(ijkToRAS);
  volume->SetAndObserveImageData(data);
  volume->SetName("T1");
  // The volume is complete before it joins the scene. The scene holds a reference from here on and
  // the returned pointer holds another.
  scene()->AddNode(volume);
  return volume;
}

/// The "Transforms" plug-in with the answer to the harden question given.
class AnsweringTransformsPlugin : public qTarnelSubjectHierarchyTransformsPlugin
{
public:
  // Tests set this before the drop. It stands in the place of a click in the question box.
  QMessageBox::StandardButton Answer = QMessageBox::Yes;
  int Asked = 0;

protected:
  // The plug-in's own version asks the user, and nobody answers in a test run. Counting the calls
  // also lets pluginDrop() check that no question came when none was needed.
  QMessageBox::StandardButton askHardenExistingTransforms() override
  {
    ++this->Asked;
    return this->Answer;
  }
};

// Looked up on each call, so that no pointer to the hierarchy is kept across the clearing of the
// scene in init().
vtkKSDLSubjectHierarchyNode* subjectHierarchy()
{
  return vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
}

// Returns 0 when the node has no item, which callers test before they create one themselves.
vtkIdType itemOf(vtkKSDLNode* node)
{
  return subjectHierarchy()->GetItemByDataNode(node);
}

// Makes a mesh of the single point (x, 0, 0) without cells, enough to see whether hardening moved
// it. The scene keeps the node alive after the local reference ends, so the returned pointer is
// good until the node is removed or the scene cleared.
vtkKSDLModelNode* addModel(double x)
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(x, 0.0, 0.0);
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  vtkNew<vtkKSDLModelNode> model;
  model->SetAndObservePolyData(mesh);
  scene()->AddNode(model);
  if (!itemOf(model))
  {
    // The Models module, which claims model items, is not part of this run.
    subjectHierarchy()->CreateItem(subjectHierarchy()->GetSceneItemID(), model);
  }
  return model;
}

/// A model of two points, (x0, -1, 2) and (x1, 3, 4).
vtkKSDLModelNode* addSegment(double x0, double x1)
{
  // Starts from the node addModel() made, which already has its item, then overwrites its point
  // and adds a second. The box around the two has its centre at ((x0 + x1) / 2, 1, 3), the value
  // the centre tests expect.
  vtkKSDLModelNode* model = addModel(x0);
  model->GetPolyData()->GetPoints()->SetPoint(0, x0, -1.0, 2.0);
  model->GetPolyData()->GetPoints()->InsertNextPoint(x1, 3.0, 4.0);
  // Changing points in place notifies nobody. Modified() on the mesh tells its observers that the
  // geometry is new.
  model->GetPolyData()->Modified();
  return model;
}

// Object names identify the actions because the shown texts may repeat or be translated. The first
// match wins, and null means that the menu has no such action, which some tests check for.
QAction* actionNamed(const QList<QAction*>& actions, const QString& name)
{
  for (QAction* action : actions)
  {
    if (action->objectName() == name)
    {
      return action;
    }
  }
  return nullptr;
}

/// The module whose panel the panel tests use, deleted at the end of the run.
QPointer<qTarnelTransformsModule> PanelModule;

/// The panel of one module of the run, made as the application makes it.
qTarnelTransformsModuleWidget* transformsPanel()
{
  // Made on first use and shared by all later calls. The pointer turns null when the module is
  // deleted, so a call after that would build a new one.
  if (!PanelModule)
  {
    PanelModule = new qTarnelTransformsModule();
    PanelModule->initialize(qTarnelApplication::application()->applicationLogic());
    // The order matters: the logic and the scene have to be in place before the panel is asked
    // for, as its widgets work on that scene.
    PanelModule->setKSDLScene(scene());
  }
  return dynamic_cast<qTarnelTransformsModuleWidget*>(PanelModule->widgetRepresentation());
}

vtkKSDLLinearTransformNode* addLinearTransform(const double translation[3], const double rotationAxis[3],
  double degrees)
{
  // With VTK's default order a point is first turned about the axis through the origin and then
  // shifted. The axis need not have length 1, and 0 degrees leaves a pure shift whatever the axis
  // is.
  vtkNew<vtkTransform> transform;
  transform->Translate(translation);
  transform->RotateWXYZ(degrees, rotationAxis);
  vtkNew<vtkKSDLLinearTransformNode> node;
  // This is the to-parent direction, while writeLinearTransform() sets from parent. Tests that
  // read the matrix back must ask for the direction it was set in.
  node->SetMatrixTransformToParent(transform->GetMatrix());
  scene()->AddNode(node);
  return node;
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::cleanupTestCase()
{
  // Qt Test calls this while the application still exists, which a module with a panel needs when
  // it is deleted. Deleting a null pointer is harmless if no function made the module.
  delete PanelModule;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::hardenRigidKeepsVoxels_data()
{
  QTest::addColumn<double>("tx");
  QTest::addColumn<double>("ty");
  QTest::addColumn<double>("tz");
  QTest::addColumn<double>("degrees");
  QTest::addColumn<bool>("underParent");
  // Rigid transforms only: they change where the voxels lie, not their shape, so the image
  // geometry can take them up in full.
  QTest::newRow("translation") << 12.5 << -3.0 << 7.0 << 0.0 << false;
  QTest::newRow("rotation") << 0.0 << 0.0 << 0.0 << 30.0 << false;
  QTest::newRow("rotation and translation") << 4.0 << 5.0 << -6.0 << -75.0 << false;
  QTest::newRow("under a parent transform") << 4.0 << 5.0 << -6.0 << 15.0 << true;
}

void qTarnelTransformsModuleTest::hardenRigidKeepsVoxels()
{
  QFETCH(double, tx);
  QFETCH(double, ty);
  QFETCH(double, tz);
  QFETCH(double, degrees);
  QFETCH(bool, underParent);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = loadT1<vtkKSDLScalarVolumeNode>();
  QVERIFY(volume);
  vtkNew<vtkImageData> voxelsBefore;
  // A deep copy, since the node's own image may be changed or replaced by the hardening and a
  // plain pointer would then compare the result with itself.
  voxelsBefore->DeepCopy(volume->GetImageData());
  vtkNew<vtkMatrix4x4> ijkToRASBefore;
  volume->GetIJKToRASMatrix(ijkToRASBefore);

  const double translation[3] = { tx, ty, tz };
  const double axis[3] = { 0.3, -0.5, 0.8 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, degrees);
  if (underParent)
  {
    const double parentTranslation[3] = { -20.0, 0.0, 3.0 };
    vtkKSDLLinearTransformNode* parent = addLinearTransform(parentTranslation, axis, 40.0);
    // With a parent, hardening has to apply the whole chain up to world and not just the transform
    // the volume is directly under.
    QVERIFY(transform->SetAndObserveTransformNodeID(parent->GetID()));
  }
  QVERIFY(volume->SetAndObserveTransformNodeID(transform->GetID()));
  vtkNew<vtkMatrix4x4> toWorld;
  transform->GetMatrixTransformToWorld(toWorld);
  vtkNew<vtkMatrix4x4> expected;
  // A voxel index goes to the volume's own space first and to world second, so the transform
  // stands on the left. The opposite order would give another matrix as soon as there is a
  // rotation.
  vtkMatrix4x4::Multiply4x4(toWorld, ijkToRASBefore, expected);

  QVERIFY(vtkTarnelTransformLogic::hardenTransform(volume));
  QVERIFY(!volume->GetParentTransformNode());
  vtkNew<vtkMatrix4x4> ijkToRASAfter;
  volume->GetIJKToRASMatrix(ijkToRASAfter);
  QVERIFY(sameMatrix(expected, ijkToRASAfter));
  // The voxels are the same, value for value.
  vtkImageData* after = volume->GetImageData();
  // The number of points is compared first because std::equal below reads as many values from the
  // second image as the first one has.
  QCOMPARE(after->GetNumberOfPoints(), voxelsBefore->GetNumberOfPoints());
  const unsigned char* a = static_cast<unsigned char*>(voxelsBefore->GetScalarPointer());
  const unsigned char* b = static_cast<unsigned char*>(after->GetScalarPointer());
  QVERIFY(std::equal(a, a + voxelsBefore->GetNumberOfPoints(), b));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::hardenDisplacementResamples_data()
{
  QTest::addColumn<bool>("labelMap");
  QTest::addColumn<int>("shiftI");
  QTest::addColumn<int>("shiftJ");
  QTest::addColumn<int>("shiftK");
  // The shifts are in voxels along i, j and k. Signs and sizes differ between the axes, so an
  // exchanged axis or a wrong direction gives other voxels.
  QTest::newRow("scalar volume, shift along i") << false << 3 << 0 << 0;
  QTest::newRow("scalar volume, oblique shift") << false << -2 << 4 << 1;
  QTest::newRow("label map, oblique shift") << true << 5 << -1 << 2;
}

void qTarnelTransformsModuleTest::hardenDisplacementResamples()
{
  QFETCH(bool, labelMap);
  QFETCH(int, shiftI);
  QFETCH(int, shiftJ);
  QFETCH(int, shiftK);
  // Both branches of the conditional need one type, so the label map pointer is converted to the
  // pointer type of its base class. The node itself stays a label map.
  vtkSmartPointer<vtkKSDLScalarVolumeNode> volume =
    labelMap ? vtkSmartPointer<vtkKSDLScalarVolumeNode>(loadT1<vtkKSDLLabelMapVolumeNode>())
             : loadT1<vtkKSDLScalarVolumeNode>();
  QVERIFY(volume);
  vtkNew<vtkImageData> before;
  before->DeepCopy(volume->GetImageData());
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);

  // A displacement field that moves every point by a whole number of voxels:
  // resampling gives the voxels shifted exactly, whatever the interpolator.
  double shift[4] = { double(shiftI), double(shiftJ), double(shiftK), 0.0 };
  // The fourth component is 0, which keeps the translation column out: the result is a
  // displacement in space and not a position. With axes aligned and 1 mm voxels a shift of 3 along
  // i would be 3 mm along that axis.
  ijkToRAS->MultiplyPoint(shift, shift);
  vtkNew<vtkImageData> field;
  field->SetDimensions(4, 4, 4);
  // The four grid points per axis lie at -500, -100, 300 and 700. All of them carry the same
  // vector, so interpolation between them gives that vector again.
  field->SetOrigin(-500.0, -500.0, -500.0);
  field->SetSpacing(400.0, 400.0, 400.0);
  field->AllocateScalars(VTK_DOUBLE, 3);
  double* vectors = static_cast<double*>(field->GetScalarPointer());
  for (vtkIdType i = 0; i < field->GetNumberOfPoints(); ++i)
  {
    // The field maps a world point to where it is read in the volume.
    vectors[3 * i + 0] = shift[0];
    vectors[3 * i + 1] = shift[1];
    vectors[3 * i + 2] = shift[2];
  }
  vtkNew<vtkGridTransform> grid;
  grid->SetDisplacementGridData(field);
  grid->SetInterpolationModeToLinear();
  vtkNew<vtkKSDLGridTransformNode> transform;
  // Set as the from-parent direction, which is the one resampling needs: for each output position
  // it tells where to read the input.
  transform->SetAndObserveTransformFromParent(grid);
  scene()->AddNode(transform);
  QVERIFY(!transform->IsLinear());
  QVERIFY(volume->SetAndObserveTransformNodeID(transform->GetID()));

  QVERIFY(vtkTarnelTransformLogic::hardenTransform(volume));
  QVERIFY(!volume->GetParentTransformNode());
  vtkNew<vtkMatrix4x4> ijkToRASAfter;
  volume->GetIJKToRASMatrix(ijkToRASAfter);
  // A displacement field cannot be expressed by the image geometry. The grid of the volume must
  // stay as it was and the voxel values change instead.
  QVERIFY(sameMatrix(ijkToRAS, ijkToRASAfter));
  vtkImageData* after = volume->GetImageData();
  int dims[3];
  before->GetDimensions(dims);
  int compared = 0;
  // Steps of 7, 5 and 3 compare a spread sample of the volume instead of each voxel, which keeps
  // the test short.
  for (int k = 0; k < dims[2]; k += 7)
  {
    for (int j = 0; j < dims[1]; j += 5)
    {
      for (int i = 0; i < dims[0]; i += 3)
      {
        // The output at (i, j, k) was read at (i, j, k) plus the shift. With a shift of 3 along i,
        // output voxel (0, 0, 0) equals input voxel (3, 0, 0).
        const int si = i + shiftI, sj = j + shiftJ, sk = k + shiftK;
        // Where the source would lie outside the volume there is nothing to compare with, and the
        // fill value is not part of this test.
        if (si < 0 || sj < 0 || sk < 0 || si >= dims[0] || sj >= dims[1] || sk >= dims[2])
        {
          continue;
        }
        QCOMPARE(after->GetScalarComponentAsDouble(i, j, k, 0), before->GetScalarComponentAsDouble(si, sj, sk, 0));
        ++compared;
      }
    }
  }
  // Guards against a comparison that passes because nearly all positions were skipped, as would
  // happen with very large shifts or a tiny image.
  QVERIFY(compared > 1000);
  // The voxels did change (the example has structure).
  QVERIFY(!std::equal(static_cast<unsigned char*>(before->GetScalarPointer()),
    static_cast<unsigned char*>(before->GetScalarPointer()) + before->GetNumberOfPoints(),
    static_cast<unsigned char*>(after->GetScalarPointer())));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::hardenMovesModelPoints()
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(0.0, 0.0, 0.0);
  points->InsertNextPoint(10.0, -4.0, 2.5);
  points->InsertNextPoint(-7.0, 3.0, 30.0);
  vtkNew<vtkPolyData> mesh;
  mesh->SetPoints(points);
  vtkNew<vtkKSDLModelNode> model;
  model->SetAndObservePolyData(mesh);
  scene()->AddNode(model);
  const double translation[3] = { 1.0, 2.0, 3.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  // A quarter turn about z and then the shift: the second point (10, -4, 2.5) becomes (4, 10, 2.5)
  // and ends at (5, 12, 5.5).
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, 90.0);
  QVERIFY(model->SetAndObserveTransformNodeID(transform->GetID()));
  vtkNew<vtkMatrix4x4> toWorld;
  transform->GetMatrixTransformToWorld(toWorld);
  QVERIFY(vtkTarnelTransformLogic::hardenTransform(model));
  QVERIFY(!model->GetParentTransformNode());
  QCOMPARE(model->GetPolyData()->GetNumberOfPoints(), vtkIdType(3));
  for (vtkIdType i = 0; i < 3; ++i)
  {
    double original[4] = { 0, 0, 0, 1 };
    // The original points are read after the hardening. This works as long as the hardened model
    // gets points of its own; were these moved in place, each expected value would be transformed
    // twice.
    points->GetPoint(i, original);
    original[3] = 1.0;
    double expected[4];
    toWorld->MultiplyPoint(original, expected);
    double moved[3];
    model->GetPolyData()->GetPoint(i, moved);
    for (int c = 0; c < 3; ++c)
    {
      QVERIFY(std::fabs(moved[c] - expected[c]) < 1e-9);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::hardenSegmentation_data()
{
  QTest::addColumn<bool>("linear");
  QTest::newRow("rigid transform") << true;
  QTest::newRow("displacement field") << false;
}

void qTarnelTransformsModuleTest::hardenSegmentation()
{
  QFETCH(bool, linear);
  // One segment with a label map (a block of voxels) and a surface.
  vtkNew<vtkOrientedImageData> labelmap;
  // The block set below covers indices 8 to 11 on each axis, so its centre is at index 9.5. In
  // space that is the origin plus twice the index: (5 + 19, 0 + 19, -3 + 19) = (24, 19, 16).
  labelmap->SetDimensions(20, 20, 20);
  labelmap->SetSpacing(2.0, 2.0, 2.0);
  labelmap->SetOrigin(5.0, 0.0, -3.0);
  labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars() does not set the memory to anything, so the background has to be written
  // before the block.
  labelmap->GetPointData()->GetScalars()->Fill(0);
  for (int k = 8; k < 12; ++k)
  {
    for (int j = 8; j < 12; ++j)
    {
      for (int i = 8; i < 12; ++i)
      {
        labelmap->SetScalarComponentFromDouble(i, j, k, 0, 1.0);
      }
    }
  }
  vtkNew<vtkOrientedImageData> labelsBefore;
  // Kept as a copy because the segment shares the label map itself, which the hardening may
  // change.
  labelsBefore->DeepCopy(labelmap);
  vtkNew<vtkMatrix4x4> imageToWorldBefore;
  labelmap->GetImageToWorldMatrix(imageToWorldBefore);
  vtkNew<vtkPoints> points;
  // These two points are not the outline of the block: the middle of their box has z = 22.5, the
  // block's centre z = 16. In the displacement row a surface that was kept instead of made again
  // would miss the check at the end.
  points->InsertNextPoint(20.0, 20.0, 20.0);
  points->InsertNextPoint(30.0, 18.0, 25.0);
  vtkNew<vtkPolyData> surface;
  surface->SetPoints(points);
  vtkNew<vtkSegment> segment;
  // The names of the representations are the keys used to find them again after the hardening, so
  // the spelling must be the same in both places.
  QVERIFY(segment->AddRepresentation("Binary labelmap", labelmap));
  QVERIFY(segment->AddRepresentation("Closed surface", surface));
  vtkNew<vtkKSDLSegmentationNode> segmentationNode;
  scene()->AddNode(segmentationNode);
  QVERIFY(segmentationNode->GetSegmentation()->AddSegment(segment, "block"));

  vtkSmartPointer<vtkKSDLTransformNode> transform;
  if (linear)
  {
    const double translation[3] = { 3.0, -4.0, 5.0 };
    const double axis[3] = { 0.2, 0.9, -0.4 };
    transform = addLinearTransform(translation, axis, 25.0);
  }
  else
  {
    // Every point is read two voxels further along i: the block moves two
    // voxels back.
    vtkNew<vtkImageData> field;
    // Three points per axis, 150 apart from -100 to 200, enclose the whole label map, which
    // reaches from 5 to 43 in x.
    field->SetDimensions(3, 3, 3);
    field->SetOrigin(-100.0, -100.0, -100.0);
    field->SetSpacing(150.0, 150.0, 150.0);
    field->AllocateScalars(VTK_DOUBLE, 3);
    double* vectors = static_cast<double*>(field->GetScalarPointer());
    for (vtkIdType i = 0; i < field->GetNumberOfPoints(); ++i)
    {
      // 4 mm along x are two voxels of 2 mm, a whole number, so the labels move without being
      // interpolated between voxels.
      vectors[3 * i] = 4.0;
      vectors[3 * i + 1] = 0.0;
      vectors[3 * i + 2] = 0.0;
    }
    vtkNew<vtkGridTransform> grid;
    grid->SetDisplacementGridData(field);
    transform = vtkSmartPointer<vtkKSDLGridTransformNode>::New();
    transform->SetAndObserveTransformFromParent(grid);
    scene()->AddNode(transform);
  }
  QVERIFY(segmentationNode->SetAndObserveTransformNodeID(transform->GetID()));
  QVERIFY(vtkTarnelTransformLogic::hardenTransform(segmentationNode));
  QVERIFY(!segmentationNode->GetParentTransformNode());
  // Fetched again by name, since hardening may put new objects in the place of those added above.
  vtkOrientedImageData* labelsAfter = vtkOrientedImageData::SafeDownCast(
    segmentationNode->GetSegmentation()->GetSegment("block")->GetRepresentation("Binary labelmap"));
  vtkPolyData* surfaceAfter = vtkPolyData::SafeDownCast(
    segmentationNode->GetSegmentation()->GetSegment("block")->GetRepresentation("Closed surface"));
  QVERIFY(labelsAfter && surfaceAfter);
  vtkNew<vtkMatrix4x4> imageToWorldAfter;
  labelsAfter->GetImageToWorldMatrix(imageToWorldAfter);
  if (linear)
  {
    // Geometry takes the matrix, voxels stay.
    vtkNew<vtkMatrix4x4> toWorldMatrix;
    transform->GetMatrixTransformToWorld(toWorldMatrix);
    vtkNew<vtkMatrix4x4> expected;
    vtkMatrix4x4::Multiply4x4(toWorldMatrix, imageToWorldBefore, expected);
    QVERIFY(sameMatrix(expected, imageToWorldAfter));
    // The row at j = k = 9 runs through the block, so it holds both background and label values.
    for (int i = 0; i < 20; ++i)
    {
      QCOMPARE(labelsAfter->GetScalarComponentAsDouble(i, 9, 9, 0),
        labelsBefore->GetScalarComponentAsDouble(i, 9, 9, 0));
    }
  }
  else
  {
    // Geometry stays, the block moved two voxels back along i.
    QVERIFY(sameMatrix(imageToWorldBefore, imageToWorldAfter));
    // The loop ends at 18 because i + 2 must stay within the 20 voxels. The labels of input voxels
    // 8 to 11 are expected at 6 to 9.
    for (int i = 0; i < 18; ++i)
    {
      QCOMPARE(labelsAfter->GetScalarComponentAsDouble(i, 9, 9, 0),
        labelsBefore->GetScalarComponentAsDouble(i + 2, 9, 9, 0));
    }
  }
  // The surface is made again from the moved label map: it lies where the
  // block now is, in world coordinates.
  QVERIFY(surfaceAfter->GetNumberOfPoints() > 0);
  double bounds[6];
  surfaceAfter->GetBounds(bounds);
  // The centre of the block in voxel indices: 9.5 on each axis, or 7.5 along i after the
  // displacement. With the unchanged geometry the latter lies at x = 5 + 15 = 20 instead of 24.
  double blockCenter[4] = { 9.5 - (linear ? 0.0 : 2.0), 9.5, 9.5, 1.0 };
  double expectedCenter[4];
  (linear ? imageToWorldAfter.GetPointer() : imageToWorldBefore.GetPointer())
    ->MultiplyPoint(blockCenter, expectedCenter);
  for (int c = 0; c < 3; ++c)
  {
    // A surface made from labels need not follow the voxel borders exactly, hence 1.5 mm of room.
    // That is still less than the 4 mm of the displacement, so a surface left in place fails.
    const double center = 0.5 * (bounds[2 * c] + bounds[2 * c + 1]);
    QVERIFY2(std::fabs(center - expectedCenter[c]) < 1.5,
      qPrintable(QString("%1 vs %2").arg(center).arg(expectedCenter[c])));
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::cycleRefused()
{
  const double zero[3] = { 0.0, 0.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* a = addLinearTransform(zero, axis, 10.0);
  vtkKSDLLinearTransformNode* b = addLinearTransform(zero, axis, 20.0);
  vtkKSDLLinearTransformNode* c = addLinearTransform(zero, axis, 30.0);
  // Builds the chain c under b under a. Each link is accepted on its own; a cycle arises only when
  // the top is put under something below it.
  QVERIFY(b->SetAndObserveTransformNodeID(a->GetID()));
  QVERIFY(c->SetAndObserveTransformNodeID(b->GetID()));
  // a under c would close a -> c -> b -> a; a under itself is a cycle too.
  QVERIFY(!a->SetAndObserveTransformNodeID(c->GetID()));
  QVERIFY(!a->GetParentTransformNode());
  QVERIFY(!a->SetAndObserveTransformNodeID(a->GetID()));
  QVERIFY(!a->GetParentTransformNode());
  // The refused calls must leave the rest of the chain alone as well.
  QVERIFY(c->GetParentTransformNode() == b);

  // The panel's apply refuses it the same way and changes nothing.
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.setEditedNode(c);
  qKSDLTreeView* transformable = panel.findChild<qKSDLTreeView*>("TransformableTreeView");
  QVERIFY(transformable);
  transformable->setCurrentNode(a);
  // One selected row proves that the button has something to act on. Without this check a panel
  // that applied nothing because nothing was selected would pass too.
  QVERIFY(transformable->selectionModel()->selectedRows().size() == 1);
  panel.findChild<QAbstractButton*>("TransformToolButton")->click();
  QVERIFY(!a->GetParentTransformNode());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelCopyPaste_data()
{
  // The shift alone is listed as the expected result: the accepted texts all have an identity
  // rotation, which the test checks separately.
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<double>("tx");
  QTest::addColumn<double>("ty");
  QTest::addColumn<double>("tz");
  QTest::newRow("brackets, commas and semicolons")
    << "[1,0,0,10;0,1,0,20;0,0,1,30;0,0,0,1]" << true << 10.0 << 20.0 << 30.0;
  // The last row of the text is replaced by 0 0 0 1 and the text is not refused, so the matrix
  // stays affine whatever was pasted.
  QTest::newRow("bottom row forced") << "[1,0,0,10;0,1,0,20;0,0,1,30;5,5,5,5]" << true << 10.0 << 20.0 << 30.0;
  // Tabs, a colon, spaces and line breaks in one text: the numbers count, sixteen of them, and not
  // the way they are separated.
  QTest::newRow("tabs and colons") << "1\t0\t0\t-4:0 1 0 2.5\n0 0 1 0\n0 0 0 1" << true << -4.0 << 2.5 << 0.0;
  // Eight numbers where sixteen are needed. The paste must be refused as a whole and not fill half
  // the matrix.
  QTest::newRow("too few numbers") << "1 0 0 10 0 1 0 20" << false << 0.0 << 0.0 << 0.0;
  QTest::newRow("not numbers") << "translate by ten" << false << 0.0 << 0.0 << 0.0;
}

void qTarnelTransformsModuleTest::panelCopyPaste()
{
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  QFETCH(double, tx);
  QFETCH(double, ty);
  QFETCH(double, tz);
  const double start[3] = { 1.0, 2.0, 3.0 };
  const double axis[3] = { 1.0, 0.0, 0.0 };
  vtkKSDLLinearTransformNode* source = addLinearTransform(start, axis, 33.0);
  // Another angle than the source, so that equal matrices after the paste can only come from the
  // paste.
  vtkKSDLLinearTransformNode* target = addLinearTransform(start, axis, -12.0);
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  QVERIFY(panel.setEditedNode(source));
  qKSDLSubjectHierarchyTreeView* selector = panel.findChild<qKSDLSubjectHierarchyTreeView*>("TransformNodeSelector");
  QVERIFY(selector);
  QVERIFY(selector->currentNode() == source);
  QAction* copy = panel.findChild<QAction*>("CopyAction");
  QAction* paste = panel.findChild<QAction*>("PasteAction");
  QVERIFY(copy && paste);

  // Copy: four rows of four numbers, single spaces; pasting it on another
  // transform gives that one the same matrix.
  copy->trigger();
  // Exactly four parts means that there is no newline after the last row, as this would add an
  // empty fifth part.
  const QStringList rows = QApplication::clipboard()->text().split('\n');
  QCOMPARE(rows.size(), 4);
  for (const QString& row : rows)
  {
    QCOMPARE(row.split(' ').size(), 4);
  }
  QVERIFY(panel.setEditedNode(target));
  paste->trigger();
  vtkNew<vtkMatrix4x4> sourceMatrix;
  vtkNew<vtkMatrix4x4> targetMatrix;
  source->GetMatrixTransformToParent(sourceMatrix);
  target->GetMatrixTransformToParent(targetMatrix);
  QVERIFY(sameMatrix(sourceMatrix, targetMatrix));

  // The row's own text.
  QApplication::clipboard()->setText(text);
  paste->trigger();
  target->GetMatrixTransformToParent(targetMatrix);
  // A refused text changes nothing: the target still holds the matrix pasted from the source just
  // before, not the one it was created with.
  if (!accepted)
  {
    QVERIFY(sameMatrix(sourceMatrix, targetMatrix));
    return;
  }
  QCOMPARE(targetMatrix->GetElement(0, 3), tx);
  QCOMPARE(targetMatrix->GetElement(1, 3), ty);
  QCOMPARE(targetMatrix->GetElement(2, 3), tz);
  for (int column = 0; column < 4; ++column)
  {
    QCOMPARE(targetMatrix->GetElement(3, column), column == 3 ? 1.0 : 0.0);
    // Columns 0 to 2 check the diagonal elements. For column 3, whose diagonal element the line
    // above covers, the index falls back to 0 and repeats the first check.
    QCOMPARE(targetMatrix->GetElement(column < 3 ? column : 0, column < 3 ? column : 0), 1.0);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelApplyAndHarden()
{
  vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = loadT1<vtkKSDLScalarVolumeNode>();
  QVERIFY(volume);
  vtkNew<vtkMatrix4x4> ijkToRASBefore;
  volume->GetIJKToRASMatrix(ijkToRASBefore);
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene()->AddNode(transform);
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  QVERIFY(panel.setEditedNode(transform));
  // A node that is no transform is refused and the transform chosen before stays current, as the
  // invert and identity calls below show.
  QVERIFY(!panel.setEditedNode(volume));

  // Identity and invert act on the current transform.
  const double translation[3] = { 5.0, -6.0, 7.0 };
  vtkNew<vtkTransform> moved;
  moved->Translate(translation);
  transform->SetMatrixTransformToParent(moved->GetMatrix());
  panel.invert();
  vtkNew<vtkMatrix4x4> matrix;
  transform->GetMatrixTransformToParent(matrix);
  // The inverse of a pure shift is the opposite shift: (5, -6, 7) becomes (-5, 6, -7).
  QCOMPARE(matrix->GetElement(0, 3), -5.0);
  QCOMPARE(matrix->GetElement(1, 3), 6.0);
  panel.identity();
  transform->GetMatrixTransformToParent(matrix);
  QVERIFY(matrix->IsIdentity());
  // Puts the shift back after the identity, because the hardening below needs a transform that
  // moves something.
  transform->SetMatrixTransformToParent(moved->GetMatrix());

  // Apply through the transformable tree, harden through the transformed one.
  qKSDLTreeView* transformable = panel.findChild<qKSDLTreeView*>("TransformableTreeView");
  qKSDLTreeView* transformed = panel.findChild<qKSDLTreeView*>("TransformedTreeView");
  QVERIFY(transformable && transformed);
  transformable->setCurrentNode(volume);
  panel.findChild<QAbstractButton*>("TransformToolButton")->click();
  QVERIFY(volume->GetParentTransformNode() == transform.GetPointer());
  // Nothing chosen in the transformed list: "Harden transform" cannot act
  // and says what it needs.
  QAbstractButton* harden = panel.findChild<QAbstractButton*>("HardenToolButton");
  // Applying may leave the volume chosen in this list, so the selection is cleared to reach the
  // state without a choice.
  transformed->selectionModel()->clearSelection();
  QVERIFY(!harden->isEnabled());
  QVERIFY2(harden->toolTip().contains("Transformed"), qPrintable(harden->toolTip()));
  transformed->setCurrentNode(volume);
  QCOMPARE(transformed->selectionModel()->selectedRows().size(), 1);
  QVERIFY(harden->isEnabled());
  QCOMPARE(harden->toolTip(), QString("Harden transform"));
  {
    // A scale of 0 flattens the volume: refused, the user told why, the
    // volume kept under its transform as it was.
    vtkNew<vtkMatrix4x4> flat;
    flat->DeepCopy(moved->GetMatrix());
    // With the third diagonal element 0 the determinant is 0 and all slices would fall onto one
    // plane, a geometry that cannot be inverted.
    flat->SetElement(2, 2, 0.0);
    transform->SetMatrixTransformToParent(flat);
    QString shown;
    // Prepared before the click, because the message box runs its own event loop inside click()
    // and the call returns only after the box is closed. The answer keeps the text for the check
    // afterwards.
    qTarnelGUITestModal modal;
    modal.then([&shown](QDialog* dialog) {
      if (QMessageBox* box = qobject_cast<QMessageBox*>(dialog))
      {
        shown = box->text();
      }
      return int(QMessageBox::Ok);
    });
    harden->click();
    QVERIFY2(shown.contains(QString("\"%1\": the transform is singular").arg(volume->GetName())), qPrintable(shown));
    QVERIFY(volume->GetParentTransformNode() == transform.GetPointer());
    vtkNew<vtkMatrix4x4> ijkToRAS;
    volume->GetIJKToRASMatrix(ijkToRAS);
    for (int i = 0; i < 16; ++i)
    {
      // The geometry from before the transform was applied, which the node itself still has: being
      // under a transform does not alter the volume's own matrix.
      QCOMPARE(ijkToRAS->GetElement(i / 4, i % 4), ijkToRASBefore->GetElement(i / 4, i % 4));
    }
    transform->SetMatrixTransformToParent(moved->GetMatrix());
  }
  harden->click();
  QVERIFY(!volume->GetParentTransformNode());
  // The hardened volume leaves the list of transformed nodes, so nothing is chosen there any more
  // and the button is disabled again.
  QVERIFY(!harden->isEnabled());
  vtkNew<vtkMatrix4x4> ijkToRASAfter;
  volume->GetIJKToRASMatrix(ijkToRASAfter);
  for (int row = 0; row < 3; ++row)
  {
    // A pure shift multiplied from the left changes the last column alone, by adding the shift to
    // the origin of the volume.
    QCOMPARE(ijkToRASAfter->GetElement(row, 3), ijkToRASBefore->GetElement(row, 3) + translation[row]);
  }
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelConvert_data()
{
  // The class of the output node decides what the conversion writes, so the class name is all a
  // row needs.
  QTest::addColumn<QString>("outputClass");
  QTest::newRow("vector volume: vectors") << QString("vtkKSDLVectorVolumeNode");
  QTest::newRow("scalar volume: magnitudes") << QString("vtkKSDLScalarVolumeNode");
  QTest::newRow("transform: displacement field") << QString("vtkKSDLTransformNode");
}

void qTarnelTransformsModuleTest::panelConvert()
{
  QFETCH(QString, outputClass);
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.show();
  const double translation[3] = { 1.0, 2.0, 3.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, 0.0);
  // A 6 x 5 x 4 reference of 2 mm voxels, oblique to show its geometry is used.
  auto* reference = vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "ref"));
  vtkNew<vtkImageData> image;
  image->SetDimensions(6, 5, 4);
  image->AllocateScalars(VTK_SHORT, 1);
  reference->SetAndObserveImageData(image);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  // One step along i moves 2 mm in y, and one along j moves -2 mm in x: voxel (1, 0, 0) lies at
  // (10, 2, 0) and voxel (0, 1, 0) at (8, 0, 0). A geometry taken from spacing and origin alone
  // would miss the exchanged axes.
  ijkToRAS->SetElement(0, 0, 0.0);
  ijkToRAS->SetElement(0, 1, -2.0);
  ijkToRAS->SetElement(1, 0, 2.0);
  ijkToRAS->SetElement(1, 1, 0.0);
  ijkToRAS->SetElement(2, 2, 2.0);
  ijkToRAS->SetElement(0, 3, 10.0);
  reference->SetIJKToRASMatrix(ijkToRAS);
  vtkKSDLNode* output = scene()->AddNewNodeByClass(outputClass.toLatin1().constData(), "out");

  QVERIFY(panel.setEditedNode(transform));
  auto* referenceCombo = panel.findChild<qKSDLNodeComboBox*>("ConvertReferenceVolumeNodeComboBox");
  auto* outputCombo = panel.findChild<qKSDLNodeComboBox*>("ConvertOutputDisplacementFieldNodeComboBox");
  auto* apply = panel.findChild<QPushButton*>("ConvertPushButton");
  QVERIFY(referenceCombo && outputCombo && apply);
  // No output and no reference to begin with. The button must stay disabled until both are chosen,
  // which the steps below check one at a time.
  outputCombo->setCurrentNode(nullptr);
  QVERIFY(!apply->isEnabled());
  referenceCombo->setCurrentNode(reference);
  QVERIFY(!apply->isEnabled());
  // Only the three classes themselves are offered (no label maps, no linear transforms).
  for (int i = 0; i < outputCombo->nodeCount(); ++i)
  {
    const QString name = outputCombo->nodeFromIndex(i)->GetClassName();
    QVERIFY2(name == "vtkKSDLTransformNode" || name == "vtkKSDLScalarVolumeNode" || name == "vtkKSDLVectorVolumeNode",
      qPrintable(name));
  }
  outputCombo->setCurrentNode(output);
  QVERIFY(apply->isEnabled());
  apply->click();

  if (auto* transformOutput = vtkKSDLTransformNode::SafeDownCast(output))
  {
    // The field does what the translation does: a point moves by (1, 2, 3).
    QVERIFY(!transformOutput->IsLinear());
    double p[3] = { 12.0, 3.0, 2.0 }, q[3];
    // The field holds the vector (1, 2, 3) throughout, so the point (12, 3, 2) goes to (13, 5, 5)
    // in the to-parent direction. The tolerance leaves room for the numerical steps of a grid
    // transform.
    transformOutput->GetTransformToParent()->TransformPoint(p, q);
    for (int i = 0; i < 3; ++i)
    {
      QVERIFY(std::fabs(q[i] - p[i] - translation[i]) < 1e-3);
    }
    return;
  }
  auto* volume = vtkKSDLVolumeNode::SafeDownCast(output);
  QVERIFY(volume->GetImageData());
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  QCOMPARE(dims[0], 6);
  QCOMPARE(dims[2], 4);
  vtkNew<vtkMatrix4x4> outputGeometry;
  volume->GetIJKToRASMatrix(outputGeometry);
  for (int i = 0; i < 16; ++i)
  {
    QCOMPARE(outputGeometry->GetElement(i / 4, i % 4), ijkToRAS->GetElement(i / 4, i % 4));
  }
  vtkDataArray* values = volume->GetImageData()->GetPointData()->GetScalars();
  if (outputClass == "vtkKSDLVectorVolumeNode")
  {
    QCOMPARE(values->GetNumberOfComponents(), 3);
    for (int c = 0; c < 3; ++c)
    {
      // The last voxel is looked at because an output that was filled only in part would most
      // likely lack its end.
      QCOMPARE(values->GetComponent(values->GetNumberOfTuples() - 1, c), translation[c]);
    }
  }
  else
  {
    QCOMPARE(values->GetNumberOfComponents(), 1);
    // The magnitude of (1, 2, 3) is the square root of 1 + 4 + 9 = 14, about 3.742. It is the same
    // in each voxel, so one of them is enough.
    QVERIFY(std::fabs(values->GetTuple1(7) - std::sqrt(14.0)) < 1e-5);
  }

  // A reference without voxels: the conversion fails and says so.
  auto* empty = vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "empty"));
  // This part runs for the two volume rows, as the transform row has already returned. The node
  // has no image data, so there is no grid on which to sample the transform.
  referenceCombo->setCurrentNode(empty);
  QString boxTitle;
  // The timer is started before the click, because click() does not return while the message box
  // is open. It fires inside the event loop of the box, notes the title and closes it.
  QTimer::singleShot(0, [&boxTitle]() {
    if (QWidget* box = QApplication::activeModalWidget())
    {
      boxTitle = box->windowTitle();
      box->close();
    }
  });
  apply->click();
  QCOMPARE(boxTitle, QString("Conversion failed"));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelInformation()
{
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.show();
  const double translation[3] = { 1.5, -2.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, 0.0);
  vtkKSDLCrosshairNode* crosshair =
    vtkKSDLCrosshairNode::SafeDownCast(scene()->GetFirstNodeByClass("vtkKSDLCrosshairNode"));
  if (!crosshair)
  {
    crosshair = vtkKSDLCrosshairNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLCrosshairNode"));
    // The panel's widgets take the crosshair with the scene.
    panel.setKSDLScene(nullptr);
    panel.setKSDLScene(scene());
  }
  QVERIFY(panel.setEditedNode(transform));
  auto* section = panel.findChild<ctkCollapsibleButton*>("InfoCollapsibleWidget");
  QVERIFY(section);
  section->setCollapsed(false);
  // With no rotation the displacement is the same everywhere, so the expected text does not depend
  // on this position. Setting it is what makes the line update.
  double position[3] = { 20.0, 30.0, 40.0 };
  crosshair->SetCursorPositionRAS(position);
  QLabel* line = panel.findChild<QLabel*>("ViewerDisplacementVectorRAS");
  QVERIFY(line);
  // The vector is the shift of the transform, (1.5, -2, 0), shown with one decimal.
  QCOMPARE(line->text(), QString("Displacement vector  RAS: (1.5, -2.0, 0.0)"));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelDisplaySection()
{
  // A transform read from a file has no display node: the "Display" section
  // is closed; opening it makes one, bound to the section's widget.
  const QString path = this->Folder.filePath("displayed.tfm");
  vtkNew<vtkMatrix4x4> matrix;
  makeMatrix(matrix);
  QVERIFY(writeLinearTransform(path, matrix));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  auto* transform = vtkKSDLTransformNode::SafeDownCast(
    qTarnelApplication::application()->ioManager()->loadNodesAndGetFirst("TransformFile", properties));
  QVERIFY(transform);
  QVERIFY(!transform->GetDisplayNode());
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.show();
  QVERIFY(panel.setEditedNode(transform));
  auto* section = panel.findChild<ctkCollapsibleButton*>("DisplayCollapsibleButton");
  auto* widget = panel.findChild<qKSDLTransformDisplayNodeWidget*>("TransformDisplayNodeWidget");
  QVERIFY(section && widget);
  QVERIFY(section->collapsed());
  QVERIFY(!widget->isEnabled());
  // A real click near the upper left corner, where the header of the section is, takes the same
  // path as a user opening it. The panel has to be shown before it can be clicked.
  QTest::mouseClick(section, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  QVERIFY(!section->collapsed());
  auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode());
  QVERIFY(display);
  // The widget must work on the node that opening the section made, otherwise its check box would
  // change some other display node.
  QCOMPARE(widget->ksdlTransformDisplayNode(), display);
  QVERIFY(widget->isEnabled());
  // The section's check box shows the transform.
  QCheckBox* visible = widget->findChild<QCheckBox*>("VisibleCheckBox");
  QVERIFY(visible && !visible->isChecked());
  visible->click();
  QCOMPARE(display->GetVisibility(), 1);
  // Opening it again makes no second display node.
  section->setCollapsed(true);
  QTest::mouseClick(section, Qt::LeftButton, Qt::NoModifier, QPoint(20, 8));
  // The section is opened a second time for a transform that now has a display node, which must be
  // used again.
  QCOMPARE(transform->GetNumberOfDisplayNodes(), 1);
  // The display node stands for its transform.
  QVERIFY(panel.setEditedNode(display));
  // A null node is refused with false and does not need to be ruled out by the caller.
  QVERIFY(!panel.setEditedNode(nullptr));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelFollowsTransformKind_data()
{
  QTest::addColumn<bool>("linear");
  QTest::newRow("linear transform") << true;
  QTest::newRow("grid transform") << false;
}

void qTarnelTransformsModuleTest::panelFollowsTransformKind()
{
  QFETCH(bool, linear);
  vtkSmartPointer<vtkKSDLTransformNode> transform;
  if (linear)
  {
    transform = vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
  }
  else
  {
    vtkNew<vtkImageData> field;
    field->SetDimensions(2, 2, 2);
    field->AllocateScalars(VTK_DOUBLE, 3);
    // All components are 1, a constant shift. The values do not matter here; the node just has to
    // hold a transform that is not linear.
    field->GetPointData()->GetScalars()->Fill(1.0);
    vtkNew<vtkGridTransform> grid;
    grid->SetDisplacementGridData(field);
    transform = vtkSmartPointer<vtkKSDLGridTransformNode>::New();
    transform->SetAndObserveTransformFromParent(grid);
  }
  scene()->AddNode(transform);
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.show();
  QVERIFY(panel.setEditedNode(transform));
  // These widgets show or edit a matrix, which a grid transform does not have, so they are to be
  // visible exactly for the linear row.
  for (const char* name : { "MatrixViewGroupBox", "TranslationSliders", "RotationSliders", "TranslateFirstToolButton",
         "CopyTransformToolButton", "PasteTransformToolButton", "CenterOfTransformationGroupBox" })
  {
    QWidget* widget = panel.findChild<QWidget*>(name);
    QVERIFY2(widget, name);
    // isVisibleTo() looks at the widgets between this one and the panel. The result does not
    // depend on whether the panel itself is on the screen.
    QVERIFY2(widget->isVisibleTo(&panel) == linear, name);
  }
  // Identity needs a matrix to reset and is offered for linear transforms, whereas inverting works
  // for both kinds.
  QCOMPARE(panel.findChild<QWidget*>("IdentityPushButton")->isEnabled(), linear);
  QVERIFY(panel.findChild<QWidget*>("InvertPushButton")->isEnabled());
  // Nothing is under the transform, so nothing is chosen to harden.
  QVERIFY(!panel.findChild<QWidget*>("HardenToolButton")->isEnabled());
  panel.hide();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelMatrixBottomRow()
{
  // The matrix's bottom row (always 0 0 0 1) is greyed out and cannot be
  // edited; the other rows can, within -1e10 to 1e10.
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene()->AddNode(transform);
  if (!itemOf(transform))
  {
    // The item the panel's tree chooses the transform by (made by the data
    // tree's logic in the application).
    subjectHierarchy()->CreateItem(subjectHierarchy()->GetSceneItemID(), transform);
  }
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.show();
  QVERIFY(panel.setEditedNode(transform));
  qKSDLMatrixWidget* matrix = panel.findChild<qKSDLMatrixWidget*>("MatrixWidget");
  QVERIFY(matrix);
  for (int column = 0; column < 4; ++column)
  {
    // Neither flag may be set: the cell is greyed out and cannot be opened for editing.
    QVERIFY(!(matrix->item(3, column)->flags() & (Qt::ItemIsEnabled | Qt::ItemIsEditable)));
    QVERIFY(matrix->item(2, column)->flags() & Qt::ItemIsEditable);
  }
  // A value typed beyond the range is clamped to it.
  matrix->item(0, 3)->setText("5e12");
  vtkNew<vtkMatrix4x4> toParent;
  transform->GetMatrixTransformToParent(toParent);
  // The transform and not the cell is checked, so the test covers the way from the typed text
  // through the clamping to the node: 5e12 arrives as 1e10.
  QCOMPARE(toParent->GetElement(0, 3), 1e10);
  matrix->item(1, 3)->setText("-7.5");
  transform->GetMatrixTransformToParent(toParent);
  QCOMPARE(toParent->GetElement(1, 3), -7.5);
  // The bottom row stays greyed out when the matrix changes.
  vtkNew<vtkMatrix4x4> moved;
  // A new vtkMatrix4x4 is the identity, so the only difference is the shift of 4 along z.
  moved->SetElement(2, 3, 4.0);
  transform->SetMatrixTransformToParent(moved);
  // The expected text is built with the user's locale and the decimals of the widget, so the test
  // passes with a decimal comma as well.
  QCOMPARE(matrix->item(2, 3)->text(), QLocale().toString(4.0, 'f', matrix->decimals()));
  QVERIFY(!(matrix->item(3, 3)->flags() & Qt::ItemIsEnabled));
  panel.hide();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelEnterChoosesTransform()
{
  // Entering the module without a current transform chooses the first one
  // of the tree; entering with one keeps it.
  vtkNew<vtkKSDLLinearTransformNode> first;
  vtkNew<vtkKSDLLinearTransformNode> second;
  // The order of the loop is the order of the items in the tree, and the check for the first
  // transform below depends on it.
  for (vtkKSDLTransformNode* node : { first.GetPointer(), second.GetPointer() })
  {
    scene()->AddNode(node);
    if (!itemOf(node))
    {
      // The items the panel's tree shows (made by the data tree's logic in
      // the application).
      subjectHierarchy()->CreateItem(subjectHierarchy()->GetSceneItemID(), node);
    }
  }
  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  qKSDLSubjectHierarchyTreeView* selector = panel.findChild<qKSDLSubjectHierarchyTreeView*>("TransformNodeSelector");
  QVERIFY(selector);
  // The panel is shared with earlier functions, so this also shows that clearing the scene took
  // the former choice away.
  QVERIFY(!selector->currentNode());
  panel.enter();
  QCOMPARE(selector->currentNode(), first.GetPointer());
  QVERIFY(panel.findChild<QWidget*>("IdentityPushButton")->isEnabled());
  // Each enter() is paired with an exit(), as when the user changes modules, so that the panel
  // connects to the scene once at a time.
  panel.exit();
  QVERIFY(panel.setEditedNode(second));
  panel.enter();
  QCOMPARE(selector->currentNode(), second.GetPointer());
  // The panel outlives this function and must be left before the next one uses it.
  panel.exit();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelEnterWithoutSubjectHierarchy()
{
  // A panel whose tree has no subject hierarchy says so on entering and on
  // leaving, and chooses nothing.
  qTarnelTransformsModule module;
  // No scene is given to this module, in contrast to transformsPanel(), so its tree has no
  // hierarchy to show.
  module.initialize(qTarnelApplication::application()->applicationLogic());
  qTarnelTransformsModuleWidget* panel = dynamic_cast<qTarnelTransformsModuleWidget*>(module.widgetRepresentation());
  QVERIFY(panel);
  // The expected message has to be announced before the call that prints it. It must match
  // exactly, and the test fails if it does not come.
  QTest::ignoreMessage(QtCriticalMsg,
    "virtual void qTarnelTransformsModuleWidget::enter() : Invalid subject hierarchy");
  panel->enter();
  QVERIFY(!panel->findChild<qKSDLSubjectHierarchyTreeView*>("TransformNodeSelector")->currentNode());
  QTest::ignoreMessage(QtCriticalMsg, "virtual void qTarnelTransformsModuleWidget::exit() : Invalid subject hierarchy");
  panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::modulePluginInstance()
{
  // The library's plug-in entry gives one module object as long as it
  // lives, and a new one once it has been deleted.
  QPluginLoader loader(TARNEL_TRANSFORMS_PLUGIN);
  QCOMPARE(loader.metaData().value("className").toString(), QString("qTarnelTransformsModule"));
  // The guarded pointer turns null when the object is deleted, which the check after the delete
  // relies on.
  QPointer<QObject> instance = loader.instance();
  QVERIFY2(instance, qPrintable(loader.errorString()));
  QVERIFY(qobject_cast<qTarnelLoadableModule*>(instance));
  // Without a parent nothing else deletes the object, so the test may and has to do it.
  QVERIFY(!instance->parent());
  QCOMPARE(loader.instance(), instance.data());
  delete instance.data();
  QVERIFY(!instance);
  // The loader notices that the former object is gone and makes a new one instead of returning a
  // dangling pointer.
  QObject* again = loader.instance();
  QVERIFY(again);
  QCOMPARE(QString(again->metaObject()->className()), QString("qTarnelTransformsModule"));
  delete again;
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::moduleCredits()
{
  qTarnelTransformsModule module;
  QCOMPARE(module.categories(), QStringList() << QString() << "Registration");
  QCOMPARE(module.contributors().size(), 6);
  QVERIFY(module.helpText().startsWith("The Transforms Module creates and edits transforms.<br>"));
  // The acknowledgement shows the module's logo, which the library carries.
  const QRegularExpressionMatch image =
    QRegularExpression("<img src='(:/Logos/[^']+)'>").match(module.acknowledgementText());
  QVERIFY(image.hasMatch());
  // The captured text is a path into the Qt resources. The image is null when the resource was not
  // built into the library or cannot be decoded, so this checks more than the presence of the tag.
  const QImage logo(image.captured(1));
  QVERIFY(!logo.isNull());
  QVERIFY(logo.width() > 0 && logo.height() > 0);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::panelSplit_data()
{
  // The transform to parent: its parts in the order they are applied
  // ('L' a rotation and shift, 'G' a displacement field), and whether the
  // parts sit in one flat chain or nested (a chain holding a chain, the
  // whole inverted).
  QTest::addColumn<QString>("parts");
  // components is the number of nodes after the split, equal to the length of parts; nesting must
  // not change it.
  QTest::addColumn<bool>("nested");
  QTest::addColumn<int>("components");
  QTest::newRow("two linear parts") << "LL" << false << 2;
  QTest::newRow("linear, field, linear") << "LGL" << false << 3;
  QTest::newRow("nested and inverted") << "LGL" << true << 3;
  QTest::newRow("a field alone") << "G" << false << 1;
  // A chain holding one part counts as no composite: there is nothing to split even though the
  // transform is stored as a chain.
  QTest::newRow("one linear part in a chain") << "L" << false << 1;
}

void qTarnelTransformsModuleTest::panelSplit()
{
  QFETCH(QString, parts);
  QFETCH(bool, nested);
  QFETCH(int, components);

  // The former parent of the split node: a shift, so that the chain of new
  // nodes must end on it for the world positions to stay.
  const double parentStart[3] = { 5.0, -7.0, 2.0 };
  const double parentAxis[3] = { 0.0, 1.0, 0.0 };
  vtkKSDLLinearTransformNode* parent = addLinearTransform(parentStart, parentAxis, 20.0);
  vtkNew<vtkGeneralTransform> chain;
  // Each further part is applied after those already in the chain, so the letters in parts read
  // from the node towards its parent. This is also the order in which the split nodes are walked
  // below.
  chain->PostMultiply();
  for (int i = 0; i < parts.size(); ++i)
  {
    if (parts[i] == 'L')
    {
      vtkNew<vtkTransform> linear;
      // Angle, axis and shift depend on i, so no two parts are equal: 15 degrees for the first, 45
      // for the third. Parts in the wrong order would move the sample points elsewhere.
      linear->RotateWXYZ(15.0 * (i + 1), 0.2, 0.3 * i, 1.0);
      linear->Translate(3.0 * i, -2.0, 1.5);
      chain->Concatenate(linear);
    }
    else
    {
      vtkNew<vtkImageData> field;
      field->SetDimensions(5, 5, 5);
      field->SetOrigin(-40.0, -40.0, -40.0);
      field->SetSpacing(20.0, 20.0, 20.0);
      field->AllocateScalars(VTK_DOUBLE, 3);
      vtkDataArray* vectors = field->GetPointData()->GetScalars();
      for (vtkIdType p = 0; p < vectors->GetNumberOfTuples(); ++p)
      {
        // The vectors change from point to point, from (0, 2, 1) at the first to (1.24, -1.72, 1)
        // at the last of the 125, so that the field cannot be replaced by a linear transform.
        vectors->SetTuple3(p, 0.01 * p, 2.0 - 0.03 * p, 1.0);
      }
      vtkNew<vtkGridTransform> grid;
      grid->SetDisplacementGridData(field);
      grid->SetInterpolationModeToLinear();
      chain->Concatenate(grid);
    }
  }
  vtkNew<vtkKSDLTransformNode> transform;
  transform->SetName("Registered");
  if (nested)
  {
    // The same chain, as the inverse of the inverse of a chain in a chain.
    vtkNew<vtkGeneralTransform> inner;
    inner->Concatenate(chain);
    inner->Inverse();
    vtkNew<vtkGeneralTransform> outer;
    outer->Concatenate(inner);
    outer->Inverse();
    transform->SetAndObserveTransformToParent(outer);
  }
  else
  {
    transform->SetAndObserveTransformToParent(chain);
  }
  scene()->AddNode(transform);
  // The parent is set after the node has joined the scene, because it is given by its ID, which is
  // resolved in the scene.
  transform->SetAndObserveTransformNodeID(parent->GetID());

  // Where some points go to world before the split.
  const double samples[4][3] = { { 0.0, 0.0, 0.0 }, { 12.0, -8.0, 5.0 }, { -20.0, 15.0, 30.0 }, { 33.0, 7.0, -11.0 } };
  // Asks the node for its transform to world on each call. Used before and after the split, it
  // follows the parents the node has at that moment.
  auto toWorld = [&](const double in[3], double out[3]) {
    vtkNew<vtkGeneralTransform> world;
    transform->GetTransformToWorld(world);
    world->Update();
    world->TransformPoint(in, out);
  };
  double before[4][3];
  for (int i = 0; i < 4; ++i)
  {
    toWorld(samples[i], before[i]);
  }
  const int nodesBefore = scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode");

  QVERIFY(transformsPanel());
  qTarnelTransformsModuleWidget& panel = *transformsPanel();
  panel.show();
  QVERIFY(panel.setEditedNode(transform));
  QPushButton* split = panel.findChild<QPushButton*>("SplitPushButton");
  QVERIFY(split);
  QCOMPARE(split->text(), QString("Split"));
  QCOMPARE(split->toolTip(), QString("Split a composite transform to its components"));
  QCOMPARE(transform->IsComposite(), components > 1);
  QCOMPARE(split->isVisibleTo(&panel), components > 1);
  if (components == 1)
  {
    // Nothing to split: the slot changes nothing either.
    panel.split();
    // The button is hidden in this case, so the slot is called directly. Neither a node may be
    // added nor the parent changed.
    QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode"), nodesBefore);
    QCOMPARE(QString(transform->GetTransformNodeID()), QString(parent->GetID()));
    panel.hide();
    return;
  }
  QTest::mouseClick(split, Qt::LeftButton);

  // One node per component, chained from the split node up to the former
  // parent, each holding one part of the kind it had.
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode"), nodesBefore + components - 1);
  vtkKSDLTransformNode* node = transform;
  QString kinds;
  for (int i = 0; i < components; ++i)
  {
    QVERIFY(node);
    QVERIFY(!node->IsComposite());
    // Collects one letter per node, so the comparison with parts checks kind and order of the
    // components at once.
    kinds += node->IsLinear() ? 'L' : 'G';
    if (i > 0)
    {
      QVERIFY(QString(node->GetName()).startsWith("Registered"));
      QCOMPARE(QString(node->GetName()) == "Registered", false);
      // The new nodes have a class that fits their part. The first one is left out because it is
      // the split node itself, which keeps the general class it was made with.
      QCOMPARE(node->IsLinear(), node->IsA("vtkKSDLLinearTransformNode") != 0);
    }
    node = node->GetParentTransformNode();
  }
  QCOMPARE(kinds, parts);
  // After as many steps as there are components the walk has arrived at the former parent, so the
  // chain has neither a gap nor an extra node.
  QVERIFY(node == parent);

  // The world positions stay; the button hides, the node being no longer
  // composite.
  for (int i = 0; i < 4; ++i)
  {
    double after[3];
    toWorld(samples[i], after);
    for (int k = 0; k < 3; ++k)
    {
      // The split rearranges the same parts and does no resampling, so the world positions may
      // differ by rounding alone.
      QVERIFY2(std::abs(after[k] - before[i][k]) < 1e-6,
        qPrintable(QString("point %1: %2 became %3").arg(i).arg(before[i][k]).arg(after[k])));
    }
  }
  QVERIFY(!split->isVisibleTo(&panel));
  // The first component is left in the node, and splitting it once more reports that there was
  // nothing to do.
  QVERIFY(!transform->Split());
  panel.hide();
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginOwnership_data()
{
  QTest::addColumn<QString>("nodeClass");
  QTest::addColumn<double>("confidence");
  // Transforms are claimed with 0.5. Other nodes that can be transformed get a low 0.1, which lets
  // a plug-in made for them win, and 0 means that the plug-in does not take the item.
  QTest::newRow("linear transform") << "vtkKSDLLinearTransformNode" << 0.5;
  QTest::newRow("grid transform") << "vtkKSDLGridTransformNode" << 0.5;
  QTest::newRow("model") << "vtkKSDLModelNode" << 0.1;
  QTest::newRow("scalar volume") << "vtkKSDLScalarVolumeNode" << 0.1;
  QTest::newRow("markups") << "vtkKSDLMarkupsFiducialNode" << 0.0;
  QTest::newRow("folder") << QString() << 0.0;
}

void qTarnelTransformsModuleTest::pluginOwnership()
{
  QFETCH(QString, nodeClass);
  QFETCH(double, confidence);
  AnsweringTransformsPlugin plugin;
  QCOMPARE(plugin.name(), QString("Transforms"));
  QCOMPARE(plugin.roleForPlugin(), QString("Transform"));
  vtkIdType item = 0;
  vtkKSDLNode* node = nullptr;
  if (nodeClass.isEmpty())
  {
    item = subjectHierarchy()->CreateFolderItem(subjectHierarchy()->GetSceneItemID(), "Folder");
  }
  else
  {
    node = scene()->AddNewNodeByClass(nodeClass.toStdString());
    QVERIFY(node);
    item = itemOf(node);
    // An item exists already when some plug-in of the run claimed the node on its being added;
    // transforms get theirs that way.
    if (!item)
    {
      // The module that claims such items is not part of this run.
      item = subjectHierarchy()->CreateItem(subjectHierarchy()->GetSceneItemID(), node);
    }
  }
  QVERIFY(item);
  QCOMPARE(plugin.canOwnSubjectHierarchyItem(item), confidence);
  // The icon follows the confidence: there is one for each item the plug-in could own, even at
  // 0.1, and none at 0.
  QCOMPARE(plugin.icon(item).isNull(), confidence == 0.0);
  // A transform's tool tip ends with the descriptions of both directions.
  vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(node);
  if (node)
  {
    // This differs from owning an item: a model can be owned with 0.1, yet the plug-in does not
    // add it to the hierarchy by itself.
    QCOMPARE(plugin.canAddNodeToSubjectHierarchy(node), transform ? 0.5 : 0.0);
  }
  const QString tip = plugin.tooltip(item);
  QCOMPARE(tip.contains("\nTransform to parent: "), transform != nullptr);
  QCOMPARE(tip.contains("\nTransform from parent: "), transform != nullptr);
  QVERIFY(!tip.endsWith('\n'));
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginTransformSubmenu()
{
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  vtkKSDLModelNode* first = addModel(1.0);
  vtkKSDLModelNode* second = addModel(2.0);
  const double translation[3] = { 0.0, 10.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, 0.0);
  const vtkIdType folder = subjectHierarchy()->CreateFolderItem(subjectHierarchy()->GetSceneItemID(), "Branch");
  QVERIFY(subjectHierarchy()->SetItemParent(itemOf(first), folder));
  QVERIFY(subjectHierarchy()->SetItemParent(itemOf(second), folder));
  // The actions of the submenu work on the current items of the handler and not on the item passed
  // when the menu is prepared, so the selection has to be set first.
  handler->setCurrentItems(QList<vtkIdType>() << folder);
  // A menu built from the plug-in's actions before they are shown (as the
  // tree view builds its transform menu) lists the scene's transforms once.
  QMenu menu;
  qTarnelSubjectHierarchyPluginLogic::buildMenuFromActions(&menu, plugin.transformContextMenuActions());
  const QString entryName = QString("Transform:") + transform->GetID();
  // Counts instead of searching, because the fault to detect is the same transform listed twice
  // after the menu is prepared again.
  auto entriesInMenu = [&menu, &entryName]() {
    int count = 0;
    for (QAction* action : menu.actions())
    {
      count += action->objectName() == entryName ? 1 : 0;
    }
    return count;
  };
  plugin.showTransformContextMenuActionsForItem(folder);
  QCOMPARE(entriesInMenu(), 1);
  QVERIFY(menu.actions().contains(actionNamed(plugin.transformContextMenuActions(), "Transform:None")));
  plugin.showTransformContextMenuActionsForItem(folder);
  QCOMPARE(entriesInMenu(), 1);
  QAction* none = actionNamed(plugin.transformContextMenuActions(), "Transform:None");
  QAction* entry = actionNamed(plugin.transformContextMenuActions(), QString("Transform:") + transform->GetID());
  QAction* harden = actionNamed(plugin.transformContextMenuActions(), "TransformHarden");
  QVERIFY(none && entry && harden);
  QVERIFY(none->isChecked());
  QVERIFY(!entry->isChecked());
  QVERIFY(!harden->isEnabled());

  // Choosing the transform puts the whole branch under it.
  entry->trigger();
  QVERIFY(first->GetParentTransformNode() == transform);
  QVERIFY(second->GetParentTransformNode() == transform);
  plugin.showTransformContextMenuActionsForItem(folder);
  // Looked up again, as preparing the menu may replace the entries of the transforms and the old
  // pointer could be gone.
  entry = actionNamed(plugin.transformContextMenuActions(), QString("Transform:") + transform->GetID());
  QVERIFY(entry->isChecked());
  QVERIFY(actionNamed(plugin.transformContextMenuActions(), "TransformHarden")->isEnabled());

  // A mixed branch checks nothing.
  second->SetAndObserveTransformNodeID(nullptr);
  plugin.showTransformContextMenuActionsForItem(folder);
  QVERIFY(!actionNamed(plugin.transformContextMenuActions(), "Transform:None")->isChecked());
  QVERIFY(!actionNamed(plugin.transformContextMenuActions(), QString("Transform:") + transform->GetID())->isChecked());

  // Harden moves the points and removes the transform (through the data
  // tree the menu was opened in).
  qKSDLSubjectHierarchyTreeView tree;
  tree.setKSDLScene(scene());
  // Hardening and "None" report their errors through the tree the menu was opened in and do
  // nothing without one, as pluginSubmenuFailures() shows.
  handler->setCurrentTreeView(&tree);
  actionNamed(plugin.transformContextMenuActions(), "TransformHarden")->trigger();
  QVERIFY(!first->GetParentTransformNode());
  double point[3];
  first->GetPolyData()->GetPoint(0, point);
  // The point of the model was at y = 0 and now contains the shift of 10 itself.
  QCOMPARE(point[1], 10.0);

  // A transform is not offered to itself.
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(transform));
  plugin.showTransformContextMenuActionsForItem(itemOf(transform));
  QVERIFY(!actionNamed(plugin.transformContextMenuActions(), QString("Transform:") + transform->GetID())->isVisible());
  handler->setCurrentItems(QList<vtkIdType>());
  // The handler is one object for the whole run and the tree is local to this function. It must
  // let go of the tree before that is destroyed.
  handler->setCurrentTreeView(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginSubmenuSelection_data()
{
  // Three models A, B and C start under transform T (which moves y by 10);
  // "selected" is how many of them, from A on, are selected when the entry
  // is chosen. "parents" are the parent transforms afterwards: T, U (the
  // other transform's entry), "new" (the created transform) or "-" (none);
  // "yOfA" is A's point after the choice (10 once T was hardened into it).
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("selected");
  QTest::addColumn<QStringList>("parents");
  QTest::addColumn<double>("yOfA");
  QTest::addColumn<int>("newTransforms");
  const QString create = "TransformCreateNew";
  // The new transform is the identity, so the models leave T and A's own point stays at y = 0.
  QTest::newRow("create new transform, three selected")
    << create << 3 << QStringList{ "new", "new", "new" } << 0.0 << 1;
  QTest::newRow("create new transform, one selected") << create << 1 << QStringList{ "new", "T", "T" } << 0.0 << 1;
  // Without a selection the transform is made all the same and simply has nothing under it.
  QTest::newRow("create new transform, none selected") << create << 0 << QStringList{ "T", "T", "T" } << 0.0 << 1;
  QTest::newRow("other transform, two selected") << "U" << 2 << QStringList{ "U", "U", "T" } << 0.0 << 0;
  // With more than one item selected "None" changes nothing, while another transform's entry, in
  // the row above, works on each selected item.
  QTest::newRow("none, two selected") << "Transform:None" << 2 << QStringList{ "T", "T", "T" } << 0.0 << 0;
  QTest::newRow("none, one selected") << "Transform:None" << 1 << QStringList{ "-", "T", "T" } << 0.0 << 0;
  QTest::newRow("harden, two selected") << "TransformHarden" << 2 << QStringList{ "T", "T", "T" } << 0.0 << 0;
  // Only the model that is hardened leaves T, and its point takes over the shift of 10. B and C
  // stay under T.
  QTest::newRow("harden, one selected") << "TransformHarden" << 1 << QStringList{ "-", "T", "T" } << 10.0 << 0;
}

void qTarnelTransformsModuleTest::pluginSubmenuSelection()
{
  QFETCH(QString, action);
  QFETCH(int, selected);
  QFETCH(QStringList, parents);
  QFETCH(double, yOfA);
  QFETCH(int, newTransforms);
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qKSDLSubjectHierarchyTreeView tree;
  tree.setKSDLScene(scene());
  handler->setCurrentTreeView(&tree);
  const double translation[3] = { 0.0, 10.0, 0.0 };
  const double otherTranslation[3] = { 0.0, 0.0, 5.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* t = addLinearTransform(translation, axis, 0.0);
  vtkKSDLLinearTransformNode* u = addLinearTransform(otherTranslation, axis, 0.0);
  const std::vector<vtkKSDLModelNode*> models = { addModel(1.0), addModel(2.0), addModel(3.0) };
  QList<vtkIdType> items;
  for (vtkKSDLModelNode* model : models)
  {
    model->SetAndObserveTransformNodeID(t->GetID());
    items << itemOf(model);
  }
  std::vector<vtkKSDLNode*> before;
  // The list includes derived classes, so it holds T and U. The created transform is found as the
  // last entry of the list taken afterwards.
  scene()->GetNodesByClass("vtkKSDLTransformNode", before);
  // The name the scene gives a new transform node of its own (no other
  // node of the cleared scene has it yet).
  vtkNew<vtkKSDLTransformNode> prototype;
  const std::string defaultName = prototype->GetDefaultNodeNamePrefix();
  QVERIFY(!defaultName.empty());

  // The busy cursor while the nodes change.
  bool busyWhileChanging = false;
  vtkNew<vtkCallbackCommand> watch;
  watch->SetClientData(&busyWhileChanging);
  // The cursor can only be seen while the slot runs, so it is looked at each time the first model
  // reports a change. The |= keeps the flag set once one of these changes happened under the busy
  // cursor.
  watch->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) {
    const QCursor* cursor = QApplication::overrideCursor();
    *static_cast<bool*>(clientData) |= cursor && cursor->shape() == Qt::BusyCursor;
  });
  models[0]->AddObserver(vtkCommand::ModifiedEvent, watch);

  // The first `selected` items: mid(0, 2) gives A and B, mid(0, 0) an empty selection.
  handler->setCurrentItems(items.mid(0, selected));
  plugin.showTransformContextMenuActionsForItem(items.front());
  // The row cannot name the entry of U because it contains the node's ID, which is known only
  // after the node was added.
  const QString name = action == "U" ? QString("Transform:") + u->GetID() : action;
  QAction* chosen = actionNamed(plugin.transformContextMenuActions(), name);
  QVERIFY(chosen);
  chosen->trigger();
  // The callback writes to a variable of this function, so the observer must be gone before the
  // function ends, and it should not see changes made by the checks.
  models[0]->RemoveObserver(watch);

  std::vector<vtkKSDLNode*> after;
  scene()->GetNodesByClass("vtkKSDLTransformNode", after);
  QCOMPARE(int(after.size()), int(before.size()) + newTransforms);
  vtkKSDLTransformNode* created = nullptr;
  if (newTransforms)
  {
    // A transform of the general class, named by the scene.
    created = vtkKSDLTransformNode::SafeDownCast(after.back());
    QVERIFY(created);
    QCOMPARE(QString(created->GetClassName()), QString("vtkKSDLTransformNode"));
    QCOMPARE(std::string(created->GetName()), defaultName);
    QVERIFY(!created->GetDisplayNode());
  }
  for (int i = 0; i < 3; ++i)
  {
    vtkKSDLTransformNode* parent = models[i]->GetParentTransformNode();
    // Parents are turned into the letters of the table. The null case comes first, so a row
    // without a created transform cannot match "new", and any other transform shows up as "?".
    const QString got = !parent ? "-" : parent == t ? "T" : parent == u ? "U" : parent == created ? "new" : "?";
    QCOMPARE(got, parents[i]);
  }
  double point[3];
  models[0]->GetPolyData()->GetPoint(0, point);
  QCOMPARE(point[1], yOfA);
  // Hardening several items is not carried out, and the other entries are quick, so the busy
  // cursor is expected in one row alone.
  QCOMPARE(busyWhileChanging, action == "TransformHarden" && selected == 1);
  // An override cursor left behind would stay on the whole application.
  QVERIFY(!QApplication::overrideCursor());
  handler->setCurrentItems(QList<vtkIdType>());
  handler->setCurrentTreeView(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginSubmenuFailures_data()
{
  // What "None", "Harden transform" and "Create new transform" say when the
  // tree they were opened in, or the scene, is missing; nothing changes.
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("missing");
  QTest::addColumn<QString>("message");
  QTest::newRow("none without a data tree")
    << "Transform:None"
    << "tree"
    << "virtual void qTarnelSubjectHierarchyTransformsPlugin::onRemoveTransformsFromBranchOfCurrentItem(): Failed to "
       "access node";
  QTest::newRow("harden without a data tree")
    << "TransformHarden"
    << "tree"
    << "virtual void qTarnelSubjectHierarchyTransformsPlugin::onHardenTransformOnBranchOfCurrentItem(): Failed to "
       "access node";
  QTest::newRow("create new transform without a scene")
    << "TransformCreateNew"
    << "scene"
    << "virtual void qTarnelSubjectHierarchyTransformsPlugin::onCreateNewTransform() : Invalid KSDL scene";
}

void qTarnelTransformsModuleTest::pluginSubmenuFailures()
{
  QFETCH(QString, action);
  QFETCH(QString, missing);
  QFETCH(QString, message);
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  qKSDLSubjectHierarchyTreeView tree;
  tree.setKSDLScene(scene());
  // Either the tree or the scene is missing in a row, so each message has a single cause.
  handler->setCurrentTreeView(missing == "tree" ? nullptr : &tree);
  const double translation[3] = { 0.0, 10.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, 0.0);
  vtkKSDLModelNode* model = addModel(1.0);
  model->SetAndObserveTransformNodeID(transform->GetID());
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(model));
  QAction* chosen = actionNamed(plugin.transformContextMenuActions(), action);
  QVERIFY(chosen);
  const int transforms = scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode");
  if (missing == "scene")
  {
    // Taken away after the action was looked up, because the plug-in needs the scene to build its
    // menu.
    handler->setKSDLScene(nullptr);
  }
  QTest::ignoreMessage(QtCriticalMsg, qPrintable(message));
  chosen->trigger();
  // Put back before the checks, as the handler is shared: a failing check would otherwise leave
  // the later functions without a scene.
  handler->setKSDLScene(scene());
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode"), transforms);
  QVERIFY(model->GetParentTransformNode() == transform);
  double point[3];
  model->GetPolyData()->GetPoint(0, point);
  QCOMPARE(point[1], 0.0);
  handler->setCurrentItems(QList<vtkIdType>());
  handler->setCurrentTreeView(nullptr);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginTransformSubmenuStates_data()
{
  QTest::addColumn<QString>("branch");
  // Four separate flags, because the entries follow different rules: hardening needs some
  // transform in the branch, editing needs one that the whole branch shares.
  QTest::addColumn<bool>("noneChecked");
  QTest::addColumn<bool>("entryChecked");
  QTest::addColumn<bool>("hardenEnabled");
  QTest::addColumn<bool>("editEnabled");
  QTest::newRow("a folder without transformable nodes") << "empty" << true << false << false << false;
  QTest::newRow("a branch under one transform") << "transformed" << false << true << true << true;
  // The second model is under the hidden transform here. There is something to harden but no
  // common transform to check, edit or interact with.
  QTest::newRow("a branch under two transforms") << "mixed" << false << false << true << false;
}

void qTarnelTransformsModuleTest::pluginTransformSubmenuStates()
{
  QFETCH(QString, branch);
  QFETCH(bool, noneChecked);
  QFETCH(bool, entryChecked);
  QFETCH(bool, hardenEnabled);
  QFETCH(bool, editEnabled);
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const double translation[3] = { 0.0, 10.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* shown = addLinearTransform(translation, axis, 0.0);
  vtkKSDLLinearTransformNode* hidden = addLinearTransform(translation, axis, 0.0);
  // A transform like the other one in all but this flag, so its absence from the menu can have no
  // other reason.
  hidden->SetHideFromEditors(1);
  const vtkIdType folder = subjectHierarchy()->CreateFolderItem(subjectHierarchy()->GetSceneItemID(), "Branch");
  if (branch != "empty")
  {
    vtkKSDLModelNode* first = addModel(1.0);
    vtkKSDLModelNode* second = addModel(2.0);
    QVERIFY(subjectHierarchy()->SetItemParent(itemOf(first), folder));
    QVERIFY(subjectHierarchy()->SetItemParent(itemOf(second), folder));
    first->SetAndObserveTransformNodeID(shown->GetID());
    second->SetAndObserveTransformNodeID(branch == "mixed" ? hidden->GetID() : shown->GetID());
  }
  handler->setCurrentItems(QList<vtkIdType>() << folder);
  const QList<QAction*> actions = plugin.transformContextMenuActions();
  // Everything is hidden first, so an action that is visible afterwards was made so by the call
  // and not left over from its creation.
  for (QAction* action : actions)
  {
    action->setVisible(false);
  }
  plugin.showTransformContextMenuActionsForItem(folder);

  // The fixed entries, in this order, whatever the branch holds.
  QStringList names;
  for (QAction* action : actions)
  {
    names << action->objectName();
  }
  // The fixed entries come first and the entries of the transforms follow, hence the comparison of
  // the first five names.
  QCOMPARE(names.mid(0, 5), QStringList() << "TransformInteraction"
                                          << "TransformEditProperties"
                                          << "TransformHarden"
                                          << "Transform:None"
                                          << "TransformCreateNew");
  for (int i = 0; i < 5; ++i)
  {
    QVERIFY2(actions[i]->isVisible(), qPrintable(actions[i]->objectName()));
  }
  // A transform hidden from editors is never offered.
  QVERIFY(actionNamed(actions, QString("Transform:") + shown->GetID()));
  QVERIFY(!actionNamed(actions, QString("Transform:") + hidden->GetID()));
  QAction* entry = actionNamed(actions, QString("Transform:") + shown->GetID());
  QVERIFY(entry->isVisible());
  QCOMPARE(entry->isChecked(), entryChecked);
  QCOMPARE(actionNamed(actions, "Transform:None")->isChecked(), noneChecked);
  QCOMPARE(actionNamed(actions, "TransformHarden")->isEnabled(), hardenEnabled);
  QAction* edit = actionNamed(actions, "TransformEditProperties");
  QCOMPARE(edit->text(), QString("Edit transform properties..."));
  QCOMPARE(edit->toolTip(), QString("Edit properties of the current transform"));
  QCOMPARE(edit->isEnabled(), editEnabled);
  QAction* interaction = actionNamed(actions, "TransformInteraction");
  // The interaction switch follows the same rule as editing: it needs the one transform the whole
  // selection is under.
  QCOMPARE(interaction->isEnabled(), editEnabled);
  QVERIFY(!interaction->isChecked());

  // Editing asks the application for the module of the transform the
  // selection is under (this run registers none).
  if (editEnabled)
  {
    // The warning comes in the row with a common transform only, so it is announced only there; an
    // announced message that does not come would fail the test.
    QTest::ignoreMessage(QtWarningMsg,
      "void qTarnelApplication::openNodeModule(vtkKSDLNode *, QString, QString)  failed: suitable module was not found");
  }
  edit->trigger();
  handler->setCurrentItems(QList<vtkIdType>());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginInteractionSwitch_data()
{
  QTest::addColumn<QString>("item");
  QTest::newRow("a model under no transform: one is made for it") << "model";
  QTest::newRow("a model under a transform") << "transformed model";
  QTest::newRow("a transform") << "transform";
}

void qTarnelTransformsModuleTest::pluginInteractionSwitch()
{
  QFETCH(QString, item);
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The points (10, -1, 2) and (30, 3, 4) give the box whose centre is checked below.
  vtkKSDLModelNode* model = addSegment(10.0, 30.0);
  model->SetName("Skull");
  const double translation[3] = { 5.0, 0.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* existing = nullptr;
  if (item != "model")
  {
    existing = addLinearTransform(translation, axis, 0.0);
    model->SetAndObserveTransformNodeID(existing->GetID());
  }
  // In the third row the transform's own item is clicked while the model still lies under it, so
  // the checks on the model's parent hold for all rows.
  const vtkIdType clicked = item == "transform" ? itemOf(existing) : itemOf(model);
  handler->setCurrentItems(QList<vtkIdType>() << clicked);
  plugin.showVisibilityContextMenuActionsForItem(clicked);
  QAction* toggle = actionNamed(plugin.visibilityContextMenuActions(), "ToggleInteractionAction");
  QAction* options = actionNamed(plugin.visibilityContextMenuActions(), "InteractionOptionsMenuAction");
  QVERIFY(toggle && options);
  QCOMPARE(toggle->text(), QString("Interaction"));
  QVERIFY(toggle->isVisible() && !toggle->isChecked());
  // The options need a transform display node.
  QCOMPARE(options->isVisible(), false);
  const int transformsBefore = scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode");

  // Changing the state by code emits the same signal as a click and so reaches the plug-in's slot.
  toggle->setChecked(true);
  vtkKSDLTransformNode* transform = model->GetParentTransformNode();
  QVERIFY(transform);
  if (item == "model")
  {
    // A transform of its own, named after it and centred on it.
    QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode"), transformsBefore + 1);
    QCOMPARE(QString(transform->GetName()), QString("Interaction_Skull"));
    double center[3];
    transform->GetCenterOfTransformation(center);
    // The middle of the model's box: (10 + 30) / 2, (-1 + 3) / 2 and (2 + 4) / 2. Handles at this
    // place turn the model about itself and not about the origin.
    QCOMPARE(center[0], 20.0);
    QCOMPARE(center[1], 1.0);
    QCOMPARE(center[2], 3.0);
  }
  else
  {
    QVERIFY(transform == existing);
    QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLTransformNode"), transformsBefore);
  }
  auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode());
  QVERIFY(display && display->GetEditorVisibility());

  // The menu now shows the switch on and the options; switching off hides
  // the handles and keeps the transform.
  plugin.showVisibilityContextMenuActionsForItem(clicked);
  // The same action objects are used for each showing, so the pointers from above remain usable
  // and show the new state.
  QVERIFY(toggle->isChecked() && options->isVisible());
  toggle->setChecked(false);
  QVERIFY(!display->GetEditorVisibility());
  QVERIFY(model->GetParentTransformNode() == transform);

  // The transform submenu of the model offers the same switch.
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(model));
  plugin.showTransformContextMenuActionsForItem(itemOf(model));
  QAction* inView = actionNamed(plugin.transformContextMenuActions(), "TransformInteraction");
  QVERIFY(inView && inView->isVisible() && inView->isEnabled() && !inView->isChecked());
  QCOMPARE(inView->toolTip(), QString("Allow the transform to be modified interactively in the 2D and 3D views"));
  // The handles were switched off just before, so this second switch has to turn them on by
  // itself.
  inView->setChecked(true);
  QVERIFY(display->GetEditorVisibility());
  handler->setCurrentItems(QList<vtkIdType>());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginHandleKinds_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("kind");
  // The number is the value the action carries in its InteractionHandleType property, and it
  // selects the pair of flags in the test as well.
  QTest::newRow("translate") << "ToggleInteractionTranslationVisibleAction" << 0;
  QTest::newRow("rotate") << "ToggleInteractionRotationVisibleAction" << 1;
  QTest::newRow("scale") << "ToggleInteractionScaleVisibleAction" << 2;
}

void qTarnelTransformsModuleTest::pluginHandleKinds()
{
  QFETCH(QString, name);
  QFETCH(int, kind);
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const double translation[3] = { 0.0, 0.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(translation, axis, 0.0);
  // Without a display node the options are hidden, as pluginInteractionSwitch() checks, so it is
  // made before the menu is prepared.
  transform->CreateDefaultDisplayNodes();
  auto* display = vtkKSDLTransformDisplayNode::SafeDownCast(transform->GetDisplayNode());
  QVERIFY(display);
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(transform));
  plugin.showVisibilityContextMenuActionsForItem(itemOf(transform));
  QAction* options = actionNamed(plugin.visibilityContextMenuActions(), "InteractionOptionsMenuAction");
  QVERIFY(options && options->isVisible() && options->menu());
  QCOMPARE(options->menu()->objectName(), QString("InteractionOptionsMenu"));
  QAction* action = actionNamed(options->menu()->actions(), name);
  QVERIFY(action);
  QCOMPARE(action->property("InteractionHandleType").toInt(), kind);
  // Gives the flags of one kind of handle, first for the 3D views and second for the slice views,
  // read from the display node anew on each call.
  auto flags = [display](int k) {
    switch (k)
    {
      case 0:
        return std::make_pair(display->GetEditorTranslationEnabled(), display->GetEditorTranslationSliceEnabled());
      case 1: return std::make_pair(display->GetEditorRotationEnabled(), display->GetEditorRotationSliceEnabled());
      default: return std::make_pair(display->GetEditorScalingEnabled(), display->GetEditorScalingSliceEnabled());
    }
  };
  // The menu shows the 3D flag; choosing the entry sets both.
  QCOMPARE(action->isChecked(), flags(kind).first);
  // Starts from the state found and asks for the opposite, since scaling may begin in another
  // state than translation and rotation.
  const bool wanted = !action->isChecked();
  action->setChecked(wanted);
  QCOMPARE(flags(kind).first, wanted);
  QCOMPARE(flags(kind).second, wanted);
  // The other kinds are left as they were.
  vtkNew<vtkKSDLTransformDisplayNode> defaults;
  for (int other = 0; other < 3; ++other)
  {
    if (other != kind)
    {
      // Translation and rotation are on by default. The default of scaling is taken from a new
      // node, so the test does not fix it.
      QCOMPARE(flags(other).first, other == 2 ? bool(defaults->GetEditorScalingEnabled()) : true);
    }
  }
  handler->setCurrentItems(QList<vtkIdType>());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginCentreOfEmptyNode()
{
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // A model without points has no extent: its own transform stays centred
  // at the origin instead of the middle of an empty box.
  vtkNew<vtkKSDLModelNode> empty;
  empty->SetAndObservePolyData(vtkNew<vtkPolyData>());
  empty->SetName("Empty");
  scene()->AddNode(empty);
  if (!itemOf(empty))
  {
    subjectHierarchy()->CreateItem(subjectHierarchy()->GetSceneItemID(), empty);
  }
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(empty));
  plugin.showVisibilityContextMenuActionsForItem(itemOf(empty));
  QAction* toggle = actionNamed(plugin.visibilityContextMenuActions(), "ToggleInteractionAction");
  QVERIFY(toggle && toggle->isVisible());
  toggle->setChecked(true);
  vtkKSDLTransformNode* own = empty->GetParentTransformNode();
  QVERIFY(own);
  // Begins with values other than the expected ones, so zeros can only come from the call.
  double center[3] = { 1.0, 1.0, 1.0 };
  own->GetCenterOfTransformation(center);
  QCOMPARE(center[0], 0.0);
  QCOMPARE(center[1], 0.0);
  QCOMPARE(center[2], 0.0);
  toggle->setChecked(false);

  // A node that loses its geometry after the menu listed it: choosing its
  // entry leaves the centre where it was.
  const double none[3] = { 0.0, 0.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(none, axis, 0.0);
  vtkKSDLModelNode* model = addSegment(10.0, 30.0);
  model->SetName("shrinking");
  model->SetAndObserveTransformNodeID(transform->GetID());
  // A centre unlike the origin and unlike the middle of the model, (20, 1, 3), so both a reset and
  // a recomputation would be noticed.
  transform->SetCenterOfTransformation(7.0, 8.0, 9.0);
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(transform));
  plugin.showContextMenuActionsForItem(itemOf(transform));
  QAction* menu = actionNamed(plugin.itemContextMenuActions(), "ResetCenterOfTransformationMenu");
  QVERIFY(menu && menu->menu());
  QAction* entry = nullptr;
  // The entries for single nodes are found by their text, which is the node's name; no other entry
  // of the menu is called that.
  for (QAction* action : menu->menu()->actions())
  {
    if (action->text() == "shrinking")
    {
      entry = action;
    }
  }
  QVERIFY(entry);
  // The menu was prepared while the model had points. The slot has to look at the geometry again
  // when the entry is chosen, because an empty mesh has no valid bounds.
  model->SetAndObservePolyData(vtkNew<vtkPolyData>());
  entry->trigger();
  transform->GetCenterOfTransformation(center);
  QCOMPARE(center[0], 7.0);
  QCOMPARE(center[1], 8.0);
  QCOMPARE(center[2], 9.0);
  handler->setCurrentItems(QList<vtkIdType>());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginResetCenter()
{
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The transform to reset is under a shift of 100 mm along R, so that its
  // own coordinates and the world differ.
  const double shift[3] = { 100.0, 0.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* parent = addLinearTransform(shift, axis, 0.0);
  const double none[3] = { 0.0, 0.0, 0.0 };
  vtkKSDLLinearTransformNode* transform = addLinearTransform(none, axis, 0.0);
  transform->SetAndObserveTransformNodeID(parent->GetID());
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(transform));
  plugin.showContextMenuActionsForItem(itemOf(transform));
  QAction* menu = actionNamed(plugin.itemContextMenuActions(), "ResetCenterOfTransformationMenu");
  QVERIFY(menu && menu->isVisible() && menu->menu());
  QAction* origin = actionNamed(menu->menu()->actions(), "ResetCenterOfTransformationLocal");
  QAction* nodes = actionNamed(menu->menu()->actions(), "ResetCenterOfTransformationAllTransformedNodesBounds");
  QVERIFY(origin && nodes);
  QCOMPARE(origin->text(), QString("Transform origin"));
  QCOMPARE(nodes->text(), QString("Transformed nodes"));
  // Moving nothing: no "Transformed nodes".
  QVERIFY(!nodes->isVisible());

  // Two models, one of them under a transform under this one.
  vtkKSDLModelNode* first = addSegment(0.0, 10.0);
  // Under both transforms the first model reaches from 100 to 110 in world x and this one from 130
  // to 150, since the child transform is the identity.
  vtkKSDLModelNode* second = addSegment(30.0, 50.0);
  first->SetAndObserveTransformNodeID(transform->GetID());
  vtkKSDLLinearTransformNode* child = addLinearTransform(none, axis, 0.0);
  child->SetAndObserveTransformNodeID(transform->GetID());
  // Reached only through the child transform, so the box of the transformed nodes must be
  // collected through nested transforms.
  second->SetAndObserveTransformNodeID(child->GetID());
  plugin.showContextMenuActionsForItem(itemOf(transform));
  QVERIFY(nodes->isVisible());
  nodes->trigger();
  // Both in world: x from 100 to 150, y -1..3, z 2..4; the centre (125, 1, 3)
  // in the transform's own coordinates is (25, 1, 3).
  double center[3];
  transform->GetCenterOfTransformation(center);
  QCOMPARE(center[0], 25.0);
  QCOMPARE(center[1], 1.0);
  QCOMPARE(center[2], 3.0);
  origin->trigger();
  transform->GetCenterOfTransformation(center);
  QCOMPARE(center[0], 0.0);
  // The slot is protected and has no use of its own in this menu, so it is called by name. The
  // call returns false when no such slot exists, which would fail the check.
  QVERIFY(QMetaObject::invokeMethod(&plugin, "resetCenterOfTransformationWorld"));
  transform->GetCenterOfTransformation(center);
  // The world origin expressed in the coordinates of this transform, whose parent shifts by 100:
  // -100 + 100 = 0.
  QCOMPARE(center[0], -100.0);

  // One entry per moved node after the two fixed ones, named and keyed by
  // the node; choosing one centres on that node (the second: x 130..150 in
  // world, so 40 in the transform's coordinates). Preparing the menu again
  // rebuilds the entries instead of adding more.
  first->SetName("first");
  second->SetName("second");
  plugin.showContextMenuActionsForItem(itemOf(transform));
  auto entries = [&]() {
    // Collects what is neither a separator nor one of the two fixed entries. Being built anew on
    // each call, the list does not keep pointers to entries that were replaced.
    QList<QAction*> found;
    for (QAction* action : menu->menu()->actions())
    {
      if (!action->isSeparator() && action != origin && action != nodes)
      {
        found << action;
      }
    }
    return found;
  };
  QList<QAction*> perNode = entries();
  QCOMPARE(perNode.size(), 2);
  QCOMPARE(perNode[0]->text(), QString("first"));
  QCOMPARE(perNode[1]->text(), QString("second"));
  // The entry carries the ID and not the name, since two nodes may have the same name.
  QCOMPARE(perNode[1]->data().toString(), QString(second->GetID()));
  perNode[1]->trigger();
  transform->GetCenterOfTransformation(center);
  QCOMPARE(center[0], 40.0);
  QCOMPARE(center[1], 1.0);
  QCOMPARE(center[2], 3.0);
  plugin.showContextMenuActionsForItem(itemOf(transform));
  QCOMPARE(entries().size(), 2);
  // A transform that moves nothing has no entries.
  plugin.showContextMenuActionsForItem(itemOf(parent));
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(child));
  plugin.showContextMenuActionsForItem(itemOf(child));
  // The list belongs to the transform the menu was prepared for last: the child moves the second
  // model alone.
  QCOMPARE(entries().size(), 1);
  QCOMPARE(entries()[0]->text(), QString("second"));
  handler->setCurrentItems(QList<vtkIdType>());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginIdentityOfNonLinearTransform()
{
  AnsweringTransformsPlugin plugin;
  vtkNew<vtkImageData> field;
  field->SetDimensions(2, 2, 2);
  field->AllocateScalars(VTK_DOUBLE, 3);
  double* vectors = static_cast<double*>(field->GetScalarPointer());
  // The 24 values are 8 vectors of 3 components, so each third one is an x component: every grid
  // point is shifted by (4, 0, 0).
  for (int i = 0; i < 8 * 3; ++i)
  {
    vectors[i] = (i % 3 == 0) ? 4.0 : 0.0;
  }
  vtkNew<vtkGridTransform> grid;
  grid->SetDisplacementGridData(field);
  vtkNew<vtkKSDLGridTransformNode> transform;
  transform->SetAndObserveTransformFromParent(grid);
  scene()->AddNode(transform);
  QVERIFY(!transform->IsLinear());
  const vtkIdType item = itemOf(transform);
  QAction* identity = actionNamed(plugin.itemContextMenuActions(), "ResetToIdentity");
  QVERIFY(identity);
  // The item menu offers no identity for a displacement field.
  identity->setVisible(true);
  plugin.showContextMenuActionsForItem(item);
  QVERIFY(!identity->isVisible());
  QVERIFY(actionNamed(plugin.itemContextMenuActions(), "InvertTransform")->isVisible());
  // The view menu offers it, and choosing it leaves the field as it was.
  plugin.showViewContextMenuActionsForItem(item, QVariantMap());
  QVERIFY(identity->isVisible());
  const double point[3] = { 0.5, 0.5, 0.5 };
  double before[3];
  // The point lies in the middle of the single grid cell, where the field holds, and goes from x =
  // 0.5 to 4.5.
  transform->GetTransformFromParent()->TransformPoint(point, before);
  identity->trigger();
  QVERIFY(!transform->IsLinear());
  double after[3];
  transform->GetTransformFromParent()->TransformPoint(point, after);
  QCOMPARE(after[0], before[0]);
  // Makes sure that the field moved the point in the first place. Otherwise equal positions before
  // and after would also fit a field that had been reset.
  QVERIFY(std::abs(before[0] - point[0]) > 1.0);
  scene()->RemoveNode(transform);
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginViewMenuNamesItsTransform()
{
  AnsweringTransformsPlugin plugin;
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  const double shiftA[3] = { 1.0, 0.0, 0.0 };
  const double shiftB[3] = { 0.0, 2.0, 0.0 };
  const double axis[3] = { 0.0, 0.0, 1.0 };
  vtkKSDLLinearTransformNode* a = addLinearTransform(shiftA, axis, 0.0);
  vtkKSDLLinearTransformNode* b = addLinearTransform(shiftB, axis, 0.0);
  // B is selected on purpose while the menu of A is opened, so that an action on the selection
  // instead of the clicked transform would invert the wrong one.
  handler->setCurrentItems(QList<vtkIdType>() << itemOf(b));
  // The view menu of A (its handles right-clicked) acts on A whatever the
  // current item is.
  plugin.showViewContextMenuActionsForItem(itemOf(a), QVariantMap());
  for (const char* name :
    { "InvertTransform", "ResetToIdentity", "ResetCenterOfTransformationMenu", "ToggleInteractionAction" })
  {
    QAction* action = actionNamed(plugin.viewContextMenuActions(), name);
    QVERIFY2(action && action->isVisible(), name);
  }
  actionNamed(plugin.viewContextMenuActions(), "InvertTransform")->trigger();
  vtkNew<vtkMatrix4x4> matrix;
  a->GetMatrixTransformToParent(matrix);
  // A was shifted by 1 along x and is inverted to -1, while B keeps its 2 along y.
  QCOMPARE(matrix->GetElement(0, 3), -1.0);
  b->GetMatrixTransformToParent(matrix);
  QCOMPARE(matrix->GetElement(1, 3), 2.0);
  // Then the item menu of B: the stored transform is gone, B is inverted.
  plugin.showContextMenuActionsForItem(itemOf(b));
  actionNamed(plugin.itemContextMenuActions(), "InvertTransform")->trigger();
  b->GetMatrixTransformToParent(matrix);
  // Preparing the item menu has to drop the transform remembered from the view menu. If it did
  // not, A would be inverted back and B left alone.
  QCOMPARE(matrix->GetElement(1, 3), -2.0);
  a->GetMatrixTransformToParent(matrix);
  QCOMPARE(matrix->GetElement(0, 3), -1.0);
  handler->setCurrentItems(QList<vtkIdType>());
}

//-----------------------------------------------------------------------------
void qTarnelTransformsModuleTest::pluginDrop_data()
{
  QTest::addColumn<bool>("alreadyTransformed");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("expectMoved");
  QTest::addColumn<double>("expectedX");
  // The prepared answer is Cancel although the drop is expected to succeed: if the question were
  // asked after all, the branch would not move and the row would fail.
  QTest::newRow("untransformed branch: no question") << false << int(QMessageBox::Cancel) << true << 1.0;
  // Hardening first writes the shift of 5 into the point, 1 + 5 = 6, and then the branch goes
  // under the new transform.
  QTest::newRow("transformed, yes hardens first") << true << int(QMessageBox::Yes) << true << 6.0;
  // Without hardening the old transform is simply replaced, so the point itself keeps its x of 1.
  QTest::newRow("transformed, no replaces") << true << int(QMessageBox::No) << true << 1.0;
  QTest::newRow("transformed, cancel changes nothing") << true << int(QMessageBox::Cancel) << false << 1.0;
}

void qTarnelTransformsModuleTest::pluginDrop()
{
  QFETCH(bool, alreadyTransformed);
  QFETCH(int, answer);
  QFETCH(bool, expectMoved);
  QFETCH(double, expectedX);
  AnsweringTransformsPlugin plugin;
  plugin.Answer = QMessageBox::StandardButton(answer);
  vtkKSDLModelNode* model = addModel(1.0);
  const double axis[3] = { 0.0, 0.0, 1.0 };
  const double shift[3] = { 5.0, 0.0, 0.0 };
  const double other[3] = { 0.0, 0.0, 7.0 };
  vtkKSDLLinearTransformNode* existing = addLinearTransform(shift, axis, 0.0);
  vtkKSDLLinearTransformNode* target = addLinearTransform(other, axis, 0.0);
  if (alreadyTransformed)
  {
    QVERIFY(model->SetAndObserveTransformNodeID(existing->GetID()));
  }
  // The model is dropped as part of a folder, so the transform must reach the nodes in the branch
  // and not just the dropped item.
  const vtkIdType folder = subjectHierarchy()->CreateFolderItem(subjectHierarchy()->GetSceneItemID(), "Dropped");
  QVERIFY(subjectHierarchy()->SetItemParent(itemOf(model), folder));
  // The transform is a possible target with full confidence. A model is not, so the plug-in leaves
  // such drops to others.
  QCOMPARE(plugin.canReparentItemInsideSubjectHierarchy(folder, itemOf(target)), 1.0);
  QCOMPARE(plugin.canReparentItemInsideSubjectHierarchy(folder, itemOf(model)), 0.0);

  // Returns false even when the drop worked: the parent transforms change, but the folder is not
  // moved in the tree, as the check of its parent item below confirms.
  QVERIFY(!plugin.reparentItemInsideSubjectHierarchy(folder, itemOf(target)));
  QCOMPARE(plugin.Asked, alreadyTransformed ? 1 : 0);
  QCOMPARE(subjectHierarchy()->GetItemParent(folder), subjectHierarchy()->GetSceneItemID());
  QVERIFY(model->GetParentTransformNode() == (expectMoved ? target : (alreadyTransformed ? existing : nullptr)));
  double point[3];
  model->GetPolyData()->GetPoint(0, point);
  QCOMPARE(point[0], expectedX);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // A temporary home folder, set before the application object exists, so that settings are read
  // and written there and not in the user's account. It is declared first and therefore removed
  // last, after the application has gone.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  QCoreApplication::setOrganizationName("TarnelTransformsModuleTest");
  QCoreApplication::setApplicationName("TarnelTransformsModuleTest");
  // The application gets arguments of its own in writable arrays, ending with a null pointer.
  // Those of the command line go to Qt Test further down, which selects functions with them.
  char program[] = "qTarnelTransformsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // QApplication keeps a reference to the count, so the variable has to live as long as the
  // application.
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  // The subject hierarchy follows the scene as the Subject Hierarchy module
  // makes it do in the application.
  qTarnelSubjectHierarchyPluginLogic* pluginLogic = new qTarnelSubjectHierarchyPluginLogic();
  qTarnelSubjectHierarchyPluginHandler::instance()->setPluginLogic(pluginLogic);
  // Given the scene before the first test runs, so that nodes added by the tests get their items
  // from the plug-ins.
  pluginLogic->setKSDLScene(app.ksdlScene());
  int status = 0;
  {
    // The block ends the life of the test object, and with it the temporary folder, before the
    // hierarchy logic is taken down.
    qTarnelTransformsModuleTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // Taken apart in reverse: the logic lets go of the scene, is deleted, and then the handler that
  // was given it is cleaned up, all while the application still exists.
  pluginLogic->setKSDLScene(nullptr);
  delete pluginLogic;
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  return status;
}

#include "qTarnelTransformsModuleTest.moc"
