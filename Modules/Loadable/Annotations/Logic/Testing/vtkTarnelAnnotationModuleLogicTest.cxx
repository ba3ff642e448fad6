// Tests of the annotations logic: snapshot nodes created, changed and read
// back by node ID, and the annotation node classes registered with its scene.

#include <vtkTarnelAnnotationModuleLogic.h>

#include <vtkKSDLAnnotationSnapshotNode.h>

#include <vtkKSDLScene.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>

#include <QTest>

namespace
{
// Makes a one-slice image with three bytes per pixel, all set to the same value, so that a single
// byte is enough to tell which image a node holds. A 10 x 8 image fills 240 bytes.
vtkSmartPointer<vtkImageData> MakeImage(int width, int height, unsigned char value)
{
  vtkSmartPointer<vtkImageData> image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(width, height, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  unsigned char* pixels = static_cast<unsigned char*>(image->GetScalarPointer());
  std::fill(pixels, pixels + width * height * 3, value);
  return image;
}

// Gives -1 for a missing image, which no unsigned byte can equal, so a comparison fails cleanly
// instead of reading through null.
int FirstValue(vtkImageData* image)
{
  return image ? static_cast<unsigned char*>(image->GetScalarPointer())[0] : -1;
}
} // namespace

// Each private slot is a test that builds its own scene and logic, so no test depends on another.
// A slot ending in _data supplies the rows for the slot of the same name, which runs once per row.
class vtkTarnelAnnotationModuleLogicTest : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void registersTheNodeClasses();
  void createNames_data();
  void createNames();
  void createStoresEverything();
  void modifyChangesTheNode();
  void unknownIdentifiers_data();
  void unknownIdentifiers();
  void withoutSceneNothingIsMade();
};

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::registersTheNodeClasses()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelAnnotationModuleLogic> logic;
  // Setting the scene is what registers the classes; the test does not call RegisterNodeClasses
  // itself.
  logic->SetKSDLScene(scene);
  for (const char* className :
    { "vtkKSDLAnnotationNode", "vtkKSDLAnnotationDisplayNode", "vtkKSDLAnnotationStorageNode",
      "vtkKSDLAnnotationHierarchyNode", "vtkKSDLAnnotationSnapshotNode", "vtkKSDLAnnotationSnapshotStorageNode" })
  {
    // The class name is passed as the message, so a failure tells which class of the loop is
    // absent.
    QVERIFY2(scene->IsNodeClassRegistered(className), className);
  }
  // A second logic on the same scene registers nothing twice.
  vtkNew<vtkTarnelAnnotationModuleLogic> second;
  second->SetKSDLScene(scene);
  QVERIFY(scene->CreateNodeByClass("vtkKSDLAnnotationSnapshotNode"));
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::createNames_data()
{
  QTest::addColumn<QStringList>("existing");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("expected");
  QTest::newRow("given name") << QStringList() << "Before surgery"
                              << "Before surgery";
  QTest::newRow("empty name") << QStringList() << ""
                              << "Screenshot";
  // Only the default name is made unique: with "Screenshot" taken, the next free variant is
  // "Screenshot_1".
  QTest::newRow("empty name, one taken") << (QStringList() << "Screenshot") << ""
                                         << "Screenshot_1";
  // A name given by the caller may occur twice in the scene, since nodes are told apart by ID.
  QTest::newRow("given name taken: kept") << (QStringList() << "Shot") << "Shot"
                                          << "Shot";
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::createNames()
{
  QFETCH(QStringList, existing);
  QFETCH(QString, name);
  QFETCH(QString, expected);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelAnnotationModuleLogic> logic;
  logic->SetKSDLScene(scene);
  for (const QString& taken : existing)
  {
    // The names are taken by real snapshots, made through the same method that is tested below.
    logic->CreateSnapShot(taken.toUtf8().constData(), "", 4, 1.0, nullptr);
  }
  const std::string id = logic->CreateSnapShot(name.toUtf8().constData(), "", 4, 1.0, nullptr);
  QVERIFY(!id.empty());
  vtkKSDLNode* node = scene->GetNodeByID(id);
  QVERIFY(node);
  QCOMPARE(QString::fromUtf8(node->GetName()), expected);
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::createStoresEverything()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelAnnotationModuleLogic> logic;
  logic->SetKSDLScene(scene);
  vtkSmartPointer<vtkImageData> image = MakeImage(10, 8, 77);
  // Every value differs from what the getters return for an unknown ID (empty text, -1, 1.0 and
  // null), so a failed lookup cannot pass for a stored value.
  const std::string id = logic->CreateSnapShot("Axial", "The red view", 1, 2.0, image);
  vtkKSDLAnnotationSnapshotNode* node = logic->GetSnapShotNode(id.c_str());
  QVERIFY(node);
  QCOMPARE(node->GetScene(), scene.GetPointer());
  QCOMPARE(QString::fromStdString(logic->GetSnapShotDescription(id.c_str())), QString("The red view"));
  QCOMPARE(logic->GetSnapShotScreenshotType(id.c_str()), 1);
  QCOMPARE(logic->GetSnapShotScaleFactor(id.c_str()), 2.0);
  vtkImageData* stored = logic->GetSnapShotScreenshot(id.c_str());
  QVERIFY(stored);
  // A different pointer with the same size and pixels shows that the node holds a copy, so the
  // caller may change or release its own image afterwards.
  QVERIFY(stored != image.GetPointer());
  int dims[3];
  stored->GetDimensions(dims);
  QCOMPARE(dims[0], 10);
  QCOMPARE(dims[1], 8);
  QCOMPARE(FirstValue(stored), 77);
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::modifyChangesTheNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelAnnotationModuleLogic> logic;
  logic->SetKSDLScene(scene);
  const std::string id = logic->CreateSnapShot("First", "one", 4, 1.0, MakeImage(4, 4, 10));
  // Each argument differs from the value given at creation, so a setter left out of ModifySnapShot
  // would show up in the comparisons below.
  QVERIFY(logic->ModifySnapShot(id, "Renamed", "two", 3, 1.5, MakeImage(6, 6, 20)));
  vtkKSDLAnnotationSnapshotNode* node = logic->GetSnapShotNode(id.c_str());
  QCOMPARE(QString(node->GetName()), QString("Renamed"));
  QCOMPARE(QString(node->GetSnapshotDescription()), QString("two"));
  QCOMPARE(node->GetScreenShotType(), 3);
  QCOMPARE(node->GetScaleFactor(), 1.5);
  QCOMPARE(FirstValue(node->GetScreenShot()), 20);
  // No image given: the stored one stays; the number of snapshots too.
  QVERIFY(logic->ModifySnapShot(id, "Renamed", "three", 3, 1.5, nullptr));
  // The image stays at 20 while the description moves on to "three": a null image means no change,
  // but the other values are still applied.
  QCOMPARE(FirstValue(node->GetScreenShot()), 20);
  QCOMPARE(QString(node->GetSnapshotDescription()), QString("three"));
  std::vector<vtkKSDLNode*> snapshots;
  scene->GetNodesByClass("vtkKSDLAnnotationSnapshotNode", snapshots);
  QCOMPARE(static_cast<int>(snapshots.size()), 1);
  // The same values again leave the node's modified time as it was.
  const vtkMTimeType before = node->GetMTime();
  // The node's own image is passed back, which ModifySnapShot recognises by its pointer and does
  // not set again. The other setters must also leave the modified time alone when the value is
  // equal.
  QVERIFY(logic->ModifySnapShot(id, "Renamed", "three", 3, 1.5, node->GetScreenShot()));
  QCOMPARE(node->GetMTime(), before);
  // An identifier of another kind of node is refused.
  vtkKSDLNode* other = scene->AddNewNodeByClass("vtkKSDLAnnotationNode", "Note");
  // The ID does exist in the scene, so the refusal comes from the cast to the snapshot class and
  // not from the lookup.
  QVERIFY(!logic->ModifySnapShot(other->GetID(), "x", "y", 1, 1.0, nullptr));
  QCOMPARE(QString(other->GetName()), QString("Note"));
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::unknownIdentifiers_data()
{
  QTest::addColumn<QString>("id");
  QTest::newRow("not in the scene") << "vtkKSDLAnnotationSnapshotNode99";
  QTest::newRow("empty") << "";
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::unknownIdentifiers()
{
  QFETCH(QString, id);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelAnnotationModuleLogic> logic;
  logic->SetKSDLScene(scene);
  // A snapshot is present with type 2 and scale factor 3.0, so a lookup that wrongly fell back to
  // some existing node would not give the defaults expected below.
  logic->CreateSnapShot("Present", "here", 2, 3.0, MakeImage(2, 2, 1));
  const QByteArray key = id.toUtf8();
  QCOMPARE(QString::fromStdString(logic->GetSnapShotDescription(key.constData())), QString());
  QCOMPARE(logic->GetSnapShotScreenshotType(key.constData()), -1);
  QCOMPARE(logic->GetSnapShotScaleFactor(key.constData()), 1.0);
  QVERIFY(!logic->GetSnapShotScreenshot(key.constData()));
  // A null ID is tested apart from the rows, because a QString column turned into a key gives a
  // valid pointer even when it is empty.
  QVERIFY(!logic->GetSnapShotScreenshot(nullptr));
  // Modifying an unknown ID must report false and not create a node in its place.
  QVERIFY(!logic->ModifySnapShot(key.toStdString(), "n", "d", 1, 1.0, nullptr));
}

//-----------------------------------------------------------------------------
void vtkTarnelAnnotationModuleLogicTest::withoutSceneNothingIsMade()
{
  vtkNew<vtkTarnelAnnotationModuleLogic> logic;
  // The empty ID is the only sign of failure that the caller gets from the return value.
  QVERIFY(logic->CreateSnapShot("n", "d", 4, 1.0, nullptr).empty());
}

// This main makes no QApplication, which is enough here because the tests use no widgets or event
// loop.
QTEST_APPLESS_MAIN(vtkTarnelAnnotationModuleLogicTest)
#include "vtkTarnelAnnotationModuleLogicTest.moc"
