// Tests of the annotation node classes: the scene snapshot node kept in the
// scene file and its image in a PNG file, and the annotation nodes of an
// older scene read back into their own classes.

#include <vtkKSDLAnnotationDisplayNode.h>
#include <vtkKSDLAnnotationHierarchyNode.h>
#include <vtkKSDLAnnotationNode.h>
#include <vtkKSDLAnnotationSnapshotNode.h>
#include <vtkKSDLAnnotationSnapshotStorageNode.h>
#include <vtkKSDLAnnotationStorageNode.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>
#include <vtkUnsignedCharArray.h>

#include "vtkBoundedChildProcess.h"
#include "vtkNrrdBridgeTestUtilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>

namespace
{
// Each test that uses a scene calls this right after making it, before a node is added or Connect
// reads any XML.
void RegisterAnnotationClasses(vtkKSDLScene* scene)
{
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLAnnotationNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLAnnotationDisplayNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLAnnotationStorageNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLAnnotationHierarchyNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLAnnotationSnapshotNode>::New());
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLAnnotationSnapshotStorageNode>::New());
}

/// A width x height image with \a components unsigned char components, each
/// pixel's values made from its position.
vtkSmartPointer<vtkImageData> MakeImage(int width, int height, int components)
{
  vtkSmartPointer<vtkImageData> image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(width, height, 1);
  // AllocateScalars leaves the memory unset; the three loops below write every byte of it.
  image->AllocateScalars(VTK_UNSIGNED_CHAR, components);
  unsigned char* pixels = static_cast<unsigned char*>(image->GetScalarPointer());
  for (int y = 0; y < height; ++y)
  {
    for (int x = 0; x < width; ++x)
    {
      for (int c = 0; c < components; ++c)
      {
        // Components of one pixel lie side by side and x runs fastest. In an image 8 wide with 3
        // components, x 2, y 1, c 2 is at (1 * 8 + 2) * 3 + 2 = 32 and holds (14 + 13 + 100) % 256
        // = 127. Nothing random enters, so two calls with the same arguments give equal images,
        // which snapshotKeepsACopyOfItsImage relies on.
        pixels[(y * width + x) * components + c] = static_cast<unsigned char>((x * 7 + y * 13 + c * 50) % 256);
      }
    }
  }
  return image;
}

// Compares size, component count, scalar type and every value; origin and spacing are left out. A
// null on either side gives false, even when both are null, so a lost image cannot pass as an
// equal one.
bool SameImage(vtkImageData* a, vtkImageData* b)
{
  if (!a || !b)
  {
    return false;
  }
  int da[3], db[3];
  a->GetDimensions(da);
  b->GetDimensions(db);
  // Equal sizes and component counts give both arrays the same number of values, so the loop
  // below, bounded by sa alone, stays inside sb as well.
  if (da[0] != db[0] || da[1] != db[1] || da[2] != db[2] ||
      a->GetNumberOfScalarComponents() != b->GetNumberOfScalarComponents() || a->GetScalarType() != b->GetScalarType())
  {
    return false;
  }
  vtkDataArray* sa = a->GetPointData()->GetScalars();
  vtkDataArray* sb = b->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < sa->GetNumberOfValues(); ++i)
  {
    if (sa->GetVariantValue(i) != sb->GetVariantValue(i))
    {
      return false;
    }
  }
  return true;
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once per row. The slots share no
// members: each builds its own nodes and folders, so none depends on another having run.
class vtkKSDLAnnotationNodesTest : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  void snapshotInSceneFile_data();
  void snapshotInSceneFile();
  void snapshotKeepsACopyOfItsImage();
  void snapshotImageWrittenAndReadBack_data();
  void snapshotImageWrittenAndReadBack();
  void badImageFileLeavesTheImage();
  void damagedPngLeavesTheImage_data();
  void damagedPngLeavesTheImage();
  void failedWriteLeavesTheOldFile();
  void olderSceneAnnotationsRead();
};

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::snapshotInSceneFile_data()
{
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("type");
  QTest::addColumn<double>("scale");
  QTest::addColumn<QString>("numericLocale");
  QTest::newRow("layout") << "Before the cut" << 4 << 1.0 << "C";
  // An XML parser turns a raw line break inside an attribute value into a space, so this row
  // passes only if the break is escaped on writing.
  QTest::newRow("red, magnified") << "Axial\nsecond line" << 1 << 2.5 << "C";
  // The description holds the five characters &amp; as plain text. They must come back as those
  // five and not as a single &, so the ampersand itself has to be escaped too.
  QTest::newRow("3D, UTF-8 and markup") << QString::fromUtf8("µm <b>&amp;\"quoted\"</b> é") << 0 << 0.75 << "C";
  // Under this locale C number formatting gives 1,25 for 1.25. The row checks that the scale
  // factor is written and read with a point all the same.
  QTest::newRow("comma decimal locale") << "Green" << 3 << 1.25 << "de_DE.UTF-8";
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::snapshotInSceneFile()
{
  QFETCH(QString, description);
  QFETCH(int, type);
  QFETCH(double, scale);
  QFETCH(QString, numericLocale);

  vtkNew<vtkKSDLScene> scene;
  RegisterAnnotationClasses(scene);
  vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
  snapshot->SetName("Screenshot");
  snapshot->SetSnapshotDescription(description.toStdString());
  snapshot->SetScreenShotType(type);
  snapshot->SetScaleFactor(scale);
  scene->AddNode(snapshot);

  // setlocale returns a pointer to storage that a later call may overwrite, so the name is copied
  // into a string before the locale changes.
  const std::string previousLocale = std::setlocale(LC_NUMERIC, nullptr);
  // On a system without the locale, setlocale returns null and changes nothing; the row then runs
  // under the numeric locale already set.
  std::setlocale(LC_NUMERIC, numericLocale.toLatin1().constData());
  std::string text;
  const bool written = scene->WriteToKSDL(text);
  vtkNew<vtkKSDLScene> reread;
  RegisterAnnotationClasses(reread);
  reread->SetSceneXMLString(text);
  reread->SetLoadFromXMLString(1);
  const int read = reread->Connect();
  // Restored before the first check: a failing QVERIFY or QCOMPARE returns from the slot at once,
  // and the locale belongs to the whole process, so the later tests would run under it.
  std::setlocale(LC_NUMERIC, previousLocale.c_str());
  QVERIFY(written);
  QCOMPARE(read, 1);

  std::vector<vtkKSDLNode*> nodes;
  reread->GetNodesByClass("vtkKSDLAnnotationSnapshotNode", nodes);
  QCOMPARE(static_cast<int>(nodes.size()), 1);
  vtkKSDLAnnotationSnapshotNode* back = vtkKSDLAnnotationSnapshotNode::SafeDownCast(nodes[0]);
  QVERIFY(back);
  QCOMPARE(QString(back->GetName()), QString("Screenshot"));
  QCOMPARE(QString::fromStdString(back->GetSnapshotDescription()), description);
  QCOMPARE(back->GetScreenShotType(), type);
  // QCOMPARE compares doubles with a small relative tolerance, so this does not prove that the
  // last bit survived.
  QCOMPARE(back->GetScaleFactor(), scale);
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::snapshotKeepsACopyOfItsImage()
{
  vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
  vtkSmartPointer<vtkImageData> image = MakeImage(8, 6, 3);
  // A second image from the same formula serves as the reference, since the first one is altered
  // below.
  vtkSmartPointer<vtkImageData> original = MakeImage(8, 6, 3);
  snapshot->SetScreenShot(image);
  QVERIFY(snapshot->GetScreenShot() != image.GetPointer());
  // The caller's image changes (the dialog grabs into it again): the stored one does not.
  static_cast<unsigned char*>(image->GetScalarPointer())[0] =
    255 - static_cast<unsigned char*>(image->GetScalarPointer())[0];
  QVERIFY(SameImage(snapshot->GetScreenShot(), original));
  // SetScreenShot reported a storable change, so the image counts as unsaved until a storage node
  // has written it.
  QVERIFY(snapshot->GetModifiedSinceRead());
  // Setting the same values again leaves the node as it was.
  snapshot->SetScreenShotType(2);
  snapshot->SetSnapshotDescription("d");
  // The time is taken after the first calls have brought the type and description to known values,
  // so only the repeated calls can move it.
  const vtkMTimeType before = snapshot->GetMTime();
  snapshot->SetScreenShotType(2);
  snapshot->SetSnapshotDescription("d");
  snapshot->SetScaleFactor(snapshot->GetScaleFactor());
  QCOMPARE(snapshot->GetMTime(), before);
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::snapshotImageWrittenAndReadBack_data()
{
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<int>("components");
  // A row of 31 RGB pixels takes 93 bytes, no multiple of 4, so padding left between rows would
  // shift the values and show up in the comparison.
  QTest::newRow("RGB") << 31 << 17 << 3;
  QTest::newRow("RGBA") << 64 << 48 << 4;
  QTest::newRow("one pixel") << 1 << 1 << 3;
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::snapshotImageWrittenAndReadBack()
{
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(int, components);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());

  vtkNew<vtkKSDLScene> scene;
  RegisterAnnotationClasses(scene);
  vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
  snapshot->SetName("Shot");
  vtkSmartPointer<vtkImageData> image = MakeImage(width, height, components);
  snapshot->SetScreenShot(image);
  scene->AddNode(snapshot);
  // The storage node's class comes from the name that GetDefaultStorageNodeClassName returns; the
  // cast below checks that the right one was made.
  QVERIFY(snapshot->AddDefaultStorageNode());
  vtkKSDLStorageNode* storage = snapshot->GetStorageNode();
  QVERIFY(vtkKSDLAnnotationSnapshotStorageNode::SafeDownCast(storage));
  QCOMPARE(QString(storage->GetDefaultWriteFileExtension()), QString("png"));
  const QString fileName = QDir(folder.path()).filePath("Shot.png");
  storage->SetFileName(fileName.toUtf8().constData());
  QCOMPARE(storage->WriteData(snapshot), 1);
  // A successful write clears the flag that SetScreenShot raised; failedWriteLeavesTheOldFile
  // checks that a failed one does not.
  QVERIFY(!snapshot->GetModifiedSinceRead());
  QFile file(fileName);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The escape \x89 ends before the P, which is no hex digit, so the literal has four characters;
  // the length 4 leaves out its terminating null.
  QCOMPARE(file.read(4), QByteArray("\x89PNG", 4));
  file.close();
  // Nothing else was left in the folder (no temporary file).
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList() << "Shot.png");

  // A new node and a new storage node read the file, so the image compared can only have come from
  // the disk.
  vtkNew<vtkKSDLAnnotationSnapshotNode> back;
  vtkNew<vtkKSDLAnnotationSnapshotStorageNode> reader;
  reader->SetFileName(fileName.toUtf8().constData());
  QCOMPARE(reader->ReadData(back), 1);
  QVERIFY(SameImage(back->GetScreenShot(), image));
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::badImageFileLeavesTheImage()
{
  QTemporaryDir folder;
  const QString fileName = QDir(folder.path()).filePath("broken.png");
  QFile file(fileName);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("not a picture at all");
  file.close();

  vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
  vtkSmartPointer<vtkImageData> image = MakeImage(4, 4, 3);
  snapshot->SetScreenShot(image);
  // The pointer is kept as well as the pixels: a refused read must neither swap the stored image
  // for another nor change its values.
  vtkImageData* kept = snapshot->GetScreenShot();
  vtkNew<vtkKSDLAnnotationSnapshotStorageNode> reader;
  reader->SetFileName(fileName.toUtf8().constData());
  QCOMPARE(reader->ReadData(snapshot), 0);
  QVERIFY(reader->GetUserMessages()->GetNumberOfMessages() > 0);
  QCOMPARE(snapshot->GetScreenShot(), kept);
  QVERIFY(SameImage(snapshot->GetScreenShot(), image));

  // A snapshot without an image has nothing to write.
  vtkNew<vtkKSDLAnnotationSnapshotNode> empty;
  QVERIFY(!reader->CanWriteFromReferenceNode(empty));
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::damagedPngLeavesTheImage_data()
{
  QTest::addColumn<QString>("damage");
  QTest::addColumn<double>("where"); // fraction of the file length
  QTest::newRow("cut at half") << "truncate" << 0.5;
  // The signature and header are intact in this file, so a reader that checked only the first
  // bytes would accept it.
  QTest::newRow("cut before its end") << "truncate" << 0.97;
  QTest::newRow("garbage after the header") << "garbage" << 0.2;
}

/// libpng ended the process on these files inside the PNG reader: each is
/// refused with its reason and the snapshot keeps its image.
void vtkKSDLAnnotationNodesTest::damagedPngLeavesTheImage()
{
  QFETCH(QString, damage);
  QFETCH(double, where);
  QTemporaryDir folder;
  const QString fileName = QDir(folder.path()).filePath("damaged.png");
  {
    // A valid file is written first, so that the damage falls on real PNG data. The block releases
    // the writer and its node before the file is changed.
    vtkNew<vtkKSDLAnnotationSnapshotNode> source;
    source->SetScreenShot(MakeImage(64, 48, 3));
    vtkNew<vtkKSDLAnnotationSnapshotStorageNode> writer;
    writer->SetFileName(fileName.toUtf8().constData());
    QCOMPARE(writer->WriteData(source), 1);
  }
  QVERIFY(vtkNrrdBridgeTestUtilities::WriteFile(fileName,
    vtkNrrdBridgeTestUtilities::Damaged(vtkNrrdBridgeTestUtilities::ReadFile(fileName), damage, where)));
  // The read runs in a child process, so that an abort inside the PNG library ends the child and
  // is reported as a failure here, while the remaining tests still run. The lambda's return value
  // arrives as ExitCode and its text as Output.
  const vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&fileName](std::string& text) {
      vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
      // At 4 x 4 this image differs in size from the 64 x 48 one in the file, so pixels taken from
      // the file could not go unnoticed.
      vtkSmartPointer<vtkImageData> image = MakeImage(4, 4, 3);
      snapshot->SetScreenShot(image);
      vtkNew<vtkKSDLAnnotationSnapshotStorageNode> reader;
      reader->SetFileName(fileName.toUtf8().constData());
      const int read = reader->ReadData(snapshot);
      text = reader->GetUserMessages()->GetAllMessagesAsString();
      // The condition groups as (read == 0 && same image) ? 0 : 1, so the exit code is 0 only if
      // the file was refused and the image kept.
      return read == 0 && SameImage(snapshot->GetScreenShot(), image) ? 0 : 1;
    },
    30);
  // The outcome is checked first, because an exit code means something only for a child that ran
  // to its end.
  QVERIFY2(result.How == vtkBoundedChildProcess::Outcome::Finished, vtkBoundedChildProcess::OutcomeName(result.How));
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
  QVERIFY2(QString::fromStdString(result.Output).contains("damaged PNG file"), result.Output.c_str());
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::failedWriteLeavesTheOldFile()
{
  QTemporaryDir folder;
  // missing-folder is never created, so no file can be opened at this path.
  const QString fileName = QDir(folder.path()).filePath("missing-folder/Shot.png");
  vtkNew<vtkKSDLAnnotationSnapshotNode> snapshot;
  snapshot->SetScreenShot(MakeImage(4, 4, 3));
  vtkNew<vtkKSDLAnnotationSnapshotStorageNode> writer;
  writer->SetFileName(fileName.toUtf8().constData());
  QCOMPARE(writer->WriteData(snapshot), 0);
  QVERIFY(writer->GetUserMessages()->GetNumberOfMessages() > 0);
  // The image still counts as unsaved after the failed write, so a later save does not pass it
  // over.
  QVERIFY(snapshot->GetModifiedSinceRead());

  // Over a file that cannot be replaced (its folder is read-only) the old content stays.
  const QString lockedFolder = QDir(folder.path()).filePath("locked");
  QVERIFY(QDir().mkpath(lockedFolder));
  const QString target = QDir(lockedFolder).filePath("Shot.png");
  QFile old(target);
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("old content");
  old.close();
  // On POSIX systems the write permission of a folder governs creating, renaming and removing its
  // entries, not writing into a file that is already there.
  QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::ExeOwner);
  writer->SetFileName(target.toUtf8().constData());
  const int result = writer->WriteData(snapshot);
  // The result is held in a variable and the permissions come back before any check, since a
  // failing check would return early and the temporary folder could not then be removed.
  QFile::setPermissions(lockedFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile check(target);
  QVERIFY(check.open(QIODevice::ReadOnly));
  // Either result is accepted, as long as the file agrees with it: a reported failure goes with
  // the old bytes, a reported success with a PNG.
  if (result == 0)
  {
    QCOMPARE(check.readAll(), QByteArray("old content"));
  }
  else
  {
    // Running as a user that ignores permissions: the file was replaced whole.
    QCOMPARE(check.read(4), QByteArray("\x89PNG", 4));
  }
}

//-----------------------------------------------------------------------------
void vtkKSDLAnnotationNodesTest::olderSceneAnnotationsRead()
{
  // The note names its display and storage nodes by id in its references attribute, as role=id
  // pairs split by semicolons. The element names are the ones the classes return from
  // GetNodeTagName.
  const std::string text =
    "<KSDL version=\"5.12\">\n"
    " <AnnotationDisplay id=\"vtkKSDLAnnotationDisplayNode1\" name=\"AnnotationDisplay\" color=\"1 0 0\" "
    "opacity=\"0.5\" visibility=\"1\"/>\n"
    " <AnnotationStorage id=\"vtkKSDLAnnotationStorageNode1\" name=\"AnnotationStorage\" fileName=\"ruler.acsv\"/>\n"
    " <AnnotationHierarchy id=\"vtkKSDLAnnotationHierarchyNode1\" name=\"All Annotations\"/>\n"
    " <Annotation id=\"vtkKSDLAnnotationNode1\" name=\"Note\" textList=\"Look here\" locked=\"1\" "
    "references=\"display=vtkKSDLAnnotationDisplayNode1;storage=vtkKSDLAnnotationStorageNode1\"/>\n"
    "</KSDL>\n";
  vtkNew<vtkKSDLScene> scene;
  RegisterAnnotationClasses(scene);
  scene->SetSceneXMLString(text);
  scene->SetLoadFromXMLString(1);
  scene->Connect();

  vtkKSDLAnnotationNode* note = vtkKSDLAnnotationNode::SafeDownCast(scene->GetNodeByID("vtkKSDLAnnotationNode1"));
  QVERIFY(note);
  QCOMPARE(QString(note->GetName()), QString("Note"));
  QCOMPARE(QString(note->GetText()), QString("Look here"));
  QCOMPARE(note->GetLocked(), 1);
  // This holds only if the id in the references attribute was resolved to a node of the annotation
  // class, not merely kept as text.
  QVERIFY(vtkKSDLAnnotationDisplayNode::SafeDownCast(note->GetDisplayNode()));
  QCOMPARE(note->GetDisplayNode()->GetOpacity(), 0.5);
  QVERIFY(vtkKSDLAnnotationStorageNode::SafeDownCast(note->GetStorageNode()));
  QVERIFY(vtkKSDLAnnotationHierarchyNode::SafeDownCast(scene->GetNodeByID("vtkKSDLAnnotationHierarchyNode1")));
  // The annotation file is not read into the node, with advice (it loads as markups).
  vtkNew<vtkKSDLAnnotationStorageNode> storage;
  QTemporaryDir folder;
  const QString fileName = QDir(folder.path()).filePath("ruler.acsv");
  QFile file(fileName);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("# columns = x,y,z\n");
  file.close();
  storage->SetFileName(fileName.toUtf8().constData());
  // Here 0 is the expected answer even though the file exists and can be opened; the message must
  // point to markups, and writing is refused too.
  QCOMPARE(storage->ReadData(note), 0);
  QVERIFY(QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString()).contains("markups"));
  QVERIFY(!storage->CanWriteFromReferenceNode(note));

  // Written again, the scene keeps what it read.
  std::string again;
  QVERIFY(scene->WriteToKSDL(again));
  QVERIFY(QString::fromStdString(again).contains("textList=\"Look here\""));
  // Only the start of the element is looked for, so its attributes are not covered by this check.
  QVERIFY(QString::fromStdString(again).contains("<AnnotationHierarchy"));
}

// The macro makes a main without an application object. The .moc file after it holds the
// meta-object code that a Q_OBJECT class defined in a source file needs.
QTEST_APPLESS_MAIN(vtkKSDLAnnotationNodesTest)
#include "vtkKSDLAnnotationNodesTest.moc"
