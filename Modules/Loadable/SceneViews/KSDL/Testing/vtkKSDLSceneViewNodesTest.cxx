// Tests of the scene view node and its storage: the node's settings kept in
// a scene file, the screenshot written as a PNG image and read back exactly,
// writes that cannot be made leaving the old file as it was, and damaged
// screenshots refused with their reason (libpng ended the process on them).

#include <vtkKSDLSceneViewNode.h>
#include <vtkKSDLSceneViewStorageNode.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPNGWriter.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include "vtkBoundedChildProcess.h"
#include "vtkNrrdBridgeTestUtilities.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <tarnelSmallDisk.h>

namespace
{
// Builds the image the tests compare against: one slice of width by height pixels whose values
// follow a fixed formula, so that two calls with the same arguments give equal pictures. Value n
// is (n * 37 + 11) % 251: 11, 48, 85 and so on, with n = 7 wrapping from 270 to 19. All values
// stay below 251 and so fit an unsigned char as well as the wider types.
vtkSmartPointer<vtkImageData> Picture(int width, int height, int components, int type = VTK_UNSIGNED_CHAR)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(width, height, 1);
  image->AllocateScalars(type, components);
  // Counts scalar values, not pixels: a 5 by 4 RGB picture has 60. The cast comes first so that
  // the product is computed in vtkIdType.
  const vtkIdType values = static_cast<vtkIdType>(width) * height * components;
  for (vtkIdType n = 0; n < values; ++n)
  {
    image->GetPointData()->GetScalars()->SetVariantValue(n, vtkVariant(static_cast<int>((n * 37 + 11) % 251)));
  }
  return image;
}

// Exact comparison, without tolerance. A null image on either side gives false, even when both are
// null, so a missing screenshot can't pass as equal to another. Only the number of points is
// compared, not the dimensions: 37 by 23 would match 23 by 37 if the values agreed, which is why
// the round trip test checks the dimensions itself.
bool SameValues(vtkImageData* a, vtkImageData* b)
{
  if (!a || !b || a->GetNumberOfPoints() != b->GetNumberOfPoints() ||
      a->GetNumberOfScalarComponents() != b->GetNumberOfScalarComponents() || a->GetScalarType() != b->GetScalarType())
  {
    return false;
  }
  const vtkIdType values = a->GetNumberOfPoints() * a->GetNumberOfScalarComponents();
  for (vtkIdType n = 0; n < values; ++n)
  {
    if (a->GetPointData()->GetScalars()->GetVariantValue(n) != b->GetPointData()->GetScalars()->GetVariantValue(n))
    {
      return false;
    }
  }
  return true;
}

// Called on a scene before a node is added to it or XML is read into it; the writing scene and the
// reading scene each need their own call.
void RegisterClasses(vtkKSDLScene* scene)
{
  vtkNew<vtkKSDLSceneViewNode> node;
  vtkNew<vtkKSDLSceneViewStorageNode> storage;
  scene->RegisterNodeClass(node);
  scene->RegisterNodeClass(storage);
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the test of the same name. The tests share no members: each makes its own nodes, and those
// that touch files make their own temporary folder, so they can be run singly or in any order.
class vtkKSDLSceneViewNodesTest : public QObject
{
  Q_OBJECT

private slots:
  void settingsSurviveTheSceneFile_data();
  void settingsSurviveTheSceneFile();
  void screenshotWrittenAndReadBack_data();
  void screenshotWrittenAndReadBack();
  void unwritableScreenshotLeavesTheOldFile_data();
  void unwritableScreenshotLeavesTheOldFile();
  void screenshotOntoAFullDiskGivesTheReason();
  void withoutScreenshotWrittenAndReadBack();
  void notAPngIsRefused();
  void damagedPngIsRefused_data();
  void damagedPngIsRefused();
};

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::settingsSurviveTheSceneFile_data()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("type");
  QTest::newRow("plain") << "Overview"
                         << "four views" << int(vtkKSDLSceneViewNode::FullLayout);
  // Quotes, angle brackets and the ampersand have to be escaped in an XML attribute. Line breaks
  // and tabs need character references too, since an XML parser turns raw ones in attribute values
  // into spaces.
  QTest::newRow("lines, quotes and markup") << "<b>\"Tumour\" & edges</b>"
                                            << "line one\nline 'two'\n\ttabbed" << int(vtkKSDLSceneViewNode::Yellow);
  QTest::newRow("non-ASCII, empty description")
    << QString::fromUtf8("Schädel – Ansicht") << "" << int(vtkKSDLSceneViewNode::ThreeD);
}

void vtkKSDLSceneViewNodesTest::settingsSurviveTheSceneFile()
{
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(int, type);
  vtkNew<vtkKSDLScene> scene;
  RegisterClasses(scene);
  vtkNew<vtkKSDLSceneViewNode> view;
  scene->AddNode(view);
  view->SetName(name.toUtf8().constData());
  view->SetSceneViewDescription(description.toUtf8().constData());
  view->SetScreenShotType(type);
  view->SetSceneViewOrder(3);
  // No node with this ID is in the scene. The test therefore compares the stored reference ID
  // further down and doesn't ask for the browser node, which could not be found.
  view->SetAndObserveSceneViewBrowserNodeID("vtkKSDLSequenceBrowserNode7");
  QVERIFY(view->GetHideFromEditors());
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));

  // A second scene is filled from the string alone, so whatever the checks find in it must have
  // passed through the XML.
  vtkNew<vtkKSDLScene> reread;
  RegisterClasses(reread);
  reread->SetSceneXMLString(xml);
  reread->SetLoadFromXMLString(1);
  QVERIFY(reread->Connect());
  vtkKSDLSceneViewNode* read = vtkKSDLSceneViewNode::SafeDownCast(reread->GetFirstNodeByClass("vtkKSDLSceneViewNode"));
  QVERIFY(read);
  QCOMPARE(QString::fromUtf8(read->GetName()), name);
  QCOMPARE(QString::fromStdString(read->GetSceneViewDescription()), description);
  QCOMPARE(read->GetScreenShotType(), type);
  QCOMPARE(read->GetSceneViewOrder(), 3);
  QCOMPARE(QString(read->GetNodeReferenceID(vtkKSDLSceneViewNode::GetSceneViewBrowserReferenceRole())),
    QString("vtkKSDLSequenceBrowserNode7"));
  // Values out of range leave the type as it was.
  read->SetScreenShotType(9);
  // The valid types run from 0 to 4, so 9 is dropped by the setter and the value read from the
  // scene remains.
  QCOMPARE(read->GetScreenShotType(), type);
  // Copies carry the settings.
  vtkNew<vtkKSDLSceneViewNode> copy;
  copy->CopyContent(read);
  QCOMPARE(QString::fromStdString(copy->GetSceneViewDescription()), description);
  QCOMPARE(copy->GetSceneViewOrder(), 3);
}

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::screenshotWrittenAndReadBack_data()
{
  QTest::addColumn<int>("components");
  QTest::addColumn<int>("type");
  QTest::newRow("RGB") << 3 << int(VTK_UNSIGNED_CHAR);
  QTest::newRow("RGBA") << 4 << int(VTK_UNSIGNED_CHAR);
  QTest::newRow("grey") << 1 << int(VTK_UNSIGNED_CHAR);
  QTest::newRow("16-bit RGB") << 3 << int(VTK_UNSIGNED_SHORT);
}

void vtkKSDLSceneViewNodesTest::screenshotWrittenAndReadBack()
{
  QFETCH(int, components);
  QFETCH(int, type);
  QTemporaryDir dir;
  vtkSmartPointer<vtkImageData> picture = Picture(37, 23, components, type);
  vtkNew<vtkKSDLSceneViewNode> view;
  view->SetScreenShot(picture);
  // The node keeps its own copy.
  picture->GetPointData()->GetScalars()->SetVariantValue(0, vtkVariant(250));
  QVERIFY(!SameValues(view->GetScreenShot(), picture));
  picture->GetPointData()->GetScalars()->SetVariantValue(0, vtkVariant(11));
  QVERIFY(SameValues(view->GetScreenShot(), picture));

  vtkNew<vtkKSDLSceneViewStorageNode> storage;
  QVERIFY(storage->CanWriteFromReferenceNode(view));
  const QString path = dir.filePath("view.png");
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY2(storage->WriteData(view), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The first four bytes of the PNG signature. The hex escape ends after 89 because P is not a
  // hexadecimal digit.
  QCOMPARE(file.read(4), QByteArray("\x89PNG"));
  file.close();

  // A new node and a new storage node do the reading, so the picture can come only from the file.
  vtkNew<vtkKSDLSceneViewNode> read;
  vtkNew<vtkKSDLSceneViewStorageNode> reader;
  QVERIFY(reader->CanReadInReferenceNode(read));
  reader->SetFileName(path.toUtf8().constData());
  QVERIFY2(reader->ReadData(read), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
  int dims[3];
  read->GetScreenShot()->GetDimensions(dims);
  // Needed beside SameValues, which doesn't look at width and height.
  QCOMPARE(dims[0], 37);
  QCOMPARE(dims[1], 23);
  QVERIFY(SameValues(read->GetScreenShot(), picture));
}

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::unwritableScreenshotLeavesTheOldFile_data()
{
  QTest::addColumn<QString>("screenshot");
  QTest::newRow("floating point") << "float";
  QTest::newRow("a volume") << "volume";
}

void vtkKSDLSceneViewNodesTest::unwritableScreenshotLeavesTheOldFile()
{
  QFETCH(QString, screenshot);
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.png");
  // A good picture is written first, so there is an old file whose bytes can be compared after the
  // refused write.
  vtkNew<vtkKSDLSceneViewNode> first;
  first->SetScreenShot(Picture(5, 4, 3));
  vtkNew<vtkKSDLSceneViewStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY(storage->WriteData(first));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray before = file.readAll();
  file.close();

  vtkNew<vtkKSDLSceneViewNode> bad;
  if (screenshot == "float")
  {
    // Same size and components as the good picture; only the scalar type differs, so that alone
    // must cause the refusal.
    bad->SetScreenShot(Picture(5, 4, 3, VTK_FLOAT));
  }
  else if (screenshot == "volume")
  {
    // Here the scalar type is an acceptable one, and the depth of 4 slices is what a flat image
    // can't hold.
    vtkNew<vtkImageData> volume;
    volume->SetDimensions(4, 4, 4);
    volume->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    bad->SetScreenShot(volume);
  }
  QVERIFY(!storage->CanWriteFromReferenceNode(bad));
  // Called although the check above has said no: WriteData must refuse by itself, for callers that
  // don't ask first. It uses the same storage node and file name as the good write.
  QVERIFY(!storage->WriteData(bad));
  QVERIFY(!storage->GetUserMessages()->GetAllMessagesAsString().empty());
  QVERIFY(file.open(QIODevice::ReadOnly));
  QCOMPARE(file.readAll(), before);
  // The old file must be the only one listed, without a partly written one beside it.
  QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::screenshotOntoAFullDiskGivesTheReason()
{
  // A small file system (as a bundle's work folder in a full temporary
  // folder), with room for the staging folder and little more.
  QTemporaryDir dir;
  const QString disk = dir.filePath("disk");
  // Declared after the temporary folder, so it is destroyed before it, while the folder holding
  // the disk still exists.
  const tarnel::SmallDisk small(disk);
  if (!small.Mounted())
  {
    QSKIP("No small file system can be mounted here (the test needs to be run as root)");
  }
  QVERIFY(small.Fill());
  vtkNew<vtkKSDLSceneViewNode> view;
  // Values that do not compress, more than the room that is left.
  vtkSmartPointer<vtkImageData> picture = Picture(200, 200, 3);
  for (vtkIdType n = 0; n < 200 * 200 * 3; ++n)
  {
    // Picture repeats its values every 251, which PNG compression would shrink to very little.
    // These 120000 values replace them; for example n = 13 gives (102947 + 1) % 256 = 36.
    picture->GetPointData()->GetScalars()->SetVariantValue(n, vtkVariant(static_cast<int>((n * 7919 + n / 13) % 256)));
  }
  view->SetScreenShot(picture);
  vtkNew<vtkKSDLSceneViewStorageNode> storage;
  const QString path = disk + "/view17.png";
  storage->SetFileName(path.toUtf8().constData());
  // The switch is global to the process. It is turned back on before the first check, because a
  // failing QVERIFY returns from the function and would leave warnings off for the tests that
  // follow.
  vtkObject::GlobalWarningDisplayOff();
  const bool written = storage->WriteData(view) != 0;
  vtkObject::GlobalWarningDisplayOn();
  const QString text = QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString());
  QVERIFY(!written);
  // The message must name the file the user asked for, followed by the system's reason.
  QVERIFY2(text.contains(path + ": No space left on device"), qPrintable(text));
  // Hidden entries and folders are listed too, so a staging folder or a partial image left behind
  // would fail the test.
  QCOMPARE(QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{ "filler" });
}

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::withoutScreenshotWrittenAndReadBack()
{
  // A scene view a script made without a screenshot is saved like any other
  // and read back without one; a real one-pixel screenshot stays a picture.
  QTemporaryDir dir;
  const QString path = dir.filePath("blank.png");
  vtkNew<vtkKSDLSceneViewNode> view;
  vtkNew<vtkKSDLSceneViewStorageNode> storage;
  QVERIFY(storage->CanWriteFromReferenceNode(view));
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY2(storage->WriteData(view), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // Saving without a screenshot still makes a PNG file: a placeholder that the reader must tell
  // from a real picture.
  QVERIFY(QFile::exists(path));
  QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);

  vtkNew<vtkKSDLSceneViewNode> read;
  // The node starts with a picture, so a null screenshot afterwards shows that reading the
  // placeholder cleared it.
  read->SetScreenShot(Picture(3, 2, 3));
  vtkNew<vtkKSDLSceneViewStorageNode> reader;
  reader->SetFileName(path.toUtf8().constData());
  QVERIFY2(reader->ReadData(read), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(read->GetScreenShot() == nullptr);

  vtkNew<vtkKSDLSceneViewNode> onePixel;
  vtkSmartPointer<vtkImageData> pixel = Picture(1, 1, 1);
  onePixel->SetScreenShot(pixel);
  // Writes over the placeholder at the same path, and the same reader then reads it again. Small
  // size alone must not make a picture count as a placeholder.
  QVERIFY(storage->WriteData(onePixel));
  vtkNew<vtkKSDLSceneViewNode> readPixel;
  QVERIFY(reader->ReadData(readPixel));
  QVERIFY(SameValues(readPixel->GetScreenShot(), pixel));

  // The marker text alone does not make a picture the placeholder: a real
  // screenshot that carries it is read as the screenshot it is.
  const QString marked = dir.filePath("marked.png");
  vtkSmartPointer<vtkImageData> picture = Picture(64, 48, 3);
  // Written with the VTK writer directly, so that the marker text can be put on a full 64 by 48
  // picture.
  vtkNew<vtkPNGWriter> png;
  png->SetInputData(picture);
  png->SetFileName(marked.toUtf8().constData());
  png->AddText("Tarnel.SceneView", "no screenshot");
  png->Write();
  vtkNew<vtkKSDLSceneViewNode> readMarked;
  vtkNew<vtkKSDLSceneViewStorageNode> markedReader;
  markedReader->SetFileName(marked.toUtf8().constData());
  QVERIFY2(markedReader->ReadData(readMarked), markedReader->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(readMarked->GetScreenShot() != nullptr);
  QVERIFY(SameValues(readMarked->GetScreenShot(), picture));
}

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::notAPngIsRefused()
{
  QTemporaryDir dir;
  const QString path = dir.filePath("fake.png");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("not an image at all");
  // Closing flushes the text to disk before the storage node opens the file.
  file.close();
  vtkNew<vtkKSDLSceneViewNode> view;
  vtkNew<vtkKSDLSceneViewStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY(!storage->ReadData(view));
  QVERIFY(!view->GetScreenShot());
  QVERIFY(!storage->GetUserMessages()->GetAllMessagesAsString().empty());
}

//-----------------------------------------------------------------------------
void vtkKSDLSceneViewNodesTest::damagedPngIsRefused_data()
{
  QTest::addColumn<QString>("damage");
  // With 0.5 the file is cut at half its length, while 0.97 loses only the tail, so the damage
  // shows up late in reading.
  QTest::addColumn<double>("where"); // fraction of the file length
  QTest::newRow("cut at half") << "truncate" << 0.5;
  QTest::newRow("cut before its end") << "truncate" << 0.97;
  QTest::newRow("garbage after the header") << "garbage" << 0.2;
}

void vtkKSDLSceneViewNodesTest::damagedPngIsRefused()
{
  QFETCH(QString, damage);
  QFETCH(double, where);
  QTemporaryDir dir;
  const QString path = dir.filePath("view.png");
  {
    vtkNew<vtkKSDLSceneViewNode> view;
    view->SetScreenShot(Picture(64, 48, 3));
    vtkNew<vtkKSDLSceneViewStorageNode> storage;
    storage->SetFileName(path.toUtf8().constData());
    QVERIFY(storage->WriteData(view));
  }
  QVERIFY(vtkNrrdBridgeTestUtilities::WriteFile(path,
    vtkNrrdBridgeTestUtilities::Damaged(vtkNrrdBridgeTestUtilities::ReadFile(path), damage, where)));
  // The read runs in a child process: if the PNG library ends the process, that becomes an outcome
  // to check here and the remaining tests still run.
  const vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&path](std::string& text) {
      vtkNew<vtkKSDLSceneViewNode> view;
      // An earlier screenshot that a failed read must leave untouched.
      vtkSmartPointer<vtkImageData> kept = Picture(5, 4, 3);
      view->SetScreenShot(kept);
      vtkNew<vtkKSDLSceneViewStorageNode> storage;
      storage->SetFileName(path.toUtf8().constData());
      const int read = storage->ReadData(view);
      text = storage->GetUserMessages()->GetAllMessagesAsString();
      // The child reports through its exit code, 0 only when the read failed and the old picture
      // is intact. QVERIFY can't be used here, as it returns without a value.
      return read == 0 && SameValues(view->GetScreenShot(), kept) ? 0 : 1;
    },
    30);
  // Checked from the outside in: the child ended by itself, then its verdict, then the reason it
  // gave. On failure the child's text is shown.
  QVERIFY2(result.How == vtkBoundedChildProcess::Outcome::Finished, vtkBoundedChildProcess::OutcomeName(result.How));
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
  QVERIFY2(QString::fromStdString(result.Output).contains("damaged PNG file"), result.Output.c_str());
}

// Runs without a GUI application, so no display is needed. The moc include below is required
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(vtkKSDLSceneViewNodesTest)
#include "vtkKSDLSceneViewNodesTest.moc"
