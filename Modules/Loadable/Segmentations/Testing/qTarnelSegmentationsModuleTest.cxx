// Tests of the Segmentations module in a running application: segmentation
// files in their labelmap and closed-surface forms (read back whole, damaged
// files refused with a message and nothing added, a failed write leaving the
// old file), NIfTI label images, the reader's confidence, load options and
// surface files, the writer and its crop option, the settings page and what
// it pushes into the logic, the module's registrations, the subject
// hierarchy items of segments and the 3D displayable manager.
#include <qTarnelSegmentationsIOOptionsWidget.h>
#include <qTarnelSegmentationsModule.h>
#include <qTarnelSegmentationsNodeWriter.h>
#include <qTarnelSegmentationsNodeWriterOptionsWidget.h>
#include <qTarnelSegmentationsReader.h>
#include <qTarnelSegmentationsSettingsPanel.h>

#include <qTarnelSubjectHierarchySegmentationsPlugin.h>
#include <qTarnelSubjectHierarchySegmentsPlugin.h>

#include <qTarnelSegmentEditorAbstractEffect.h>
#include <qTarnelSegmentEditorEffectFactory.h>

#include <vtkKSDLSegmentationsDisplayableManager3D.h>
#include <vtkTarnelSegmentationsModuleLogic.h>

#include <qTarnelSubjectHierarchyPluginHandler.h>

#include <qTarnelApplication.h>
#include <qTarnelIOManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include <vtkKSDLColorTableNode.h>
#include <vtkKSDLDisplayableManagerGroup.h>
#include <vtkKSDLLabelMapVolumeNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLModelNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentEditorNode.h>
#include <vtkKSDLSegmentationDisplayNode.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSegmentationStorageNode.h>
#include <vtkKSDLSliceViewDisplayableManagerFactory.h>
#include <vtkKSDLSubjectHierarchyNode.h>
#include <vtkKSDLThreeDViewDisplayableManagerFactory.h>
#include <vtkKSDLViewNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkOrientedImageData.h>
#include <vtkOrientedImageDataResample.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>
#include <vtkSegmentationConverter.h>

#include <ctkSettingsDialog.h>
#include <ctkVTKObjectEventsObserver.h>

#include <vtkActor.h>
#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkFieldData.h>
#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace
{
// The helpers that need the scene, the IO manager or the settings dialog go through this instance,
// so they work only after main() has built the application.
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// One scene is shared by all tests. Since init() clears it, a raw node pointer obtained in one
// test must not be kept for the next.
vtkKSDLScene* scene()
{
  return app()->ksdlScene();
}

/// The settings the settings pages bind their keys to.
QSettings* settings()
{
  // The settings panel stores its keys in the dialog's settings object. The tests read that same
  // store and fall back to the user settings when there is no dialog or it has no settings.
  ctkSettingsDialog* dialog = app()->settingsDialog();
  return dialog && dialog->settings() ? dialog->settings() : app()->userSettings();
}

// Opening with WriteOnly truncates an existing file, which the damage tests use to shorten a file
// in place. Empty content counts as success (0 bytes written equals size 0) and leaves an empty
// file. The data is flushed when the QFile goes out of scope, so the file is complete on return.
bool writeText(const QString& path, const QByteArray& text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell the two apart has to check for existence itself.
QByteArray readAll(const QString& path)
{
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Tests take this count before a load that should be refused and compare it afterwards, which
// shows whether a half-made node was left behind.
int nodeCount(const char* className)
{
  return scene()->GetNumberOfNodesByClass(className);
}

/// A 16 x 16 x 8 labelmap of 1 mm voxels (origin 10, 20, 30) holding
/// \a label in the box [i0, i1] x [j0, j1] x [k0, k1].
vtkSmartPointer<vtkOrientedImageData> boxLabelmap(int i0, int i1, int j0, int j1, int k0, int k1, int label = 1)
{
  vtkSmartPointer<vtkOrientedImageData> labelmap = vtkSmartPointer<vtkOrientedImageData>::New();
  // A new vtkMatrix4x4 is the identity, so setting the last column gives unit voxels with a pure
  // shift: voxel (i, j, k) lies at (10 + i, 20 + j, 30 + k), for example (1, 1, 1) at (11, 21,
  // 31).
  vtkNew<vtkMatrix4x4> ijkToRas;
  ijkToRas->SetElement(0, 3, 10.0);
  ijkToRas->SetElement(1, 3, 20.0);
  ijkToRas->SetElement(2, 3, 30.0);
  labelmap->SetImageToWorldMatrix(ijkToRas);
  // Extents are inclusive, so 0 to 15 is 16 voxels. The extent has to be set before
  // AllocateScalars(), which sizes the buffer from it.
  labelmap->SetExtent(0, 15, 0, 15, 0, 7);
  labelmap->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // AllocateScalars() leaves the memory uninitialised. Without this fill the voxels outside the
  // box could hold stray values that count as labels.
  labelmap->GetPointData()->GetScalars()->Fill(0);
  // Both ends of each range are included: a box from 5 to 9 is five voxels wide. The caller has to
  // stay within 0..15, 0..15 and 0..7, and the label has to fit an unsigned char.
  for (int k = k0; k <= k1; ++k)
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i)
      {
        labelmap->SetScalarComponentFromDouble(i, j, k, 0, label);
      }
  return labelmap;
}

/// The warnings and errors logged while a Recorder lives.
struct Recorder
{
  // Qt takes a plain function as message handler, with no room for an object, so the list is a
  // static shared by all Recorders. It can still be read after a Recorder is gone, until the next
  // one clears it.
  static QStringList& messages()
  {
    static QStringList recorded;
    return recorded;
  }
  // Debug and info messages are dropped and everything more severe is kept. Nothing is passed on
  // to the previous handler, so while a Recorder lives a warning shows up in messages() and not in
  // the test log.
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
  {
    if (type != QtDebugMsg && type != QtInfoMsg)
    {
      messages() << text;
    }
  }
  // The list is emptied before the handler goes in, so messages of an earlier Recorder are not
  // counted. For the same reason two Recorders should not be nested: the inner one would wipe what
  // the outer one had collected.
  Recorder()
  {
    messages().clear();
    this->Previous = qInstallMessageHandler(&Recorder::handle);
  }
  // Restoring the handler in the destructor also covers a failing QVERIFY or QCOMPARE, which
  // returns from the test function in the middle of the scope.
  ~Recorder() { qInstallMessageHandler(this->Previous); }
  QtMessageHandler Previous;
};

/// Two segments on two layers: "outer" (a large box) holds "inner".
void fillNestedBoxes(vtkSegmentation* segmentation)
{
  segmentation->SetSourceRepresentationName(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName());
  vtkNew<vtkSegment> outer;
  outer->SetName("outer");
  outer->SetColor(0.9, 0.1, 0.1);
  // The boxes overlap and both use label 1: the 5 x 5 x 3 = 75 voxels of the inner box also belong
  // to the outer box of 14 x 14 x 6 = 1176 voxels. One image can hold a single value per voxel, so
  // each segment gets an image of its own.
  outer->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(),
    boxLabelmap(1, 14, 1, 14, 1, 6));
  // The ID differs from the name by its capital letter, so a test can tell a lookup by ID from one
  // by name. Tests that rename a segment go on finding it by this ID.
  segmentation->AddSegment(outer, "Outer");
  vtkNew<vtkSegment> inner;
  inner->SetName("inner");
  inner->SetColor(0.1, 0.8, 0.2);
  inner->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(),
    boxLabelmap(5, 9, 5, 9, 2, 4));
  segmentation->AddSegment(inner, "Inner");
}

vtkSmartPointer<vtkPolyData> sphere(double x, double y, double z, double radius)
{
  vtkNew<vtkSphereSource> source;
  source->SetCenter(x, y, z);
  source->SetRadius(radius);
  source->SetThetaResolution(12);
  source->SetPhiResolution(8);
  source->Update();
  vtkSmartPointer<vtkPolyData> surface = vtkSmartPointer<vtkPolyData>::New();
  // The deep copy makes the surface independent of the source, which is destroyed on return. With
  // 12 steps around and 8 from pole to pole a sphere has 12 x 6 + 2 = 74 points and 144 triangles.
  surface->DeepCopy(source->GetOutput());
  return surface;
}

/// Two closed-surface segments with names, colours, a tag and a terminology.
void fillSpheres(vtkSegmentation* segmentation)
{
  const char* surface = vtkSegmentationConverter::GetClosedSurfaceRepresentationName();
  segmentation->SetSourceRepresentationName(surface);
  vtkNew<vtkSegment> liver;
  liver->SetName("liver");
  liver->SetColor(0.8, 0.4, 0.2);
  liver->SetNameAutoGenerated(false);
  liver->SetTerminology("Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|"
                        "10200004:SCT:Liver|::|Anatomic codes|::|::");
  liver->SetTag("Segmentation.Status", "inprogress");
  liver->AddRepresentation(surface, sphere(0, 0, 0, 20));
  segmentation->AddSegment(liver, "Liver");
  vtkNew<vtkSegment> tumor;
  tumor->SetName("tumor");
  tumor->SetColor(0.2, 0.3, 0.9);
  // The tumor lies wholly inside the liver: its centre is about 6.2 from the origin and its radius
  // is 4, so it reaches out to about 10.2 of the liver's 20.
  tumor->AddRepresentation(surface, sphere(5, -3, 2, 4));
  segmentation->AddSegment(tumor, "Tumor");
}

/// An ASCII STL tetrahedron.
QByteArray stlTetrahedron()
{
  // STL has no shared vertices: the four facets spell out twelve corners for the four distinct
  // points of the tetrahedron.
  return "solid tetra\n"
         "facet normal 0 0 -1\n outer loop\n  vertex 0 0 0\n  vertex 10 0 0\n  vertex 0 10 0\n endloop\nendfacet\n"
         "facet normal 0 -1 0\n outer loop\n  vertex 0 0 0\n  vertex 0 0 10\n  vertex 10 0 0\n endloop\nendfacet\n"
         "facet normal -1 0 0\n outer loop\n  vertex 0 0 0\n  vertex 0 10 0\n  vertex 0 0 10\n endloop\nendfacet\n"
         "facet normal 1 1 1\n outer loop\n  vertex 10 0 0\n  vertex 0 0 10\n  vertex 0 10 0\n endloop\nendfacet\n"
         "endsolid tetra\n";
}

/// An OBJ tetrahedron with vertex normals (point-data arrays when read).
QByteArray objTetrahedron()
{
  // A corner written as 1//1 means vertex 1 with normal 1 and no texture coordinate; OBJ indices
  // start at 1. The normals matter to readerLoadsSurfaceFiles(), which expects the loaded surface
  // to carry no point data.
  return "v 0 0 0\nv 10 0 0\nv 0 10 0\nv 0 0 10\n"
         "vn 0 0 -1\nvn 1 0 0\nvn 0 1 0\nvn 0 0 1\n"
         "f 1//1 3//3 2//2\nf 1//1 2//2 4//4\nf 1//1 4//4 3//3\nf 2//2 3//3 4//4\n";
}

qTarnelSegmentationsReader* segmentationsReader()
{
  // The IO manager hands out readers by their base class, and several may be registered for one
  // file type, so the first one of the wanted class is picked. The result is null when the module
  // has not registered its reader.
  for (qTarnelFileReader* reader : app()->ioManager()->readers("SegmentationFile"))
  {
    if (qTarnelSegmentationsReader* found = qobject_cast<qTarnelSegmentationsReader*>(reader))
    {
      return found;
    }
  }
  return nullptr;
}

qTarnelSegmentationsNodeWriter* segmentationsWriter()
{
  // The same search as in segmentationsReader(), over the writers; null means that no writer of
  // this class is registered for the file type.
  for (qTarnelFileWriter* writer : app()->ioManager()->writers("SegmentationFile"))
  {
    if (qTarnelSegmentationsNodeWriter* found = qobject_cast<qTarnelSegmentationsNodeWriter*>(writer))
    {
      return found;
    }
  }
  return nullptr;
}

/// A segmentation node of the scene holding \a fill's segments.
vtkKSDLSegmentationNode* addSegmentationNode(const char* name, void (*fill)(vtkSegmentation*))
{
  // The node enters the scene before it gets its segments, so the module sees them arrive one by
  // one through its event connections, as in normal use. A null fill gives a node without
  // segments, and a null result means the node could not be created.
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationNode", name));
  if (node && fill)
  {
    fill(node->GetSegmentation());
  }
  if (node)
  {
    node->CreateDefaultDisplayNodes();
  }
  return node;
}
} // namespace

//-----------------------------------------------------------------------------
class qTarnelSegmentationsModuleTest : public QObject
{
  Q_OBJECT
  QTemporaryDir Folder;
  // The test owns this instance: initTestCase() makes it by hand and cleanupTestCase() deletes it.
  // The other modules are loaded through the application's factory manager.
  qTarnelSegmentationsModule* Module = nullptr;

private slots:
  // Qt Test calls initTestCase() once, init() before each test function and each data row, and
  // cleanupTestCase() at the end. The tests run in the order they are declared here, so a setting
  // left changed by one is seen by those below it.
  void initTestCase();
  void init();
  void cleanupTestCase();

  void moduleDescription();
  void moduleRegistrations();
  void nodeEventsConnected();

  void closedSurfaceRoundTrip();
  // A slot whose name ends in _data fills a table for the slot of the same name. That slot then
  // runs once per row and picks up the row's values with QFETCH.
  void closedSurfaceDamaged_data();
  void closedSurfaceDamaged();
  void failedClosedSurfaceWriteKeepsOldFile();
  void niftiLabelImageRead();

  void readerConfidence_data();
  void readerConfidence();
  void readerAutoOpacities_data();
  void readerAutoOpacities();
  void readerColorTable();
  void readerRefusesDamagedFile();
  void readerLoadsSurfaceFiles_data();
  void readerLoadsSurfaceFiles();
  void ioOptionsWidgetFollowsSetting();

  void writerCropOption();
  void writerOptionsWidget();
  void writerRefusesOtherNodes();

  void settingsPanelDefaults();
  void settingsPanelPushesToLogic();
  void settingsPanelTerminologyText();

  void subjectHierarchyFollowsSegments();
  void subjectHierarchyEditsSegments();
  void hiddenSegmentationLogsNothing();

  void displayableManager3D();
};

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::initTestCase()
{
  QVERIFY(app());
  QVERIFY(this->Folder.isValid());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // Each step needs the one before it: the factory and search paths must be known before modules
  // can be registered, registered modules can be instantiated, and instantiated ones loaded.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // Terminologies is the dependency that the module under test declares, and it is not resolved by
  // the factory here because that module is built by hand. Checking both modules now gives a clear
  // failure instead of odd ones in later tests.
  QVERIFY(app()->moduleManager()->module("Terminologies"));
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));

  // The module gets the application logic first and the scene second. It is created only after the
  // other modules are loaded, so that what it depends on is in place.
  this->Module = new qTarnelSegmentationsModule;
  this->Module->initialize(app()->applicationLogic());
  this->Module->setKSDLScene(scene());
  // Later tests cast this logic and use it without a null check, so the type is settled here. When
  // initTestCase() fails, Qt Test skips the test functions.
  QVERIFY(vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->Module->logic()));
}

void qTarnelSegmentationsModuleTest::init()
{
  // Only the scene is reset between tests. The files in Folder and the stored settings stay, so a
  // test that changes a setting others depend on has to put it back.
  scene()->Clear(false);
}

void qTarnelSegmentationsModuleTest::cleanupTestCase()
{
  // Tear-down runs in the reverse order of the set-up: the scene is emptied while the module still
  // observes it, then the module lets go of the scene, and only then is it deleted. Module is null
  // when initTestCase() stopped early, hence the check.
  scene()->Clear(false);
  if (this->Module)
  {
    this->Module->setKSDLScene(nullptr);
  }
  delete this->Module;
  this->Module = nullptr;
  // The effect factory is reached through a static instance and does not go away with the module,
  // so it is cleaned up by itself once the module is deleted.
  qTarnelSegmentEditorEffectFactory::cleanup();
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::moduleDescription()
{
  QCOMPARE(this->Module->title(), QString("Segmentations"));
  // The expected list holds one empty string, which is not the same as an empty list: the module
  // names the unnamed top category and would fail here if it named none.
  QCOMPARE(this->Module->categories(), QStringList() << QString());
  QCOMPARE(this->Module->dependencies(), QStringList() << "Terminologies");
  QCOMPARE(this->Module->associatedNodeTypes(), QStringList() << "vtkKSDLSegmentationNode");
  QCOMPARE(this->Module->contributors().size(), 3);
  QVERIFY(this->Module->helpText().startsWith("Segmentations module manages segmentations."));
  QVERIFY(this->Module->helpText().endsWith(this->Module->defaultDocumentationLink()));
  QVERIFY(!this->Module->acknowledgementText().isEmpty());
  QVERIFY(!this->Module->icon().isNull());
}

void qTarnelSegmentationsModuleTest::moduleRegistrations()
{
  QVERIFY(segmentationsReader());
  QVERIFY(segmentationsWriter());
  // The reader has to work with the module's own logic and not a second one, because that is where
  // the settings panel pushes the defaults.
  QCOMPARE(segmentationsReader()->segmentationsLogic(),
    vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->Module->logic()));
  QVERIFY(qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations")));
  QVERIFY(qobject_cast<qTarnelSubjectHierarchySegmentsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segments")));
  qTarnelSegmentationsSettingsPanel* panel =
    qobject_cast<qTarnelSegmentationsSettingsPanel*>(app()->settingsDialog()->panel("Segmentations"));
  QVERIFY(panel);
  QCOMPARE(panel->segmentationsLogic(), vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->Module->logic()));
  // Views create their displayable managers from these factories by class name.
  // displayableManager3D() depends on this registration when it asks its group for the manager.
  QVERIFY(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(
    "vtkKSDLSegmentationsDisplayableManager3D"));
  QVERIFY(vtkKSDLSliceViewDisplayableManagerFactory::GetInstance()->IsDisplayableManagerRegistered(
    "vtkKSDLSegmentationsDisplayableManager2D"));
  // The built-in effects come first, in this order (Python is off here).
  QStringList effects;
  for (qTarnelSegmentEditorAbstractEffect* effect : qTarnelSegmentEditorEffectFactory::instance()->registeredEffects())
  {
    effects << effect->name();
  }
  QCOMPARE(effects, QStringList() << "Paint"
                                  << "Erase"
                                  << "Scissors");
  // The add-data dialog reads segmentation files by their extension.
  QCOMPARE(segmentationsReader()->extensions().size(), 11);
  // The count and both ends of the list are pinned. Supporting a further extension, even in the
  // middle of the list, means changing the number above as well.
  QCOMPARE(segmentationsReader()->extensions().first(), QString("Segmentation (*.seg.nrrd)"));
  QCOMPARE(segmentationsReader()->extensions().last(), QString("Segmentation (*.obj)"));
}

void qTarnelSegmentationsModuleTest::nodeEventsConnected()
{
  // The observer keeps the module's connections between VTK events and its handlers. Asking it
  // directly shows that the wiring exists without having to trigger each event and look for its
  // effect.
  ctkVTKObjectEventsObserver* observer = this->Module->eventsObserver();
  QVERIFY(observer);
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  QVERIFY(tree);
  QVERIFY(observer->containsConnection(tree, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemModifiedEvent));
  QVERIFY(observer->containsConnection(tree, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemAboutToBeRemovedEvent));
  QVERIFY(observer->containsConnection(tree, vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemChildrenReorderedEvent));

  // No segments are needed: the connections have to be there as soon as the node is in the scene,
  // or the first added segment would be missed.
  vtkKSDLSegmentationNode* segmentation = addSegmentationNode("Wired", nullptr);
  // The events come from enumerations of different classes. The casts give the braced list a
  // single element type, which the range-based loop needs to deduce it.
  for (unsigned long event :
    { (unsigned long)vtkSegmentation::SegmentAdded, (unsigned long)vtkSegmentation::SegmentRemoved,
      (unsigned long)vtkSegmentation::SegmentModified, (unsigned long)vtkKSDLDisplayableNode::DisplayModifiedEvent,
      (unsigned long)vtkSegmentation::SegmentsOrderModified })
  {
    // The event number is added to the failure message because the loop would otherwise hide which
    // of the five connections is missing.
    QVERIFY2(observer->containsConnection(segmentation, event), qPrintable(QString::number(event)));
  }
  // The counter-check: a node that is not a segmentation must not be observed, or its events would
  // reach segmentation handlers.
  vtkKSDLNode* volume = scene()->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Volume");
  QVERIFY(!observer->containsConnection(volume));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::closedSurfaceRoundTrip()
{
  vtkNew<vtkSegmentation> written;
  fillSpheres(written);
  // An empty segment is kept too.
  QCOMPARE(written->AddEmptySegment("Empty", "empty"), std::string("Empty"));
  // The parameter belongs to the segmentation's converter and not to a segment, so it has to
  // travel in the file separately from the segment data. It is compared once the segments have
  // been checked.
  written->GetConverter()->SetConversionParameter("Smoothing factor", "0.25");
  const std::string file = this->Folder.filePath("organs.seg.vtm").toStdString();
  std::string error;
  QVERIFY2(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, written, false, true, error), error.c_str());
  QVERIFY(QFile::exists(this->Folder.filePath("organs.seg.vtm")));
  // Nothing is left of the staging.
  QCOMPARE(QDir(this->Folder.path()).entryList(QStringList() << ".organs*", QDir::Hidden | QDir::AllEntries).size(), 0);

  vtkNew<vtkSegmentation> read;
  QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
  QCOMPARE(read->GetSourceRepresentationName(), std::string("Closed surface"));
  std::vector<std::string> ids;
  read->GetSegmentIDs(ids);
  // Comparing the whole vector checks the order along with the IDs, and that the empty segment is
  // neither dropped nor moved.
  QCOMPARE(ids, std::vector<std::string>({ "Liver", "Tumor", "Empty" }));
  for (const std::string& id : ids)
  {
    vtkSegment* original = written->GetSegment(id);
    vtkSegment* copy = read->GetSegment(id);
    QCOMPARE(QString(copy->GetName()), QString(original->GetName()));
    for (int c = 0; c < 3; ++c)
    {
      QCOMPARE(copy->GetColor()[c], original->GetColor()[c]);
    }
    QCOMPARE(copy->GetTerminology(), original->GetTerminology());
    QCOMPARE(copy->GetTags(), original->GetTags());
    QCOMPARE(copy->GetNameAutoGenerated(), original->GetNameAutoGenerated());
    // The loop visits the empty segment too, so it must come back with a surface object that has
    // as many points and cells as the original, and not with a missing representation.
    vtkPolyData* a = vtkPolyData::SafeDownCast(original->GetRepresentation("Closed surface"));
    vtkPolyData* b = vtkPolyData::SafeDownCast(copy->GetRepresentation("Closed surface"));
    QVERIFY(b);
    QCOMPARE(b->GetNumberOfPoints(), a->GetNumberOfPoints());
    QCOMPARE(b->GetNumberOfCells(), a->GetNumberOfCells());
    // A sample is enough once the counts agree: with the 74 points of a sphere it checks points 0,
    // 7, 14 and so on up to 70. The tolerance leaves room for rounding on the way through the
    // file.
    for (vtkIdType p = 0; p < a->GetNumberOfPoints(); p += 7)
    {
      for (int c = 0; c < 3; ++c)
      {
        QVERIFY(std::fabs(a->GetPoint(p)[c] - b->GetPoint(p)[c]) < 1e-5);
      }
    }
    // The metadata stays in the file, not in the surface.
    QCOMPARE(b->GetFieldData()->GetNumberOfArrays(), 0);
  }
  QCOMPARE(read->GetConverter()->GetConversionParameter("Smoothing factor"), std::string("0.25"));

  // Through the storage node of a node: a labelmap segmentation is written
  // as closed surfaces (made for the purpose) and read back as such.
  vtkNew<vtkKSDLSegmentationNode> node;
  // Neither this node nor the one read back is in a scene: the storage node is handed its target
  // directly, so writing and reading must work without one.
  fillNestedBoxes(node->GetSegmentation());
  vtkNew<vtkKSDLSegmentationStorageNode> storage;
  storage->SetFileName(this->Folder.filePath("boxes.seg.vtm").toUtf8().constData());
  QVERIFY(storage->WriteData(node));
  vtkNew<vtkKSDLSegmentationNode> back;
  QVERIFY(storage->ReadData(back));
  QCOMPARE(back->GetSegmentation()->GetNumberOfSegments(), 2);
  vtkPolyData* outer =
    vtkPolyData::SafeDownCast(back->GetSegmentation()->GetSegment("Outer")->GetRepresentation("Closed surface"));
  QVERIFY(outer && outer->GetNumberOfPoints() > 0);
  double bounds[6];
  outer->GetBounds(bounds);
  // The outer box spans voxels 1..14 of a grid starting at R 10.
  QVERIFY(bounds[0] > 10.0 && bounds[0] < 12.0);
  // The centres of voxels 1 and 14 lie at R 11 and R 24, and their outer faces at 10.5 and 24.5.
  // Allowing one millimetre either way accepts a surface through either place, and a smoothed one,
  // but not a lost origin.
  QVERIFY(bounds[1] > 23.0 && bounds[1] < 25.0);
}

void qTarnelSegmentationsModuleTest::closedSurfaceDamaged_data()
{
  // The string selects the branch in closedSurfaceDamaged(). A value that no branch compares
  // against ends in the last else, which deletes the file, so a new kind of damage needs its own
  // branch as well as a row.
  QTest::addColumn<QString>("damage");
  QTest::newRow("missing piece") << "missing piece";
  QTest::newRow("truncated file") << "truncated file";
  QTest::newRow("not XML") << "not XML";
  QTest::newRow("piece left out of the list") << "piece left out";
  QTest::newRow("no such file") << "no file";
}

void qTarnelSegmentationsModuleTest::closedSurfaceDamaged()
{
  QFETCH(QString, damage);
  // Each row writes and spoils its own copy, so damage done for one row cannot show up in the
  // next.
  QTemporaryDir folder;
  vtkNew<vtkSegmentation> written;
  fillSpheres(written);
  const QString file = folder.filePath("damaged.seg.vtm");
  std::string error;
  QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), written, false, false, error));
  QByteArray text = readAll(file);
  if (damage == "missing piece")
  {
    // The surfaces lie as .vtp files in a folder beside the .vtm file, named like it without that
    // extension. entryList() returns bare file names, so the folder has to be put in front again
    // for the removal.
    const QStringList pieces = QDir(folder.filePath("damaged.seg")).entryList(QStringList() << "*.vtp");
    QVERIFY(!pieces.isEmpty());
    QVERIFY(QFile::remove(folder.filePath("damaged.seg/" + pieces.last())));
  }
  else if (damage == "truncated file")
  {
    QVERIFY(writeText(file, text.left(text.size() / 2)));
  }
  else if (damage == "not XML")
  {
    QVERIFY(writeText(file, "this is no segmentation\n"));
  }
  else if (damage == "piece left out")
  {
    // The list names one piece fewer than the segments the pieces declare.
    const int first = text.indexOf("<DataSet");
    // The position is moved past the two characters of "/>" so that the whole element goes. The
    // text stays well-formed XML, which means the file can only be refused by comparing the list
    // with what the pieces declare. If either search fails, the check on the next line catches it.
    const int end = text.indexOf("/>", first) + 2;
    QVERIFY(first > 0 && end > first);
    text.remove(first, end - first);
    QVERIFY(writeText(file, text));
  }
  else
  {
    QVERIFY(QFile::remove(file));
  }

  // The segmentation it would replace keeps its segments.
  vtkNew<vtkKSDLSegmentationNode> node;
  fillNestedBoxes(node->GetSegmentation());
  vtkNew<vtkKSDLSegmentationStorageNode> storage;
  storage->SetFileName(file.toUtf8().constData());
  // The node already holds the two boxes. For them to survive the failed read, the reader may not
  // clear its target before it knows that the file is good.
  QVERIFY(!storage->ReadData(node));
  QVERIFY(storage->GetUserMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 2);
  QVERIFY(node->GetSegmentation()->GetSegment("Outer"));

  // Loaded through the logic, nothing enters the scene.
  const int before = nodeCount("vtkKSDLSegmentationNode");
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkTarnelSegmentationsModuleLogic* logic = vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->Module->logic());
  QVERIFY(!logic->LoadSegmentationFromFile(file.toUtf8().constData(), true, nullptr, nullptr, messages));
  QCOMPARE(nodeCount("vtkKSDLSegmentationNode"), before);
  // The node and storage created above were never added to the scene, and init() emptied it, so a
  // storage node counted here would be a leftover of the refused load.
  QCOMPARE(nodeCount("vtkKSDLSegmentationStorageNode"), 0);
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
}

void qTarnelSegmentationsModuleTest::failedClosedSurfaceWriteKeepsOldFile()
{
  QTemporaryDir folder;
  const QString file = folder.filePath("kept.seg.vtm");
  vtkNew<vtkSegmentation> first;
  fillSpheres(first);
  std::string error;
  QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), first, false, false, error));
  // The bytes of the main file and the names of the pieces are recorded, since an unfinished write
  // could change either one without the other.
  const QByteArray before = readAll(file);
  const QStringList piecesBefore = QDir(folder.filePath("kept.seg")).entryList(QDir::Files);

  // A segmentation of surfaces with a segment that holds none.
  vtkNew<vtkSegmentation> broken;
  fillSpheres(broken);
  vtkNew<vtkSegment> empty;
  empty->SetName("nothing");
  broken->AddSegment(empty, "Nothing");
  // Whatever AddSegment() gives the new segment, this leaves it without a surface. The liver and
  // the tumor come before it and are valid, so a writer that replaced files as it went along would
  // already have touched the old ones by the time it fails.
  broken->GetSegment("Nothing")->RemoveRepresentation("Closed surface");
  QVERIFY(!vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), broken, false, false, error));
  QVERIFY(!error.empty());
  QCOMPARE(readAll(file), before);
  QCOMPARE(QDir(folder.filePath("kept.seg")).entryList(QDir::Files), piecesBefore);
  vtkNew<vtkSegmentation> read;
  QVERIFY(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file.toStdString(), read, error));
  QCOMPARE(read->GetNumberOfSegments(), 2);

  // A second good write replaces both the file and its pieces.
  vtkNew<vtkSegmentation> second;
  fillSpheres(second);
  second->RemoveSegment("Tumor");
  QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), second, false, false, error));
  // The same segmentation object is read into a second time. It held two segments from the first
  // read, so a count of one shows that reading replaces the contents and does not add to them.
  QVERIFY(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file.toStdString(), read, error));
  QCOMPARE(read->GetNumberOfSegments(), 1);
  // The listing includes hidden entries, so it also proves that neither the failed write nor the
  // good ones left a temporary file or folder behind.
  QCOMPARE(QDir(folder.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot), QStringList()
                                                                                                    << "kept.seg"
                                                                                                    << "kept.seg.vtm");
}

void qTarnelSegmentationsModuleTest::niftiLabelImageRead()
{
  // A label map volume written as NIfTI by the volume storage.
  vtkNew<vtkKSDLLabelMapVolumeNode> volume;
  // Label 3 fills 4 x 4 x 3 = 48 voxels. The loop below adds a row of four voxels with label 7
  // that does not touch the box, so the file holds two labels with unlike shapes.
  vtkSmartPointer<vtkOrientedImageData> labels = boxLabelmap(2, 5, 2, 5, 1, 3, 3);
  for (int i = 9; i <= 12; ++i)
  {
    labels->SetScalarComponentFromDouble(i, 10, 4, 0, 7);
  }
  vtkNew<vtkImageData> image;
  // A volume node keeps its geometry in the IJK to RAS matrix and not in its image. The copy
  // therefore gets a zero origin and unit spacing, and the offset is handed over through the
  // matrix taken from the labelmap; with both set it would count twice.
  image->ShallowCopy(labels);
  image->SetOrigin(0, 0, 0);
  image->SetSpacing(1, 1, 1);
  volume->SetAndObserveImageData(image);
  vtkNew<vtkMatrix4x4> ijkToRas;
  labels->GetImageToWorldMatrix(ijkToRas);
  volume->SetIJKToRASMatrix(ijkToRas);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> volumeStorage;
  const QString file = this->Folder.filePath("labels.nii.gz");
  volumeStorage->SetFileName(file.toUtf8().constData());
  QVERIFY(volumeStorage->WriteData(volume));

  vtkNew<vtkKSDLMessageCollection> messages;
  vtkTarnelSegmentationsModuleLogic* logic = vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->Module->logic());
  vtkKSDLSegmentationNode* node =
    logic->LoadSegmentationFromFile(file.toUtf8().constData(), false, nullptr, nullptr, messages);
  QVERIFY(node);
  // Both parts of the extension .nii.gz have to go for the name to be just "labels".
  QCOMPARE(QString(node->GetName()), QString("labels"));
  vtkSegmentation* segmentation = node->GetSegmentation();
  QCOMPARE(segmentation->GetNumberOfSegments(), 2);
  // The IDs of the segments made from a plain label image are built from the label values, so the
  // gap between 3 and 7 is kept and the segments are not numbered 1 and 2.
  vtkSegment* three = segmentation->GetSegment("Segment_3");
  vtkSegment* seven = segmentation->GetSegment("Segment_7");
  QVERIFY(three && seven);
  QCOMPARE(seven->GetLabelValue(), 7);
  vtkOrientedImageData* read = vtkOrientedImageData::SafeDownCast(seven->GetRepresentation("Binary labelmap"));
  QVERIFY(read);
  // The voxel at (9, 10, 4) lies at RAS (19, 30, 34).
  vtkNew<vtkMatrix4x4> worldToImage;
  // The image read back may have another extent or other axis directions than the one written, so
  // fixed voxel indices would prove nothing. The check starts from the physical position and lets
  // the loaded image's own matrix find the voxel.
  read->GetWorldToImageMatrix(worldToImage);
  const double ras[4] = { 19, 30, 34, 1 };
  double ijk[4];
  worldToImage->MultiplyPoint(ras, ijk);
  // The matrix product may give a value such as 8.9999, which a plain cast to int would turn into
  // voxel 8. Rounding first picks the intended voxel 9.
  QCOMPARE(
    read->GetScalarComponentAsDouble(int(std::lround(ijk[0])), int(std::lround(ijk[1])), int(std::lround(ijk[2])), 0),
    7.0);
  // The image was fetched through the segment with label 7, yet it must also hold the 48 voxels of
  // label 3: the two segments do not overlap and share one labelmap.
  int count = 0;
  vtkDataArray* scalars = read->GetPointData()->GetScalars();
  for (vtkIdType t = 0; t < scalars->GetNumberOfTuples(); ++t)
  {
    count += scalars->GetComponent(t, 0) == 3 ? 1 : 0;
  }
  QCOMPARE(count, 4 * 4 * 3);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::readerConfidence_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<double>("confidence");
  // A minimal header of 42 characters without segment keys. The rows add to it what the reader is
  // meant to find or to miss.
  const QByteArray plain = "NRRD0004\ntype: unsigned char\ndimension: 3\n";
  QTest::newRow("seg.nrrd, not opened") << "brain.seg.nrrd" << QByteArray() << 0.59;
  QTest::newRow("seg.nhdr") << "brain.seg.nhdr" << QByteArray() << 0.59;
  QTest::newRow("nrrd with segment key") << "brain.nrrd" << QByteArray(plain + "Segment0_ID:=Liver\n") << 0.6;
  QTest::newRow("nrrd with segmentation key") << "brain2.nrrd" << QByteArray(plain + "Segmentation_Master:=x\n") << 0.6;
  QTest::newRow("nrrd without keys") << "plain.nrrd" << plain << 0.4;
  // The key starts at character 845: 42 of the header, 2 for "# ", 800 of filler and a line break
  // come before it. It lies beyond the part of the file that is examined, so the file rates like
  // one without keys.
  QTest::newRow("key past 800 characters")
    << "late.nrrd" << QByteArray(plain + "# " + QByteArray(800, 'x') + "\nSegment0_ID:=Liver\n") << 0.4;
  QTest::newRow("upper-case name examined") << "BRAIN.NRRD" << QByteArray(plain + "Segment0_ID:=Liver\n") << 0.6;
  QTest::newRow("nhdr without keys") << "plain.nhdr" << plain << 0.4;
  // The content holds a segment key, yet the value stays at that of the bare extension: only NRRD
  // files are looked into. The last row shows the same for a foreign extension, where a key in the
  // content does not lift the confidence above zero.
  QTest::newRow("nii, not examined") << "brain.nii" << QByteArray("Segment0_ID:=") << 0.54;
  QTest::newRow("nii.gz") << "brain.nii.gz" << QByteArray() << 0.57;
  QTest::newRow("seg.vtm") << "organs.seg.vtm" << QByteArray() << 0.58;
  QTest::newRow("stl") << "liver.stl" << QByteArray() << 0.54;
  QTest::newRow("other extension") << "notes.txt" << QByteArray("Segment0_ID:=") << 0.0;
}

void qTarnelSegmentationsModuleTest::readerConfidence()
{
  QFETCH(QString, name);
  QFETCH(QByteArray, content);
  QFETCH(double, confidence);
  QTemporaryDir folder;
  const QString file = folder.filePath(name);
  // The file has to exist for the rows whose content is examined. The rows with empty content
  // check values that come from the name alone.
  QVERIFY(writeText(file, content));
  QVERIFY(segmentationsReader());
  // An absolute tolerance treats the row that expects 0.0 like the others, which a comparison
  // relative to the expected value would not.
  QVERIFY(std::fabs(segmentationsReader()->canLoadFileConfidence(file) - confidence) < 1e-9);
}

void qTarnelSegmentationsModuleTest::readerAutoOpacities_data()
{
  // An invalid QVariant stands for a property that is not passed at all, which is a different case
  // from passing false. The first row pins what the reader does then: the same as for true.
  QTest::addColumn<QVariant>("autoOpacities");
  QTest::addColumn<double>("outerOpacity");
  QTest::newRow("absent: on") << QVariant() << 0.5;
  QTest::newRow("on") << QVariant(true) << 0.5;
  QTest::newRow("off") << QVariant(false) << 1.0;
}

void qTarnelSegmentationsModuleTest::readerAutoOpacities()
{
  QFETCH(QVariant, autoOpacities);
  QFETCH(double, outerOpacity);
  vtkNew<vtkSegmentation> written;
  fillNestedBoxes(written);
  const QString file = this->Folder.filePath("nested.seg.nrrd");
  std::string error;
  QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), written, false, true, error));

  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  if (autoOpacities.isValid())
  {
    properties["autoOpacities"] = autoOpacities;
  }
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(app()->ioManager()->loadNodesAndGetFirst("SegmentationFile", properties));
  QVERIFY(node);
  QCOMPARE(QString(node->GetName()), QString("nested"));
  QVERIFY(node->GetStorageNode());
  // The file was loaded through the IO manager, which chooses among the registered readers. This
  // shows that the segmentations reader did the work and lists just the node of this load.
  QCOMPARE(segmentationsReader()->loadedNodes(), QStringList() << node->GetID());
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  QVERIFY(display);
  // The outer box encloses the inner one and would hide it in 3D. With automatic opacities it
  // drops to 0.5 while the inner one stays at 1.0; with the option off both keep 1.0.
  QCOMPARE(display->GetSegmentOpacity3D("Outer"), outerOpacity);
  QCOMPARE(display->GetSegmentOpacity3D("Inner"), 1.0);

  // A "name" names the node.
  properties["name"] = "Named";
  vtkKSDLNode* named = app()->ioManager()->loadNodesAndGetFirst("SegmentationFile", properties);
  QVERIFY(named);
  QCOMPARE(QString(named->GetName()), QString("Named"));
}

void qTarnelSegmentationsModuleTest::readerColorTable()
{
  // A plain label image: its segments take their names and colours from
  // the chosen table.
  const QString file = this->Folder.filePath("labels.nrrd");
  vtkNew<vtkSegmentation> plain;
  plain->SetSourceRepresentationName("Binary labelmap");
  vtkNew<vtkSegment> segment;
  segment->SetName("Segment_2");
  segment->SetLabelValue(2);
  // The voxel value and the segment's label value have to agree. The 2 is also the index at which
  // the colour table is looked up once the segment keys are gone.
  segment->AddRepresentation("Binary labelmap", boxLabelmap(3, 6, 3, 6, 2, 3, 2));
  plain->AddSegment(segment, "Segment_2");
  std::string error;
  QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), plain, false, false, error));
  // Drop the segment keys: what is left is a plain label image.
  QByteArray text = readAll(file);
  QByteArray stripped;
  for (const QByteArray& line : text.split('\n'))
  {
    // The prefix covers the keys of the single segments as well as those of the whole
    // segmentation, as both start with this word.
    if (!line.startsWith("Segment"))
    {
      stripped += line + '\n';
    }
  }
  // The loop puts a line break after each piece, which is one more than the file had: "a\nb"
  // becomes "a\nb\n". Dropping the last one restores the original ending, so the voxel data does
  // not grow by a byte.
  stripped.chop(1);
  QVERIFY(writeText(file, stripped));

  vtkKSDLColorTableNode* table =
    vtkKSDLColorTableNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLColorTableNode", "Organs"));
  QVERIFY(table);
  // Entries are found by label value, so label 2 takes "kidney". A reader that went by the order
  // of the segments would pick "bone" for the first one and fail below.
  table->SetNumberOfColors(3);
  table->SetColor(0, "background", 0, 0, 0, 0);
  table->SetColor(1, "bone", 1, 1, 1, 1);
  table->SetColor(2, "kidney", 0.5, 0.25, 0.75, 1);

  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  properties["colorNodeID"] = QString(table->GetID());
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(app()->ioManager()->loadNodesAndGetFirst("SegmentationFile", properties));
  QVERIFY(node);
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 1);
  vtkSegment* read = node->GetSegmentation()->GetNthSegment(0);
  QCOMPARE(QString(read->GetName()), QString("kidney"));
  // The colour components 0.5 and 0.75 can be held exactly in binary, so they may be compared
  // without a tolerance even if they pass through single precision.
  QCOMPARE(read->GetColor()[0], 0.5);
  QCOMPARE(read->GetColor()[2], 0.75);

  // A node that is no colour table is ignored, and the user told so.
  properties["colorNodeID"] = QString(node->GetID());
  vtkNew<vtkKSDLMessageCollection> told;
  node = vtkKSDLSegmentationNode::SafeDownCast(
    app()->ioManager()->loadNodesAndGetFirst("SegmentationFile", properties, told));
  QVERIFY(node);
  QCOMPARE(told->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  QVERIFY2(QString::fromStdString(told->GetAllMessagesAsString()).contains("is not a color table of the scene"),
    told->GetAllMessagesAsString().c_str());
  // A wrong table ID costs only the names and colours: the load succeeds with a warning, and the
  // segment falls back to the name made from its label.
  QCOMPARE(QString(node->GetSegmentation()->GetNthSegment(0)->GetName()), QString("Segment_2"));
}

void qTarnelSegmentationsModuleTest::readerRefusesDamagedFile()
{
  vtkNew<vtkSegmentation> written;
  fillNestedBoxes(written);
  const QString file = this->Folder.filePath("cut.seg.nrrd");
  std::string error;
  QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file.toStdString(), written, false, false, error));
  const QByteArray text = readAll(file);
  // The header is at the front of an NRRD file, so cutting off the end takes away voxel data and
  // leaves a header that still reads well. The reader must notice that data is missing.
  QVERIFY(writeText(file, text.left(text.size() - 100)));

  const int before = nodeCount("vtkKSDLSegmentationNode");
  qTarnelSegmentationsReader* reader = segmentationsReader();
  // This is the application's shared reader and may still hold messages from earlier loads.
  // Without clearing them the check for an error at the end could pass on an old one.
  reader->userMessages()->ClearMessages();
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  QVERIFY(!reader->load(properties));
  // Earlier tests filled this list through the same reader, so a failed load has to reset it or
  // the caller would take old nodes for new ones.
  QVERIFY(reader->loadedNodes().isEmpty());
  QCOMPARE(nodeCount("vtkKSDLSegmentationNode"), before);
  QCOMPARE(nodeCount("vtkKSDLSegmentationStorageNode"), 0);
  QVERIFY(reader->userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);

  // Without a logic nothing is read, and the user is told why.
  qTarnelSegmentationsReader noLogic(nullptr);
  // The scene is supplied so that the missing logic is the one thing lacking, and the single error
  // message can be tied to it.
  noLogic.setKSDLScene(scene());
  properties["fileName"] = this->Folder.filePath("nested.seg.nrrd");
  QVERIFY(!noLogic.load(properties));
  QCOMPARE(noLogic.userMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 1);
  QVERIFY(QString::fromStdString(noLogic.userMessages()->GetAllMessagesAsString()).contains("logic is missing"));
}

void qTarnelSegmentationsModuleTest::readerLoadsSurfaceFiles_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("expectedName");
  // Only the last extension is removed from the name, so "liver.model.stl" becomes "liver.model".
  // The second row shows that the extension is matched regardless of case and, through its
  // normals, that point data is dropped.
  QTest::newRow("stl, double extension") << "liver.model.stl" << stlTetrahedron() << "liver.model";
  QTest::newRow("upper-case obj with normals") << "Model.OBJ" << objTetrahedron() << "Model";
}

void qTarnelSegmentationsModuleTest::readerLoadsSurfaceFiles()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, expectedName);
  const QString file = this->Folder.filePath(fileName);
  QVERIFY(writeText(file, content));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = file;
  vtkKSDLSegmentationNode* node =
    vtkKSDLSegmentationNode::SafeDownCast(app()->ioManager()->loadNodesAndGetFirst("SegmentationFile", properties));
  QVERIFY(node);
  QCOMPARE(QString(node->GetName()), expectedName);
  vtkSegmentation* segmentation = node->GetSegmentation();
  QCOMPARE(segmentation->GetSourceRepresentationName(), std::string("Closed surface"));
  QCOMPARE(segmentation->GetNumberOfSegments(), 1);
  vtkSegment* segment = segmentation->GetNthSegment(0);
  QCOMPARE(QString(segment->GetName()), expectedName);
  vtkPolyData* surface = vtkPolyData::SafeDownCast(segment->GetRepresentation("Closed surface"));
  QVERIFY(surface);
  QCOMPARE(surface->GetNumberOfPoints() > 0, true);
  // The OBJ file brings normals as a point-data array, which must be gone here. The STL file has
  // none to begin with.
  QCOMPARE(surface->GetPointData()->GetNumberOfArrays(), 0);
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  QVERIFY(display);
  // The segment has a surface and no labelmap, so slice views are told to draw from the surface.
  QCOMPARE(display->GetPreferredDisplayRepresentationName2D(), std::string("Closed surface"));
  // Neither the model nor its storage entered the scene.
  QCOMPARE(nodeCount("vtkKSDLModelNode"), 0);

  // The name is made unique in the scene.
  vtkKSDLNode* second = app()->ioManager()->loadNodesAndGetFirst("SegmentationFile", properties);
  QVERIFY(second);
  // The first node is still in the scene, so the second load of the same file cannot reuse its
  // name. The next line accepts a suffix of whatever form as long as the expected name comes
  // first.
  QVERIFY(QString(second->GetName()) != expectedName);
  QVERIFY(QString(second->GetName()).startsWith(expectedName));

  // A surface file that cannot be read adds nothing.
  QVERIFY(writeText(file, "solid broken\nfacet normal\n"));
  // The count is taken after the two good loads. The broken text went to the same path, so the
  // properties above still point at it.
  const int before = nodeCount("vtkKSDLSegmentationNode");
  QVERIFY(!segmentationsReader()->load(properties));
  QCOMPARE(nodeCount("vtkKSDLSegmentationNode"), before);
}

void qTarnelSegmentationsModuleTest::ioOptionsWidgetFollowsSetting()
{
  settings()->remove("Segmentations/AutoOpacities");
  {
    qTarnelSegmentationsIOOptionsWidget options;
    // The widgets are found by object name here and in the tests of the other panels, so renaming
    // one in the user interface makes the lookup return null.
    QCheckBox* box = options.findChild<QCheckBox*>("AutoOpacitiesCheckBox");
    QVERIFY(box);
    QVERIFY(box->isChecked());
    // Untouched options at their defaults send nothing and leave the choice to the reader. Once
    // the user changes something, the keys are sent together, the colour table as an empty string
    // when none is chosen.
    QVERIFY(!options.properties().contains("autoOpacities"));
    QVERIFY(!options.properties().contains("colorNodeID"));
    box->setChecked(false);
    QCOMPARE(options.properties().value("autoOpacities"), QVariant(false));
    QCOMPARE(options.properties().value("colorNodeID"), QVariant(QString()));
  }
  settings()->setValue("Segmentations/AutoOpacities", false);
  {
    qTarnelSegmentationsIOOptionsWidget options;
    QCheckBox* box = options.findChild<QCheckBox*>("AutoOpacitiesCheckBox");
    QVERIFY(!box->isChecked());
    // Here the property is sent although nobody touched the box. The reader takes an absent
    // property as on, so a stored "off" would be lost if it were not passed explicitly.
    QCOMPARE(options.properties().value("autoOpacities"), QVariant(false));
  }
  // The key is removed again so that the tests that follow start from the default.
  settings()->remove("Segmentations/AutoOpacities");
  // The reader's options list the colour tables of its scene.
  qTarnelIOOptions* options = segmentationsReader()->options();
  QVERIFY(dynamic_cast<qTarnelSegmentationsIOOptionsWidget*>(options));
  // The options object belongs to the caller that asked for it, and it has no parent widget here
  // that would delete it.
  delete options;
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::writerCropOption()
{
  vtkKSDLSegmentationNode* node = addSegmentationNode("Cropped", &fillNestedBoxes);
  QVERIFY(!node->GetStorageNode());
  qTarnelSegmentationsNodeWriter* writer = segmentationsWriter();
  QVERIFY(writer);
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString(node->GetID());
  properties["fileName"] = this->Folder.filePath("cropped.seg.nrrd");
  properties["cropToMinimumExtent"] = true;
  // The save dialog's way: through the IO manager.
  QVERIFY(app()->ioManager()->saveNodes("SegmentationFile", properties));
  vtkKSDLSegmentationStorageNode* storage = vtkKSDLSegmentationStorageNode::SafeDownCast(node->GetStorageNode());
  QVERIFY(storage);
  // The option is kept on the storage node that the writer created for the segmentation, and so is
  // there again when the node is saved later.
  QVERIFY(storage->GetCropToMinimumExtent());
  const qint64 cropped = QFileInfo(this->Folder.filePath("cropped.seg.nrrd")).size();

  properties.remove("cropToMinimumExtent");
  properties["fileName"] = this->Folder.filePath("full.seg.nrrd");
  // The direct call does not go through the IO manager, so the writer is given the scene itself;
  // it needs it to turn the node ID into a node.
  writer->setKSDLScene(scene());
  QVERIFY(writer->write(properties));
  // The segmentation still has the storage node of the first write, with cropping switched on.
  // Leaving the property out has to switch it off, or one cropped save would crop later ones too.
  QVERIFY(!storage->GetCropToMinimumExtent());
  // The full grid has 16 x 16 x 8 = 2048 voxels per layer, while the outer box, which contains the
  // inner one, spans 1176. That difference is what makes the cropped file smaller.
  QVERIFY(QFileInfo(this->Folder.filePath("full.seg.nrrd")).size() > cropped);

  // The cropped file holds the same voxels.
  vtkNew<vtkSegmentation> read;
  std::string error;
  QVERIFY(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(this->Folder.filePath("cropped.seg.nrrd").toStdString(),
    read, error));
  vtkOrientedImageData* inner =
    vtkOrientedImageData::SafeDownCast(read->GetSegment("Inner")->GetRepresentation("Binary labelmap"));
  QVERIFY(inner);
  int extent[6];
  // The extent is worked out from the labelled voxels, since the image itself may have been
  // cropped. The inner box is still at 5 to 9 and 2 to 4, so cropping must keep the voxel indices
  // and not start again from zero.
  QVERIFY(
    vtkOrientedImageDataResample::CalculateLabelExtent(inner, read->GetSegment("Inner")->GetLabelValue(), extent));
  QCOMPARE(extent[0], 5);
  QCOMPARE(extent[1], 9);
  QCOMPARE(extent[4], 2);
  QCOMPARE(extent[5], 4);
}

void qTarnelSegmentationsModuleTest::writerOptionsWidget()
{
  vtkKSDLSegmentationNode* node = addSegmentationNode("Options", &fillNestedBoxes);
  // The test owns the object behind this pointer and deletes it through it. The cast pointer and
  // the check box refer to the same object and become invalid with it.
  qTarnelIOOptions* made = segmentationsWriter()->options();
  qTarnelSegmentationsNodeWriterOptionsWidget* options =
    dynamic_cast<qTarnelSegmentationsNodeWriterOptionsWidget*>(made);
  QVERIFY(options);
  QCheckBox* crop = options->findChild<QCheckBox*>("CropToMinimumExtentCheckBox");
  QVERIFY(crop);
  QCOMPARE(crop->text(), QString("Crop to minimum extent"));
  QVERIFY(crop->parentWidget() == options);

  // No storage node: the box stays as it is.
  options->setObject(node);
  QVERIFY(!crop->isChecked());
  // With no storage node to take a value from and no change by the user there is no crop choice to
  // report, so the key is missing rather than false.
  QVERIFY(!options->properties().contains("cropToMinimumExtent"));
  QCOMPARE(options->properties().value("nodeID").toString(), QString(node->GetID()));

  vtkKSDLSegmentationStorageNode* storage =
    vtkKSDLSegmentationStorageNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLSegmentationStorageNode"));
  node->SetAndObserveStorageNodeID(storage->GetID());
  storage->SetCropToMinimumExtent(true);
  // The same node is set again because the widget takes the value from the storage node at this
  // point. The flag was turned on after the first call.
  options->setObject(node);
  QVERIFY(crop->isChecked());
  QCOMPARE(options->properties().value("cropToMinimumExtent"), QVariant(true));
  crop->setChecked(false);
  QCOMPARE(options->properties().value("cropToMinimumExtent"), QVariant(false));

  // Options made again show the values chosen in earlier ones.
  const qTarnelIO::IOProperties chosen = options->properties();
  // The copied properties outlive the widget. The pointers to the widget and its box do not, so
  // both are looked up again in the new one below.
  delete made;
  made = segmentationsWriter()->options();
  options = dynamic_cast<qTarnelSegmentationsNodeWriterOptionsWidget*>(made);
  QVERIFY(options);
  options->setObject(node);
  crop = options->findChild<QCheckBox*>("CropToMinimumExtentCheckBox");
  // The box shows the storage node's value again: unchecking it in the first widget changed only
  // the properties and not the node. updateGUI() is what brings the earlier choice back.
  QVERIFY(crop->isChecked());
  options->updateGUI(chosen);
  QVERIFY(!crop->isChecked());
  QCOMPARE(options->properties().value("cropToMinimumExtent"), QVariant(false));
  delete made;
}

void qTarnelSegmentationsModuleTest::writerRefusesOtherNodes()
{
  vtkKSDLModelNode* model = vtkKSDLModelNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLModelNode", "Model"));
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString(model->GetID());
  properties["fileName"] = this->Folder.filePath("model.seg.nrrd");
  segmentationsWriter()->setKSDLScene(scene());
  QCOMPARE(segmentationsWriter()->canWriteObjectConfidence(model), 0.0);
  QVERIFY(!segmentationsWriter()->write(properties));
  // A refusal must come before side effects: the model may not be given a storage node, and no
  // file may appear under the chosen name.
  QVERIFY(!model->GetStorageNode());
  QVERIFY(!QFile::exists(this->Folder.filePath("model.seg.nrrd")));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::settingsPanelDefaults()
{
  qTarnelSegmentationsSettingsPanel* panel =
    qobject_cast<qTarnelSegmentationsSettingsPanel*>(app()->settingsDialog()->panel("Segmentations"));
  QVERIFY(panel);
  // Registration writes the defaults of keys not stored yet.
  QCOMPARE(settings()->value("Segmentations/DefaultSurfaceSmoothing").toBool(), true);
  QCOMPARE(settings()->value("Segmentations/UseTerminologySelector").toBool(), true);
  QCOMPARE(settings()->value("Segmentations/DefaultOverwriteMode").toString(), QString("OverwriteAllSegments"));
  QCOMPARE(settings()->value("Segmentations/ConfirmEditHiddenSegment").toString(), QString("-1"));
  QCOMPARE(settings()->value("Segmentations/DefaultTerminologyEntry").toString(), QString());
  QComboBox* overwrite = panel->findChild<QComboBox*>("DefaultOverwriteModeComboBox");
  QComboBox* hidden = panel->findChild<QComboBox*>("AllowEditingHiddenSegmentComboBox");
  QVERIFY(overwrite && hidden);
  QCOMPARE(overwrite->currentText(), QString("Overwrite all"));
  QCOMPARE(hidden->currentText(), QString("Ask user"));
  QCOMPARE(hidden->itemData(1).toInt(), 16384);
  QCOMPARE(hidden->itemData(2).toInt(), 65536);
  // With an empty entry there is no terminology to name, so the button shows this text in its
  // place.
  QCOMPARE(panel->findChild<QPushButton*>("EditDefaultTerminologyEntryPushButton")->text(), QString("(set)"));

  // Choosing an entry stores its item data, not its index or text: entry 2 carries 65536, and that
  // is the value expected in the settings.
  hidden->setCurrentIndex(2);
  QCOMPARE(settings()->value("Segmentations/ConfirmEditHiddenSegment").toString(), QString("65536"));
  // The first entry is restored because the panel and its settings live on for the tests that
  // follow.
  hidden->setCurrentIndex(0);
  // The check box of automatic opacities only stores its key, which the
  // next reader options start from.
  QCheckBox* autoOpacities = panel->findChild<QCheckBox*>("AutoOpacitiesCheckBox");
  autoOpacities->setChecked(false);
  QCOMPARE(settings()->value("Segmentations/AutoOpacities").toBool(), false);
  {
    qTarnelSegmentationsIOOptionsWidget options;
    QVERIFY(!options.findChild<QCheckBox*>("AutoOpacitiesCheckBox")->isChecked());
  }
  autoOpacities->setChecked(true);
}

void qTarnelSegmentationsModuleTest::settingsPanelPushesToLogic()
{
  qTarnelSegmentationsSettingsPanel* panel =
    qobject_cast<qTarnelSegmentationsSettingsPanel*>(app()->settingsDialog()->panel("Segmentations"));
  vtkTarnelSegmentationsModuleLogic* logic = vtkTarnelSegmentationsModuleLogic::SafeDownCast(this->Module->logic());
  QComboBox* overwrite = panel->findChild<QComboBox*>("DefaultOverwriteModeComboBox");
  overwrite->setCurrentIndex(2);
  QCOMPARE(settings()->value("Segmentations/DefaultOverwriteMode").toString(), QString("OverwriteNone"));
  // The settings hold the mode as text and the logic as a number, so the value has to be
  // translated on the way. The two checks together cover both ends.
  QCOMPARE(logic->GetDefaultOverwriteMode(), int(vtkKSDLSegmentEditorNode::OverwriteNone));
  // New segment editor nodes of the scene start with it.
  vtkSmartPointer<vtkKSDLNode> editor =
    vtkSmartPointer<vtkKSDLNode>::Take(scene()->CreateNodeByClass("vtkKSDLSegmentEditorNode"));
  QCOMPARE(vtkKSDLSegmentEditorNode::SafeDownCast(editor)->GetOverwriteMode(),
    int(vtkKSDLSegmentEditorNode::OverwriteNone));

  QCheckBox* smoothing = panel->findChild<QCheckBox*>("SurfaceSmoothingCheckBox");
  smoothing->setChecked(false);
  QVERIFY(!logic->GetDefaultSurfaceSmoothingEnabled());
  // The logic's default applies to segmentations made from now on, so a new node is needed to see
  // it. The parameter is text, and a negative factor stands for no smoothing; the test looks at
  // the sign and leaves the exact value open.
  vtkKSDLSegmentationNode* unsmoothed = addSegmentationNode("Unsmoothed", nullptr);
  QVERIFY(
    std::atof(unsmoothed->GetSegmentation()->GetConverter()->GetConversionParameter("Smoothing factor").c_str()) < 0.0);

  // Start-up completion pushes the stored values even when nothing changed.
  logic->SetDefaultSurfaceSmoothingEnabled(true);
  logic->SetDefaultOverwriteMode(vtkKSDLSegmentEditorNode::OverwriteAllSegments);
  emit app()->startupCompleted();
  QVERIFY(!logic->GetDefaultSurfaceSmoothingEnabled());
  QCOMPARE(logic->GetDefaultOverwriteMode(), int(vtkKSDLSegmentEditorNode::OverwriteNone));

  // Both widgets return to their defaults. This also tests the push in the other direction, and it
  // leaves the logic as later tests expect it.
  smoothing->setChecked(true);
  overwrite->setCurrentIndex(0);
  QVERIFY(logic->GetDefaultSurfaceSmoothingEnabled());
  vtkKSDLSegmentationNode* smoothed = addSegmentationNode("Smoothed", nullptr);
  QVERIFY(
    std::atof(smoothed->GetSegmentation()->GetConverter()->GetConversionParameter("Smoothing factor").c_str()) > 0.0);
  QCOMPARE(logic->GetDefaultOverwriteMode(), int(vtkKSDLSegmentEditorNode::OverwriteAllSegments));

  // A panel without a logic stores but pushes nothing.
  qTarnelSegmentationsSettingsPanel lone;
  QVERIFY(!lone.segmentationsLogic());
  lone.setDefaultOverwriteMode("OverwriteVisibleSegments");
  // The module's logic keeps the mode set just before. Had the lone panel reached it by some other
  // way, it would hold OverwriteVisibleSegments.
  QCOMPARE(logic->GetDefaultOverwriteMode(), int(vtkKSDLSegmentEditorNode::OverwriteAllSegments));
}

void qTarnelSegmentationsModuleTest::settingsPanelTerminologyText()
{
  qTarnelSegmentationsSettingsPanel* panel =
    qobject_cast<qTarnelSegmentationsSettingsPanel*>(app()->settingsDialog()->panel("Segmentations"));
  QPushButton* button = panel->findChild<QPushButton*>("EditDefaultTerminologyEntryPushButton");
  // The spy counts emissions of the change signal. Setting the entry from code must not emit it,
  // as the zero expected below shows, so whoever calls the setter is not notified of their own
  // change.
  QSignalSpy changed(panel, SIGNAL(defaultTerminologyEntryChanged(QString)));
  const QString entry = "Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|"
                        "10200004:SCT:Liver|::|Anatomic codes|::|::";
  panel->setDefaultTerminologyEntry(entry);
  QCOMPARE(panel->defaultTerminologyEntry(), entry);
  // The label is joined from the meanings, the third part of the code triples:
  // "123037004:SCT:Anatomical Structure" and "10200004:SCT:Liver" give "Anatomical
  // Structure/Liver".
  QCOMPARE(button->text(), QString("Anatomical Structure/Liver"));
  QCOMPARE(changed.count(), 0);
  // A category without a meaning shows a question mark.
  panel->setDefaultTerminologyEntry("Segmentation category and type - General anatomy|123037004:SCT:|"
                                    "10200004:SCT:Liver|::|Anatomic codes|::|::");
  QCOMPARE(button->text(), QString("?/Liver"));
  panel->setDefaultTerminologyEntry("not an entry");
  // Text that cannot be parsed as an entry is shown like an empty one, so the button never
  // displays a half-read name.
  QCOMPARE(button->text(), QString("(set)"));
  panel->setDefaultTerminologyEntry(QString());
  QCOMPARE(button->text(), QString("(set)"));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::hiddenSegmentationLogsNothing()
{
  // A segmentation hidden from editors (an effect's preview) is made, shown,
  // given segments, changed and removed as the preview effects do: it has
  // no item in the data tree, by design, and nothing is logged about it.
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  QVERIFY(tree);
  {
    // The Recorder is in place before the node is made and goes at the end of this block, so it
    // covers the whole life of the preview and nothing of the ordinary segmentation below.
    Recorder recorder;
    // CreateNodeByClass() returns a reference that the caller owns, and Take() adopts it without
    // adding a second one, which would leak the node.
    vtkSmartPointer<vtkKSDLNode> created =
      vtkSmartPointer<vtkKSDLNode>::Take(scene()->CreateNodeByClass("vtkKSDLSegmentationNode"));
    created->SetName("Segmentation preview");
    // The flag is set while the node is still outside the scene. Adding a node is when the tree
    // decides whether to give it an item, so hiding it afterwards would come too late; that is why
    // the node is not made and added in a single call.
    created->SetHideFromEditors(1);
    created->SetSaveWithScene(0);
    vtkKSDLSegmentationNode* preview = vtkKSDLSegmentationNode::SafeDownCast(scene()->AddNode(created));
    QVERIFY(preview);
    preview->CreateDefaultDisplayNodes();
    vtkSmartPointer<vtkOrientedImageData> labels = boxLabelmap(2, 5, 2, 5, 1, 3);
    vtkNew<vtkSegment> segment;
    segment->SetName("tumor");
    segment->AddRepresentation(vtkSegmentationConverter::GetBinaryLabelmapRepresentationName(), labels);
    QVERIFY(preview->GetSegmentation()->AddSegment(segment, "tumor"));
    preview->GetSegmentation()->GetSegment("tumor")->SetColor(0.2, 0.4, 0.6);
    preview->GetDisplayNode()->SetOpacity(0.5);
    preview->GetSegmentation()->RemoveAllSegments();
    // This is checked while the preview is still in the scene and has had a segment added and
    // removed, so none of those events may have created an item in passing.
    QCOMPARE(tree->GetItemByDataNode(preview), vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
    scene()->RemoveNode(preview);
    // Comparing with an empty list, rather than testing for emptiness, lets a failure report show
    // what was logged. The node is removed just before, so messages about its removal count too.
    QCOMPARE(Recorder::messages(), QStringList());
  }
  // A segmentation the data tree lists still gets its segments' items.
  vtkKSDLSegmentationNode* shown = addSegmentationNode("Shown", &fillNestedBoxes);
  const vtkIdType item = tree->GetItemByDataNode(shown);
  QVERIFY(item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  QCOMPARE(tree->GetNumberOfItemChildren(item), 2);
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::subjectHierarchyFollowsSegments()
{
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  QVERIFY(tree);
  vtkKSDLSegmentationNode* node = addSegmentationNode("Tree", &fillNestedBoxes);
  const vtkIdType item = tree->GetItemByDataNode(node);
  QVERIFY(item != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  QCOMPARE(QString::fromStdString(tree->GetItemOwnerPluginName(item)), QString("Segmentations"));
  // Each child is turned into "name=segmentID" in tree order, so one comparison checks the names,
  // the links to the segments and the order at once.
  auto segmentItems = [&]() {
    std::vector<vtkIdType> children;
    tree->GetItemChildren(item, children);
    QStringList names;
    for (vtkIdType child : children)
    {
      names << QString::fromStdString(tree->GetItemName(child)) + "=" +
                 QString::fromStdString(tree->GetItemAttribute(child, "segmentID"));
    }
    return names;
  };
  QCOMPARE(segmentItems(), QStringList() << "outer=Outer"
                                         << "inner=Inner");
  qTarnelSubjectHierarchySegmentationsPlugin* plugin = qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"));
  // The plugin finds the item for a segment through the node and the segment ID, so the result
  // does not depend on the segment's name.
  const vtkIdType outerItem = plugin->segmentItem(node, "Outer");
  QCOMPARE(QString::fromStdString(tree->GetItemOwnerPluginName(outerItem)), QString("Segments"));
  // Segment items are virtual: they have no node of their own.
  QCOMPARE(tree->GetItemLevel(outerItem), std::string("VirtualBranch"));
  QVERIFY(!tree->GetItemDataNode(outerItem));

  vtkSegmentation* segmentation = node->GetSegmentation();
  segmentation->AddEmptySegment("Third", "third");
  QCOMPARE(segmentItems(), QStringList() << "outer=Outer"
                                         << "inner=Inner"
                                         << "third=Third");
  // Only the name changes. The ID stays "Inner", and the tree has to update the existing item
  // instead of adding one.
  segmentation->GetSegment("Inner")->SetName("core");
  QCOMPARE(segmentItems(), QStringList() << "outer=Outer"
                                         << "core=Inner"
                                         << "third=Third");
  segmentation->SetSegmentIndex("Third", 0);
  QCOMPARE(segmentItems(), QStringList() << "third=Third"
                                         << "outer=Outer"
                                         << "core=Inner");
  // The item has to go with its segment, and the remaining two must keep their order.
  segmentation->RemoveSegment("Outer");
  QCOMPARE(segmentItems(), QStringList() << "third=Third"
                                         << "core=Inner");
  // A segment added in front of the first, or between two, gets its item
  // made in that place: the children are not reordered afterwards.
  int reorders = 0;
  vtkNew<vtkCallbackCommand> reorderCounter;
  // The counter is a local variable that the observer reaches through its address, so the observer
  // is taken off the tree as soon as the insertions are done. The callback captures nothing, which
  // lets it be passed as a plain function.
  reorderCounter->SetClientData(&reorders);
  reorderCounter->SetCallback(
    [](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  tree->AddObserver(vtkKSDLSubjectHierarchyNode::SubjectHierarchyItemChildrenReorderedEvent, reorderCounter);
  vtkNew<vtkSegment> front;
  front->SetName("front");
  // The third argument is the ID of the segment that the new one is placed in front of, here the
  // current first one.
  QVERIFY(segmentation->AddSegment(front, "Front", "Third"));
  QCOMPARE(segmentItems(), QStringList() << "front=Front"
                                         << "third=Third"
                                         << "core=Inner");
  vtkNew<vtkSegment> between;
  between->SetName("between");
  QVERIFY(segmentation->AddSegment(between, "Between", "Inner"));
  QCOMPARE(segmentItems(), QStringList() << "front=Front"
                                         << "third=Third"
                                         << "between=Between"
                                         << "core=Inner");
  tree->RemoveObserver(reorderCounter);
  QCOMPARE(reorders, 0);
  QCOMPARE(tree->GetItemLevel(plugin->segmentItem(node, "Front")), std::string("VirtualBranch"));

  // Removing the segmentation takes its segment items and keeps nothing (the node is held here so that the
  // tree can still be asked about it once the scene has let it go).
  vtkSmartPointer<vtkKSDLSegmentationNode> removed = node;
  scene()->RemoveNode(node);
  QCOMPARE(tree->GetItemByDataNode(node), vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);
  std::vector<vtkIdType> all;
  // The last argument makes the listing include all levels. An item that lost its parent and moved
  // elsewhere in the tree would therefore still be found, by the segment attribute it carries.
  tree->GetItemChildren(tree->GetSceneItemID(), all, true);
  for (vtkIdType child : all)
  {
    QVERIFY2(!tree->HasItemAttribute(child, "segmentID"), tree->GetItemName(child).c_str());
  }
}

void qTarnelSegmentationsModuleTest::subjectHierarchyEditsSegments()
{
  vtkKSDLSubjectHierarchyNode* tree = vtkKSDLSubjectHierarchyNode::GetSubjectHierarchyNode(scene());
  vtkKSDLSegmentationNode* node = addSegmentationNode("Edited", &fillNestedBoxes);
  qTarnelSubjectHierarchySegmentationsPlugin* plugin = qobject_cast<qTarnelSubjectHierarchySegmentationsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segmentations"));
  qTarnelSubjectHierarchySegmentsPlugin* segments = qobject_cast<qTarnelSubjectHierarchySegmentsPlugin*>(
    qTarnelSubjectHierarchyPluginHandler::instance()->pluginByName("Segments"));
  const vtkIdType innerItem = plugin->segmentItem(node, "Inner");
  QVERIFY(innerItem != vtkKSDLSubjectHierarchyNode::INVALID_ITEM_ID);

  // Renamed in the tree: the segment is renamed.
  tree->SetItemName(innerItem, "nucleus");
  QCOMPARE(QString(node->GetSegmentation()->GetSegment("Inner")->GetName()), QString("nucleus"));

  // Visibility and colour of a segment item are the segment's.
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  QCOMPARE(segments->getDisplayVisibility(innerItem), 1);
  // The change is checked both on the display node and through the plugin, so the plugin has to
  // write to the segment's visibility rather than keep a value of its own.
  segments->setDisplayVisibility(innerItem, 0);
  QVERIFY(!display->GetSegmentVisibility("Inner"));
  QCOMPARE(segments->getDisplayVisibility(innerItem), 0);
  segments->setDisplayVisibility(innerItem, 1);
  QVERIFY(display->GetSegmentVisibility("Inner"));
  qTarnelTerminologyMetadata metadata;
  segments->setDisplayColor(innerItem, QColor(255, 0, 0), metadata);
  // The plugin works with colours of 0 to 255 and the segment with 0 to 1: 255 becomes 1.0 and is
  // turned back into 255 on reading.
  QCOMPARE(node->GetSegmentation()->GetSegment("Inner")->GetColor()[0], 1.0);
  QCOMPARE(segments->getDisplayColor(innerItem, metadata), QColor(255, 0, 0));

  // Moved in the tree: the segments follow the new order.
  vtkNew<vtkIdList> order;
  // The list names the children in their new order, the inner one first; until now the outer one
  // was. Both are given so that the order is complete.
  order->InsertNextId(innerItem);
  order->InsertNextId(plugin->segmentItem(node, "Outer"));
  QVERIFY(tree->ReorderItemChildren(tree->GetItemByDataNode(node), order));
  std::vector<std::string> ids;
  node->GetSegmentation()->GetSegmentIDs(ids);
  QCOMPARE(ids, std::vector<std::string>({ "Inner", "Outer" }));

  // Deleted in the tree: the segment goes.
  QVERIFY(tree->RemoveItem(innerItem, true, true));
  QVERIFY(!node->GetSegmentation()->GetSegment("Inner"));
  QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 1);
  // Removing the item of one segment may take that segment only. The segmentation node and its
  // other segment have to stay.
  QVERIFY(scene()->IsNodePresent(node));
}

//-----------------------------------------------------------------------------
void qTarnelSegmentationsModuleTest::displayableManager3D()
{
  vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(scene()->AddNewNodeByClass("vtkKSDLViewNode", "View1"));
  QVERIFY(viewNode);
  vtkNew<vtkRenderer> renderer;
  vtkNew<vtkKSDLDisplayableManagerGroup> group;
  // The group builds its managers from what is registered with the factory, so the module must
  // have registered its 3D manager before this point.
  QVERIFY(group->Initialize(vtkKSDLThreeDViewDisplayableManagerFactory::GetInstance(), renderer));
  group->SetKSDLDisplayableNode(viewNode);
  vtkKSDLSegmentationsDisplayableManager3D* manager = vtkKSDLSegmentationsDisplayableManager3D::SafeDownCast(
    group->GetDisplayableManagerByClassName("vtkKSDLSegmentationsDisplayableManager3D"));
  QVERIFY(manager);

  // Labelmaps only: nothing is drawn until closed surfaces exist.
  vtkKSDLSegmentationNode* node = addSegmentationNode("Drawn", &fillNestedBoxes);
  vtkKSDLSegmentationDisplayNode* display = vtkKSDLSegmentationDisplayNode::SafeDownCast(node->GetDisplayNode());
  // Each change below is followed by a direct update, so the test does not depend on when a view
  // would process it by itself.
  manager->UpdateFromKSDL();
  QCOMPARE(manager->GetNumberOfActors(), 0);
  // The conversion gives both segments a surface, and with it an actor each. Nothing else about
  // the node changes between the counts of 0 and 2.
  QVERIFY(node->GetSegmentation()->CreateRepresentation("Closed surface"));
  manager->UpdateFromKSDL();
  QCOMPARE(manager->GetNumberOfActors(), 2);
  // Actors are looked up by display node and segment, because one segmentation can have several
  // display nodes that draw it differently.
  vtkActor* outer = manager->GetSegmentActor(display->GetID(), "Outer");
  QVERIFY(outer);
  QVERIFY(renderer->GetActors()->IsItemPresent(outer));
  QCOMPARE(outer->GetProperty()->GetColor()[0], 0.9);

  display->SetOpacity(0.5);
  display->SetSegmentOpacity3D("Outer", 0.4);
  manager->UpdateFromKSDL();
  // The segmentation's opacity and the segment's own are multiplied: 0.5 x 0.4 = 0.2 for the outer
  // one, and 0.5 x 1.0 = 0.5 for the inner one, which keeps its default.
  QVERIFY(std::fabs(manager->GetSegmentActor(display->GetID(), "Outer")->GetProperty()->GetOpacity() - 0.2) < 1e-9);
  QVERIFY(std::fabs(manager->GetSegmentActor(display->GetID(), "Inner")->GetProperty()->GetOpacity() - 0.5) < 1e-9);

  vtkKSDLSegmentationDisplayNode::SegmentDisplayProperties properties;
  // The current properties are fetched first so that setting them back changes the override colour
  // alone. The segment's own blue is 0.2, so the 1.0 expected below can only come from the
  // override.
  display->GetSegmentDisplayProperties("Inner", properties);
  properties.OverrideColor[0] = 0.0;
  properties.OverrideColor[1] = 0.0;
  properties.OverrideColor[2] = 1.0;
  display->SetSegmentDisplayProperties("Inner", properties);
  manager->UpdateFromKSDL();
  QCOMPARE(manager->GetSegmentActor(display->GetID(), "Inner")->GetProperty()->GetColor()[2], 1.0);

  display->SetSegmentVisibility("Inner", false);
  manager->UpdateFromKSDL();
  // A hidden segment has no actor at all, rather than one that is switched off, so the count
  // follows what is visible.
  QVERIFY(!manager->GetSegmentActor(display->GetID(), "Inner"));
  QCOMPARE(manager->GetNumberOfActors(), 1);
  display->SetVisibility3D(0);
  manager->UpdateFromKSDL();
  QCOMPARE(manager->GetNumberOfActors(), 0);
  // The renderer is checked as well as the manager: an actor that the manager forgot but did not
  // remove would go on being drawn.
  QCOMPARE(renderer->GetActors()->GetNumberOfItems(), 0);
  display->SetVisibility3D(1);
  manager->UpdateFromKSDL();
  // One actor comes back and not two, because hiding the inner segment is a setting of its own
  // that outlasts the switch for the whole segmentation.
  QCOMPARE(manager->GetNumberOfActors(), 1);

  // Shown only in another view: not drawn here.
  display->AddViewNodeID("vtkKSDLViewNodeOther");
  manager->UpdateFromKSDL();
  QCOMPARE(manager->GetNumberOfActors(), 0);
  // Lifting the restriction to the other view would let the outer segment be drawn again, so the
  // zero below has to come from the removal of the node.
  display->RemoveAllViewNodeIDs();
  scene()->RemoveNode(node);
  manager->UpdateFromKSDL();
  QCOMPARE(manager->GetNumberOfActors(), 0);
  // The view node is let go before the group and the renderer are destroyed at the end of the
  // function.
  group->SetKSDLDisplayableNode(nullptr);
}

//-----------------------------------------------------------------------------
int main(int argc, char* argv[])
{
  // Declared first, this folder is destroyed last, after the application that keeps its settings
  // and caches in it. The environment is changed before the application exists, so the run neither
  // reads nor alters the user's own settings.
  QTemporaryDir home;
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  // The modules are searched for below the application's home folder. The build passes in the path
  // of a prepared one as a macro.
  qputenv("TARNEL_HOME", TARNEL_SEGMENTATIONS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelSegmentationsTest");
  QCoreApplication::setApplicationName("TarnelSegmentationsTest");
  // This has to run before the application object below is constructed, as its name says.
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelSegmentationsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets its own fixed arguments, while those of the command line go to Qt Test.
  // Qt keeps a reference to the count and uses the array for as long as the application lives, so
  // both are variables here; the strings are arrays because they must be writable.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the test object, with its temporary folder, while the application
    // still exists.
    qTarnelSegmentationsModuleTest tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  // qExec() returns 0 when the tests pass and a non-zero value otherwise, which becomes the exit
  // code that the test runner sees.
  return status;
}

#include "qTarnelSegmentationsModuleTest.moc"
