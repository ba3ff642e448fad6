// Tests of the Sequences module in a running application (testing mode,
// Python off): the module loaded from the application home, its reader
// (confidence by header, loading a 4-D NRRD made from a real T1 image into a
// sequence with a browser and a proxy volume shown in the slice views), the
// writers, the proxy update loop that plays browsers, and the panel.

#include <qTarnelSequencesModule.h>
#include <qTarnelSequencesModuleWidget.h>
#include <qTarnelSequencesReader.h>

#include <qKSDLSequenceBrowserPlayWidget.h>
#include <qKSDLSequenceBrowserSeekWidget.h>
#include <qKSDLSequenceBrowserToolBar.h>
#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLVolumeSequenceStorageNode.h>
#include <vtkTarnelSequencesLogic.h>

#include <qTarnelAbstractModule.h>
#include <qTarnelApplication.h>
#include <qTarnelCoreIOManager.h>
#include <qTarnelIOManager.h>
#include <qTarnelLoadableModuleFactory.h>
#include <qTarnelModuleFactoryManager.h>
#include <qTarnelModuleManager.h>

#include <qKSDLNodeComboBox.h>
#include <qKSDLWidget.h>

#include <vtkKSDLCrosshairNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSelectionNode.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <ctkVTKChartView.h>

#include <vtkChartXY.h>
#include <vtkCollection.h>
#include <vtkDataArray.h>
#include <vtkMatrix4x4.h>
#include <vtkPlot.h>
#include <vtkTable.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkTarnelApplicationLogic.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

// Runs the whole application once and checks the Sequences module inside it. Qt Test calls
// initTestCase() first, which loads the modules, then the test slots, with cleanup() after each
// test function or data row, so tests share the application, the module and the panel's code but
// start from a cleared scene. Input comes from write() and writeT1Series(), which put files into
// Dir, or from nodes built in the scene. Results are read back from the scene, the tool bar and
// the panel. A slot ending in _data supplies the rows that the slot of the same name fetches with
// QFETCH.
class qTarnelSequencesModuleTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void moduleDescription();
  void readerAndWritersRegistered();
  void confidence_data();
  void confidence();
  void loadingShowsTheSequence_data();
  void loadingShowsTheSequence();
  void loadWithoutShowingOrUnderAName();
  void loadedBrowserDrivesTheToolBar();
  void updateLoopRunsWhileBrowsersExist();
  void updateLoopPlaysTheBrowser();
  void savedSequenceReadsBack();
  void panelListsTheSynchronizedSequences();
  void panelTableStaysStillWhilePlaying();
  void panelNamesTheSequenceAfterItsProxy_data();
  void panelNamesTheSequenceAfterItsProxy();
  void editedBrowserOfTheToolBarOnly();
  void reenteringKeepsThePanelsBrowser();
  void importedHiddenBrowserLeavesTheToolBar();
  void panelChartsTheValueAtTheCrosshair_data();
  void panelChartsTheValueAtTheCrosshair();

private:
  // Returns the full path inside Dir. Writing a name again replaces the file, which happens when
  // loadingShowsTheSequence() runs its second row.
  QString write(const QString& name, const QByteArray& content);
  // Builds a 4-D NRRD of Frames items. With itemAxisFirst the item axis varies fastest in the
  // file, otherwise it varies slowest; the voxel values are the same either way. The result is an
  // empty string when the T1 image cannot be read.
  QString writeT1Series(const QString& name, bool itemAxisFirst);
  // Holds the files the tests write and is removed with its content when the tester is destroyed,
  // so paths from write() are good only as long as the tester lives.
  QTemporaryDir Dir;
};

namespace
{
qTarnelApplication* app()
{
  return qTarnelApplication::application();
}

// Null when no module named "Sequences" is registered or it has another type. initTestCase()
// checks this once, and the helpers and tests after it dereference the result directly.
qTarnelSequencesModule* sequencesModule()
{
  return qobject_cast<qTarnelSequencesModule*>(app()->moduleManager()->module("Sequences"));
}

vtkTarnelSequencesLogic* sequencesLogic()
{
  return vtkTarnelSequencesLogic::SafeDownCast(sequencesModule()->logic());
}

// Looks among the readers registered for the file type "SequenceFile" and gives the first of the
// right class, or null if there is none. readerAndWritersRegistered() checks for null; the loading
// tests use the result directly.
qTarnelSequencesReader* reader()
{
  for (qTarnelFileReader* candidate : app()->coreIOManager()->readers("SequenceFile"))
  {
    if (qTarnelSequencesReader* sequencesReader = qobject_cast<qTarnelSequencesReader*>(candidate))
    {
      return sequencesReader;
    }
  }
  return nullptr;
}

const char* T1File = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz";
// Number of items in a written series. Frames are brightened by 5 per step, so the last one is 5 *
// 9 = 45 above the first wherever the result stays below the upper limit.
const int Frames = 10;

/// Voxel of frame f made from a T1 value: clamped to 8 bits and brightened.
int T1FrameValue(double t1, int frame)
{
  // The upper limit is applied after brightening, so a bright voxel saturates instead of wrapping
  // around: 100 in frame 6 gives 130, while 240 in frame 9 would be 285 and becomes 255. The
  // writer and the later voxel check both call this function, so saturated voxels compare equal
  // too.
  return std::min(255, std::max(0, static_cast<int>(t1)) + 5 * frame);
}
} // namespace

//-----------------------------------------------------------------------------
QString qTarnelSequencesModuleTester::write(const QString& name, const QByteArray& content)
{
  const QString path = this->Dir.filePath(name);
  // The file is closed and its buffer flushed when this object goes out of scope, so the content
  // is on disk before a caller hands the returned path to a reader.
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
  {
    // Ends the process: the tests cannot say anything useful about a file that was not written
    // completely.
    qFatal("cannot write %s", qPrintable(path));
  }
  return path;
}

//-----------------------------------------------------------------------------
QString qTarnelSequencesModuleTester::writeT1Series(const QString& name, bool itemAxisFirst)
{
  // Ten frames of the T1 image, frame f brightened by 5 f, written by hand.
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(T1File);
  if (!storage->ReadData(volume) || !volume->GetImageData())
  {
    // Tells the caller that the T1 image is not available. loadingShowsTheSequence() turns the
    // empty path into a failure whose message names the needed image.
    return QString();
  }
  vtkImageData* t1 = volume->GetImageData();
  int dims[3];
  t1->GetDimensions(dims);
  vtkDataArray* voxels = t1->GetPointData()->GetScalars();
  const vtkIdType count = t1->GetNumberOfPoints();
  // One byte per voxel and frame, matching "type: uint8" in the header below; the size must equal
  // the product of the four sizes given there.
  QByteArray data(static_cast<int>(count * Frames), 0);
  for (vtkIdType n = 0; n < count; ++n)
  {
    for (int f = 0; f < Frames; ++f)
    {
      // The cast keeps the byte as it is: 200 becomes a negative char where char is signed, but is
      // read back as 200 by anything taking the byte as unsigned.
      const char value = static_cast<char>(T1FrameValue(voxels->GetTuple1(n), f));
      // NRRD stores the first listed axis fastest. With the item axis first, the frames of one
      // voxel lie together: voxel 2 of frame 3 is at 2 * 10 + 3 = 23. With it last, whole frames
      // follow one another: for 1000 voxels the same value is at 3 * 1000 + 2 = 3002.
      data[static_cast<int>(itemAxisFirst ? n * Frames + f : f * count + n)] = value;
    }
  }
  const QString grid = QString("%1 %2 %3").arg(dims[0]).arg(dims[1]).arg(dims[2]);
  QString header = "NRRD0004\ntype: uint8\ndimension: 4\nspace: left-posterior-superior\nencoding: raw\n";
  // Sizes, kinds and space directions must list the axes in the same order as the data was laid
  // out above. The item axis has no direction in space and is marked "none". The other three get
  // unit vectors, so the spacing and orientation of the T1 image are not carried over; the tests
  // compare voxels only.
  header += itemAxisFirst ? QString("sizes: %1 %2\nkinds: list domain domain domain\n"
                                    "space directions: none (1,0,0) (0,1,0) (0,0,1)\n")
                              .arg(Frames)
                              .arg(grid)
                          : QString("sizes: %1 %2\nkinds: domain domain domain time\n"
                                    "space directions: (1,0,0) (0,1,0) (0,0,1) none\n")
                              .arg(grid)
                              .arg(Frames);
  // The header already ends with a line break, so the added one makes the empty line that
  // separates an NRRD header from its raw data. Without it the reader would take voxel bytes for
  // header fields.
  return this->write(name, header.toLatin1() + "\n" + data);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::initTestCase()
{
  QVERIFY(app());
  qTarnelModuleFactoryManager* factoryManager = app()->moduleManager()->factoryManager();
  // The order matters: the factory must be known and the search paths set before modules are
  // registered, and registered modules are instantiated before they are loaded. main() has set
  // TARNEL_HOME before the application was made, ahead of the tarnelHome() call here.
  factoryManager->registerFactory(new qTarnelLoadableModuleFactory);
  factoryManager->setSearchPaths(qTarnelModuleFactoryManager::modulePaths(app()->tarnelHome()));
  factoryManager->registerModules();
  factoryManager->instantiateModules();
  factoryManager->loadModules();
  // When a check in initTestCase() fails, Qt Test runs none of the test functions, so the tests
  // need not repeat these two. The module comes first because sequencesLogic() dereferences it.
  QVERIFY(sequencesModule());
  QVERIFY(sequencesLogic());
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::cleanup()
{
  // Goes back to the system clock, so that a clock set by hand in one test cannot hold up the
  // playback of the next, which waits for real time to pass.
  sequencesLogic()->SetUseManualClock(false);
  // Removes the nodes left by the test, also after a failed check that returned early.
  // updateLoopRunsWhileBrowsersExist() depends on it: it begins by requiring that the update timer
  // is off, and a browser left in the scene would keep it on.
  app()->ksdlScene()->Clear();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::moduleDescription()
{
  qTarnelSequencesModule* module = sequencesModule();
  QCOMPARE(module->title(), QString("Sequences"));
  QCOMPARE(module->categories(), QStringList() << "Sequences");
  // List comparison includes the order, so the sequence type has to come before the browser type.
  QCOMPARE(module->associatedNodeTypes(), QStringList() << "vtkKSDLSequenceNode"
                                                        << "vtkKSDLSequenceBrowserNode");
  QCOMPARE(module->helpText(), QString("This is a module for creating, recording, and replaying node sequences."));
  QVERIFY(!module->icon().isNull());
  QVERIFY(module->toolBar());
  QVERIFY(module->autoShowToolBar());
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::readerAndWritersRegistered()
{
  qTarnelSequencesReader* sequencesReader = reader();
  QVERIFY(sequencesReader);
  // The reader has to work on the module's own logic instance; with another one, loaded sequences
  // would not go through the logic that these tests and the module's update loop use.
  QCOMPARE(sequencesReader->sequencesLogic(), sequencesLogic());
  QCOMPARE(sequencesReader->extensions(), QStringList() << "Sequence (*.seq.ksb *.ksb)"
                                                        << "Volume Sequence (*.seq.nrrd *.seq.nhdr)"
                                                        << "Volume Sequence (*.nrrd *.nhdr)");
  vtkKSDLNode* node = app()->ksdlScene()->AddNewNodeByClass("vtkKSDLSequenceNode", "s");
  // The file type is looked up from the node itself, here a sequence that has no items yet, so an
  // empty sequence is already matched to this writer.
  QCOMPARE(app()->coreIOManager()->fileWriterFileType(node), QString("SequenceFile"));
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::confidence_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("header");
  QTest::addColumn<double>("expected");
  // Common beginning of the header rows. It leaves out the dimension, so each of those rows
  // decides itself what it says about the axes.
  const QByteArray start = "NRRD0004\ntype: uint8\n";
  // The header rows have plain extensions, so the header has to make the difference: four axes
  // count as a sequence (0.58) only with a list or time axis, five axes also count, and everything
  // else stays at 0.4.
  QTest::newRow("4 axes with a list") << "a.nrrd" << start + "dimension: 4\nkinds: list domain domain domain\n" << 0.58;
  QTest::newRow("4 axes with time") << "b.nhdr" << start + "dimension: 4\nkinds: domain domain domain time\n" << 0.58;
  QTest::newRow("4 axes, other kinds") << "c.nrrd" << start + "dimension: 4\nkinds: vector domain domain domain\n"
                                       << 0.4;
  QTest::newRow("4 axes without kinds") << "d.nrrd" << start + "dimension: 4\n" << 0.4;
  QTest::newRow("5 axes") << "e.nrrd" << start + "dimension: 5\nkinds: domain domain domain domain domain\n" << 0.58;
  QTest::newRow("a single volume") << "f.nrrd" << start + "dimension: 3\n" << 0.4;
  // The common beginning has 21 characters, and the comment line adds 2 + 820 and its line break,
  // so "dimension" starts after 844 characters. The same fields near the start of the file give
  // 0.58; here they come too late to be seen and the result is that of a plain volume.
  QTest::newRow("dimension beyond 800 characters")
    << "g.nrrd" << start + "# " + QByteArray(820, 'x') + "\ndimension: 4\nkinds: list domain domain domain\n"
    << 0.4;
  // The content is no NRRD header at all, yet the confidence is the highest in the table: for this
  // extension the name alone decides.
  QTest::newRow("sequence extension, header not read") << "h.seq.nrrd" << QByteArray("no header") << 0.59;
  // Both bundle rows hold the same two bytes, so the difference between 0.54 and 0.58 comes from
  // the file name.
  QTest::newRow("scene bundle") << "i.ksb" << QByteArray("PK") << 0.54;
  QTest::newRow("sequence bundle") << "j.seq.ksb" << QByteArray("PK") << 0.58;
}

void qTarnelSequencesModuleTester::confidence()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, header);
  QFETCH(double, expected);
  const QString path = this->write(fileName, header);
  // Compared with a tolerance because decimal fractions such as 0.58 have no exact binary form.
  QVERIFY(qAbs(reader()->canLoadFileConfidence(path) - expected) < 1e-9);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::loadingShowsTheSequence_data()
{
  QTest::addColumn<bool>("itemAxisFirst");
  QTest::newRow("list axis first") << true;
  QTest::newRow("time axis last") << false;
}

void qTarnelSequencesModuleTester::loadingShowsTheSequence()
{
  QFETCH(bool, itemAxisFirst);
  // The name has no ".seq", so the choice of reader rests on the axis kinds in the header. The
  // base name "t1cine" also becomes the name of the sequence, from which the item, browser and
  // proxy names checked below are built.
  const QString path = this->writeT1Series("t1cine.nrrd", itemAxisFirst);
  QVERIFY2(!path.isEmpty(), "the T1 example image of the image toolkit is needed");
  // The IO manager picks the sequence reader for this plain .nrrd file.
  QCOMPARE(app()->coreIOManager()->fileType(path), QString("SequenceFile"));
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  QVERIFY(reader()->load(properties));
  // With "show" not given, the browser is made too. The sequence comes first in the list and the
  // browser second, and the lookups below rely on that order. The proxy volume is not listed and
  // is reached through the browser.
  QCOMPARE(reader()->loadedNodes().size(), 2);
  vtkKSDLScene* scene = app()->ksdlScene();
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->GetNodeByID(reader()->loadedNodes()[0].toUtf8().constData()));
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->GetNodeByID(reader()->loadedNodes()[1].toUtf8().constData()));
  QVERIFY(sequence && browser);
  QCOMPARE(QString(sequence->GetName()), QString("t1cine"));
  QCOMPARE(QString(browser->GetName()), QString("t1cine browser"));
  QCOMPARE(sequence->GetNumberOfDataNodes(), Frames);
  // The tool bar shows the browser; the proxy volume is the active volume.
  QCOMPARE(sequencesModule()->toolBar()->activeBrowserNode(), browser);
  vtkKSDLScalarVolumeNode* proxy = vtkKSDLScalarVolumeNode::SafeDownCast(browser->GetProxyNode(sequence));
  QVERIFY(proxy);
  // The items are named after the sequence and their index values, the
  // proxy after the sequence.
  for (int k = 0; k < Frames; ++k)
  {
    QCOMPARE(QString(sequence->GetNthDataNode(k)->GetName()), QString("t1cine_%1").arg(k));
  }
  QCOMPARE(QString(proxy->GetName()), QString("t1cine"));
  vtkTarnelApplicationLogic* appLogic = app()->applicationLogic();
  QCOMPARE(QString(appLogic->GetSelectionNode()->GetActiveVolumeID()), QString(proxy->GetID()));
  // Seeking to item k puts frame k's voxels into the proxy.
  vtkNew<vtkKSDLScalarVolumeNode> original;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(T1File);
  QVERIFY(storage->ReadData(original));
  vtkDataArray* t1 = original->GetImageData()->GetPointData()->GetScalars();
  // The first item, one in the middle and the last one. The frames differ by multiples of 5, so an
  // item that is off by one shows up in the voxels that are not saturated.
  for (int k : { 0, 6, 9 })
  {
    // The logic observes the browser and updates the proxy within this call, so the voxels can be
    // read at once without running the event loop. The pointer is fetched again after each seek
    // because the update may give the proxy another image.
    browser->SetSelectedItemNumber(k);
    const unsigned char* voxels = static_cast<unsigned char*>(proxy->GetImageData()->GetScalarPointer());
    const vtkIdType count = proxy->GetImageData()->GetNumberOfPoints();
    QCOMPARE(count, original->GetImageData()->GetNumberOfPoints());
    // Mismatches are counted and compared once, so that a failure tells how many voxels are wrong
    // instead of stopping at the first one.
    vtkIdType mismatches = 0;
    for (vtkIdType n = 0; n < count; ++n)
    {
      mismatches += voxels[n] != T1FrameValue(t1->GetTuple1(n), k) ? 1 : 0;
    }
    QCOMPARE(mismatches, vtkIdType(0));
  }
  // With the "Rename" switch on, the proxy takes the name of the item shown.
  browser->SetOverwriteProxyName(sequence, true);
  // Moves from item 9 to item 3, so that the proxy is updated while the switch is on; the name is
  // taken over with that update.
  browser->SetSelectedItemNumber(3);
  QCOMPARE(QString(proxy->GetName()), QString("t1cine_3"));
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::loadWithoutShowingOrUnderAName()
{
  const QString path = this->writeT1Series("series.seq.nrrd", true);
  QVERIFY(!path.isEmpty());
  vtkKSDLScene* scene = app()->ksdlScene();
  // Occupies the requested name. The reader has to make it unique, so asking for "Cine" gives
  // "Cine_1", and the items become "Cine_1_0" to "Cine_1_9".
  scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "Cine");
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  properties["show"] = false;
  properties["name"] = "Cine";
  QVERIFY(reader()->load(properties));
  // Without showing, the sequence is the only loaded node: no browser is made, and the scene is
  // checked for that further down.
  QCOMPARE(reader()->loadedNodes().size(), 1);
  vtkKSDLNode* sequence = scene->GetNodeByID(reader()->loadedNodes()[0].toUtf8().constData());
  QCOMPARE(QString(sequence->GetName()), QString("Cine_1"));
  // Its items follow the requested name.
  vtkKSDLSequenceNode* items = vtkKSDLSequenceNode::SafeDownCast(sequence);
  QCOMPARE(items->GetNumberOfDataNodes(), Frames);
  QCOMPARE(QString(items->GetNthDataNode(0)->GetName()), QString("Cine_1_0"));
  QCOMPARE(QString(items->GetNthDataNode(Frames - 1)->GetName()), QString("Cine_1_%1").arg(Frames - 1));
  QVERIFY(!scene->GetFirstNodeByClass("vtkKSDLSequenceBrowserNode"));
  // A file that is no sequence loads nothing.
  const int nodes = scene->GetNumberOfNodes();
  // The header announces four axes but gives neither sizes nor data, so the reading itself has to
  // fail after the extension was accepted. The unchanged node count proves that no half-made
  // sequence or storage node stays behind.
  properties["fileName"] = this->write("broken.seq.nrrd", "NRRD0004\ntype: uint8\ndimension: 4\n");
  QVERIFY(!reader()->load(properties));
  QCOMPARE(scene->GetNumberOfNodes(), nodes);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::loadedBrowserDrivesTheToolBar()
{
  // Loaded as the add-data dialog and a dropped file do, through the IO
  // manager: each loaded browser becomes the tool bar's, and its buttons
  // step that browser without the user choosing it.
  qKSDLSequenceBrowserToolBar* toolBar = sequencesModule()->toolBar();
  // Two files are needed to see the change: the first browser is already in the tool bar when the
  // second arrives, and the second has to take its place.
  for (const QString name : { "first.seq.nrrd", "second.seq.nrrd" })
  {
    const QString path = this->writeT1Series(name, true);
    QVERIFY(!path.isEmpty());
    qTarnelIO::IOProperties properties;
    properties["fileName"] = path;
    vtkNew<vtkCollection> loaded;
    QVERIFY(app()->ioManager()->loadNodes("SequenceFile", properties, loaded));
    vtkKSDLSequenceBrowserNode* browser = nullptr;
    for (int i = 0; i < loaded->GetNumberOfItems(); ++i)
    {
      // Keeps the first browser found. The collection is searched by type because this path does
      // not rely on where the browser comes among the loaded nodes.
      browser = browser ? browser : vtkKSDLSequenceBrowserNode::SafeDownCast(loaded->GetItemAsObject(i));
    }
    QVERIFY(browser);
    // isHidden() tells whether the tool bar itself was hidden; isVisible() would also depend on
    // its parent windows being shown, which this test does not do.
    QVERIFY(!toolBar->isHidden());
    QCOMPARE(toolBar->browserNodeSelector()->currentNode(), browser);
    QCOMPARE(toolBar->playWidget()->ksdlSequenceBrowserNode(), browser);
    QCOMPARE(toolBar->seekWidget()->ksdlSequenceBrowserNode(), browser);
    QVERIFY(toolBar->playWidget()->isEnabled());
    // The new browser must start at its first item. Otherwise the step to item 1 below would not
    // show that the button acts on this browser.
    QCOMPARE(browser->GetSelectedItemNumber(), 0);
    toolBar->playWidget()->onVcrNext();
    QCOMPARE(browser->GetSelectedItemNumber(), 1);
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::updateLoopRunsWhileBrowsersExist()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  // The number of browsers goes from 0 to 1, 2, 1 and back to 0. The timer has to start with the
  // first one, survive the removal of one of two, and stop with the last, so that a scene without
  // browsers costs no wake-ups.
  QVERIFY(!sequencesModule()->isProxyUpdateTimerActive());
  vtkKSDLNode* first = scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "one");
  QVERIFY(sequencesModule()->isProxyUpdateTimerActive());
  vtkKSDLNode* second = scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "two");
  scene->RemoveNode(first);
  QVERIFY(sequencesModule()->isProxyUpdateTimerActive());
  scene->RemoveNode(second);
  QVERIFY(!sequencesModule()->isProxyUpdateTimerActive());
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::updateLoopPlaysTheBrowser()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Pose"));
  // Fifty items at 25 per second make two seconds of playback. Item 5 is due after about 0.2
  // seconds, so the timeout of five seconds leaves ample room on a slow machine.
  for (int i = 0; i < 50; ++i)
  {
    vtkNew<vtkKSDLLinearTransformNode> pose;
    sequence->SetDataNodeAtValue(pose, std::to_string(i));
  }
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Pose browser"));
  browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  browser->SetPlaybackRateFps(25);
  browser->SetPlaybackActive(true);
  // The loop runs on the event loop: about 25 items a second.
  QTRY_VERIFY_WITH_TIMEOUT(browser->GetSelectedItemNumber() >= 5, 5000);
  browser->SetPlaybackActive(false);
  // No proxy was set here, so this one was created by the logic when it copied an item of the
  // playing sequence.
  QVERIFY(browser->GetProxyNode(sequence));
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::savedSequenceReadsBack()
{
  const QString path = this->writeT1Series("t1.seq.nrrd", true);
  qTarnelIO::IOProperties properties;
  properties["fileName"] = path;
  properties["show"] = false;
  QVERIFY(reader()->load(properties));
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(app()->ksdlScene()->GetNodeByID(reader()->loadedNodes()[0].toUtf8().constData()));
  // An item the user renamed keeps its name through saving.
  sequence->GetNthDataNode(4)->SetName("peak");
  const QString saved = this->Dir.filePath("saved.seq.nrrd");
  qTarnelIO::IOProperties writeProperties;
  writeProperties["nodeID"] = QString(sequence->GetID());
  writeProperties["fileName"] = saved;
  QVERIFY(app()->coreIOManager()->saveNodes("SequenceFile", writeProperties));
  // The properties are reused, so "show" is still false and no browser is made. After this load,
  // loadedNodes() describes the second sequence and no longer the first.
  properties["fileName"] = saved;
  QVERIFY(reader()->load(properties));
  vtkKSDLSequenceNode* reread =
    vtkKSDLSequenceNode::SafeDownCast(app()->ksdlScene()->GetNodeByID(reader()->loadedNodes()[0].toUtf8().constData()));
  QCOMPARE(reread->GetNumberOfDataNodes(), Frames);
  QCOMPARE(QString::fromStdString(reread->GetNthIndexValue(9)), QString("9"));
  for (int k = 0; k < Frames; ++k)
  {
    // The others are named after the sequence that reads them.
    QCOMPARE(QString(reread->GetNthDataNode(k)->GetName()), k == 4 ? QString("peak") : QString("saved_%1").arg(k));
  }
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::panelListsTheSynchronizedSequences()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  qTarnelSequencesModuleWidget* panel =
    dynamic_cast<qTarnelSequencesModuleWidget*>(sequencesModule()->widgetRepresentation());
  // widgetRepresentation() gives a general type, and the cast yields null if the panel is of
  // another class.
  QVERIFY(panel);
  // Entering an empty scene makes a browser to work with.
  panel->enter();
  vtkKSDLSequenceBrowserNode* browser = panel->activeBrowserNode();
  QVERIFY(browser);
  QCOMPARE(sequencesModule()->toolBar()->activeBrowserNode(), browser);
  // Widgets are found by their object names, so renaming one in the panel's form makes this lookup
  // return null and the test fail.
  QTableWidget* table = panel->findChild<QTableWidget*>("tableWidget_SynchronizedSequenceNodes");
  QVERIFY(table);
  QCOMPARE(table->rowCount(), 0);
  // "Add" with "(new sequence)" selected makes a new sequence in the table.
  panel->findChild<QPushButton*>("pushButton_AddSequenceNode")->click();
  QCOMPARE(table->rowCount(), 1);
  QVERIFY(browser->GetMasterSequenceNode());
  // Choosing a proxy and ticking "record" records its changes.
  vtkKSDLLinearTransformNode* probe =
    vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Probe"));
  qKSDLNodeComboBox* proxySelector = qobject_cast<qKSDLNodeComboBox*>(table->cellWidget(0, 1));
  QVERIFY(proxySelector);
  proxySelector->setCurrentNode(probe);
  QCOMPARE(browser->GetProxyNode(browser->GetMasterSequenceNode()), static_cast<vtkKSDLNode*>(probe));
  // Columns 2 to 5 hold check boxes for playback, recording, overwriting the proxy name and saving
  // changes, in that order, so column 3 is the recording switch. Column 1 holds the proxy
  // selector.
  QCheckBox* record = qobject_cast<QCheckBox*>(table->cellWidget(0, 3));
  QVERIFY(record);
  record->setChecked(true);
  QVERIFY(browser->GetRecording(browser->GetMasterSequenceNode()));

  // Leaving and coming back: the panel still follows the browser.
  panel->exit();
  panel->enter();
  // The change is made on the browser, not in the panel. The check box is the one fetched before
  // leaving, so this check also needs the row's widgets to survive exit() and enter().
  browser->SetRecording(browser->GetMasterSequenceNode(), false);
  QVERIFY(!record->isChecked());
  // The proxy can be removed from the scene through its selector, which
  // also lists hidden nodes.
  QVERIFY(proxySelector->removeEnabled());
  QVERIFY(proxySelector->showHidden());
  QVERIFY(!proxySelector->addEnabled());
  // The master's row is "M", the others' their place in the list; each
  // switch says what it does.
  panel->findChild<QPushButton*>("pushButton_AddSequenceNode")->click();
  QCOMPARE(table->rowCount(), 2);
  QCOMPARE(table->verticalHeaderItem(0)->text(), QString("M"));
  QCOMPARE(table->verticalHeaderItem(0)->toolTip(), QString("Master sequence"));
  QCOMPARE(table->verticalHeaderItem(1)->text(), QString("1"));
  QCOMPARE(table->verticalHeaderItem(1)->toolTip(), QString("Synchronized sequence"));
  // In the order of the columns: column 2 has the first text and column 5 the fourth, hence the
  // index column - 2 below.
  const QStringList tips = { "Include this node in synchronized playback",
    "Include this node in synchronized recording", "Overwrite the associated node's name during playback",
    "Save changes to the node into the sequence" };
  for (int row = 0; row < 2; ++row)
  {
    for (int column = 2; column < 6; ++column)
    {
      // Fetched from the table again rather than taken from above, because adding the second
      // sequence may have replaced the widgets of the first row.
      QCheckBox* box = qobject_cast<QCheckBox*>(table->cellWidget(row, column));
      QVERIFY(box);
      QCOMPARE(box->toolTip(), tips[column - 2]);
    }
  }
  std::vector<vtkKSDLSequenceNode*> synchronized;
  // With false the master sequence is left out, so the list has one entry although the table shows
  // two rows. That entry is the one removed next, and the master's row stays.
  browser->GetSynchronizedSequenceNodes(synchronized, false);
  QCOMPARE(synchronized.size(), size_t(1));
  browser->RemoveSynchronizedSequenceNode(synchronized[0]->GetID());
  QCOMPARE(table->rowCount(), 1);
  panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::panelTableStaysStillWhilePlaying()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  qTarnelSequencesModuleWidget* panel =
    dynamic_cast<qTarnelSequencesModuleWidget*>(sequencesModule()->widgetRepresentation());
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Pose"));
  // At 25 items a second, 500 items last 20 seconds, so playback does not reach the end during the
  // waits below.
  for (int i = 0; i < 500; ++i)
  {
    vtkNew<vtkKSDLLinearTransformNode> pose;
    sequence->SetDataNodeAtValue(pose, std::to_string(i));
  }
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Pose browser"));
  browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  panel->enter();
  panel->setActiveBrowserNode(browser);
  QTableWidget* table = panel->findChild<QTableWidget*>("tableWidget_SynchronizedSequenceNodes");
  QCOMPARE(table->rowCount(), 1);
  // Remembered because the row count alone would not reveal a row that was rebuilt in the same
  // place; the same widget address after the wait shows that the row was left alone.
  QWidget* proxyCell = table->cellWidget(0, 1);
  browser->SetPlaybackRateFps(25);
  browser->SetPlaybackActive(true);
  QTRY_VERIFY_WITH_TIMEOUT(browser->GetSelectedItemNumber() >= 3, 5000);
  // A sequence added while the browser plays: the table stays as it was.
  vtkKSDLSequenceNode* added =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Added while playing"));
  QVERIFY(browser->AddSynchronizedSequenceNode(added));
  // Runs the event loop for 100 ms. Items are 40 ms apart at this rate, so playback makes further
  // steps that could trigger a table update.
  QTest::qWait(100);
  QCOMPARE(table->rowCount(), 1);
  QCOMPARE(table->cellWidget(0, 1), proxyCell);
  // Once playback stops, the next change shows both.
  browser->SetPlaybackActive(false);
  // An unrelated node is enough as the next change: it makes the panel bring the table up to date,
  // including the sequence it held back during playback.
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "a node");
  QCOMPARE(table->rowCount(), 2);
  // A browser without a master sequence shows no rows.
  browser->SetAndObserveMasterSequenceNodeID(nullptr);
  browser->RemoveAllSequenceNodes();
  // Called directly, so that the check concerns what the table shows without a master sequence and
  // not which event would have caused the update.
  panel->refreshSynchronizedSequenceNodesTable();
  QCOMPARE(table->rowCount(), 0);
  panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::panelNamesTheSequenceAfterItsProxy_data()
{
  // With renaming on, the sequence is called after its proxy with " sequence" added. The base name
  // attribute goes before the node name, so "Probe" with the attribute "Needle" gives "Needle
  // sequence". With renaming off the sequence keeps its own name.
  QTest::addColumn<bool>("rename");
  QTest::addColumn<QString>("baseName");
  QTest::addColumn<QString>("expected");
  QTest::newRow("rename, proxy name") << true << QString() << "Probe sequence";
  QTest::newRow("rename, base name attribute") << true << "Needle"
                                               << "Needle sequence";
  QTest::newRow("no rename") << false << QString() << "Kept name";
}

void qTarnelSequencesModuleTester::panelNamesTheSequenceAfterItsProxy()
{
  QFETCH(bool, rename);
  QFETCH(QString, baseName);
  QFETCH(QString, expected);
  vtkKSDLScene* scene = app()->ksdlScene();
  qTarnelSequencesModuleWidget* panel =
    dynamic_cast<qTarnelSequencesModuleWidget*>(sequencesModule()->widgetRepresentation());
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Kept name"));
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Browser"));
  QVERIFY(browser->AddSynchronizedSequenceNode(sequence));
  browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  browser->SetOverwriteProxyName(sequence, rename);
  vtkKSDLNode* probe = scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Probe");
  if (!baseName.isEmpty())
  {
    // Set before the proxy is chosen, since the sequence gets its name at the moment of that
    // choice. Rows with an empty base name leave the attribute out altogether.
    probe->SetAttribute("Sequences.BaseName", baseName.toUtf8().constData());
  }
  panel->enter();
  panel->setActiveBrowserNode(browser);
  QTableWidget* table = panel->findChild<QTableWidget*>("tableWidget_SynchronizedSequenceNodes");
  qKSDLNodeComboBox* proxySelector = qobject_cast<qKSDLNodeComboBox*>(table->cellWidget(0, 1));
  QVERIFY(proxySelector);
  proxySelector->setCurrentNode(probe);
  QCOMPARE(browser->GetProxyNode(sequence), probe);
  QCOMPARE(QString(sequence->GetName()), expected);
  // The empty entry leaves the sequence without a proxy.
  proxySelector->setCurrentNode(nullptr);
  QVERIFY(!browser->GetProxyNode(sequence));
  panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::editedBrowserOfTheToolBarOnly()
{
  vtkKSDLScene* scene = app()->ksdlScene();
  qTarnelSequencesModuleWidget* panel =
    dynamic_cast<qTarnelSequencesModuleWidget*>(sequencesModule()->widgetRepresentation());
  vtkKSDLSequenceBrowserNode* first =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "First"));
  vtkKSDLSequenceBrowserNode* second =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Second"));
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Edited"));
  QTabWidget* tabs = panel->findChild<QTabWidget*>("mainTabWidget");
  panel->enter();
  panel->setActiveBrowserNode(first);
  // Also prepares the next step: with the second tab in front, the later check that the tab stays
  // can tell a kept tab from a switch to the Browse tab, which has index 0.
  QVERIFY(panel->setEditedNode(sequence));
  QCOMPARE(tabs->currentIndex(), 1);
  // For the tool bar: the tool bar shows it, the panel keeps its tab and
  // its browser.
  QVERIFY(panel->setEditedNode(second, "toolbar"));
  QCOMPARE(sequencesModule()->toolBar()->activeBrowserNode(), second);
  QCOMPARE(sequencesModule()->toolBar()->playWidget()->ksdlSequenceBrowserNode(), second);
  QCOMPARE(tabs->currentIndex(), 1);
  QCOMPARE(panel->activeBrowserNode(), first);
  // The user choosing in the tool bar is followed by the panel.
  sequencesModule()->toolBar()->browserNodeSelector()->setCurrentNode(first);
  sequencesModule()->toolBar()->browserNodeSelector()->setCurrentNode(second);
  QCOMPARE(panel->activeBrowserNode(), second);
  // Any other role brings the Browse tab with the browser chosen.
  QVERIFY(panel->setEditedNode(first));
  QCOMPARE(tabs->currentIndex(), 0);
  QCOMPARE(panel->findChild<qKSDLNodeComboBox*>("KSDLNodeComboBox_ActiveBrowser")->currentNode(), first);
  // A null node and a node that is neither a sequence nor a browser are both refused with false.
  QVERIFY(!panel->setEditedNode(nullptr));
  QVERIFY(!panel->setEditedNode(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode")));
  panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::reenteringKeepsThePanelsBrowser()
{
  // The panel on one browser, the tool bar given another for itself only:
  // the panel comes back on its own browser, and the tool bar follows it.
  vtkKSDLScene* scene = app()->ksdlScene();
  qTarnelSequencesModuleWidget* panel =
    dynamic_cast<qTarnelSequencesModuleWidget*>(sequencesModule()->widgetRepresentation());
  QVERIFY(panel);
  vtkKSDLSequenceBrowserNode* first =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "B1"));
  vtkKSDLSequenceBrowserNode* second =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "B2"));
  qKSDLNodeComboBox* selector = panel->findChild<qKSDLNodeComboBox*>("KSDLNodeComboBox_ActiveBrowser");
  QVERIFY(selector);
  panel->enter();
  panel->setActiveBrowserNode(first);
  // Makes the panel and the tool bar disagree on purpose; without this step, coming back could not
  // show which of the two decides.
  QVERIFY(panel->setEditedNode(second, "toolbar"));
  QCOMPARE(sequencesModule()->toolBar()->activeBrowserNode(), second);
  // Another module, then back.
  panel->exit();
  panel->enter();
  QCOMPARE(panel->activeBrowserNode(), first);
  // The selector is checked besides activeBrowserNode(), because the panel could know the right
  // browser while its combo box displays the other one.
  QCOMPARE(selector->currentNode(), static_cast<vtkKSDLNode*>(first));
  QCOMPARE(sequencesModule()->toolBar()->activeBrowserNode(), first);
  panel->exit();
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::importedHiddenBrowserLeavesTheToolBar()
{
  // A scene read with scene views: their browsers, hidden from the user,
  // come after the scene's own and must not take its place in the tool bar.
  vtkKSDLScene* scene = app()->ksdlScene();
  // The import is nested in the batch, and the states are ended in reverse order below. While they
  // last, nodes arrive as they do when a scene file is read, and the end of the import is when the
  // module can settle on a browser.
  scene->StartState(vtkKSDLScene::BatchProcessState);
  scene->StartState(vtkKSDLScene::ImportState);
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Motion"));
  vtkNew<vtkKSDLLinearTransformNode> pose;
  sequence->SetDataNodeAtValue(pose, "0");
  vtkKSDLSequenceBrowserNode* own =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Motion browser"));
  own->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  vtkNew<vtkKSDLSequenceBrowserNode> hidden;
  hidden->SetName("Scene view states");
  // Set before the node is added, so that observers of the scene find it hidden already when they
  // are told about it.
  hidden->SetHideFromEditors(1);
  scene->AddNode(hidden);
  scene->EndState(vtkKSDLScene::ImportState);
  scene->EndState(vtkKSDLScene::BatchProcessState);
  // Waits for the result, since the tool bar may settle only once the event loop runs.
  QTRY_COMPARE(sequencesModule()->toolBar()->activeBrowserNode(), own);
  QCOMPARE(sequencesModule()->toolBar()->browserNodeSelector()->currentNode(), own);
}

//-----------------------------------------------------------------------------
void qTarnelSequencesModuleTester::panelChartsTheValueAtTheCrosshair_data()
{
  // Each row gives the kind of items, the cursor's x and the number of plots expected. The volumes
  // are 4 voxels wide, so 2.0 and 2.5 are inside and 40 is far outside. Items with four components
  // are not charted. Transforms give three plots, one per displacement axis.
  QTest::addColumn<QString>("items");
  QTest::addColumn<double>("cursorX");
  QTest::addColumn<int>("plots");
  QTest::newRow("volumes, cursor inside") << "volumes" << 2.0 << 1;
  QTest::newRow("volumes, half-way rounds up") << "volumes" << 2.5 << 1;
  QTest::newRow("volumes, cursor outside") << "volumes" << 40.0 << 0;
  QTest::newRow("four-component volumes") << "vectors" << 2.0 << 0;
  QTest::newRow("transforms") << "transforms" << 2.0 << 3;
}

void qTarnelSequencesModuleTester::panelChartsTheValueAtTheCrosshair()
{
  QFETCH(QString, items);
  QFETCH(double, cursorX);
  QFETCH(int, plots);
  vtkKSDLScene* scene = app()->ksdlScene();
  vtkKSDLSequenceNode* sequence =
    vtkKSDLSequenceNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceNode", "Series"));
  for (int f = 0; f < 5; ++f)
  {
    if (items == "transforms")
    {
      vtkNew<vtkKSDLLinearTransformNode> pose;
      vtkNew<vtkMatrix4x4> matrix;
      // Row 1 of the last column is the y translation, so the poses move by 0, 2, 4, 6 and 8 along
      // y and not at all along x.
      matrix->SetElement(1, 3, 2.0 * f);
      pose->SetMatrixTransformToParent(matrix);
      sequence->SetDataNodeAtValue(pose, std::to_string(f));
      continue;
    }
    vtkNew<vtkImageData> image;
    image->SetDimensions(4, 4, 4);
    image->AllocateScalars(VTK_SHORT, items == "vectors" ? 4 : 1);
    // The value depends on the frame and the column only: 100 * f + i. A charted number therefore
    // tells both apart; 302 is column 2 of frame 3.
    for (int k = 0; k < 4; ++k)
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
          for (int c = 0; c < image->GetNumberOfScalarComponents(); ++c)
            image->SetScalarComponentFromDouble(i, j, k, c, 100 * f + i);
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    volume->SetAndObserveImageData(image);
    sequence->SetDataNodeAtValue(volume, std::to_string(f));
  }
  vtkKSDLSequenceBrowserNode* browser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLSequenceBrowserNode", "Series browser"));
  browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  qTarnelSequencesModuleWidget* panel =
    dynamic_cast<qTarnelSequencesModuleWidget*>(sequencesModule()->widgetRepresentation());
  panel->enter();
  panel->setActiveBrowserNode(browser);
  QPushButton* charting = panel->findChild<QPushButton*>("pushButton_iCharting");
  QVERIFY(charting);
  // Has to come before the cursor moves, because the chart is filled in response to the movement
  // and only while charting is on.
  charting->setChecked(true);
  vtkKSDLCrosshairNode* crosshair =
    vtkKSDLCrosshairNode::SafeDownCast(scene->GetFirstNodeByClass("vtkKSDLCrosshairNode"));
  QVERIFY(crosshair);
  // The volumes have the identity geometry: the cursor's x is the voxel column.
  double position[3] = { cursorX, 1.0, 1.0 };
  crosshair->SetCursorPositionRAS(position);
  vtkChartXY* chart = panel->chartView()->chart();
  QCOMPARE(static_cast<int>(chart->GetNumberOfPlots()), plots);
  if (plots == 1)
  {
    vtkTable* table = chart->GetPlot(0)->GetInput();
    QCOMPARE(static_cast<int>(table->GetNumberOfRows()), 5);
    // Repeats the rounding expected of the panel: 2.0 gives column 2, and 2.5 gives 3, so the last
    // frame must show 403 there and not 402.
    const int column = static_cast<int>(cursorX + 0.5);
    for (int f = 0; f < 5; ++f)
    {
      QCOMPARE(table->GetValue(f, 0).ToDouble(), double(f));
      QCOMPARE(table->GetValue(f, 1).ToDouble(), 100.0 * f + column);
    }
  }
  if (plots == 3)
  {
    // The table behind this plot holds the index value in column 0, the x displacement in column 1
    // and the y displacement in column 2. Checking x as well catches swapped axes.
    vtkTable* table = chart->GetPlot(1)->GetInput();
    for (int f = 0; f < 5; ++f)
    {
      QCOMPARE(table->GetValue(f, 2).ToDouble(), 2.0 * f); // y displacement
      QCOMPARE(table->GetValue(f, 1).ToDouble(), 0.0);
    }
  }
  // Charting off: the chart keeps what it shows.
  charting->setChecked(false);
  // Lies outside the volumes, where the outside row gets no plot. If the panel still reacted, the
  // single plot of the inside rows would disappear.
  double elsewhere[3] = { 40, 40, 40 };
  crosshair->SetCursorPositionRAS(elsewhere);
  QCOMPARE(static_cast<int>(chart->GetNumberOfPlots()), plots);
  panel->exit();
}

int main(int argc, char* argv[])
{
  // Declared before the application so that it is destroyed after it; settings and caches written
  // during shutdown still find their directory, and the user's own home is not touched.
  QTemporaryDir home;
  // The environment has to be complete before the application is constructed, since paths read
  // during its start would otherwise point to the user's directories.
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
  qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toUtf8());
  qputenv("TMPDIR", home.path().toUtf8());
  qputenv("TARNEL_HOME", TARNEL_SEQUENCES_FIXTURE_HOME);
  QCoreApplication::setOrganizationName("TarnelSequencesTest");
  QCoreApplication::setApplicationName("TarnelSequencesTest");
  qKSDLWidget::preInitializeApplication();
  // Writable arrays, because argv takes char* and string literals are constant. The application
  // gets its own arguments here, while those of the command line go to Qt Test below, so that
  // neither sees options it does not know.
  char program[] = "qTarnelSequencesModuleTest";
  char testing[] = "--testing";
  char noPython[] = "--disable-python";
  char* appArgv[] = { program, testing, noPython, nullptr };
  // Leaves out the closing null pointer. Qt keeps referring to the argument count and array, so
  // both have to live as long as the application.
  int appArgc = 3;
  qTarnelApplication application(appArgc, appArgv);
  int status = 0;
  {
    // The inner scope destroys the tester, and with it the directory of test files, while the
    // application still exists.
    qTarnelSequencesModuleTester tester;
    // The result is the number of failed tests, so returning it makes the process exit with 0 only
    // when none failed.
    status = QTest::qExec(&tester, argc, argv);
  }
  return status;
}

#include "qTarnelSequencesModuleTest.moc"
