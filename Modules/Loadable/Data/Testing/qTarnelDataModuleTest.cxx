// Tests of the scene writer, and of loading, saving and bundling real data
// through the add-data and save-data dialogs of the GUI application, with
// the modal dialogs answered in advance; the scene reader (replacing or
// adding to the scene, version and extension reports) and its options, the
// Data module's set-up and panel; a scene of a real volume, a model and an
// in-memory transform saved and read back.
#include "qTarnelGUITestIO.h"
#include "qTarnelGUITestModal.h"

#include "qTarnelDataModule.h"
#include "qTarnelDataModuleWidget.h"
#include "qTarnelSceneIOOptionsWidget.h"
#include "qTarnelSceneReader.h"
#include "qTarnelSceneWriter.h"

#include <qTarnelModelsReader.h>
#include <qTarnelSubjectHierarchyModelsPlugin.h>
#include <qTarnelSubjectHierarchyLabelMapsPlugin.h>
#include <qTarnelSubjectHierarchyVolumesPlugin.h>
#include <qTarnelVolumesReader.h>
#include <vtkTarnelModelsLogic.h>
#include <vtkTarnelVolumesLogic.h>

#include <qKSDLSubjectHierarchyTreeView.h>
#include <qTarnelSubjectHierarchyPluginHandler.h>
#include <qTarnelSubjectHierarchyPluginLogic.h>

#include <qKSDLNodeAttributeTableWidget.h>
#include <qKSDLSortFilterProxyModel.h>
#include <qKSDLTreeView.h>

#include <qTarnelApplication.h>
#include <qTarnelDataDialog_p.h>
#include <qTarnelIOManager.h>
#include <qTarnelNodeWriter.h>
#include <qTarnelSaveDataDialog_p.h>
#include <qTarnelSceneBundleReader.h>

#include <ctkCheckableHeaderView.h>
#include <ctkDirectoryButton.h>
#include <ctkPathLineEdit.h>

#include <vtkTarnelApplicationLogic.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLStorageNode.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSegmentationStorageNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkCellArray.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSmartPointer.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QComboBox>
#include <QDataStream>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <limits>
#include <vector>

#include <unistd.h>

namespace
{
// The I/O manager belongs to the application object, so the readers, writers and dialogs
// registered on it stay registered from one test to the next. It can be asked for only after
// main() has constructed the application.
qTarnelIOManager* ioManager()
{
  return qTarnelApplication::application()->ioManager();
}

// This is the application's one scene, shared by the tests. Node pointers taken from it must not
// be used after a Clear(), which is why the tests copy names, matrices and voxel values they want
// to compare later.
vtkKSDLScene* scene()
{
  return qTarnelApplication::application()->ksdlScene();
}

// Lists what lies below a folder, with subfolders and hidden entries included and paths relative
// to it. Sorting makes the result independent of the order in which the file system yields
// entries. The comparison is by character code, so upper case comes first: "Data", "Data/memory
// model.vtk", "bundle.ksdl". Expected lists in the tests must be written in that order.
QStringList tree(const QString& folder)
{
  QStringList paths;
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    paths << QDir(folder).relativeFilePath(it.next());
  }
  paths.sort();
  return paths;
}

// Returns an empty array both for an empty file and for one that cannot be opened, so a test that
// must tell these apart has to check that the file exists as well.
QByteArray contents(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The data of the loaded nodes, kept to be compared with what is read back.
struct SceneData
{
  // The maps are keyed by node name, so two nodes of one kind with the same name would leave a
  // single entry. The scenes compared through this struct therefore need distinct names within
  // each kind. QMap keeps its keys sorted, which makes the comparison independent of the order of
  // nodes in the scene.
  QMap<QString, vtkSmartPointer<vtkImageData>> Volumes;
  QMap<QString, vtkSmartPointer<vtkMatrix4x4>> VolumeGeometry;
  QMap<QString, vtkSmartPointer<vtkPolyData>> Models;
  QMap<QString, vtkSmartPointer<vtkMatrix4x4>> Transforms;

  // Copies are taken deeply because the tests clear the scene before reading it back. The smart
  // pointers then hold images, meshes and matrices of their own, with no tie to the nodes that
  // were removed.
  void take(vtkKSDLScene* from)
  {
    std::vector<vtkKSDLNode*> nodes;
    from->GetNodesByClass("vtkKSDLScalarVolumeNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(node);
      vtkSmartPointer<vtkImageData> image = vtkSmartPointer<vtkImageData>::New();
      image->DeepCopy(volume->GetImageData());
      this->Volumes[volume->GetName()] = image;
      vtkSmartPointer<vtkMatrix4x4> ijkToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
      volume->GetIJKToRASMatrix(ijkToRAS);
      this->VolumeGeometry[volume->GetName()] = ijkToRAS;
    }
    from->GetNodesByClass("vtkKSDLModelNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
      // The vector is the one already used for the volumes, so the cast decides what is taken
      // here: whatever is not a model gives null and is passed over. The transform loop below does
      // the same.
      if (!model)
      {
        continue;
      }
      vtkSmartPointer<vtkPolyData> polyData = vtkSmartPointer<vtkPolyData>::New();
      polyData->DeepCopy(model->GetPolyData());
      this->Models[model->GetName()] = polyData;
    }
    from->GetNodesByClass("vtkKSDLLinearTransformNode", nodes);
    for (vtkKSDLNode* node : nodes)
    {
      // The lookup asks for linear transforms, while the cast goes to the general transform class,
      // which is enough to read the matrix to the parent.
      vtkKSDLTransformNode* transform = vtkKSDLTransformNode::SafeDownCast(node);
      if (!transform)
      {
        continue;
      }
      vtkSmartPointer<vtkMatrix4x4> matrix = vtkSmartPointer<vtkMatrix4x4>::New();
      transform->GetMatrixTransformToParent(matrix);
      this->Transforms[transform->GetName()] = matrix;
    }
  }
};

// Compares the sixteen elements with an absolute tolerance of 1e-6, so 12.5 and 12.5000001 match
// while 12.5 and 12.50001 do not. The allowance covers a matrix that went through a file and back.
bool sameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (std::abs(a->GetElement(i, j) - b->GetElement(i, j)) > 1e-6)
      {
        return false;
      }
    }
  }
  return true;
}

/// Whether \a read holds the same nodes with the same data as \a original.
QString compare(const SceneData& original, const SceneData& read)
{
  // The result is empty when the two agree, and otherwise a text naming the first difference
  // found, so a failing QCOMPARE against QString() prints the cause. Checking the key lists first
  // guarantees that the value() lookups below find an entry on both sides; without it a missing
  // node would give a null pointer there.
  if (original.Volumes.keys() != read.Volumes.keys() || original.Models.keys() != read.Models.keys() ||
      original.Transforms.keys() != read.Transforms.keys())
  {
    return "different nodes";
  }
  for (const QString& name : original.Volumes.keys())
  {
    vtkImageData* a = original.Volumes.value(name);
    vtkImageData* b = read.Volumes.value(name);
    int da[3], db[3];
    a->GetDimensions(da);
    b->GetDimensions(db);
    // The grid must match before voxels are compared, since the loop below runs over the points of
    // the original image and uses the same index in the other one.
    if (da[0] != db[0] || da[1] != db[1] || da[2] != db[2] || a->GetScalarType() != b->GetScalarType())
    {
      return "volume " + name + " has another grid or type";
    }
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    {
      // Voxels are compared exactly, with no tolerance: the formats used for volumes here are
      // expected to give back the stored numbers unchanged.
      if (a->GetPointData()->GetScalars()->GetTuple1(i) != b->GetPointData()->GetScalars()->GetTuple1(i))
      {
        return "volume " + name + " has other voxels";
      }
    }
    if (!sameMatrix(original.VolumeGeometry.value(name), read.VolumeGeometry.value(name)))
    {
      return "volume " + name + " has another geometry";
    }
  }
  for (const QString& name : original.Models.keys())
  {
    vtkPolyData* a = original.Models.value(name);
    vtkPolyData* b = read.Models.value(name);
    // Equal point counts are needed before the loop below, which indexes both meshes with one
    // counter. Cells are compared by number and points by position.
    if (a->GetNumberOfPoints() != b->GetNumberOfPoints() || a->GetNumberOfCells() != b->GetNumberOfCells())
    {
      return "model " + name + " has other points or cells";
    }
    for (vtkIdType i = 0; i < a->GetNumberOfPoints(); ++i)
    {
      double pa[3], pb[3];
      a->GetPoint(i, pa);
      b->GetPoint(i, pb);
      // Coordinates may differ by up to 1e-4 on each axis, a looser limit than the one for
      // matrices: 10 read back as 10.00005 is accepted, 10.001 is not.
      if (std::abs(pa[0] - pb[0]) > 1e-4 || std::abs(pa[1] - pb[1]) > 1e-4 || std::abs(pa[2] - pb[2]) > 1e-4)
      {
        return "model " + name + " has other points";
      }
    }
  }
  for (const QString& name : original.Transforms.keys())
  {
    if (!sameMatrix(original.Transforms.value(name), read.Transforms.value(name)))
    {
      return "transform " + name + " has another matrix";
    }
  }
  return QString();
}

/// Runs the process with another effective user while it lives (a root
/// process writes into read-only folders).
class EffectiveUser
{
public:
  explicit EffectiveUser(uid_t user)
  {
    // The switch is made only when the process runs as root. For an ordinary user Changed stays
    // false and nothing has to be undone, because the folder permissions already apply to such a
    // process. The change concerns the effective user alone, so the real user stays root and the
    // destructor can switch back.
    if (geteuid() == 0 && seteuid(user) == 0)
    {
      this->Changed = true;
    }
  }
  ~EffectiveUser()
  {
    // Carrying on as the wrong user would make the later tests fail in confusing ways, so a failed
    // return to root ends the process at once. An object of this class should live in the smallest
    // block that needs it.
    if (this->Changed && seteuid(0) != 0)
    {
      qFatal("cannot restore the effective user");
    }
  }
  bool Changed = false;
};

// The table is found by its object name. Row 0 is the scene's and the node rows follow. The tests
// read the file name and check box from column 0, the format from 1, the folder from 2, the
// options from 3, the node name from 4 and the status from 6.
QTableWidget* saveTable(QDialog* window)
{
  return window->findChild<QTableWidget*>("FileWidget");
}

// Looks a row up by the text of column 4, the node name, and not by the file name, which a test
// may have edited. The first match wins, and -1 means that the node has no row. Handlers that
// could meet -1 have to test it before using it as a row index.
int rowOfNode(QDialog* window, const QString& name)
{
  QTableWidget* table = saveTable(window);
  for (int row = 0; row < table->rowCount(); ++row)
  {
    if (table->item(row, 4) && table->item(row, 4)->text() == name)
    {
      return row;
    }
  }
  return -1;
}

/// The format box (column 1) or folder field (column 2) of a row, opened as
/// a user opens it: the cells are drawn fields until then.
template <class Field>
Field* rowField(QDialog* window, int row, int column)
{
  QTableWidget* table = saveTable(window);
  QTableWidgetItem* item = table->item(row, column);
  if (!item)
  {
    return nullptr;
  }
  // A cell without a persistent editor has no cell widget, so the editor must be opened before it
  // is asked for. The result is null when the cell has no item or when its editor is of another
  // type than Field, for instance when a combo box is asked for in the folder column.
  table->openPersistentEditor(item);
  return qobject_cast<Field*>(table->cellWidget(row, column));
}

/// Sets the folder of every row and checks every row.
void saveEverythingInto(QDialog* window, const QString& folder)
{
  // Row 0 is included, so the scene gets checked as well. Handlers that want a row unchecked,
  // renamed or pointed at another folder do so after this call; done earlier, the checking and the
  // common folder set here would override it.
  QTableWidget* table = saveTable(window);
  for (int row = 0; row < table->rowCount(); ++row)
  {
    table->item(row, 0)->setCheckState(Qt::Checked);
  }
  // The folder is set by invoking the dialog's slot by name, which reports failure if there is no
  // such slot. QVERIFY then marks the test as failed but returns only from this helper; the
  // calling handler goes on.
  QVERIFY(QMetaObject::invokeMethod(window, "setDirectory", Q_ARG(QString, folder)));
}
} // namespace

/// The panel set up as its module does.
class qTestDataModuleWidget : public qTarnelDataModuleWidget
{
public:
  // Calling setup() from the constructor means that the child widgets exist as soon as the object
  // does, so a test can look them up with findChild right after declaring the panel. This class
  // does not override setup(), so the base class version runs.
  qTestDataModuleWidget() { this->setup(); }
};

// Qt Test runs the private slots in the order they are declared, with initTestCase() once at the
// start and init() before each test and each data row. The tests share the application's scene,
// its I/O manager and one temporary folder, so what init() does not reset carries over: registered
// readers and writers, user settings, and files left in the folder.
class qTarnelDataModuleTest : public QObject
{
  Q_OBJECT
private slots:
  void initTestCase();
  void init();

  void sceneWriterFormats();
  void sceneWriterSceneFile();
  void sceneWriterBundle();
  void sceneWriterDirectory();
  // A slot whose name ends in _data is not a test of its own. It fills the table of rows for the
  // slot of the same name without the suffix, which is then run once per row.
  void sceneWriterDirectoryNotEmpty_data();
  void sceneWriterDirectoryNotEmpty();

  void saveDialogRows();
  void saveDialogOfManyNodesMakesNoWidgetPerRow();
  void saveDialogCancelLeavesTheSceneAlone();
  void saveDialogFormats();
  void unmodifiedNodeKeepsItsFileAndFormat();
  void loadSaveAndReloadAFolder();
  void loadSaveAndReloadABundle();
  void saveADataBundleFolder();
  void saveIntoAReadOnlyFolder();
  void filesGoneOrChangedAreWrittenAgain();
  void failedNodeKeepsTheSceneUnwritten();
  void overwriteQuestions_data();
  void overwriteQuestions();
  void emptyFileName();
  void nodeNamedWithoutFileCharactersIsSaved_data();
  void nodeNamedWithoutFileCharactersIsSaved();
  void uncheckedSceneKeepsItsRootDirectory();
  void closedSurfaceSegmentationIsSavedAsSurfaces();
  void dataOfASystemFolderIsProposedInTheScenesFolder();
  void returnInAFolderFieldDoesNotSave();
  void longNamesLeaveTheFolderInView();

  void sceneOptionsWidget();
  void sceneReaderReplacesOrAdds();
  void sceneReaderReportsVersionsAndExtensions_data();
  void sceneReaderReportsVersionsAndExtensions();
  void inMemoryTransformIsSavedWithTheScene_data();
  void inMemoryTransformIsSavedWithTheScene();
  void realDataInThePanelSavedAndReloaded();
  void panelViewsAndTransformActions();
  void moduleSetupRegistersReadersWritersAndDialogs();

private:
  /// Loads the four kinds of data through the add-data dialog.
  bool loadThroughTheAddDataDialog();

  // Holds the input files of all the tests and goes away with the test object. It is not emptied
  // between tests, so input files bear names of their own, such as scan1.nrrd and scan2.nrrd. What
  // a test saves goes mostly into a temporary folder local to it, where the full listing can be
  // checked.
  QTemporaryDir Folder;
};

void qTarnelDataModuleTest::initTestCase()
{
  QVERIFY(this->Folder.isValid());
  // The scene writer is registered here before any other writer of scene files, and
  // sceneWriterSceneFile() relies on that when it takes the first one in the list.
  ioManager()->registerIO(new qTarnelSceneReader);
  ioManager()->registerIO(new qTarnelSceneBundleReader);
  ioManager()->registerIO(new qTarnelSceneWriter);
  // Volumes, models and transforms are read by small test readers that name a node class and a
  // storage class, so most tests need neither the modules' logics nor their real readers.
  // realDataInThePanelSavedAndReloaded() uses the real volume and model readers instead.
  ioManager()->registerIO(new qTarnelGUITestStorageReader("Volume", "VolumeFile", "vtkKSDLScalarVolumeNode",
    "vtkKSDLVolumeArchetypeStorageNode", QStringList() << "Volume (*.nrrd *.nhdr *.nii *.nii.gz *.mha)"));
  ioManager()->registerIO(new qTarnelGUITestStorageReader("Model", "ModelFile", "vtkKSDLModelNode",
    "vtkKSDLModelStorageNode", QStringList() << "Model (*.vtk *.vtp)"));
  ioManager()->registerIO(new qTarnelGUITestStorageReader("Transform", "TransformFile", "vtkKSDLLinearTransformNode",
    "vtkKSDLTransformStorageNode", QStringList() << "Transform (*.tfm *.h5)"));
  // Writers are registered for base classes, so a scalar volume is covered by the volume writer
  // and a linear transform by the transform writer. Nothing is registered for tables, which
  // saveDialogRows() uses to show that a node without a writer gets no row.
  ioManager()->registerIO(new qTarnelNodeWriter("Volumes", "VolumeFile", QStringList() << "vtkKSDLVolumeNode", true));
  ioManager()->registerIO(new qTarnelNodeWriter("Models", "ModelFile", QStringList() << "vtkKSDLModelNode", true));
  ioManager()->registerIO(
    new qTarnelNodeWriter("Transforms", "TransformFile", QStringList() << "vtkKSDLTransformNode", true));
}

void qTarnelDataModuleTest::init()
{
  // Nodes, URL, root directory and default scene file type outlive a test, so they are put back to
  // a known state here. The root directory points at the shared folder, the place where the save
  // dialog proposes files that have no folder of their own. With an empty default type, a test can
  // tell whether loading or saving set it.
  scene()->Clear(false);
  scene()->SetURL("");
  scene()->SetRootDirectory(this->Folder.path().toUtf8().constData());
  ioManager()->setDefaultSceneFileType(QString());
}

bool qTarnelDataModuleTest::loadThroughTheAddDataDialog()
{
  // The three files go into a subfolder of their own, since addDirectory() below takes a whole
  // folder and the shared one also holds input files of other tests.
  const QString input = this->Folder.filePath("input");
  QDir().mkpath(input);
  if (!qTarnelGUITestFiles::writeNRRD(input + "/small.nrrd") ||
      !qTarnelGUITestFiles::writeModel(input + "/tetra.vtk") ||
      !qTarnelGUITestFiles::writeTransform(input + "/turn.tfm"))
  {
    return false;
  }
  qTarnelDataDialog dialog;
  dialog.addDirectory(input);
  dialog.addFile(qTarnelGUITestFiles::exampleNIfTI());
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::answer(QDialog::Accepted));
  // The load counts as successful only with exact numbers: small.nrrd and the NIfTI example make
  // two volumes, tetra.vtk one model and turn.tfm one transform. The counts cover the whole scene,
  // so this must be called before a test adds nodes of these kinds.
  return dialog.exec() && scene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode") == 2 &&
         scene()->GetNumberOfNodesByClass("vtkKSDLModelNode") == 1 &&
         scene()->GetNumberOfNodesByClass("vtkKSDLLinearTransformNode") == 1;
}

//-----------------------------------------------------------------------------
// Scene writer

void qTarnelDataModuleTest::sceneWriterFormats()
{
  qTarnelSceneWriter writer;
  QCOMPARE(writer.description(), QString("KSDL Scene"));
  QCOMPARE(writer.fileType(), QString("SceneFile"));
  QVERIFY(writer.canWriteObject(scene()));
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  // Objects that are not a scene are refused, null among them, so a caller can ask about whatever
  // it holds without checking first.
  QVERIFY(!writer.canWriteObject(volume));
  QVERIFY(!writer.canWriteObject(nullptr));
  // The order of this list matters beyond this test. The format box of the dialog's scene row
  // offers the same entries, and saveDialogFormats() and saveADataBundleFolder() choose the folder
  // format by its index, 2.
  QCOMPARE(writer.extensions(nullptr), QStringList() << "KSDL Scene (.ksdl)"
                                                     << "KSDL Scene Bundle (.ksb)"
                                                     << "Tarnel Data Bundle (*)");
  QVERIFY(!writer.options());
}

void qTarnelDataModuleTest::sceneWriterSceneFile()
{
  QTemporaryDir folder;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = QDir(folder.path()).filePath("written.ksdl");
  // The image is 8 by 6 pixels so that its width can be recognised in the screenshot that the
  // application logic holds after the save.
  properties["screenShot"] = QImage(8, 6, QImage::Format_RGB32);
  QVERIFY(ioManager()->saveNodes("SceneFile", properties));
  QVERIFY(QFileInfo(properties["fileName"].toString()).size() > 0);
  // Saving moves the scene: its URL becomes the written file and its root directory the folder of
  // that file, both as absolute paths. Relative paths of later saves and loads start from there.
  QCOMPARE(QString(scene()->GetURL()), QFileInfo(properties["fileName"].toString()).absoluteFilePath());
  QCOMPARE(QString(scene()->GetRootDirectory()), QFileInfo(folder.path()).absoluteFilePath());
  vtkImageData* screenshot = qTarnelApplication::application()->applicationLogic()->GetSceneScreenshot();
  QVERIFY(screenshot);
  QCOMPARE(screenshot->GetDimensions()[0], 8);
  qTarnelSceneWriter* writer = qobject_cast<qTarnelSceneWriter*>(ioManager()->writers("SceneFile").first());
  // The writer reports no written nodes even though the save succeeded, so success has to be read
  // from the return value of saveNodes() and not from this list.
  QVERIFY(writer->writtenNodes().isEmpty());
  // A name ending in upper-case letters is taken as a folder.
  properties["fileName"] = QDir(folder.path()).filePath("upper.KSDL");
  properties.remove("screenShot");
  QVERIFY(ioManager()->saveNodes("SceneFile", properties));
  QVERIFY(QFileInfo(properties["fileName"].toString()).isDir());
}

void qTarnelDataModuleTest::sceneWriterBundle()
{
  const QString input = this->Folder.filePath("bundle-input.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(input));
  qTarnelIO::IOProperties request;
  request["fileName"] = input;
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("VolumeFile", request));
  QVERIFY(volume);
  // The volume has to start out unmodified, otherwise the check after the save could not show that
  // the bundling is what changed the flag.
  QVERIFY(!volume->GetModifiedSinceRead());
  QTemporaryDir folder;
  qTarnelIO::IOProperties properties;
  properties["fileName"] = QDir(folder.path()).filePath("scene.ksb");
  QVERIFY(ioManager()->saveNodes("SceneFile", properties));
  QVERIFY(QFileInfo(properties["fileName"].toString()).size() > 0);
  // The volume's data went into the bundle and not into its own file. The node counts as modified
  // afterwards, while its storage still names the input file, so a later save to separate files
  // will offer to write it.
  QVERIFY(volume->GetModifiedSinceRead());
  QCOMPARE(QString(volume->GetStorageNode()->GetFileName()), input);
  QCOMPARE(QString(scene()->GetURL()), QFileInfo(properties["fileName"].toString()).absoluteFilePath());
}

void qTarnelDataModuleTest::sceneWriterDirectory()
{
  vtkKSDLStorableNode* model =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "memory model"));
  vtkNew<vtkPolyData> polyData;
  vtkNew<vtkPoints> points;
  // One point without a cell is enough for the model to have data to write. The node has no file,
  // so its data reaches the disk only if the writer creates one.
  points->InsertNextPoint(1, 2, 3);
  polyData->SetPoints(points);
  vtkKSDLModelNode::SafeDownCast(model)->SetAndObservePolyData(polyData);
  QTemporaryDir folder;
  // Neither "new" nor "bundle" exists yet, so the writer has to make the whole path. The scene
  // file takes the name of the last folder, bundle.ksdl, and the data files go into the Data
  // subfolder beside it.
  const QString bundle = QDir(folder.path()).filePath("new/bundle");
  qTarnelIO::IOProperties properties;
  properties["fileName"] = bundle;
  QVERIFY(ioManager()->saveNodes("SceneFile", properties));
  QCOMPARE(tree(bundle), QStringList() << "Data"
                                       << "Data/memory model.vtk"
                                       << "bundle.ksdl");
  QCOMPARE(QString(scene()->GetURL()), QDir(bundle).filePath("bundle.ksdl"));
  // Hidden entries do not count.
  const QString hidden = QDir(folder.path()).filePath("hidden");
  QDir().mkpath(hidden);
  // The temporary QFile creates the file when it is opened and closes it when the statement ends,
  // which leaves an empty entry on disk. The writer must still accept this folder as empty.
  QFile(hidden + "/.keep").open(QIODevice::WriteOnly);
  properties["fileName"] = hidden;
  QVERIFY(ioManager()->saveNodes("SceneFile", properties));
  QVERIFY(QFileInfo(hidden + "/hidden.ksdl").isFile());
}

void qTarnelDataModuleTest::sceneWriterDirectoryNotEmpty_data()
{
  QTest::addColumn<int>("entries");
  QTest::addColumn<QString>("reason");
  // The two rows cover the singular and the plural wording of the message, each with the number of
  // entries it reports.
  QTest::newRow("one") << 1 << "contains 1 file or directory";
  QTest::newRow("five") << 5 << "contains 5 files or directories";
}

void qTarnelDataModuleTest::sceneWriterDirectoryNotEmpty()
{
  QFETCH(int, entries);
  QFETCH(QString, reason);
  QTemporaryDir folder;
  for (int i = 0; i < entries; ++i)
  {
    QFile(QDir(folder.path()).filePath(QString("entry%1").arg(i))).open(QIODevice::WriteOnly);
  }
  qTarnelGUITestModal modal;
  // The handler is installed for whatever dialog comes, and the number of dialogs is checked
  // below. A second message would be answered too, instead of blocking the run, and would then
  // show up as a wrong count.
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Ok));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = folder.path();
  QVERIFY(!ioManager()->saveNodes("SceneFile", properties));
  QCOMPARE(modal.Texts.size(), 1);
  QCOMPARE(modal.Texts.first(),
    QString("Selected directory\n\"%1\"\n%2.\nPlease choose an empty directory.").arg(folder.path(), reason));
  // The folder must hold as many entries as before: a refused save leaves no scene file and no
  // Data subfolder behind.
  QCOMPARE(tree(folder.path()).size(), entries);
}

//-----------------------------------------------------------------------------
// Save-data dialog

void qTarnelDataModuleTest::saveDialogRows()
{
  // A node whose file does not bear its name, and a node without file.
  const QString scan = this->Folder.filePath("scan1.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(scan));
  qTarnelIO::IOProperties request;
  request["fileName"] = scan;
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("VolumeFile", request));
  // Renaming alone is enough for the dialog to propose a new file. The volume came from scan1.nrrd
  // and is now called "Head CT", so its row offers "Head CT.nrrd", checked and marked as modified,
  // in the folder it was read from.
  volume->SetName("Head CT");
  vtkKSDLStorableNode* model =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "Skin"));
  vtkKSDLNode* hidden = scene()->AddNewNodeByClass("vtkKSDLModelNode", "hidden");
  // Three nodes must not appear as rows: one hidden from editors, one not saved with the scene,
  // and a table, for which no writer is registered. The expected node names below therefore hold
  // the scene's empty name and two nodes.
  hidden->SetHideFromEditors(1);
  vtkKSDLNode* notSaved = scene()->AddNewNodeByClass("vtkKSDLModelNode", "not saved");
  notSaved->SetSaveWithScene(0);
  scene()->AddNewNodeByClass("vtkKSDLTableNode", "no writer");

  QSettings* settings = qTarnelApplication::application()->userSettings();
  // init() does not touch user settings, so the key is removed here. Constructing the dialog has
  // to write it back with its default, false, and that default decides which columns are hidden
  // below.
  settings->remove("ioManager/SaveDataDialogShowOptions");
  qTarnelSaveDataDialog dialog;
  QVERIFY(settings->contains("ioManager/SaveDataDialogShowOptions"));
  QCOMPARE(settings->value("ioManager/SaveDataDialogShowOptions").toBool(), false);
  qTarnelGUITestModal modal;
  QStringList fileNames;
  QStringList statuses;
  QStringList nodeNames;
  QStringList folders;
  QList<bool> checked;
  QList<bool> columnsHidden;
  // The handler runs while the dialog is executing and returns the dialog's result as an int, so
  // QVERIFY and QCOMPARE, which return without a value, cannot be used directly in it. It copies
  // what it sees into local variables, and the checks follow after exec().
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    for (int row = 0; row < table->rowCount(); ++row)
    {
      fileNames << table->item(row, 0)->text();
      checked << (table->item(row, 0)->checkState() == Qt::Checked);
      statuses << table->item(row, 6)->text();
      nodeNames << table->item(row, 4)->text();
      folders << table->item(row, 2)->text();
    }
    for (int column = 0; column < 7; ++column)
    {
      columnsHidden << table->isColumnHidden(column);
    }
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QCOMPARE(nodeNames, QStringList() << QString() << "Head CT"
                                    << "Skin");
  QCOMPARE(fileNames.at(0), QDate::currentDate().toString("yyyy-MM-dd") + "-Scene.ksdl");
  QCOMPARE(fileNames.at(1), QString("Head CT.nrrd"));
  QCOMPARE(fileNames.at(2), QString("Skin.vtk"));
  QCOMPARE(statuses.mid(1), QStringList() << "Modified"
                                          << "Modified");
  QCOMPARE(checked.mid(1), QList<bool>() << true << true);
  QCOMPARE(QFileInfo(folders.at(1)).absoluteFilePath(), QFileInfo(this->Folder.path()).absoluteFilePath());
  // With the options switched off, columns 0 to 2 are shown and 3 to 6 are hidden. Hidden columns
  // still have their items, which is how the handler could read the node name and the status.
  QCOMPARE(columnsHidden, QList<bool>() << false << false << false << true << true << true << true);
  Q_UNUSED(model);
}

void qTarnelDataModuleTest::saveDialogOfManyNodesMakesNoWidgetPerRow()
{
  // Many models, two of one name: the rows' formats and folders are items
  // drawn as fields, a field made only when a row's cell is opened, and
  // the options only when they are shown; every row still has its name,
  // format, folder and check box, and the header's box follows the rows'.
  QSettings* settings = qTarnelApplication::application()->userSettings();
  settings->setValue("ioManager/SaveDataDialogShowOptions", false);
  const int count = 60;
  for (int i = 0; i < count; ++i)
  {
    // The first two models share the name "twin" and the others are numbered from 2 to 59. With
    // the scene's row that makes 61 rows for 60 nodes.
    scene()->AddNewNodeByClass("vtkKSDLModelNode", i < 2 ? "twin" : QString("model %1").arg(i).toStdString());
  }
  QTemporaryDir other;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  int rows = 0;
  // The counters start at -1 and not at 0, so a handler that did not run cannot pass for one that
  // found no widgets.
  int cellWidgets = -1;
  int optionsWidgets = -1;
  int nodeRowsInView = -1;
  QStringList problems;
  QSet<QString> files;
  Qt::CheckState headerOpened = Qt::Unchecked;
  Qt::CheckState headerOneUnchecked = Qt::Unchecked;
  QString chosenName;
  QString chosenFormat;
  QString movedFolder;
  QString movedTip;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    ctkCheckableHeaderView* header = qobject_cast<ctkCheckableHeaderView*>(table->horizontalHeader());
    rows = table->rowCount();
    // The widgets are counted before anything else is done with the table, because rowField()
    // further down opens editors and these would be counted as well. Columns 1 to 3 are the
    // format, the folder and the options.
    cellWidgets = 0;
    for (int row = 0; row < rows; ++row)
    {
      for (int column = 1; column <= 3; ++column)
      {
        cellWidgets += table->cellWidget(row, column) ? 1 : 0;
      }
      const QStringList formats = table->item(row, 1)->data(qTarnelSaveDataDialogPrivate::FormatsRole).toStringList();
      const int chosen = table->item(row, 1)->data(qTarnelSaveDataDialogPrivate::FormatIndexRole).toInt();
      const QString name = table->item(row, 0)->text();
      // A row is in order when its chosen format index points at the text the cell shows, its box
      // is checked, and its folder is not empty and is repeated in the tooltip. Rows that fail are
      // collected as text, so that the test reports them together once the dialog is closed.
      if (chosen < 0 || formats.value(chosen) != table->item(row, 1)->text() ||
          table->item(row, 0)->checkState() != Qt::Checked || table->item(row, 2)->text().isEmpty() ||
          table->item(row, 2)->toolTip() != table->item(row, 2)->text())
      {
        problems << QString("row %1: %2 | %3 | %4")
                      .arg(row)
                      .arg(name, table->item(row, 1)->text(), table->item(row, 2)->text());
      }
      // Folder and file name are joined before they go into the set. Two rows that would write to
      // the same path collapse into one entry, and the size of the set then falls below the number
      // of rows.
      files.insert(QDir(table->item(row, 2)->text()).filePath(name));
    }
    headerOpened = header ? header->checkState(0) : Qt::Unchecked;
    // Unchecking a single row has to turn the header's box from checked to partially checked, so
    // the header state is read both before and after this line.
    table->item(5, 0)->setCheckState(Qt::Unchecked);
    headerOneUnchecked = header ? header->checkState(0) : Qt::Unchecked;

    // A format chosen in a row's box renames its file.
    const int row = rowOfNode(window, "model 7");
    QComboBox* formats = rowField<QComboBox>(window, row, 1);
    if (formats && formats->count() > 1)
    {
      // Switches to a format other than the current one, whichever that is. Picking a fixed index
      // could select the format already set and then nothing would change. The cell's items are
      // read afterwards, which shows that the choice made in the editor reached them.
      formats->setCurrentIndex(formats->currentIndex() == 0 ? 1 : 0);
    }
    chosenName = table->item(row, 0)->text();
    chosenFormat = table->item(row, 1)->text();
    // A folder typed in a row's field is the row's.
    if (ctkPathLineEdit* folder = rowField<ctkPathLineEdit>(window, row, 2))
    {
      folder->setCurrentPath(other.path());
    }
    movedFolder = table->item(row, 2)->text();
    movedTip = table->item(row, 2)->toolTip();

    // The options, once shown, are there for the node rows in view only.
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
    {
      return int(QDialog::Rejected);
    }
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(true);
    optionsWidgets = 0;
    nodeRowsInView = 0;
    for (int r = 1; r < rows; ++r)
    {
      optionsWidgets += table->cellWidget(r, 3) ? 1 : 0;
      const int top = table->rowViewportPosition(r);
      // A row is in view when its bottom edge lies below the top of the viewport and its top edge
      // above the bottom. In a viewport 300 pixels high with rows of 30, a row at -10 counts, one
      // at -30 or at 300 does not.
      nodeRowsInView += (top + table->rowHeight(r) > 0 && top < table->viewport()->height()) ? 1 : 0;
    }
    window->findChild<QCheckBox*>("ShowMoreCheckBox")->setChecked(false);
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QCOMPARE(rows, count + 1);
  QCOMPARE(cellWidgets, 0);
  QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
  // Every row has a file of its own (the two "twin" models too).
  QCOMPARE(files.size(), rows);
  QCOMPARE(headerOpened, Qt::Checked);
  QCOMPARE(headerOneUnchecked, Qt::PartiallyChecked);
  QVERIFY(!chosenFormat.isEmpty());
  // Takes the extension out of the format's text: from "NRRD (.nrrd)" the part after the last
  // bracket is ".nrrd)", and chopping one character leaves ".nrrd".
  const QString chosenExtension = chosenFormat.mid(chosenFormat.lastIndexOf('(') + 1).chopped(1);
  QVERIFY2(chosenName.endsWith(chosenExtension), qPrintable(chosenName + " " + chosenFormat));
  QCOMPARE(movedFolder, other.path());
  QCOMPARE(movedTip, other.path());
  // The upper bound makes the next check meaningful. If all 60 node rows fitted into the view,
  // options made for the rows in view could not be told from options made for the whole table.
  QVERIFY(nodeRowsInView > 0 && nodeRowsInView < count);
  QCOMPARE(optionsWidgets, nodeRowsInView);
}

void qTarnelDataModuleTest::saveDialogCancelLeavesTheSceneAlone()
{
  const QString scan = this->Folder.filePath("scan2.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(scan));
  qTarnelIO::IOProperties request;
  request["fileName"] = scan;
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("VolumeFile", request));
  volume->SetName("Renamed");
  vtkKSDLStorableNode* model =
    vtkKSDLStorableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "In memory"));
  // The node count is taken after both nodes are in place. A storage node that the dialog created
  // while filling its rows and left behind would raise it.
  const int nodes = scene()->GetNumberOfNodes();
  const bool volumeModified = volume->GetModifiedSinceRead();
  // A root directory that does not exist is easy to recognise afterwards: if the dialog replaced
  // it with a usable folder and did not put it back on Cancel, the last check would see the
  // difference.
  scene()->SetRootDirectory("/no/such/root");
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then(qTarnelGUITestModal::click("Cancel"));
  QVERIFY(!dialog.exec());
  QCOMPARE(scene()->GetNumberOfNodes(), nodes);
  QCOMPARE(QString(volume->GetStorageNode()->GetFileName()), scan);
  QCOMPARE(volume->GetModifiedSinceRead(), volumeModified);
  QVERIFY(!model->GetStorageNode());
  QCOMPARE(QString(scene()->GetRootDirectory()), QString("/no/such/root"));
}

void qTarnelDataModuleTest::saveDialogFormats()
{
  const QString scan = this->Folder.filePath("formats.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(scan));
  qTarnelIO::IOProperties request;
  request["fileName"] = scan;
  QVERIFY(ioManager()->loadNodesAndGetFirst("VolumeFile", request));
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    QComboBox* sceneFormats = rowField<QComboBox>(window, 0, 1);
    QComboBox* volumeFormats = rowField<QComboBox>(window, 1, 1);
    // The checks sit in an inner lambda without a result, called on the spot. QCOMPARE and QVERIFY
    // leave their function with a plain return, which the outer handler, returning an int, does
    // not allow. After a failed check the handler still goes on to close the dialog.
    [&]() {
      QCOMPARE(sceneFormats->currentText(), QString("KSDL Scene (.ksdl)"));
      QCOMPARE(volumeFormats->currentText(), QString("NRRD (.nrrd)"));
      // Typing a known extension picks its format; a name without one gets
      // the current format's extension back.
      table->item(1, 0)->setText("brain.nii.gz");
      QCOMPARE(volumeFormats->currentText(), QString("NIfTI (.nii.gz)"));
      QCOMPARE(table->item(1, 0)->text(), QString("brain.nii.gz"));
      table->item(1, 0)->setText("brain");
      QCOMPARE(table->item(1, 0)->text(), QString("brain.nii.gz"));
      // The bundle button toggles between bundle and scene file; bundles and
      // folders hide the node rows.
      window->findChild<QToolButton*>("DataBundleButton")->click();
      QCOMPARE(sceneFormats->currentText(), QString("KSDL Scene Bundle (.ksb)"));
      QVERIFY(table->item(0, 0)->text().endsWith(".ksb"));
      QVERIFY(table->isRowHidden(1));
      window->findChild<QToolButton*>("DataBundleButton")->click();
      QCOMPARE(sceneFormats->currentText(), QString("KSDL Scene (.ksdl)"));
      QVERIFY(!table->isRowHidden(1));
      // Index 2 is the folder format. The scene's name must then lose its extension, because it
      // becomes the name of a folder.
      sceneFormats->setCurrentIndex(2);
      QVERIFY(table->isRowHidden(1));
      QVERIFY(!table->item(0, 0)->text().contains('.'));
      // The scene row of a folder format can be unchecked.
      table->item(0, 0)->setCheckState(Qt::Unchecked);
      QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
      // "select modified data only" leaves the scene row unchecked.
      table->item(0, 0)->setCheckState(Qt::Checked);
      window->findChild<QToolButton*>("SelectDataButton")->click();
      QCOMPARE(table->item(0, 0)->checkState(), Qt::Unchecked);
    }();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  // One dialog in total means that none of these edits brought up a question or a message of its
  // own.
  QCOMPARE(modal.Classes.size(), 1);
}

void qTarnelDataModuleTest::unmodifiedNodeKeepsItsFileAndFormat()
{
  // A volume read from a format that is read only (MGH): while it is not
  // modified its row keeps the file's name and format, unchecked, and the
  // scene goes on naming that file; checked, it takes a format that is
  // written.
  const QString scan = this->Folder.filePath("ch2_LIA.mgh");
  {
    QByteArray header;
    QDataStream stream(&header, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::SinglePrecision);
    // The seven integers and the short take 28 + 2 = 30 bytes, in big-endian order as the MGH
    // format requires. The sizes 4, 3 and 2 with one frame give 24 voxels, the number appended
    // further down.
    stream << qint32(1) << qint32(4) << qint32(3) << qint32(2) << qint32(1) << qint32(0) << qint32(0) << qint16(1);
    for (float value : { 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f })
    {
      stream << value;
    }
    // The fields written so far take 90 bytes, 30 for the numbers above and 60 for the fifteen
    // floats, whereas the voxels of an MGH file begin at byte 284. Growing the array puts them
    // there.
    header.resize(284);
    QByteArray voxels;
    for (int i = 0; i < 24; ++i)
    {
      voxels.append(char(i * 10));
    }
    // The file is a local of this block, so it is flushed and closed when the block ends, before
    // the storage node reads it.
    QFile file(scan);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(header + voxels);
  }
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("ch2_LIA");
  scene()->AddNode(volume);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  // The volume and its storage are put together by hand, since the volume reader registered for
  // the tests does not list .mgh among its files. The storage has to be added to the scene before
  // its ID is used, because the scene assigns the ID.
  scene()->AddNode(storage);
  storage->SetFileName(scan.toUtf8().constData());
  volume->SetAndObserveStorageNodeID(storage->GetID());
  QVERIFY2(storage->ReadData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(!volume->GetModifiedSinceRead());
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QString name;
  QString format;
  bool checked = true;
  QString checkedName;
  QString checkedFormat;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    const int row = rowOfNode(window, "ch2_LIA");
    if (row < 0)
    {
      return int(QDialog::Rejected);
    }
    // The format box is opened before the row is checked and is read twice, so the second reading
    // also shows that an open box follows the change from MGH to NRRD.
    QComboBox* formats = rowField<QComboBox>(window, row, 1);
    name = table->item(row, 0)->text();
    format = formats->currentText();
    checked = table->item(row, 0)->checkState() == Qt::Checked;
    table->item(row, 0)->setCheckState(Qt::Checked);
    checkedName = table->item(row, 0)->text();
    checkedFormat = formats->currentText();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QCOMPARE(name, QString("ch2_LIA.mgh"));
  QCOMPARE(format, QString("MGH (.mgh)"));
  QVERIFY(!checked);
  QCOMPARE(checkedName, QString("ch2_LIA.nrrd"));
  QCOMPARE(checkedFormat, QString("NRRD (.nrrd)"));
  // Checking the row changed the proposal to ch2_LIA.nrrd, but the dialog was then rejected, so
  // the volume's storage must still name the .mgh file.
  QCOMPARE(QString(volume->GetStorageNode()->GetFileName()), scan);
}

void qTarnelDataModuleTest::loadSaveAndReloadAFolder()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  SceneData original;
  original.take(scene());
  QCOMPARE(original.Volumes.size(), 2);

  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  // The dialog is registered because this test opens it through the I/O manager, the way the
  // application does, and not with a direct exec() as most of the other tests do.
  ioManager()->registerDialog(&dialog);
  qTarnelGUITestModal modal;
  QString sceneName;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    // The scene's file name is set after saveEverythingInto(), which has already given row 0 its
    // folder, so the scene ends up as saved.ksdl in the output folder.
    saveTable(window)->item(0, 0)->setText("saved.ksdl");
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(ioManager()->openSaveDataDialog());
  // The dialog lives on the stack, while a Qt parent deletes its children. Taking it out of
  // whatever parent it has leaves the stack as its single owner.
  dialog.setParent(nullptr);
  QCOMPARE(tree(output.path()), QStringList() << "KmeansTest_T1UCharRaw.nii.gz"
                                              << "saved.ksdl"
                                              << "small.nrrd"
                                              << "tetra.vtk"
                                              << "turn.tfm");
  // init() emptied the default type, so the value found here was set by the save itself.
  QCOMPARE(ioManager()->defaultSceneFileType(), QString("KSDL Scene (.ksdl)"));

  scene()->Clear(false);
  // Confirms that the volumes are gone before the file is loaded, so that what is compared
  // afterwards comes from disk and not from nodes left in the scene.
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLScalarVolumeNode"), 0);
  QVERIFY(scene()->Connect(QDir(output.path()).filePath("saved.ksdl").toUtf8().constData()));
  SceneData read;
  read.take(scene());
  QCOMPARE(compare(original, read), QString());
}

void qTarnelDataModuleTest::loadSaveAndReloadABundle()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  SceneData original;
  original.take(scene());
  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    // The node rows stay checked underneath, but with the bundle format they are hidden and no
    // separate files are written for them. The bundle is named after the click, because switching
    // formats changes the extension of the scene's name.
    window->findChild<QToolButton*>("DataBundleButton")->click();
    saveTable(window)->item(0, 0)->setText("bundle.ksb");
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(dialog.exec());
  // Only the bundle is written.
  QCOMPARE(tree(output.path()), QStringList() << "bundle.ksb");

  scene()->Clear(false);
  QVERIFY(ioManager()->loadScene(QDir(output.path()).filePath("bundle.ksb"), true));
  SceneData read;
  read.take(scene());
  QCOMPARE(compare(original, read), QString());
  QCOMPARE(ioManager()->defaultSceneFileType(), QString("KSDL Scene Bundle (.ksb)"));
}

void qTarnelDataModuleTest::saveADataBundleFolder()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  vtkKSDLModelNode* memory = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "memory"));
  vtkNew<vtkPolyData> polyData;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(1, 2, 3);
  points->InsertNextPoint(4, 5, 6);
  polyData->SetPoints(points);
  // This model has two points and no file. It is added before the data is taken, so the comparison
  // at the end requires it to come back from the folder along with the loaded nodes.
  memory->SetAndObservePolyData(polyData);
  SceneData original;
  original.take(scene());
  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    // Choosing the folder format comes before setting the name, so that "study" is taken as a
    // folder's name: the result is study/study.ksdl with the data in study/Data.
    rowField<QComboBox>(window, 0, 1)->setCurrentIndex(2);
    saveTable(window)->item(0, 0)->setText("study");
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(dialog.exec());
  const QString bundle = QDir(output.path()).filePath("study");
  QVERIFY(QFileInfo(bundle + "/study.ksdl").isFile());
  QVERIFY(QFileInfo(bundle + "/Data/memory.vtk").isFile());
  scene()->Clear(false);
  QVERIFY(scene()->Connect((bundle + "/study.ksdl").toUtf8().constData()));
  SceneData read;
  read.take(scene());
  QCOMPARE(compare(original, read), QString());
}

void qTarnelDataModuleTest::filesGoneOrChangedAreWrittenAgain()
{
  // A scene saved and loaded again; then another program removes the
  // model's file and changes the transform's. Save Data shows both nodes
  // modified and checked, writes them again from memory, and the scene
  // loads again whole; the files nobody touched are not written.
  QVERIFY(this->loadThroughTheAddDataDialog());
  QTemporaryDir output;
  {
    qTarnelSaveDataDialog dialog;
    qTarnelGUITestModal modal;
    modal.then([&](QDialog* window) {
      saveEverythingInto(window, output.path());
      saveTable(window)->item(0, 0)->setText("saved.ksdl");
      return qTarnelGUITestModal::accept()(window);
    });
    QVERIFY(dialog.exec());
  }
  const QString sceneFile = QDir(output.path()).filePath("saved.ksdl");
  scene()->Clear(false);
  // The scene is loaded again from its own output, so the nodes now point at the files in the
  // output folder and count as unmodified. Without this the changes made to those files below
  // would not concern the scene.
  QVERIFY(scene()->Connect(sceneFile.toUtf8().constData()));
  SceneData original;
  original.take(scene());
  QCOMPARE(original.Models.size(), 1);
  QCOMPARE(original.Transforms.size(), 1);
  vtkKSDLStorableNode* model = vtkKSDLStorableNode::SafeDownCast(scene()->GetFirstNodeByClass("vtkKSDLModelNode"));
  QVERIFY(!model->GetModifiedSinceRead());

  const QString modelFile = QDir(output.path()).filePath("tetra.vtk");
  const QString transformFile = QDir(output.path()).filePath("turn.tfm");
  const QString volumeFile = QDir(output.path()).filePath("small.nrrd");
  // The bytes are kept before the file is tampered with. Writing the transform again from memory
  // has to bring back exactly these, without the line appended below.
  const QByteArray transformBytes = contents(transformFile);
  QVERIFY(QFile::remove(modelFile));
  {
    QFile changed(transformFile);
    QVERIFY(changed.open(QIODevice::WriteOnly | QIODevice::Append));
    changed.write("# changed by another program\n");
  }
  const QDateTime volumeTime = QFileInfo(volumeFile).lastModified();
  // Nothing was done to the node since the check above that found it unmodified. The flag changes
  // because the file is gone, so it depends on the disk as well as on the node.
  QVERIFY(model->GetModifiedSinceRead());

  QMap<QString, QString> statuses;
  QMap<QString, bool> checked;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    // The loop starts at row 1, as the scene's row has no node name to serve as a key.
    for (int row = 1; row < table->rowCount(); ++row)
    {
      statuses[table->item(row, 4)->text()] = table->item(row, 6)->text();
      checked[table->item(row, 4)->text()] = table->item(row, 0)->checkState() == Qt::Checked;
    }
    return qTarnelGUITestModal::accept()(window);
  });
  // The files that are there (the scene's, the transform's) are replaced.
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::YesToAll));
  QVERIFY(dialog.exec());
  QCOMPARE(statuses.value("tetra"), QString("Modified"));
  QCOMPARE(statuses.value("turn"), QString("Modified"));
  QCOMPARE(statuses.value("small"), QString("Not Modified"));
  QVERIFY(checked.value("tetra"));
  QVERIFY(checked.value("turn"));
  QVERIFY(!checked.value("small"));
  QVERIFY(QFileInfo(modelFile).isFile());
  QCOMPARE(contents(transformFile), transformBytes);
  // An unchanged modification time shows that small.nrrd was left alone; comparing contents could
  // not show that, since writing the same data again might give the same bytes.
  QCOMPARE(QFileInfo(volumeFile).lastModified(), volumeTime);
  QVERIFY(!model->GetModifiedSinceRead());

  scene()->Clear(false);
  QVERIFY(scene()->Connect(sceneFile.toUtf8().constData()));
  SceneData read;
  read.take(scene());
  QCOMPARE(compare(original, read), QString());
}

void qTarnelDataModuleTest::saveIntoAReadOnlyFolder()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  // A folder that a root process cannot bypass once it acts as another user:
  // reachable by everybody, writable by nobody.
  QTemporaryDir root(QDir("/tmp").filePath("tarnel-readonly-XXXXXX"));
  QVERIFY(root.isValid());
  // The folder is made directly in /tmp because main() points the usual temporary location into
  // its own home folder, and QTemporaryDir makes folders that other users cannot enter. Here the
  // group and others get the right to read and enter, so that a save attempted as another user
  // reaches the target and fails there.
  QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther |
                                       QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
  const QString target = QDir(root.path()).filePath("target");
  QDir().mkpath(target);
  QFile old(target + "/small.nrrd");
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old contents");
  old.close();
  QFile oldScene(target + "/saved.ksdl");
  QVERIFY(oldScene.open(QIODevice::WriteOnly));
  oldScene.write("old scene");
  oldScene.close();
  // Write permission is taken from the folder after the two old files have been made in it, since
  // an ordinary user could not create them any more afterwards. The files themselves become
  // read-only too, so a save can neither write into them nor replace them through the folder.
  QFile::setPermissions(target,
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
  QFile::setPermissions(target + "/small.nrrd", QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
  QFile::setPermissions(target + "/saved.ksdl", QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);

  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  bool errorShown = false;
  QString sceneStatus;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, target);
    saveTable(window)->item(0, 0)->setText("saved.ksdl");
    int result = QDialog::Rejected;
    {
      // The other user is in force for the save alone. The block ends before the dialog's labels
      // are read and before the test cleans up, so these steps run as the original user again.
      EffectiveUser nobody(65534);
      result = qTarnelGUITestModal::accept()(window);
    }
    errorShown = window->findChild<QLabel*>("ErrorLabel")->isVisibleTo(window);
    sceneStatus = saveTable(window)->item(0, 0)->toolTip();
    return result;
  });
  // Questions about replacing the old files are answered with yes, so it is the permissions that
  // stop the save and not a refusal.
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::YesToAll));
  QVERIFY(!dialog.exec());
  QVERIFY(errorShown);
  QVERIFY(!sceneStatus.isEmpty());
  QCOMPARE(contents(target + "/small.nrrd"), QByteArray("old contents"));
  QCOMPARE(contents(target + "/saved.ksdl"), QByteArray("old scene"));
  QCOMPARE(tree(target), QStringList() << "saved.ksdl"
                                       << "small.nrrd");
  // The owner needs write permission on the folder again, otherwise the temporary folder could not
  // delete the files in it when it goes out of scope.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void qTarnelDataModuleTest::failedNodeKeepsTheSceneUnwritten()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  QTemporaryDir output;
  // An empty file takes the place where a folder would be needed, so making "blocker/sub" fails
  // for root as well, without any change of permissions.
  QFile blocker(QDir(output.path()).filePath("blocker"));
  QVERIFY(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QString volumeStatus;
  QString sceneStatus;
  bool stillChecked = false;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    saveTable(window)->item(0, 0)->setText("scene.ksdl");
    // The folder of this node cannot be made: a file is in the way.
    const int row = rowOfNode(window, "small");
    rowField<ctkPathLineEdit>(window, row, 2)->setCurrentPath(QDir(output.path()).filePath("blocker/sub"));
    // The statuses are read after the attempt, from the tooltips of column 0. The volume's row
    // tells that its file could not be written and the scene's row that it was not saved: a scene
    // file is held back when one of its nodes failed, since it would refer to data that is not
    // there.
    const int result = qTarnelGUITestModal::accept()(window);
    volumeStatus = saveTable(window)->item(row, 0)->toolTip();
    sceneStatus = saveTable(window)->item(0, 0)->toolTip();
    stillChecked = saveTable(window)->item(row, 0)->checkState() == Qt::Checked;
    return result;
  });
  QVERIFY(!dialog.exec());
  QVERIFY(!QFileInfo::exists(QDir(output.path()).filePath("scene.ksdl")));
  QVERIFY(volumeStatus.contains("Cannot write data file"));
  QVERIFY(sceneStatus.contains("not saved"));
  QVERIFY(stillChecked);
  // The other nodes were written.
  QVERIFY(QFileInfo(QDir(output.path()).filePath("tetra.vtk")).isFile());
}

void qTarnelDataModuleTest::overwriteQuestions_data()
{
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("questions");
  QTest::addColumn<bool>("sceneWritten");
  QTest::addColumn<bool>("nodesWritten");
  // The answers are stored as int because the handler takes one. In each row a single question is
  // expected: an answer for all settles the other existing files, and a cancel ends the save
  // before they come up.
  QTest::newRow("yes to all") << int(QMessageBox::YesToAll) << 1 << true << true;
  QTest::newRow("no to all") << int(QMessageBox::NoToAll) << 1 << false << false;
  QTest::newRow("cancel") << int(QMessageBox::Cancel) << 1 << false << false;
}

void qTarnelDataModuleTest::overwriteQuestions()
{
  QFETCH(int, answer);
  QFETCH(int, questions);
  QFETCH(bool, sceneWritten);
  QFETCH(bool, nodesWritten);
  QVERIFY(this->loadThroughTheAddDataDialog());
  QTemporaryDir output;
  // Three of the five files to be written exist beforehand, so there are up to three questions to
  // ask. The NIfTI volume and the transform meet no old file.
  for (const char* name : { "scene.ksdl", "small.nrrd", "tetra.vtk" })
  {
    QFile file(QDir(output.path()).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("old");
  }
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    saveTable(window)->item(0, 0)->setText("scene.ksdl");
    const int result = qTarnelGUITestModal::accept()(window);
    return result;
  });
  // The first handler takes the save dialog, this one the first question that appears during it.
  // Further questions would get the plain Yes below, which keeps the run from blocking and lets
  // the count of titles show that there were too many.
  modal.then(qTarnelGUITestModal::answer(answer));
  modal.otherwise(qTarnelGUITestModal::answer(QMessageBox::Yes));
  // The dialog closes as accepted exactly in the rows where the scene is written. After "no to
  // all" or a cancel it reports failure and the old files keep their contents.
  QCOMPARE(dialog.exec(), sceneWritten);
  QCOMPARE(modal.Titles.count("Saving file..."), questions);
  QCOMPARE(contents(QDir(output.path()).filePath("scene.ksdl")) != "old", sceneWritten);
  QCOMPARE(contents(QDir(output.path()).filePath("small.nrrd")) != "old", nodesWritten);
  QCOMPARE(contents(QDir(output.path()).filePath("tetra.vtk")) != "old", nodesWritten);
  // The scene's question comes first, the plain question for a file that
  // holds no other node's data.
  QCOMPARE(modal.Texts.value(1), QString("The file: %1 already exists. Do you want to replace it ?")
                                   .arg(QFileInfo(QDir(output.path()), "scene.ksdl").absoluteFilePath()));
}

void qTarnelDataModuleTest::emptyFileName()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QString status;
  // The starting text is not empty, so the later comparison with an empty string shows that the
  // handler ran and that the dialog accepted the emptied name as it is.
  QString emptiedName = "not emptied";
  bool errorShown = false;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    // Without the scene in the save, the failure can come from the model's row alone. The volume
    // small.nrrd must be written all the same: an empty name stops its own row and not the rest.
    saveTable(window)->item(0, 0)->setCheckState(Qt::Unchecked);
    const int row = rowOfNode(window, "tetra");
    saveTable(window)->item(row, 0)->setText(QString());
    emptiedName = saveTable(window)->item(row, 0)->text();
    const int result = qTarnelGUITestModal::accept()(window);
    status = saveTable(window)->item(row, 0)->toolTip();
    errorShown = window->findChild<QLabel*>("ErrorLabel")->isVisibleTo(window);
    return result;
  });
  QVERIFY(!dialog.exec());
  QCOMPARE(emptiedName, QString());
  QCOMPARE(status, QString("Node tetra not saved, file name is empty."));
  QVERIFY(errorShown);
  QVERIFY(QFileInfo(QDir(output.path()).filePath("small.nrrd")).isFile());
}

void qTarnelDataModuleTest::nodeNamedWithoutFileCharactersIsSaved_data()
{
  // The second column says where the file name is expected to come from: the node's ID when the
  // name has no character usable in a file name, or the name itself, as for "Skin".
  QTest::addColumn<QString>("name");
  QTest::addColumn<bool>("namedByIdentifier");
  QTest::newRow("CJK name") << QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac") << true;
  QTest::newRow("other CJK name") << QString::fromUtf8("\xe4\xb8\xad\xe6\x96\x87") << true;
  QTest::newRow("punctuation only") << QString("?*:/|") << true;
  QTest::newRow("normal name") << QString("Skin") << false;
}

void qTarnelDataModuleTest::nodeNamedWithoutFileCharactersIsSaved()
{
  QFETCH(QString, name);
  QFETCH(bool, namedByIdentifier);
  // Two nodes of that name, so that their files must be kept apart too.
  QList<vtkKSDLModelNode*> models;
  for (int i = 0; i < 2; ++i)
  {
    vtkKSDLModelNode* model =
      vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", name.toUtf8().constData()));
    // The name is set once more after the node was added, so that both models bear exactly this
    // name even if adding a second node of the same name were to alter it.
    model->SetName(name.toUtf8().constData());
    vtkNew<vtkPolyData> polyData;
    vtkNew<vtkPoints> points;
    // The first model gets one point and the second two. The counts 1 and 2 after reloading then
    // prove that both files survived; if one had overwritten the other, both models would have the
    // same count.
    for (int p = 0; p <= i; ++p)
    {
      points->InsertNextPoint(p, 2, 3);
    }
    polyData->SetPoints(points);
    model->SetAndObservePolyData(polyData);
    models << model;
  }
  const QStringList ids = QStringList() << models[0]->GetID() << models[1]->GetID();

  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QStringList listedFiles;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    saveTable(window)->item(0, 0)->setText("saved.ksdl");
    QTableWidget* table = saveTable(window);
    for (int row = 1; row < table->rowCount(); ++row)
    {
      listedFiles << table->item(row, 0)->text();
    }
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(dialog.exec());
  // Files named by ID are distinct because IDs are unique within a scene. For a usable name the
  // second file gets a suffix instead: two models called "Skin" give Skin.vtk and Skin_1.vtk.
  const QStringList expected = namedByIdentifier ? QStringList() << ids[0] + ".vtk" << ids[1] + ".vtk"
                                                 : QStringList() << name + ".vtk" << name + "_1.vtk";
  QCOMPARE(listedFiles, expected);
  QStringList written = QStringList() << expected << "saved.ksdl";
  written.sort();
  QCOMPARE(tree(output.path()), written);

  scene()->Clear(false);
  QVERIFY(scene()->Connect(QDir(output.path()).filePath("saved.ksdl").toUtf8().constData()));
  std::vector<vtkKSDLNode*> read;
  scene()->GetNodesByClass("vtkKSDLModelNode", read);
  QList<vtkIdType> pointCounts;
  for (vtkKSDLNode* node : read)
  {
    vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(node);
    // Whatever the files were called, the node keeps its own name through the scene file,
    // including characters that could not go into a file name.
    QCOMPARE(QString::fromUtf8(model->GetName()), name);
    QVERIFY(model->GetPolyData());
    pointCounts << model->GetPolyData()->GetNumberOfPoints();
  }
  std::sort(pointCounts.begin(), pointCounts.end());
  QCOMPARE(pointCounts, QList<vtkIdType>() << 1 << 2);
}

void qTarnelDataModuleTest::closedSurfaceSegmentationIsSavedAsSurfaces()
{
  // A segmentation made from a model (its source the closed surface) is
  // proposed and written as surfaces, with the scene.
  ioManager()->registerIO(
    new qTarnelNodeWriter("Segmentation", "SegmentationFile", QStringList() << "vtkKSDLSegmentationNode", true));
  vtkKSDLSegmentationNode* segmentation =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "FromModels"));
  QVERIFY(segmentation);
  // A tetrahedron, as a model file holds it.
  vtkNew<vtkPoints> points;
  // Four corners and four triangles, one for each choice of three corners. These two numbers are
  // what is checked after the file has been read back.
  const double corners[4][3] = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 20, 0 }, { 0, 0, 30 } };
  for (const double* corner : corners)
  {
    points->InsertNextPoint(corner);
  }
  vtkNew<vtkCellArray> faces;
  const vtkIdType triangles[4][3] = { { 0, 1, 2 }, { 0, 1, 3 }, { 0, 2, 3 }, { 1, 2, 3 } };
  for (const vtkIdType* triangle : triangles)
  {
    faces->InsertNextCell(3, triangle);
  }
  vtkNew<vtkPolyData> tetrahedron;
  tetrahedron->SetPoints(points);
  tetrahedron->SetPolys(faces);
  // The source representation is named first, so the segment added below arrives with the kind of
  // data that the segmentation calls its source. This is what should lead the dialog to a surface
  // format and not to a labelmap one.
  segmentation->GetSegmentation()->SetSourceRepresentationName("Closed surface");
  vtkNew<vtkSegment> segment;
  segment->SetName("tetra");
  segment->AddRepresentation("Closed surface", tetrahedron);
  segmentation->GetSegmentation()->AddSegment(segment, "tetra");
  // With no storage node yet, the proposed name and format come from the segmentation's content
  // and not from an earlier file.
  QVERIFY(!segmentation->GetStorageNode());

  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QString name;
  QString format;
  bool checked = false;
  modal.then([&](QDialog* window) {
    const int row = rowOfNode(window, "FromModels");
    if (row < 0)
    {
      return int(QDialog::Rejected);
    }
    QTableWidget* table = saveTable(window);
    // Name, format and check box are read before anything is changed, because the test is about
    // what the dialog proposes by itself. For that reason the handler sets the folder alone and
    // does not use saveEverythingInto(), which would check the rows.
    name = table->item(row, 0)->text();
    format = table->item(row, 1)->text();
    checked = table->item(row, 0)->checkState() == Qt::Checked;
    if (!QMetaObject::invokeMethod(window, "setDirectory", Q_ARG(QString, output.path())))
    {
      return int(QDialog::Rejected);
    }
    table->item(0, 0)->setText("surfaces.ksdl");
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(dialog.exec());
  QCOMPARE(format, QString("Segmentation (.seg.vtm)"));
  QCOMPARE(name, QString("FromModels.seg.vtm"));
  QVERIFY(checked);
  QVERIFY(QFileInfo(output.filePath("FromModels.seg.vtm")).isFile());
  QVERIFY(QFileInfo(output.filePath("surfaces.ksdl")).isFile());
  // What was written reads back as the same surface.
  vtkNew<vtkSegmentation> read;
  std::string error;
  // The file is read directly into a bare segmentation, outside the scene, so the check depends on
  // the file's contents and on nothing the scene still holds.
  QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(output.filePath("FromModels.seg.vtm").toStdString(),
             read, error),
    error.c_str());
  QCOMPARE(read->GetNumberOfSegments(), 1);
  vtkPolyData* surface = vtkPolyData::SafeDownCast(read->GetNthSegment(0)->GetRepresentation("Closed surface"));
  QVERIFY(surface);
  QCOMPARE(surface->GetNumberOfPoints(), vtkIdType(4));
  QCOMPARE(surface->GetNumberOfPolys(), vtkIdType(4));

  // A labelmap segmentation keeps the labelmap file.
  vtkKSDLSegmentationNode* labels =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", "Painted"));
  // The created storage node comes with a reference that belongs to the caller. Take() adopts it
  // without adding another, so the node is freed when the smart pointer goes; a plain assignment
  // would leak it.
  vtkSmartPointer<vtkKSDLStorageNode> storage =
    vtkSmartPointer<vtkKSDLStorageNode>::Take(labels->CreateDefaultStorageNode());
  QCOMPARE(QString(storage->GetDefaultWriteFileExtension()), QString("seg.nrrd"));
}

void qTarnelDataModuleTest::dataOfASystemFolderIsProposedInTheScenesFolder()
{
  // Two copies of a volume from a folder a package installed: the second,
  // renamed, is to be written, never into that folder but into the scene's.
  // A renamed copy from the user's own folder stays in that folder.
  const QString system = QFileInfo(qTarnelGUITestFiles::exampleNIfTI()).absolutePath();
  const QString own = this->Folder.filePath("own");
  QDir().mkpath(own);
  QVERIFY(qTarnelGUITestFiles::writeNRRD(own + "/mine.nrrd"));
  struct Copy
  {
    QString Name;
    QString File;
  };
  const QList<Copy> copies = { { "KmeansTest_T1UCharRaw", qTarnelGUITestFiles::exampleNIfTI() },
    { "KmeansTest_T1UCharRaw_2", qTarnelGUITestFiles::exampleNIfTI() }, { "mine_2", own + "/mine.nrrd" } };
  // The first copy is given the name its file already has, so it stays unmodified, while the "_2"
  // names differ from their files and mark those volumes as needing to be written. Each copy is a
  // node of its own, although two of them come from one file.
  for (const Copy& copy : copies)
  {
    qTarnelIO::IOProperties request;
    request["fileName"] = copy.File;
    vtkKSDLNode* volume = ioManager()->loadNodesAndGetFirst("VolumeFile", request);
    QVERIFY(volume);
    volume->SetName(copy.Name.toUtf8().constData());
  }
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  QMap<QString, QString> folders;
  QMap<QString, bool> checked;
  modal.then([&](QDialog* window) {
    QTableWidget* table = saveTable(window);
    for (const Copy& copy : copies)
    {
      const int row = rowOfNode(window, copy.Name);
      if (row >= 0)
      {
        folders[copy.Name] = table->item(row, 2)->text();
        checked[copy.Name] = table->item(row, 0)->checkState() == Qt::Checked;
      }
    }
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  // A node without a row adds nothing to the map, so this count makes sure that the three copies
  // were found before their folders are compared.
  QCOMPARE(folders.size(), 3);
  // Unmodified: its row keeps its file, unchecked.
  QVERIFY(!checked.value("KmeansTest_T1UCharRaw"));
  QCOMPARE(QDir::cleanPath(folders.value("KmeansTest_T1UCharRaw")), system);
  // Renamed, so to be written: proposed in the scene's folder.
  QVERIFY(checked.value("KmeansTest_T1UCharRaw_2"));
  // The scene's folder here is the root directory that init() set. Both sides go through
  // cleanPath(), so a trailing or doubled separator does not count as a difference.
  QCOMPARE(QDir::cleanPath(folders.value("KmeansTest_T1UCharRaw_2")), QDir::cleanPath(this->Folder.path()));
  QVERIFY(checked.value("mine_2"));
  QCOMPARE(QDir::cleanPath(folders.value("mine_2")), QDir::cleanPath(own));
}

void qTarnelDataModuleTest::returnInAFolderFieldDoesNotSave()
{
  // Return typed at the end of a row's folder ends the editing there: the
  // mistyped folder is neither made nor written into; the Save button saves.
  const QString scan = this->Folder.filePath("typed.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(scan));
  qTarnelIO::IOProperties request;
  request["fileName"] = scan;
  vtkKSDLStorableNode* volume =
    vtkKSDLStorableNode::SafeDownCast(ioManager()->loadNodesAndGetFirst("VolumeFile", request));
  QVERIFY(volume);
  volume->SetName("Typed");
  QTemporaryDir output;
  const QString mistyped = output.filePath("mistyped");
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  bool stillOpen = false;
  QString fieldPath;
  // It starts as true, the failing value, so that a handler that leaves early because of a missing
  // row or field cannot make the test pass.
  bool savedAfterReturn = true;
  modal.then([&](QDialog* window) {
    const int row = rowOfNode(window, "Typed");
    if (row < 0)
    {
      return int(QDialog::Rejected);
    }
    ctkPathLineEdit* folder = rowField<ctkPathLineEdit>(window, row, 2);
    // The path field is a compound widget. Key events have to go to the line edit inside it, the
    // part that receives the typing of a user.
    QLineEdit* edit = folder ? folder->findChild<QLineEdit*>() : nullptr;
    if (!edit)
    {
      return int(QDialog::Rejected);
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
    {
      return int(QDialog::Rejected);
    }
    edit->setFocus();
    // With the old path selected, the first typed character replaces it, so the field ends up
    // holding just the new path.
    edit->selectAll();
    QTest::keyClicks(edit, mistyped);
    QTest::keyClick(edit, Qt::Key_Return);
    // Lets queued events run before the window is examined. A dialog that reacted to Return with a
    // delayed accept would otherwise still look open at this point.
    QApplication::processEvents();
    stillOpen = window->isVisible() && window->result() != QDialog::Accepted;
    fieldPath = folder->currentPath();
    // The folder is looked for while the dialog is still open and once more after it was rejected,
    // so neither the Return key nor the closing may create it.
    savedAfterReturn = QFileInfo::exists(mistyped);
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QVERIFY(stillOpen);
  QVERIFY(!savedAfterReturn);
  QCOMPARE(fieldPath, mistyped);
  QVERIFY(!QFileInfo::exists(mistyped));
}

void qTarnelDataModuleTest::longNamesLeaveTheFolderInView()
{
  // A node with a long name: the dialog opens with the format and the
  // folder in view, the folder with room for a path.
  const QString scan = this->Folder.filePath("long.nrrd");
  QVERIFY(qTarnelGUITestFiles::writeNRRD(scan));
  qTarnelIO::IOProperties request;
  request["fileName"] = scan;
  vtkKSDLNode* volume = ioManager()->loadNodesAndGetFirst("VolumeFile", request);
  QVERIFY(volume);
  volume->SetName("T1 weighted brain MRI after bias field correction and skull stripping, the second copy");
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  int directoryLeft = -1;
  int directoryWidth = -1;
  int viewportWidth = -1;
  int characterWidth = 0;
  modal.then([&](QDialog* window) {
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
    {
      return int(QDialog::Rejected);
    }
    QTableWidget* table = saveTable(window);
    // Resizing of columns that was put off until the window is shown happens while events are
    // processed, so the measurements are taken afterwards.
    QApplication::processEvents();
    directoryLeft = table->horizontalHeader()->sectionViewportPosition(2);
    directoryWidth = table->horizontalHeader()->sectionSize(2);
    viewportWidth = table->viewport()->width();
    characterWidth = table->fontMetrics().averageCharWidth();
    window->hide();
    return int(QDialog::Rejected);
  });
  QVERIFY(!dialog.exec());
  QVERIFY(directoryLeft >= 0);
  // The folder column must end inside the viewport: starting at 300 with a width of 200 it fits
  // into 520 pixels but not into 480. The check above that it starts at 0 or later excludes a
  // column scrolled out on the left.
  QVERIFY2(directoryLeft + directoryWidth <= viewportWidth,
    qPrintable(QString("%1 + %2 > %3").arg(directoryLeft).arg(directoryWidth).arg(viewportWidth)));
  // The minimum width is counted in average characters of the table's font, so it holds for any
  // font size: with characters 7 pixels wide, 20 of them ask for 140 pixels.
  QVERIFY2(directoryWidth >= 20 * characterWidth, qPrintable(QString::number(directoryWidth)));
}

void qTarnelDataModuleTest::uncheckedSceneKeepsItsRootDirectory()
{
  QVERIFY(this->loadThroughTheAddDataDialog());
  const QString rootBefore = scene()->GetRootDirectory();
  QTemporaryDir output;
  qTarnelSaveDataDialog dialog;
  qTarnelGUITestModal modal;
  modal.then([&](QDialog* window) {
    saveEverythingInto(window, output.path());
    // The scene row is unchecked after the helper has checked it. The nodes are then saved into
    // the output folder while the scene stays where it was: no scene file is written and the root
    // directory does not move.
    saveTable(window)->item(0, 0)->setCheckState(Qt::Unchecked);
    return qTarnelGUITestModal::accept()(window);
  });
  QVERIFY(dialog.exec());
  QCOMPARE(QString(scene()->GetRootDirectory()), rootBefore);
  QCOMPARE(tree(output.path()), QStringList() << "KmeansTest_T1UCharRaw.nii.gz"
                                              << "small.nrrd"
                                              << "tetra.vtk"
                                              << "turn.tfm");
  // The written rows end unchecked and not modified.
  vtkKSDLStorableNode* model = vtkKSDLStorableNode::SafeDownCast(scene()->GetFirstNodeByName("tetra"));
  QVERIFY(!model->GetModifiedSinceRead());
  // The node follows its data: the storage now names the file in the output folder and no longer
  // the input it was loaded from.
  QCOMPARE(QString(model->GetStorageNode()->GetFileName()), QDir(output.path()).filePath("tetra.vtk"));
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::sceneOptionsWidget()
{
  qTarnelSceneIOOptionsWidget widget;
  QCOMPARE(widget.properties().value("clear").toBool(), false);
  // Needed beside the check above, since a missing key also reads as false. The widget has to
  // state its choice explicitly.
  QVERIFY(widget.properties().contains("clear"));
  QCheckBox* box = widget.findChild<QCheckBox*>("ClearSceneCheckBox");
  QVERIFY(box);
  widget.updateGUI(qTarnelIO::IOProperties());
  QVERIFY(!box->isChecked());
  qTarnelIO::IOProperties clear;
  clear["clear"] = true;
  widget.updateGUI(clear);
  QVERIFY(box->isChecked());
  QCOMPARE(widget.properties().value("clear").toBool(), true);
  box->setChecked(false);
  QCOMPARE(widget.properties().value("clear").toBool(), false);
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::sceneReaderReplacesOrAdds()
{
  // A scene file with one model.
  vtkKSDLNode* saved = scene()->AddNewNodeByClass("vtkKSDLModelNode", "saved model");
  QVERIFY(saved);
  const QString file = this->Folder.filePath("replace-or-add.ksdl");
  // The scene is written by setting its URL and committing, without the scene writer, so this test
  // of the reader does not depend on the writer. init() emptied the default file type and nothing
  // here sets it again.
  scene()->SetURL(file.toUtf8().constData());
  QVERIFY(scene()->Commit());
  scene()->Clear(false);
  scene()->AddNewNodeByClass("vtkKSDLModelNode", "present model");

  qTarnelSceneReader reader;
  reader.setKSDLScene(scene());
  QCOMPARE(reader.fileType(), QString("SceneFile"));
  QCOMPARE(reader.extensions(), QStringList() << "*.ksdl");
  // The caller owns the options object that the reader returns, so it is held in a scoped pointer
  // and deleted at the end of the test.
  QScopedPointer<qTarnelIOOptions> options(reader.options());
  QVERIFY(dynamic_cast<qTarnelSceneIOOptionsWidget*>(options.data()));

  // Added: both models, the default scene file type untouched.
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  properties["clear"] = false;
  properties["copyCameras"] = false;
  QVERIFY(reader.load(properties));
  // The reader lists no loaded nodes even after a successful load, so the tests look for the nodes
  // in the scene instead.
  QVERIFY(reader.loadedNodes().isEmpty());
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLModelNode"), 2);
  QCOMPARE(ioManager()->defaultSceneFileType(), QString());

  // Replaced: the file's model only, and scene files become the default.
  properties["clear"] = true;
  QVERIFY(reader.load(properties));
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLModelNode"), 1);
  QVERIFY(scene()->GetFirstNodeByName("saved model"));
  QCOMPARE(ioManager()->defaultSceneFileType(), QString("KSDL Scene (.ksdl)"));
  QCOMPARE(QString(scene()->GetURL()), file);

  // A missing file fails and leaves the default as it was.
  ioManager()->setDefaultSceneFileType(QString());
  properties["fileName"] = this->Folder.filePath("missing.ksdl");
  QVERIFY(!reader.load(properties));
  QCOMPARE(ioManager()->defaultSceneFileType(), QString());
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::sceneReaderReportsVersionsAndExtensions_data()
{
  QTest::addColumn<QString>("application");
  QTest::addColumn<QString>("version");
  QTest::addColumn<QString>("extensions");
  QTest::addColumn<QString>("installed");
  // The last two columns hold the expected messages, where an empty text means that none may
  // appear. "CURRENT" stands for the running version in both the version and the warning, and the
  // test puts the number in.
  QTest::addColumn<QString>("warning");
  QTest::addColumn<QString>("information");
  QTest::newRow("same application, older") << "Tarnel"
                                           << "1.0.0"
                                           << ""
                                           << ""
                                           << ""
                                           << "";
  // The release number is the same and only the revision differs, r9999 against r2000, which must
  // not count as a newer version.
  QTest::newRow("same version, other revision") << "Tarnel"
                                                << "CURRENT r9999"
                                                << ""
                                                << ""
                                                << ""
                                                << "";
  // Two reasons come together in one warning, the other application and the newer version, closed
  // by a single remark about loading. The extension list has an empty entry between two
  // semicolons, which must not be reported; of A, B and C, only B is missing from "A;C".
  QTest::newRow("other application, newer")
    << "Other"
    << "999.1.2"
    << "A;B;;C"
    << "A;C"
    << "The scene file was saved with Other application (this application is Tarnel). The scene file was created "
       "with a newer version of the application (999.1.2) than the current version (CURRENT). The scene may not "
       "load correctly."
    << "These extensions were installed when the scene was saved but not installed now: B. These extensions may be "
       "required for successful loading of the scene.";
  // Both extensions are missing here, yet nothing is reported: the message about extensions comes
  // along with a warning, and an older scene of the same application gives none.
  QTest::newRow("no warning, extensions differ") << "Tarnel"
                                                 << "1.0.0"
                                                 << "A;B"
                                                 << ""
                                                 << ""
                                                 << "";
  // The same two extensions in another order are not a difference, so the warning about the
  // application stands alone.
  QTest::newRow("only order differs") << "Other"
                                      << "1.0.0"
                                      << "B;A"
                                      << "A;B"
                                      << "The scene file was saved with Other application (this application is "
                                         "Tarnel). The scene may not load correctly."
                                      << "";
}

void qTarnelDataModuleTest::sceneReaderReportsVersionsAndExtensions()
{
  QFETCH(QString, application);
  QFETCH(QString, version);
  QFETCH(QString, extensions);
  QFETCH(QString, installed);
  QFETCH(QString, warning);
  QFETCH(QString, information);
  // The running application as the scene records it.
  const QString versionBefore = QString::fromUtf8(scene()->GetVersion());
  scene()->SetVersion("Tarnel 5.12.3 r2000");
  // QFETCH makes local copies, so replacing the text here changes this run's values and not the
  // data table.
  version.replace("CURRENT", "5.12.3");
  warning.replace("CURRENT", "5.12.3");

  // A scene file whose version and extension records are edited.
  const QString file = this->Folder.filePath("versions.ksdl");
  scene()->AddNewNodeByClass("vtkKSDLModelNode", "model");
  // "X;Y" is a marker that can be found again in the written file. The search below includes the
  // quotes, so it matches the whole attribute value and not a piece of some other text.
  scene()->SetExtensions("X;Y");
  scene()->SetURL(file.toUtf8().constData());
  QVERIFY(scene()->Commit());
  QFile in(file);
  QVERIFY(in.open(QIODevice::ReadOnly));
  QString text = QString::fromUtf8(in.readAll());
  in.close();
  const QString versionText = QString::fromUtf8(scene()->GetVersion());
  // Without this check, and the one for the extensions below, a replacement that matched nothing
  // would go unnoticed and the reader would be given the unedited file.
  QVERIFY(text.contains(versionText));
  text.replace(versionText, application + " " + version);
  QVERIFY(text.contains("\"X;Y\""));
  text.replace("\"X;Y\"", "\"" + extensions + "\"");
  QFile out(file);
  QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
  out.write(text.toUtf8());
  out.close();
  // From here on the scene's own list stands for what is installed now, while the list in the file
  // stands for what was installed at saving. The reader compares the two, so this has to come
  // before the load.
  scene()->SetExtensions(installed.toUtf8().constData());

  qTarnelSceneReader reader;
  reader.setKSDLScene(scene());
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  properties["clear"] = true;
  QVERIFY(reader.load(properties));
  vtkKSDLMessageCollection* messages = reader.userMessages();
  QStringList warnings;
  QStringList informations;
  for (int i = 0; i < messages->GetNumberOfMessages(); ++i)
  {
    const QString message = QString::fromStdString(messages->GetNthMessageText(i));
    if (messages->GetNthMessageType(i) == vtkCommand::WarningEvent)
    {
      warnings << message;
    }
    else if (messages->GetNthMessageType(i) == 102)
    {
      informations << message;
    }
  }
  // The whole lists are compared, so an additional message of either kind makes the test fail as
  // well as a missing or altered one.
  QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList() << warning);
  QCOMPARE(informations, information.isEmpty() ? QStringList() : QStringList() << information);
  // init() resets neither the version nor the extensions of the shared scene, so both are put back
  // for the tests that follow.
  scene()->SetExtensions("");
  scene()->SetVersion(versionBefore.toUtf8().constData());
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::inMemoryTransformIsSavedWithTheScene_data()
{
  QTest::addColumn<QString>("target");
  // The name decides the format: without an extension it is a folder to be made, with .ksb a
  // single bundle file.
  QTest::newRow("data bundle folder") << "bundle";
  QTest::newRow("scene bundle") << "scene.ksb";
}

void qTarnelDataModuleTest::inMemoryTransformIsSavedWithTheScene()
{
  QFETCH(QString, target);
  vtkKSDLLinearTransformNode* transform =
    vtkKSDLLinearTransformNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLLinearTransformNode", "made here"));
  QVERIFY(transform);
  vtkNew<vtkMatrix4x4> matrix;
  // A new vtkMatrix4x4 is the identity, so this makes a shift of 12.5 along the first axis and a
  // scale of 2 along the second. A transform lost on the way and replaced by an identity would
  // differ in both places.
  matrix->SetElement(0, 3, 12.5);
  matrix->SetElement(1, 1, 2.0);
  transform->SetMatrixTransformToParent(matrix);
  // The transform has no storage node before the save. The scene writer has to provide one, using
  // the default class checked in the next line, or the matrix would have no file to go into.
  QVERIFY(!transform->GetStorageNode());
  QCOMPARE(QString::fromStdString(transform->GetDefaultStorageNodeClassName()), QString("vtkKSDLTransformStorageNode"));

  QTemporaryDir folder;
  const QString path = QDir(folder.path()).filePath(target);
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  QVERIFY(ioManager()->saveNodes("SceneFile", properties));
  const bool folderBundle = !target.endsWith(".ksb");
  if (folderBundle)
  {
    // The data-bundle folder gets the transform file.
    QVERIFY(transform->GetStorageNode());
    const QString transformFile = QString::fromUtf8(transform->GetStorageNode()->GetFileName());
    QVERIFY2(QFileInfo(transformFile).isFile(), qPrintable(transformFile));
  }

  // Read back into an empty scene: the same matrix, from the transform file.
  scene()->Clear(false);
  qTarnelIO::IOProperties load;
  // The scene file inside a folder bundle is named after the folder, so "bundle" holds
  // bundle.ksdl.
  load["fileName"] = target.endsWith(".ksb") ? path : QDir(path).filePath("bundle.ksdl");
  load["clear"] = true;
  QVERIFY(ioManager()->loadNodes("SceneFile", load));
  vtkKSDLLinearTransformNode* read = vtkKSDLLinearTransformNode::SafeDownCast(scene()->GetFirstNodeByName("made here"));
  QVERIFY(read);
  // Both kinds of bundle carry the transform in its own file.
  QVERIFY(read->GetStorageNode());
  vtkNew<vtkMatrix4x4> readMatrix;
  read->GetMatrixTransformToParent(readMatrix);
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      // The comparison uses the local matrix and not the transform node, which went away when the
      // scene was cleared. The tolerance of 1e-9 is far tighter than the one in sameMatrix(), so
      // the file must hold the numbers almost exactly.
      QVERIFY(qAbs(readMatrix->GetElement(row, column) - matrix->GetElement(row, column)) < 1e-9);
    }
  }
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::realDataInThePanelSavedAndReloaded()
{
  // This test works with the real logics and readers of the volumes and models modules. The logics
  // are declared before the readers that use them and so are destroyed after them.
  vtkNew<vtkTarnelVolumesLogic> volumesLogic;
  volumesLogic->SetKSDLApplicationLogic(qTarnelApplication::application()->applicationLogic());
  volumesLogic->SetKSDLScene(scene());
  vtkNew<vtkTarnelModelsLogic> modelsLogic;
  modelsLogic->SetKSDLScene(scene());
  qTarnelVolumesReader volumes(volumesLogic);
  volumes.setKSDLScene(scene());
  qTarnelModelsReader models(modelsLogic);
  models.setKSDLScene(scene());

  qTarnelIO::IOProperties properties;
  properties["fileName"] =
    QString("/usr/share/doc/insighttoolkit5-examples/examples/Data/BrainProtonDensitySliceBorder20.nhdr");
  QVERIFY(volumes.load(properties));
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->GetNodeByID(volumes.loadedNodes().first().toUtf8().constData()));
  QVERIFY(volume);
  const QString modelFile = this->Folder.filePath("tetra-real.vtk");
  QVERIFY(qTarnelGUITestFiles::writeModel(modelFile));
  properties["fileName"] = modelFile;
  // The file's coordinates are taken as RAS, the space the scene works in. Read as LPS, the first
  // two axes would change sign, and the check below that point 1 has x = 10 would not hold.
  properties["coordinateSystem"] = vtkKSDLStorageNode::CoordinateSystemRAS;
  QVERIFY(models.load(properties));
  vtkKSDLModelNode* model =
    vtkKSDLModelNode::SafeDownCast(scene()->GetNodeByID(models.loadedNodes().first().toUtf8().constData()));
  QVERIFY(model);

  // Both are items of the Data panel's tree, owned by their plug-ins.
  qTestDataModuleWidget panel;
  panel.setKSDLScene(scene());
  panel.enter();
  // From here to the end of the function, tree is this view and hides the helper function tree()
  // of the same name.
  qKSDLSubjectHierarchyTreeView* tree = panel.findChild<qKSDLSubjectHierarchyTreeView*>("SubjectHierarchyTreeView");
  QVERIFY(tree);
  vtkKSDLSubjectHierarchyNode* shNode = tree->subjectHierarchyNode();
  QVERIFY(shNode);
  const vtkIdType volumeItem = shNode->GetItemByDataNode(volume);
  const vtkIdType modelItem = shNode->GetItemByDataNode(model);
  QVERIFY(volumeItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  QVERIFY(modelItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  QCOMPARE(QString::fromStdString(shNode->GetItemOwnerPluginName(volumeItem)), QString("Volumes"));
  QCOMPARE(QString::fromStdString(shNode->GetItemOwnerPluginName(modelItem)), QString("Models"));
  tree->setCurrentItem(volumeItem);
  QLabel* info = panel.findChild<QLabel*>("SubjectHierarchyItemInfoLabel");
  QVERIFY(info->text().contains(QString("DataNode: %1").arg(volume->GetID())));
  QVERIFY(panel.findChild<qKSDLNodeAttributeTableWidget*>("KSDLNodeAttributeTableWidget")->isEnabled());
  // Renaming the item reprints it.
  shNode->SetItemName(volumeItem, "renamed brain");
  QVERIFY(info->text().contains("Name: renamed brain"));

  // An in-memory transform over the model, then the scene into a bundle.
  vtkKSDLLinearTransformNode* transform =
    vtkKSDLLinearTransformNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLLinearTransformNode", "shift"));
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(2, 3, -4.0);
  transform->SetMatrixTransformToParent(matrix);
  model->SetAndObserveTransformNodeID(transform->GetID());
  double point[3];
  model->GetPolyData()->GetPoint(1, point);
  // The parent transform is kept apart from the mesh, so the stored point still has x = 10
  // although the model now lies under a transform. Saving has to preserve the two separately.
  QCOMPARE(point[0], 10.0);
  double value = volume->GetImageData()->GetScalarComponentAsDouble(110, 128, 0, 0);

  // The model's name and the voxel value above are copied before the scene is cleared, because
  // volume and model may not be used after that.
  const std::string modelName = model->GetName();
  QTemporaryDir output;
  const QString bundle = QDir(output.path()).filePath("real");
  qTarnelIO::IOProperties save;
  save["fileName"] = bundle;
  QVERIFY(ioManager()->saveNodes("SceneFile", save));
  scene()->Clear(false);
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLModelNode"), 0);

  qTarnelSceneReader reader;
  reader.setKSDLScene(scene());
  qTarnelIO::IOProperties load;
  load["fileName"] = QDir(bundle).filePath("real.ksdl");
  load["clear"] = true;
  QVERIFY(reader.load(load));
  vtkKSDLScalarVolumeNode* readVolume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene()->GetFirstNodeByName("renamed brain"));
  QVERIFY(readVolume);
  QVERIFY(readVolume->GetImageData());
  QCOMPARE(readVolume->GetImageData()->GetScalarComponentAsDouble(110, 128, 0, 0), value);
  vtkKSDLModelNode* readModel = vtkKSDLModelNode::SafeDownCast(scene()->GetFirstNodeByName(modelName.c_str()));
  QVERIFY(readModel);
  readModel->GetPolyData()->GetPoint(1, point);
  QVERIFY(qAbs(point[0] - 10.0) < 1e-4);
  QVERIFY(readModel->GetParentTransformNode());
  vtkNew<vtkMatrix4x4> readMatrix;
  readModel->GetParentTransformNode()->GetMatrixTransformToParent(readMatrix);
  QCOMPARE(readMatrix->GetElement(2, 3), -4.0);
  // The panel shows the new scene's items.
  QVERIFY(tree->subjectHierarchyNode());
  // The panel was neither rebuilt nor given the scene again after Clear() and the load, so finding
  // an item for the new volume shows that its tree follows the scene through both.
  QVERIFY(tree->subjectHierarchyNode()->GetItemByDataNode(readVolume) != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::panelViewsAndTransformActions()
{
  qTestDataModuleWidget panel;
  panel.setKSDLScene(scene());
  QCheckBox* shIDs = panel.findChild<QCheckBox*>("SubjectHierarchyDisplayDataNodeIDsCheckBox");
  QCheckBox* transformIDs = panel.findChild<QCheckBox*>("TransformDisplayKSDLIDsCheckBox");
  QCheckBox* allIDs = panel.findChild<QCheckBox*>("AllNodesDisplayKSDLIDsCheckBox");
  QVERIFY(shIDs && transformIDs && allIDs);
  // The three boxes for showing IDs act as one setting. It is switched on from the transform tab
  // and off from the tab with all nodes, so both directions are covered; column 1 of the two trees
  // appears and disappears with it.
  transformIDs->setChecked(true);
  QVERIFY(shIDs->isChecked());
  QVERIFY(allIDs->isChecked());
  qKSDLTreeView* transforms = panel.findChild<qKSDLTreeView*>("TransformKSDLTreeView");
  qKSDLTreeView* all = panel.findChild<qKSDLTreeView*>("AllNodesKSDLTreeView");
  QVERIFY(!transforms->isColumnHidden(1));
  allIDs->setChecked(false);
  QVERIFY(!shIDs->isChecked());
  QVERIFY(transforms->isColumnHidden(1));
  QVERIFY(all->isColumnHidden(1));

  QCheckBox* hidden = panel.findChild<QCheckBox*>("TransformShowHiddenCheckBox");
  QCheckBox* allHidden = panel.findChild<QCheckBox*>("AllNodesTransformShowHiddenCheckBox");
  hidden->setChecked(true);
  QVERIFY(allHidden->isChecked());
  QVERIFY(transforms->sortFilterProxyModel()->showHidden());
  QVERIFY(all->sortFilterProxyModel()->showHidden());

  // Insert transform: under the current transform, else at the top.
  QVERIFY(QMetaObject::invokeMethod(&panel, "insertTransformNode"));
  QCOMPARE(scene()->GetNumberOfNodesByClass("vtkKSDLLinearTransformNode"), 1);
  vtkKSDLTransformNode* first =
    vtkKSDLTransformNode::SafeDownCast(scene()->GetNthNodeByClass(0, "vtkKSDLLinearTransformNode"));
  QVERIFY(!first->GetParentTransformNode());
  // The new transform goes below whichever transform is current in the tree, so the first one has
  // to be selected before the second is inserted.
  transforms->setCurrentNode(first);
  QVERIFY(QMetaObject::invokeMethod(&panel, "insertTransformNode"));
  vtkKSDLTransformNode* second =
    vtkKSDLTransformNode::SafeDownCast(scene()->GetNthNodeByClass(1, "vtkKSDLLinearTransformNode"));
  QVERIFY(second->GetParentTransformNode() == first);

  // Harden transform is offered for a node under a transform only.
  auto hardenOffered = [&]() {
    for (QAction* action : transforms->nodeMenu()->actions())
    {
      if (action->text() == "Harden transform")
      {
        return true;
      }
    }
    return false;
  };
  QVERIFY(!hardenOffered());
  vtkNew<vtkMatrix4x4> shift;
  shift->SetElement(0, 3, 3.0);
  first->SetMatrixTransformToParent(shift);
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "moved"));
  vtkNew<vtkPolyData> polyData;
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(1, 2, 3);
  polyData->SetPoints(points);
  model->SetAndObservePolyData(polyData);
  model->SetAndObserveTransformNodeID(first->GetID());
  transforms->setCurrentNode(model);
  QVERIFY(hardenOffered());
  QVERIFY(QMetaObject::invokeMethod(&panel, "hardenTransformOnCurrentNode"));
  QVERIFY(!model->GetParentTransformNode());
  double point[3];
  model->GetPolyData()->GetPoint(0, point);
  // Hardening applies the shift of 3 to the point itself, which moves from x = 1 to x = 4, and
  // then takes the model out from under the transform. The model therefore stays at the same place
  // in the world.
  QCOMPARE(point[0], 4.0);

  // A transform the node cannot follow: refused, the user told why, the
  // node kept under it as it was.
  const struct
  {
    const char* Node;
    int Row, Column;
    double Value;
    const char* Reason;
  } refusals[] = { { "volume", 1, 1, 0.0, "the transform is singular" },
    { "volume", 3, 2, 0.5, "the transform is projective" },
    { "model", 0, 3, std::numeric_limits<double>::quiet_NaN(),
      "the transform holds a value that is not a finite number" } };
  for (const auto& refusal : refusals)
  {
    vtkNew<vtkMatrix4x4> bad;
    bad->SetElement(refusal.Row, refusal.Column, refusal.Value);
    // The same transform node takes the bad matrix in each round. The node to be hardened is
    // attached to it further down, after its state has been recorded.
    first->SetMatrixTransformToParent(bad);
    vtkSmartPointer<vtkKSDLTransformableNode> node;
    std::vector<double> before;
    if (QString(refusal.Node) == "volume")
    {
      auto* volume = vtkKSDLScalarVolumeNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "v"));
      vtkNew<vtkImageData> voxels;
      voxels->SetDimensions(3, 3, 3);
      voxels->AllocateScalars(VTK_SHORT, 1);
      voxels->GetPointData()->GetScalars()->Fill(7);
      volume->SetAndObserveImageData(voxels);
      vtkNew<vtkMatrix4x4> ijkToRAS;
      volume->GetIJKToRASMatrix(ijkToRAS);
      // The sixteen elements lie one after another in memory, so the matrix can be copied into a
      // vector as a range. A volume is judged by its geometry and a model by its point, and the
      // vector lets one comparison serve both.
      before.assign(&ijkToRAS->Element[0][0], &ijkToRAS->Element[0][0] + 16);
      node = volume;
    }
    else
    {
      node = model;
      model->GetPolyData()->GetPoint(0, point);
      // For the model this is the point as the successful hardening above left it, (4, 2, 3).
      before.assign(point, point + 3);
    }
    QVERIFY(node->SetAndObserveTransformNodeID(first->GetID()));
    transforms->setCurrentNode(node);
    QVERIFY(hardenOffered());
    QString shown;
    qTarnelGUITestModal modal;
    // The message has to be answered while the slot runs, so the handler is set up before the slot
    // is invoked. It keeps the text for the check and closes the box.
    modal.then([&shown](QDialog* dialog) {
      if (QMessageBox* box = qobject_cast<QMessageBox*>(dialog))
      {
        shown = box->text();
      }
      return int(QMessageBox::Ok);
    });
    QVERIFY(QMetaObject::invokeMethod(&panel, "hardenTransformOnCurrentNode"));
    QVERIFY2(
      shown.startsWith(
        QString("Cannot harden the transform onto \"%1\": %2").arg(QString::fromUtf8(node->GetName()), refusal.Reason)),
      qPrintable(shown));
    QCOMPARE(node->GetParentTransformNode(), first);
    std::vector<double> after;
    if (QString(refusal.Node) == "volume")
    {
      vtkNew<vtkMatrix4x4> ijkToRAS;
      vtkKSDLVolumeNode::SafeDownCast(node)->GetIJKToRASMatrix(ijkToRAS);
      after.assign(&ijkToRAS->Element[0][0], &ijkToRAS->Element[0][0] + 16);
    }
    else
    {
      model->GetPolyData()->GetPoint(0, point);
      after.assign(point, point + 3);
    }
    // The comparison is exact: a refusal must not touch the data at all, not even by applying part
    // of the transform or rounding a value.
    QCOMPARE(after, before);
    // Detaching the node keeps it from being moved by the next round's matrix, which goes onto the
    // same transform node.
    node->SetAndObserveTransformNodeID(nullptr);
  }

  // A folder item has no data node: the attribute table is disabled.
  vtkKSDLSubjectHierarchyNode* shNode = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  // The folder is created directly under the scene's item and has no node behind it. The panel
  // must cope with an item for which there are no attributes to show.
  const vtkIdType folder = shNode->CreateFolderItem(shNode->GetSceneItemID(), "folder");
  QVERIFY(QMetaObject::invokeMethod(&panel, "setDataNodeFromSubjectHierarchyItem", Q_ARG(vtkIdType, folder)));
  qKSDLNodeAttributeTableWidget* attributes =
    panel.findChild<qKSDLNodeAttributeTableWidget*>("KSDLNodeAttributeTableWidget");
  QVERIFY(!attributes->isEnabled());
  // The table belongs to the panel as a whole and not to one tab. Changing to tab 1 has to enable
  // it again, although the last item set in the hierarchy was the folder.
  QVERIFY(QMetaObject::invokeMethod(&panel, "onCurrentTabChanged", Q_ARG(int, 1)));
  QVERIFY(attributes->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelDataModuleTest::moduleSetupRegistersReadersWritersAndDialogs()
{
  // The counts are taken first because initTestCase() and possibly other set-up have already
  // registered readers and writers for scene files. The module's own are expected after these, so
  // the old count serves as the index of its first reader.
  const int readersBefore = ioManager()->readers("SceneFile").size();
  const int writersBefore = ioManager()->writers("SceneFile").size();
  qTarnelDataModule module;
  // This has to come before the module is set up. The text must match exactly, and Qt Test fails
  // the test if the message does not appear, so the absence of a Cameras module is part of what is
  // checked.
  QTest::ignoreMessage(QtCriticalMsg, "virtual void qTarnelDataModule::setup() : Cameras module is not found");
  module.initialize(qTarnelApplication::application()->applicationLogic());
  QCOMPARE(module.title(), QString("Data"));
  QCOMPARE(module.categories(), QStringList() << QString() << "Informatics");
  const QList<qTarnelFileReader*> readers = ioManager()->readers("SceneFile");
  QCOMPARE(readers.size(), readersBefore + 2);
  QVERIFY(qobject_cast<qTarnelSceneReader*>(readers[readersBefore]));
  QVERIFY(qobject_cast<qTarnelSceneBundleReader*>(readers[readersBefore + 1]));
  QCOMPARE(ioManager()->writers("SceneFile").size(), writersBefore + 1);
  QVERIFY(qobject_cast<qTarnelSceneWriter*>(ioManager()->writers("SceneFile").last()));
  // Asking for the representation makes the module create its panel, which shows that the module
  // and the widget class tested above belong together.
  QVERIFY(dynamic_cast<qTarnelDataModuleWidget*>(module.widgetRepresentation()));
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first, so it is destroyed last, after the application, and files written during
  // shutdown still find their folder. The variables set below point home, configuration and
  // temporary files into it, before the application is constructed and reads them. The run thus
  // leaves the user's own settings alone.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  QCoreApplication::setOrganizationName("TarnelDataModuleTest");
  QCoreApplication::setApplicationName("TarnelDataModuleTest");
  char program[] = "qTarnelDataModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets an argument list of its own, ended by a null pointer as argv is, while
  // the real arguments go to Qt Test below. Qt keeps references to the count and the array, so
  // both have to live as long as the application; as locals of main() declared before it, they do.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication app(appArgc, appArgv);
  // The subject hierarchy follows the scene, with the plug-ins of volumes,
  // label maps and models, as in the application.
  qTarnelSubjectHierarchyPluginLogic* pluginLogic = new qTarnelSubjectHierarchyPluginLogic();
  qTarnelSubjectHierarchyPluginHandler* handler = qTarnelSubjectHierarchyPluginHandler::instance();
  // The handler gets its logic and its plug-ins before the logic is given the scene, so the
  // plug-ins are in place when the hierarchy starts to follow it. Without them the volume and the
  // model in the panel test would not be owned by "Volumes" and "Models".
  handler->setPluginLogic(pluginLogic);
  handler->registerPlugin(new qTarnelSubjectHierarchyVolumesPlugin);
  handler->registerPlugin(new qTarnelSubjectHierarchyLabelMapsPlugin);
  handler->registerPlugin(new qTarnelSubjectHierarchyModelsPlugin);
  pluginLogic->setKSDLScene(app.ksdlScene());
  int status = 0;
  {
    // The block ends the life of the test object, and with it the shared temporary folder, before
    // the subject hierarchy is taken down.
    qTarnelDataModuleTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // The order matters: the logic lets go of the scene first, then it is deleted, and the handler
  // that was given it is cleaned up last, all while the application and its scene still exist.
  pluginLogic->setKSDLScene(nullptr);
  delete pluginLogic;
  qTarnelSubjectHierarchyPluginHandler::cleanup();
  // The status is the result of QTest::qExec(), zero when no test failed, so it can serve directly
  // as the exit code.
  return status;
}

#include "qTarnelDataModuleTest.moc"
