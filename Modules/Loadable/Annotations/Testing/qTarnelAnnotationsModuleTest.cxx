// Tests of the Annotations module in a running application (testing mode,
// Python off): the module loaded after the Subject Hierarchy module, hidden
// and without panel, the screenshot command of the application opening its
// snapshot dialog, snapshots created and edited through the dialog, and the
// writer that saves their images.

#include <qTarnelAnnotationModuleSnapShotDialog.h>
#include <qTarnelAnnotationsModule.h>

#include <vtkTarnelAnnotationModuleLogic.h>

#include <vtkKSDLAnnotationSnapshotNode.h>

#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelFileWriter.h>
#include <qTarnelIOManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLWidget.h>

#include <vtkKSDLScene.h>

#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// All tests share one application, its scene and the module's single dialog. initTestCase runs
// once before them, and cleanup runs after every test and every data row. The tests run in the
// order declared here, which matters for screenshotCommandOpensOneDialog: it expects that no
// dialog exists yet, so tests that open one must come after it.
class qTarnelAnnotationsModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void moduleDescription();
  void screenshotCommandOpensOneDialog();
  void proposedName_data();
  void proposedName();
  void acceptCreatesASnapshot();
  void cancelStoresNothing();
  void loadNodeAndAcceptModifies();
  void showingASnapshotLeavesIt();
  void loadNodeTypeOutOfRange_data();
  void loadNodeTypeOutOfRange();
  void loadNodeNotInScene();
  void refusedLogicAndNode();
  void writerSavesTheImage();
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// Null when the module is absent or of another class. initTestCase checks this once, and the tests
// then use the result without a check.
qTarnelAnnotationsModule* annotationsModule()
{
  return qobject_cast<qTarnelAnnotationsModule*>(app()->moduleManager()->module("Annotations"));
}

// Needs a loaded module, because the module pointer is used directly; initTestCase therefore
// checks the module before it asks for the logic.
vtkTarnelAnnotationModuleLogic* annotationsLogic()
{
  return vtkTarnelAnnotationModuleLogic::SafeDownCast(annotationsModule()->logic());
}

/// The module's dialog (made by showScreenshotDialog; no main window here,
/// so it is a top-level widget).
QList<qTarnelAnnotationModuleSnapShotDialog*> dialogs()
{
  QList<qTarnelAnnotationModuleSnapShotDialog*> found;
  // Hidden widgets are listed as well, so a dialog that was closed with reject() or accept() is
  // still found.
  for (QWidget* widget : QApplication::topLevelWidgets())
  {
    if (qTarnelAnnotationModuleSnapShotDialog* dialog = qobject_cast<qTarnelAnnotationModuleSnapShotDialog*>(widget))
    {
      found << dialog;
    }
  }
  return found;
}

// Opens the dialog the way a user would, which also resets it for a new capture. Values that a
// test wants in the dialog must be set after this call.
qTarnelAnnotationModuleSnapShotDialog* openedDialog()
{
  annotationsModule()->showScreenshotDialog();
  return dialogs().isEmpty() ? nullptr : dialogs().first();
}

// All bytes hold the same value, so the tests can identify an image by its first byte and its
// width.
vtkSmartPointer<vtkImageData> makeImage(int width, int height, unsigned char value)
{
  vtkSmartPointer<vtkImageData> image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(width, height, 1);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  unsigned char* pixels = static_cast<unsigned char*>(image->GetScalarPointer());
  std::fill(pixels, pixels + width * height * 3, value);
  return image;
}

// Lists the snapshot nodes now in the application's scene. The pointers belong to the scene and
// must not be used after it is cleared.
std::vector<vtkKSDLNode*> snapshots()
{
  std::vector<vtkKSDLNode*> nodes;
  app()->ksdlScene()->GetNodesByClass("vtkKSDLAnnotationSnapshotNode", nodes);
  return nodes;
}
} // namespace

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The factory and the search paths have to be in place before registerModules looks for modules;
  // instantiating and loading then work on what was registered.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // Annotations names this module as its dependency, so it has to be loaded too.
  QVERIFY(app()->moduleManager()->module("SubjectHierarchy"));
  QVERIFY(annotationsModule());
  QVERIFY(annotationsLogic());
  // The tests look at the application's scene directly, so the logic must work on that same scene.
  QCOMPARE(annotationsLogic()->GetKSDLScene(), app()->ksdlScene());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::cleanup()
{
  for (qTarnelAnnotationModuleSnapShotDialog* dialog : dialogs())
  {
    // Closes the dialog without storing anything. This also covers a test that stopped at a failed
    // check with its dialog still open.
    dialog->reject();
  }
  // An empty scene makes the next proposed name "Screenshot" again and keeps the snapshot counts
  // of the tests independent.
  app()->ksdlScene()->Clear();
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::moduleDescription()
{
  qTarnelAnnotationsModule* module = annotationsModule();
  QCOMPARE(module->name(), QString("Annotations"));
  QCOMPARE(module->title(), QString("Annotations"));
  QCOMPARE(module->categories(), QStringList() << "Legacy");
  QCOMPARE(module->dependencies(), QStringList() << "SubjectHierarchy");
  QCOMPARE(module->contributors().size(), 5);
  QVERIFY(module->helpText().contains("Markups"));
  QVERIFY(module->acknowledgementText().startsWith("<img src=':/Logos/AnnotationsLogo.png'>"));
  // The comparison is exact in content and order. The two snapshot classes are not in this list,
  // although the logic registers them with the scene.
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLAnnotationNode"
                                                        << "vtkKSDLAnnotationDisplayNode"
                                                        << "vtkKSDLAnnotationStorageNode"
                                                        << "vtkKSDLAnnotationHierarchyNode");
  QVERIFY(!module->icon().isNull());
  // No panel: the module is hidden and has no widget representation.
  QVERIFY(module->isHidden());
  QVERIFY(!module->widgetRepresentation());
  // Scenes read into the application's scene know the annotation classes.
  QVERIFY(app()->ksdlScene()->IsNodeClassRegistered("vtkKSDLAnnotationSnapshotNode"));
  QVERIFY(app()->ksdlScene()->IsNodeClassRegistered("vtkKSDLAnnotationHierarchyNode"));
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::screenshotCommandOpensOneDialog()
{
  // Since closed dialogs are found as well, this means that none has been made so far, not just
  // that none is visible.
  QVERIFY(dialogs().isEmpty());
  // The application's screenshot command reaches the module by name.
  app()->ioManager()->openScreenshotDialog();
  QCOMPARE(dialogs().size(), 1);
  qTarnelAnnotationModuleSnapShotDialog* dialog = dialogs().first();
  QVERIFY(dialog->isVisible());
  QCOMPARE(dialog->windowTitle(), QString("Annotation Screenshot"));
  QCOMPARE(dialog->windowModality(), Qt::WindowModal);
  QCOMPARE(dialog->logic(), annotationsLogic());
  // A second call reuses the dialog and resets it.
  dialog->setNameEdit("Edited");
  // Leaves the dialog as if it were editing a stored snapshot. If this ID survived the next
  // opening, a new capture would be taken for a change to that node.
  dialog->setData(QVariant(QString("vtkKSDLAnnotationSnapshotNode1")));
  dialog->reject();
  annotationsModule()->showScreenshotDialog();
  QCOMPARE(dialogs().size(), 1);
  // The same pointer shows that the dialog was reused and not replaced by a second one.
  QCOMPARE(dialogs().first(), dialog);
  // "Edited" is gone, and since the scene holds no nodes the plain default name is free.
  QCOMPARE(dialog->nameEdit(), QString("Screenshot"));
  QVERIFY(!dialog->data().isValid());
  QVERIFY(dialog->isVisible());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::proposedName_data()
{
  QTest::addColumn<QStringList>("existing");
  QTest::addColumn<QString>("expected");
  QTest::newRow("none") << QStringList() << "Screenshot";
  // Only an exact match counts as taken, so a longer name with the same beginning leaves
  // "Screenshot" free.
  QTest::newRow("another name") << (QStringList() << "Screenshot of the head") << "Screenshot";
  QTest::newRow("one Screenshot") << (QStringList() << "Screenshot") << "Screenshot_1";
  // With both "Screenshot" and "Screenshot_1" in the scene, the number goes on to 2.
  QTest::newRow("two") << (QStringList() << "Screenshot"
                                         << "Screenshot_1")
                       << "Screenshot_2";
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::proposedName()
{
  QFETCH(QStringList, existing);
  QFETCH(QString, expected);
  for (const QString& name : existing)
  {
    // any node with that name counts, not only snapshots
    app()->ksdlScene()->AddNewNodeByClass("vtkKSDLAnnotationNode", name.toStdString());
  }
  // The nodes have to be added first, because the name is proposed when the dialog is opened.
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  QVERIFY(dialog);
  QCOMPARE(dialog->nameEdit(), expected);
  // The whole proposal is selected, so typing replaces it at once.
  QCOMPARE(dialog->findChild<QLineEdit*>("nameEdit")->selectedText(), expected);
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::acceptCreatesASnapshot()
{
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  QVERIFY(dialog);
  // Invalid data marks a new capture; loadNodeAndAcceptModifies covers the case where it holds a
  // node ID.
  QVERIFY(!dialog->data().isValid());
  // The name has a character outside ASCII and the description a line break, so the test also
  // covers the way through UTF-8 strings into the node.
  dialog->setNameEdit(QString::fromUtf8("Tumour µ"));
  dialog->setDescription("Axial slice\nat the lesion");
  dialog->setWidgetType(qKSDLScreenShotDialog::Red);
  dialog->setScaleFactor(2.0);
  vtkSmartPointer<vtkImageData> image = makeImage(12, 9, 200);
  // The image is supplied by the test, so its size and pixels are known whatever the views show.
  dialog->setImageData(image);
  dialog->accept();
  QVERIFY(!dialog->isVisible());
  QCOMPARE(dialog->result(), int(QDialog::Accepted));

  std::vector<vtkKSDLNode*> nodes = snapshots();
  // Exactly one node: accepting must not store the capture twice.
  QCOMPARE(static_cast<int>(nodes.size()), 1);
  vtkKSDLAnnotationSnapshotNode* node = vtkKSDLAnnotationSnapshotNode::SafeDownCast(nodes[0]);
  QCOMPARE(QString::fromUtf8(node->GetName()), QString::fromUtf8("Tumour µ"));
  QCOMPARE(QString::fromUtf8(node->GetSnapshotDescription()), QString("Axial slice\nat the lesion"));
  QCOMPARE(node->GetScreenShotType(), int(qKSDLScreenShotDialog::Red));
  QCOMPARE(node->GetScaleFactor(), 2.0);
  QVERIFY(node->GetScreenShot());
  QCOMPARE(node->GetScreenShot()->GetDimensions()[0], 12);
  QCOMPARE(static_cast<unsigned char*>(node->GetScreenShot()->GetScalarPointer())[0], 200);

  // The next capture is proposed under another name and makes a second node.
  dialog = openedDialog();
  // The stored snapshot is called "Tumour µ", so "Screenshot" is still free. The accept below
  // takes that name, which is why the third opening proposes "Screenshot_1".
  QCOMPARE(dialog->nameEdit(), QString("Screenshot"));
  dialog->setImageData(image);
  dialog->accept();
  QCOMPARE(static_cast<int>(snapshots().size()), 2);
  dialog = openedDialog();
  QCOMPARE(dialog->nameEdit(), QString("Screenshot_1"));
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::cancelStoresNothing()
{
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  dialog->setNameEdit("Not kept");
  dialog->setImageData(makeImage(4, 4, 1));
  // Name and image are both set, so it is the rejection, and not a lack of content, that keeps the
  // scene empty.
  dialog->reject();
  QVERIFY(snapshots().empty());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::loadNodeAndAcceptModifies()
{
  const std::string id = annotationsLogic()->CreateSnapShot("Stored", "old text", 3, 1.5, makeImage(8, 8, 50));
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  // Loading has to follow the opening, because showing the dialog resets it to a new capture.
  dialog->loadNode(id.c_str());
  // The dialog remembers the ID of the loaded node as its data, and this turns the later accept
  // into a change of that node.
  QCOMPARE(dialog->data().toString(), QString::fromStdString(id));
  QCOMPARE(dialog->nameEdit(), QString("Stored"));
  QCOMPARE(dialog->description(), QString("old text"));
  // The stored number 3 is the green slice view.
  QCOMPARE(dialog->widgetType(), qKSDLScreenShotDialog::Green);
  QCOMPARE(dialog->scaleFactor(), 1.5);
  QVERIFY(dialog->imageData());
  QCOMPARE(static_cast<unsigned char*>(dialog->imageData()->GetScalarPointer())[0], 50);
  // The capture controls are off while a snapshot is edited.
  QVERIFY(!dialog->findChild<QRadioButton*>("fullLayoutRadio")->isEnabled());

  dialog->setNameEdit("Renamed");
  dialog->setDescription("new text");
  // Only name and description were edited. The checks below expect the same ID, type 3 and pixel
  // value 50, so what was loaded must come back unchanged.
  dialog->accept();
  std::vector<vtkKSDLNode*> nodes = snapshots();
  QCOMPARE(static_cast<int>(nodes.size()), 1);
  vtkKSDLAnnotationSnapshotNode* node = vtkKSDLAnnotationSnapshotNode::SafeDownCast(nodes[0]);
  QCOMPARE(QString(node->GetID()), QString::fromStdString(id));
  QCOMPARE(QString(node->GetName()), QString("Renamed"));
  QCOMPARE(QString(node->GetSnapshotDescription()), QString("new text"));
  QCOMPARE(node->GetScreenShotType(), 3);
  QCOMPARE(static_cast<unsigned char*>(node->GetScreenShot()->GetScalarPointer())[0], 50);

  // Opening the dialog again starts a new capture.
  dialog = openedDialog();
  QVERIFY(!dialog->data().isValid());
  // The loaded node had switched this control off, so the reset has to switch it on again as well
  // as clear the ID.
  QVERIFY(dialog->findChild<QRadioButton*>("fullLayoutRadio")->isEnabled());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::showingASnapshotLeavesIt()
{
  const std::string id = annotationsLogic()->CreateSnapShot("Shown", "a text", 2, 1.0, makeImage(6, 4, 80));
  vtkKSDLNode* node = app()->ksdlScene()->GetNodeByID(id);
  // VTK raises this number with each modification of the object, so an equal value at the end
  // proves that neither loading the snapshot nor cancelling wrote to the node.
  const vtkMTimeType before = node->GetMTime();
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  dialog->loadNode(id.c_str());
  dialog->reject();
  // A new capture beside it, cancelled, and the dialog opened again.
  dialog = openedDialog();
  dialog->reject();
  QCOMPARE(node->GetMTime(), before);
  QCOMPARE(static_cast<int>(snapshots().size()), 1);
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::loadNodeTypeOutOfRange_data()
{
  QTest::addColumn<int>("storedType");
  QTest::newRow("7") << 7;
  // -1 is also what the logic returns for an unknown ID, so a snapshot that stores it takes the
  // same path as a missing node.
  QTest::newRow("-1") << -1;
  // The first value above the valid range 0 to 4, which catches a limit that is off by one.
  QTest::newRow("5") << 5;
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::loadNodeTypeOutOfRange()
{
  QFETCH(int, storedType);
  // The logic stores the type as given, so the odd value does reach the dialog.
  const std::string id = annotationsLogic()->CreateSnapShot("Odd", "", storedType, 1.0, makeImage(2, 2, 9));
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  // Starts from another choice, so that the full layout seen at the end must come from the reset
  // and not from the dialog's opening state.
  dialog->setWidgetType(qKSDLScreenShotDialog::Red);
  // The expectation has to be set before the call that logs the message; the test fails if the
  // message does not arrive.
  QTest::ignoreMessage(QtCriticalMsg,
    QRegularExpression("^Screen shot type is out of range, resetting to full layout"));
  dialog->loadNode(id.c_str());
  QCOMPARE(dialog->widgetType(), qKSDLScreenShotDialog::FullLayout);
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::loadNodeNotInScene()
{
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  // The logic answers -1 for the type of an unknown ID, and the dialog reports that as out of
  // range.
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^Screen shot type is out of range"));
  dialog->loadNode("vtkKSDLAnnotationSnapshotNode404");
  QCOMPARE(dialog->nameEdit(), QString());
  QCOMPARE(dialog->description(), QString());
  // The unknown ID is kept, so the dialog still counts as editing. Without it, the accept below
  // would be a new capture and would add a node.
  QCOMPARE(dialog->data().toString(), QString("vtkKSDLAnnotationSnapshotNode404"));
  // This and the missing image are the logic's answers for an ID that names no snapshot.
  QCOMPARE(dialog->scaleFactor(), 1.0);
  QVERIFY(!dialog->imageData());
  // Accepting it changes nothing in the scene and makes nothing.
  dialog->accept();
  QVERIFY(snapshots().empty());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::refusedLogicAndNode()
{
  qTarnelAnnotationModuleSnapShotDialog* dialog = openedDialog();
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^setLogic: We need the Annotation module logic here!"));
  dialog->setLogic(nullptr);
  // The null logic is refused and the earlier one stays in use, so the shared dialog still works
  // for the tests that follow.
  QCOMPARE(dialog->logic(), annotationsLogic());
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^initialize: We need a logic and a valid node here!"));
  dialog->loadNode(nullptr);
  // A refused load leaves no ID behind, so the dialog remains set for a new capture.
  QVERIFY(!dialog->data().isValid());

  // A second dialog that was given no logic. It is a local object and is gone before cleanup looks
  // for open dialogs.
  qTarnelAnnotationModuleSnapShotDialog withoutLogic;
  QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^initialize: We need a logic and a valid node here!"));
  withoutLogic.loadNode("vtkKSDLAnnotationSnapshotNode1");
  QVERIFY(!withoutLogic.data().isValid());
}

//-----------------------------------------------------------------------------
void qTarnelAnnotationsModuleTester::writerSavesTheImage()
{
  bool writerFound = false;
  // Several writers may serve this file type, so the loop looks for one with the expected
  // description and does not rely on their order.
  for (qTarnelFileWriter* writer : app()->coreIOManager()->writers("AnnotationSnapshotFile"))
  {
    writerFound = writerFound || writer->description() == "Screenshot";
  }
  QVERIFY(writerFound);
  const std::string id = annotationsLogic()->CreateSnapShot("Saved shot", "", 4, 1.0, makeImage(16, 10, 33));
  vtkKSDLNode* node = app()->ksdlScene()->GetNodeByID(id);
  // The folder and everything saved in it are deleted when the test returns.
  QTemporaryDir folder;
  const QString fileName = folder.filePath("Saved shot.png");
  qTarnelIO::IOProperties properties;
  properties["nodeID"] = QString::fromStdString(id);
  properties["fileName"] = fileName;
  // The image is saved before the scene, so the PNG file is in place when the scene file is read
  // again.
  QVERIFY(app()->coreIOManager()->saveNodes("AnnotationSnapshotFile", properties));
  QVERIFY(QFile::exists(fileName));
  // The node was created without a storage node in this test, so saving must have given it one.
  // The scene needs it to find the image file again.
  QVERIFY(vtkKSDLAnnotationSnapshotNode::SafeDownCast(node)->GetStorageNode());

  // Read back into the scene from the scene file and its image file.
  const QString sceneFile = folder.filePath("scene.ksdl");
  QVERIFY(app()->ksdlScene()->Commit(sceneFile.toUtf8().constData()));
  // Emptying the scene first ensures that the snapshot found below came from the files. The
  // earlier node pointer must not be used from here on.
  app()->ksdlScene()->Clear();
  QVERIFY(snapshots().empty());
  QCOMPARE(app()->ksdlScene()->Connect(sceneFile.toUtf8().constData()), 1);
  std::vector<vtkKSDLNode*> nodes = snapshots();
  QCOMPARE(static_cast<int>(nodes.size()), 1);
  vtkKSDLAnnotationSnapshotNode* back = vtkKSDLAnnotationSnapshotNode::SafeDownCast(nodes[0]);
  QCOMPARE(QString(back->GetName()), QString("Saved shot"));
  // The scene file holds only the text values, so an image here means that the storage node has
  // read the PNG file.
  QVERIFY(back->GetScreenShot());
  QCOMPARE(back->GetScreenShot()->GetDimensions()[0], 16);
  // PNG keeps pixel values exactly, so the comparison needs no tolerance.
  QCOMPARE(static_cast<unsigned char*>(back->GetScreenShot()->GetScalarPointer())[0], 33);
}

int main(int argc, char* argv[])
{
  // Declared first and therefore destroyed last, so the folder outlives the application that
  // writes its settings into it.
  QTemporaryDir home;
  // The environment has to be changed before the application is made, since it is read during
  // startup. Settings, cache and temporary files then go to the temporary folder and not to the
  // user's own.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_ANNOTATIONS_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelAnnotationsTest");
  QCoreApplication::setApplicationName("TarnelAnnotationsTest");
  // Has to run before the application object exists, as its name says, because some Qt settings
  // take effect only when made before that.
  qKSDLWidget::preInitializeApplication();
  char program[] = "qTarnelAnnotationsModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  // The application gets its own fixed arguments, with the closing null not counted in appArgc,
  // while the real command line goes to QTest::qExec. Test options such as a function name are
  // thus not seen by the application. Qt keeps using the count and the array, so both must live as
  // long as the application does.
  char* appArgv[] = { program, testing, noPython, nullptr };
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner block destroys the tester while the application still exists.
    qTarnelAnnotationsModuleTester tester;
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelAnnotationsModuleTest.moc"
