// Tests of the multi-volume nodes and the Multi-Volume Explorer logic: a
// multi-frame NRRD file made from the toolkit's example MRI volumes read
// frame by frame, written back and read again, files that are not
// multi-volumes, the labels and frame in scene XML, the display of one
// frame, the node-set factory through the Volumes logic, and a list of
// image files stored as one volume.

#include <vtkKSDLMultiVolumeDisplayNode.h>
#include <vtkKSDLMultiVolumeNode.h>
#include <vtkKSDLMultiVolumeStorageNode.h>
#include <vtkTarnelMultiVolumeExplorerLogic.h>
#include <vtkTarnelVolumesLogic.h>

#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeDisplayNode.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkNrrdBridgeNRRDWriter.h>

#include <vtkCallbackCommand.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkImageAppendComponents.h>
#include <vtkImageCast.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The environment variable, when set, replaces the default folder; the slash is added here, so it
// may be given without one.
QString dataFile(const char* name)
{
  return qEnvironmentVariable("ITK_EXAMPLES_DATA", "/usr/share/doc/insighttoolkit5-examples/examples/Data") + "/" +
         name;
}

/// Counts the error events of an object.
struct ErrorCatcher
{
  // The observer keeps the address of this object, so a catcher must not be copied or moved once
  // constructed and has to outlive the errors it is to count.
  explicit ErrorCatcher(vtkObject* object)
  {
    this->Callback->SetClientData(this);
    // A lambda without captures converts to the plain function pointer VTK expects, which is why
    // the object travels as client data.
    this->Callback->SetCallback([](vtkObject*, unsigned long, void* clientData, void* callData) {
      auto* self = static_cast<ErrorCatcher*>(clientData);
      ++self->Errors;
      // The messages are joined without a separator; tests search this text for a word or print it
      // when a check fails.
      self->Text += callData ? static_cast<const char*>(callData) : "";
    });
    object->AddObserver(vtkCommand::ErrorEvent, this->Callback);
  }
  vtkNew<vtkCallbackCommand> Callback;
  int Errors = 0;
  std::string Text;
};

/// Reads a volume file into a scalar volume (null when it fails).
vtkSmartPointer<vtkKSDLScalarVolumeNode> readScalarVolume(const QString& fileName)
{
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(fileName.toUtf8().constData());
  storage->SetSingleFile(1);
  auto volume = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  // The volume is held by a smart pointer and outlives the storage node, which goes at the end of
  // the function.
  if (!storage->ReadData(volume))
  {
    return nullptr;
  }
  return volume;
}

/// The frames of the multi-volume test file: the toolkit's T1 MRI, its
/// skull-stripped version and its preliminary classification, all on one
/// grid, as short.
struct Frames
{
  // Stops at the first file that cannot be read. Combined then stays null and valid() returns
  // false, so valid() has to be checked before the frames are used.
  Frames()
  {
    for (const char* name : { "KmeansTest_T1UCharRaw.nii.gz", "KmeansTest_T1RawSkullStrip.nii.gz",
           "KmeansTest_T1KmeansPrelimSegmentation.nii.gz" })
    {
      vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = readScalarVolume(dataFile(name));
      if (!volume)
      {
        return;
      }
      vtkNew<vtkImageCast> cast;
      cast->SetInputData(volume->GetImageData());
      // vtkImageAppendComponents needs the same scalar type on all its inputs, so each frame is
      // brought to short before they are joined.
      cast->SetOutputScalarTypeToShort();
      cast->Update();
      auto image = vtkSmartPointer<vtkImageData>::New();
      // A deep copy, because the filter and its output go at the end of each loop pass.
      image->DeepCopy(cast->GetOutput());
      this->Images.push_back(image);
      // The geometry is taken from the first volume and stands for all three, which lie on the
      // same grid.
      if (!this->IJKToRAS)
      {
        this->IJKToRAS = vtkSmartPointer<vtkMatrix4x4>::New();
        volume->GetIJKToRASMatrix(this->IJKToRAS);
      }
    }
    vtkNew<vtkImageAppendComponents> append;
    for (vtkImageData* image : this->Images)
    {
      // The order of the inputs sets the component: Images[k] becomes component k of Combined,
      // which the frame comparisons rely on.
      append->AddInputData(image);
    }
    append->Update();
    this->Combined = vtkSmartPointer<vtkImageData>::New();
    this->Combined->DeepCopy(append->GetOutput());
  }
  bool valid() const { return this->Images.size() == 3 && this->Combined; }
  std::vector<vtkSmartPointer<vtkImageData>> Images;
  vtkSmartPointer<vtkImageData> Combined;
  vtkSmartPointer<vtkMatrix4x4> IJKToRAS;
};

/// Writes the frames as a multi-frame NRRD file with the plain writer.
bool writeMultiVolumeFile(const Frames& frames, const QString& fileName, bool withFramesKey, bool compressed = true)
{
  vtkNew<vtkNrrdBridgeNRRDWriter> writer;
  writer->SetInputData(frames.Combined);
  writer->SetFileName(fileName.toUtf8().constData());
  writer->SetIJKToRASMatrix(frames.IJKToRAS);
  writer->SetVectorAxisKind("list");
  // Uncompressed output serves the truncation test, where cutting the end of the file has to
  // remove plain voxel data.
  writer->SetUseCompression(compressed);
  // Without the key the file differs in nothing else, so a refusal or another node class can be
  // traced to the missing key.
  if (withFramesKey)
  {
    writer->SetAttribute("MultiVolume.NumberOfFrames", std::to_string(frames.Images.size()));
  }
  // These keys are there to show that further "MultiVolume." entries survive reading and writing;
  // the frame count does not depend on them.
  writer->SetAttribute("MultiVolume.FrameLabels", "0,1.5,3");
  writer->SetAttribute("MultiVolume.FrameIdentifyingDICOMTagName", "TriggerTime");
  writer->SetAttribute("MultiVolume.FrameIdentifyingDICOMTagUnits", "ms");
  writer->Write();
  return writer->GetWriteSucceeded();
}

// Compares one component of each image exactly, after checking that the dimensions agree. Origin,
// spacing and scalar type are not compared. Both images must have scalars, and the component
// indices must exist.
bool sameVoxels(vtkImageData* a, int componentA, vtkImageData* b, int componentB)
{
  int da[3], db[3];
  a->GetDimensions(da);
  b->GetDimensions(db);
  if (da[0] != db[0] || da[1] != db[1] || da[2] != db[2])
  {
    return false;
  }
  vtkDataArray* sa = a->GetPointData()->GetScalars();
  vtkDataArray* sb = b->GetPointData()->GetScalars();
  for (vtkIdType i = 0; i < sa->GetNumberOfTuples(); ++i)
  {
    if (sa->GetComponent(i, componentA) != sb->GetComponent(i, componentB))
    {
      return false;
    }
  }
  return true;
}

// Runs over the 16 elements row by row: i = 6 is row 1, column 2. The tolerance is absolute and
// applies to each element separately.
bool sameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b, double tolerance = 1e-9)
{
  for (int i = 0; i < 16; ++i)
  {
    if (std::abs(a->GetElement(i / 4, i % 4) - b->GetElement(i / 4, i % 4)) > tolerance)
    {
      return false;
    }
  }
  return true;
}

QByteArray fileBytes(const QString& fileName)
{
  QFile file(fileName);
  // A file that cannot be opened gives empty bytes, so a test comparing two files also has to
  // check that they are not empty.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// Reads a multi-volume file into a fresh node (null when it fails).
vtkSmartPointer<vtkKSDLMultiVolumeNode> readMultiVolume(const QString& fileName, vtkKSDLMultiVolumeStorageNode* storage)
{
  // The storage node comes from the caller, who can go on to write with it or look at its
  // messages.
  storage->SetFileName(fileName.toUtf8().constData());
  auto volume = vtkSmartPointer<vtkKSDLMultiVolumeNode>::New();
  return storage->ReadData(volume) ? volume : nullptr;
}

/// Reads a multi-volume file into \a scene, with its display node (null when
/// it fails); the scene owns the node.
vtkKSDLMultiVolumeNode* addMultiVolume(vtkKSDLScene* scene, const QString& fileName)
{
  vtkNew<vtkKSDLMultiVolumeStorageNode> storage;
  vtkSmartPointer<vtkKSDLMultiVolumeNode> volume = readMultiVolume(fileName, storage);
  if (!volume)
  {
    return nullptr;
  }
  // The scene has to come first: CreateDefaultDisplayNodes() does nothing for a node without one.
  // The scene's reference also keeps the returned pointer valid after the local smart pointer is
  // gone.
  scene->AddNode(volume);
  volume->CreateDefaultDisplayNodes();
  return volume;
}
} // namespace

// Qt Test runs the private slots in the order declared, and a slot ending in "_data" supplies the
// rows for the one it is named after. The frames and the multi-volume file are made once in
// initTestCase() and then just read. Tests that write put their files under names of their own in
// the temporary folder, which goes with the object.
class vtkTarnelMultiVolumeExplorerLogicTest : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir Folder;
  // Made in initTestCase() and freed in cleanupTestCase(); a pointer, so that the example files
  // are not read when the test object is constructed.
  Frames* TestFrames = nullptr;
  QString MultiVolumeFile;

private slots:
  void initTestCase();
  void cleanupTestCase();

  void readsFrameByFrame();
  void writesBackIdentically();
  void refusesFilesThatAreNotMultiVolumes_data();
  void refusesFilesThatAreNotMultiVolumes();
  void readsFramesStoredLast();
  void labelsInSceneXML_data();
  void labelsInSceneXML();
  void sceneKeepsLabelsAndFrame();
  void copies();
  void displayShowsOneFrame();
  void autoWindowLevelFollowsFrame();
  void registersNodes();
  void volumesLogicReadsMultiVolumes_data();
  void volumesLogicReadsMultiVolumes();
  void storesFileListAsVolume();
  void storeRefusesBadInput_data();
  void storeRefusesBadInput();
};

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::initTestCase()
{
  QVERIFY(this->Folder.isValid());
  this->TestFrames = new Frames;
  // A failure here ends the run before the tests, which would otherwise index frames that were not
  // loaded.
  QVERIFY2(this->TestFrames->valid(), "the toolkit's example MRI volumes are needed");
  this->MultiVolumeFile = this->Folder.filePath("t1-frames.nrrd");
  QVERIFY(writeMultiVolumeFile(*this->TestFrames, this->MultiVolumeFile, true));
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::cleanupTestCase()
{
  delete this->TestFrames;
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::readsFrameByFrame()
{
  vtkNew<vtkKSDLMultiVolumeStorageNode> storage;
  vtkSmartPointer<vtkKSDLMultiVolumeNode> volume = readMultiVolume(this->MultiVolumeFile, storage);
  QVERIFY(volume);
  vtkImageData* image = volume->GetImageData();
  QVERIFY(image);
  QCOMPARE(image->GetNumberOfScalarComponents(), 3);
  QCOMPARE(image->GetScalarType(), VTK_SHORT);
  for (int k = 0; k < 3; ++k)
  {
    // Component k of the file must equal source frame k, so both the voxel values and the frame
    // order are checked.
    QVERIFY2(sameVoxels(image, k, this->TestFrames->Images[k], 0), qPrintable(QString("frame %1").arg(k)));
  }
  // Frames 1 and 2 are not copies of frame 0 (the test would not see a mix-up).
  QVERIFY(!sameVoxels(image, 1, this->TestFrames->Images[0], 0));
  QVERIFY(!sameVoxels(image, 2, this->TestFrames->Images[1], 0));
  vtkNew<vtkMatrix4x4> ijkToRAS;
  volume->GetIJKToRASMatrix(ijkToRAS);
  // The matrix has passed through the text header of the file, hence a wider tolerance than the
  // default.
  QVERIFY(sameMatrix(ijkToRAS, this->TestFrames->IJKToRAS, 1e-6));
  // Position and spacing belong to the node's IJK to RAS matrix; the image itself keeps origin 0
  // and spacing 1.
  QCOMPARE(image->GetOrigin()[0], 0.0);
  QCOMPARE(image->GetSpacing()[2], 1.0);
  QCOMPARE(QString(volume->GetAttribute("MultiVolume.NumberOfFrames")), QString("3"));
  // The attribute holds the header text as it stands, with its commas; it is not parsed into the
  // label array.
  QCOMPARE(QString(volume->GetAttribute("MultiVolume.FrameLabels")), QString("0,1.5,3"));
  QCOMPARE(QString(volume->GetAttribute("MultiVolume.FrameIdentifyingDICOMTagUnits")), QString("ms"));
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::writesBackIdentically()
{
  vtkNew<vtkKSDLMultiVolumeStorageNode> storage;
  vtkSmartPointer<vtkKSDLMultiVolumeNode> volume = readMultiVolume(this->MultiVolumeFile, storage);
  QVERIFY(volume);
  const QString first = this->Folder.filePath("written-once.nrrd");
  // The storage node that read the volume is pointed at a new name, so writing uses the same node
  // that reading did.
  storage->SetFileName(first.toUtf8().constData());
  QVERIFY(storage->WriteData(volume));

  vtkNew<vtkKSDLMultiVolumeStorageNode> again;
  vtkSmartPointer<vtkKSDLMultiVolumeNode> reread = readMultiVolume(first, again);
  QVERIFY2(reread, "a written multi-volume reads back as a multi-volume");
  for (int k = 0; k < 3; ++k)
  {
    QVERIFY(sameVoxels(reread->GetImageData(), k, volume->GetImageData(), k));
  }
  vtkNew<vtkMatrix4x4> a, b;
  volume->GetIJKToRASMatrix(a);
  reread->GetIJKToRASMatrix(b);
  // The default tolerance of 1e-9 applies here, so a write and a read must not visibly shift the
  // geometry.
  QVERIFY(sameMatrix(a, b));
  for (const char* key : { "MultiVolume.NumberOfFrames", "MultiVolume.FrameLabels",
         "MultiVolume.FrameIdentifyingDICOMTagName", "MultiVolume.FrameIdentifyingDICOMTagUnits" })
  {
    // Covers the count, which is set anew from the image when writing, and the three keys that are
    // copied from the attributes.
    QCOMPARE(QString(reread->GetAttribute(key)), QString(volume->GetAttribute(key)));
  }

  // Writing what was read gives the same file, byte for byte.
  const QString second = this->Folder.filePath("written-twice.nrrd");
  // The second file is written from the reread node. Equal bytes therefore require a stable order
  // of keys and no loss in the round trip, not just equal voxels.
  again->SetFileName(second.toUtf8().constData());
  QVERIFY(again->WriteData(reread));
  // Two unreadable files would both give empty bytes and compare equal, so this comes first.
  QVERIFY(!fileBytes(first).isEmpty());
  QCOMPARE(fileBytes(second), fileBytes(first));
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::refusesFilesThatAreNotMultiVolumes_data()
{
  QTest::addColumn<QString>("kind");
  // Whether the user messages are expected to explain the failure. A file that is no multi-volume
  // is passed over quietly, since another storage class may read it.
  QTest::addColumn<bool>("message");
  QTest::newRow("NRRD without the frames key") << "nokey" << false;
  QTest::newRow("not a NRRD file") << "png" << false;
  QTest::newRow("truncated multi-volume") << "truncated" << true;
}

void vtkTarnelMultiVolumeExplorerLogicTest::refusesFilesThatAreNotMultiVolumes()
{
  QFETCH(QString, kind);
  QFETCH(bool, message);
  QString fileName;
  if (kind == "nokey")
  {
    fileName = this->Folder.filePath("no-key.nrrd");
    QVERIFY(writeMultiVolumeFile(*this->TestFrames, fileName, false));
  }
  else if (kind == "png")
  {
    fileName = dataFile("BrainProtonDensitySlice.png");
  }
  else
  {
    const QString whole = this->Folder.filePath("raw-frames.nrrd");
    // Written raw, so that the last 1000 bytes are voxel data and the header with the frames key
    // stays whole. The read then gets past the header and fails on the voxels.
    QVERIFY(writeMultiVolumeFile(*this->TestFrames, whole, true, false));
    QByteArray bytes = fileBytes(whole);
    fileName = this->Folder.filePath("truncated.nrrd");
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The QFile closes at the end of this block, which puts the bytes on disk before the storage
    // node opens the file.
    file.write(bytes.left(bytes.size() - 1000));
  }
  vtkNew<vtkKSDLMultiVolumeStorageNode> storage;
  storage->SetFileName(fileName.toUtf8().constData());
  vtkNew<vtkKSDLMultiVolumeNode> volume;
  // The node gets an image and an attribute beforehand to show that a failed read changes neither.
  // The value 7 cannot be mistaken for the 3 in the file.
  vtkNew<vtkImageData> before;
  before->SetDimensions(2, 2, 2);
  before->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(before);
  volume->SetAttribute("MultiVolume.NumberOfFrames", "7");
  QCOMPARE(storage->ReadData(volume), 0);
  // Compares pointers: the node must still hold the very same image, not one with equal content.
  QCOMPARE(volume->GetImageData(), before.GetPointer());
  QCOMPARE(QString(volume->GetAttribute("MultiVolume.NumberOfFrames")), QString("7"));
  // Only a file that is a multi-volume but cannot be read says why.
  bool hasReason = false;
  for (int m = 0; m < storage->GetUserMessages()->GetNumberOfMessages(); ++m)
  {
    // Looks for the words the multi-volume storage puts in its own errors, so a message from
    // elsewhere does not count as the reason.
    hasReason = hasReason || storage->GetUserMessages()->GetNthMessageText(m).find("multi-volume") != std::string::npos;
  }
  QCOMPARE(hasReason, message);

  // A scalar volume is not read by the multi-volume storage at all.
  vtkNew<vtkKSDLScalarVolumeNode> scalar;
  QVERIFY(!storage->CanReadInReferenceNode(scalar));
  QVERIFY(storage->CanReadInReferenceNode(volume));
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::readsFramesStoredLast()
{
  // A hand-written header: 5 x 4 x 4 voxels with 3 frames on the last axis
  // (the frames of each voxel are not next to each other in the file).
  const QString fileName = this->Folder.filePath("frames-last.nrrd");
  QFile file(fileName);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // The blank line ends the header. A single colon marks a NRRD field, while ":=" marks a key with
  // a value, which is the form the frames key needs. The direction "none" and the kind "list" set
  // the fourth axis apart from the three spatial ones.
  file.write("NRRD0004\n"
             "type: unsigned char\n"
             "dimension: 4\n"
             "space: left-posterior-superior\n"
             "sizes: 5 4 4 3\n"
             "space directions: (2,0,0) (0,2,0) (0,0,3) none\n"
             "kinds: domain domain domain list\n"
             "encoding: raw\n"
             "space origin: (10,20,30)\n"
             "MultiVolume.NumberOfFrames:=3\n"
             "\n");
  QByteArray data;
  for (int frame = 0; frame < 3; ++frame)
  {
    for (int voxel = 0; voxel < 80; ++voxel)
    {
      // Every sample gets its own value: the largest is 2 * 80 + 79 = 239, which fits an unsigned
      // char. Any mix-up of axes therefore shows in the checks below.
      data.append(static_cast<char>(frame * 80 + voxel));
    }
  }
  file.write(data);
  // Closed explicitly, because the file is read while this QFile is still in scope.
  file.close();
  vtkNew<vtkKSDLMultiVolumeStorageNode> storage;
  vtkSmartPointer<vtkKSDLMultiVolumeNode> volume = readMultiVolume(fileName, storage);
  QVERIFY(volume);
  vtkImageData* image = volume->GetImageData();
  QCOMPARE(image->GetNumberOfScalarComponents(), 3);
  QCOMPARE(image->GetDimensions()[0], 5);
  QCOMPARE(image->GetDimensions()[2], 4);
  // With x running fastest, voxel (1, 2, 3) is number 1 + 5 * (2 + 4 * 3) = 71 of its frame.
  QCOMPARE(image->GetScalarComponentAsDouble(1, 2, 3, 0), double(1 + 5 * (2 + 4 * 3)));
  // The same voxel two frames on lies 2 * 80 = 160 samples later, so its value is 231.
  QCOMPARE(image->GetScalarComponentAsDouble(1, 2, 3, 2), double(160 + 1 + 5 * (2 + 4 * 3)));
  double spacing[3];
  // The spacing is the length of each direction vector, so (0,0,3) gives 3. In the origin,
  // changing from LPS to RAS turns the sign of x and y and leaves z at 30.
  volume->GetSpacing(spacing);
  QCOMPARE(spacing[2], 3.0);
  double origin[3];
  volume->GetOrigin(origin);
  QCOMPARE(origin[0], -10.0); // LPS to RAS
  QCOMPARE(origin[2], 30.0);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::labelsInSceneXML_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<QList<double>>("values");
  // The rows cover how words are split, a word that is not a number but still fills a place, and
  // text without any words, which must give an array of no values.
  QTest::newRow("one and two spaces") << "0 2.5  5" << (QList<double>() << 0 << 2.5 << 5);
  QTest::newRow("leading and trailing spaces") << "  1 -2 " << (QList<double>() << 1 << -2);
  QTest::newRow("not a number") << "3 x 4" << (QList<double>() << 3 << 0 << 4);
  QTest::newRow("empty") << "" << QList<double>();
}

void vtkTarnelMultiVolumeExplorerLogicTest::labelsInSceneXML()
{
  QFETCH(QString, text);
  QFETCH(QList<double>, values);
  vtkNew<vtkKSDLMultiVolumeNode> volume;
  // Kept in a variable because the attribute list below stores a bare pointer into it.
  const QByteArray utf8 = text.toUtf8();
  const char* atts[] = { "LabelArray", utf8.constData(), "LabelName", "Time", nullptr };
  // The reading is reported on standard output: the count, each value, and
  // the node's attributes as read.
  std::ostringstream report;
  // Standard output is diverted by swapping its buffer. It is put back right after the call and
  // before any check, since a failing check returns from the function and would leave the stream
  // pointing at a destroyed buffer.
  std::streambuf* console = std::cout.rdbuf(report.rdbuf());
  volume->ReadXMLAttributes(atts);
  std::cout.rdbuf(console);
  std::ostringstream expected;
  expected << "Number of elements found: " << values.size() << "\n";
  for (int i = 0; i < values.size(); ++i)
  {
    expected << "Setting " << i << " to " << values[i] << "\n";
  }
  // Tests that the report starts with the expected lines. What follows them is the XML of the
  // node, of which just the label name is looked up.
  QVERIFY2(report.str().rfind(expected.str(), 0) == 0, report.str().c_str());
  QVERIFY2(report.str().find("LabelName=\"Time\"") != std::string::npos, report.str().c_str());
  QVERIFY(volume->GetLabelArray());
  QCOMPARE(volume->GetLabelArray()->GetNumberOfComponents(), 1);
  QCOMPARE(int(volume->GetLabelArray()->GetNumberOfTuples()), values.size());
  for (int i = 0; i < values.size(); ++i)
  {
    QCOMPARE(volume->GetLabelArray()->GetValue(i), values[i]);
  }
  QCOMPARE(QString::fromStdString(volume->GetLabelName()), QString("Time"));

  // Its display node, made once it is in a scene, is reported the same way.
  vtkNew<vtkKSDLScene> scene;
  // Needed before the display can be made: without a scene the call below returns at once.
  scene->AddNode(volume);
  std::ostringstream made;
  console = std::cout.rdbuf(made.rdbuf());
  volume->CreateDefaultDisplayNodes();
  // The second call must find the display and stay silent; the expected output is a single line.
  volume->CreateDefaultDisplayNodes();
  std::cout.rdbuf(console);
  QVERIFY(volume->GetMultiVolumeDisplayNode());
  QCOMPARE(QString::fromStdString(made.str()), QString("Display node set and observed\n"));
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::sceneKeepsLabelsAndFrame()
{
  vtkNew<vtkKSDLMultiVolumeNode> volume;
  vtkNew<vtkDoubleArray> labels;
  // Seven significant digits, one more than the scene keeps, so the rounding on writing becomes
  // visible.
  labels->InsertNextValue(0.1234567);
  labels->InsertNextValue(40);
  volume->SetLabelArray(labels);
  // Quotes, angle brackets and the ampersand have a meaning in XML, so this name comes back intact
  // only if it is escaped on writing and restored on reading.
  volume->SetLabelName("Time \"after\" <injection> & more");
  std::ostringstream xml;
  volume->WriteXML(xml, 1);
  QVERIFY2(xml.str().find("LabelArray=\"0.123457 40\"") != std::string::npos, xml.str().c_str());

  // Through a scene file: the labels, their name (quotes and all) and the
  // frame shown come back.
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  vtkNew<vtkKSDLScene> scene;
  // Attaching the logic registers the multi-volume classes with the scene, as registersNodes()
  // checks; a scene needs them to create such nodes from a file.
  logic->SetKSDLScene(scene);
  scene->AddNode(volume);
  vtkNew<vtkKSDLMultiVolumeDisplayNode> display;
  // No image is present here, so the frame is kept as given instead of being limited to existing
  // ones.
  display->SetFrameComponent(2);
  // Added before the reference is made, because the volume refers to its display by the ID the
  // node has in the scene.
  scene->AddNode(display);
  volume->SetAndObserveDisplayNodeID(display->GetID());
  const QString sceneFile = this->Folder.filePath("labels.ksdl");
  QVERIFY(scene->Commit(sceneFile.toUtf8().constData()));

  // A second logic and a second scene share nothing with the first pair but the file, so what is
  // found below must have come from it.
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> otherLogic;
  vtkNew<vtkKSDLScene> other;
  otherLogic->SetKSDLScene(other);
  QVERIFY(other->Connect(sceneFile.toUtf8().constData()));
  auto* read = vtkKSDLMultiVolumeNode::SafeDownCast(other->GetFirstNodeByClass("vtkKSDLMultiVolumeNode"));
  QVERIFY(read);
  QCOMPARE(QString::fromStdString(read->GetLabelName()), QString("Time \"after\" <injection> & more"));
  QVERIFY(read->GetLabelArray());
  QCOMPARE(int(read->GetLabelArray()->GetNumberOfTuples()), 2);
  // The rounded text is what was stored, so the label equals 0.123457 and not the original
  // 0.1234567.
  QCOMPARE(read->GetLabelArray()->GetValue(0), 0.123457);
  QVERIFY(read->GetMultiVolumeDisplayNode());
  QCOMPARE(read->GetMultiVolumeDisplayNode()->GetFrameComponent(), 2);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::copies()
{
  vtkNew<vtkKSDLMultiVolumeNode> target;
  target->SetName("target");
  vtkNew<vtkDoubleArray> longer;
  for (double v : { 1.0, 2.0, 3.0, 4.0 })
  {
    longer->InsertNextValue(v);
  }
  target->SetLabelArray(longer);

  // From a plain scalar volume: nothing changes.
  vtkNew<vtkKSDLScalarVolumeNode> scalar;
  scalar->SetName("scalar");
  vtkNew<vtkImageData> image;
  image->SetDimensions(2, 2, 2);
  image->AllocateScalars(VTK_SHORT, 1);
  scalar->SetAndObserveImageData(image);
  // Copy() returns before the base class runs, so even the name and the image stay out.
  target->Copy(scalar);
  QCOMPARE(QString(target->GetName()), QString("target"));
  QVERIFY(!target->GetImageData());

  // A shorter label array after a longer one: exactly the shorter values
  // (first component of a two-component array).
  vtkNew<vtkDoubleArray> shorter;
  // The component count has to be set before tuples of two are inserted.
  shorter->SetNumberOfComponents(2);
  shorter->InsertNextTuple2(7, 70);
  shorter->InsertNextTuple2(8, 80);
  target->SetLabelArray(shorter);
  // The four labels set earlier must be gone: the array is resized to the source, not just
  // overwritten at its start.
  QCOMPARE(int(target->GetLabelArray()->GetNumberOfTuples()), 2);
  QCOMPARE(target->GetLabelArray()->GetNumberOfComponents(), 1);
  QCOMPARE(target->GetLabelArray()->GetValue(1), 8.0);

  // From another multi-volume: its labels and image; a source without
  // labels keeps the target's.
  vtkNew<vtkKSDLMultiVolumeNode> source;
  source->SetName("source");
  source->SetLabelName("Time");
  source->SetAndObserveImageData(image);
  source->SetLabelArray(longer);
  target->Copy(source);
  QCOMPARE(QString(target->GetName()), QString("source"));
  QCOMPARE(QString::fromStdString(target->GetLabelName()), QString("Time"));
  QCOMPARE(int(target->GetLabelArray()->GetNumberOfTuples()), 4);
  QVERIFY(target->GetImageData());
  vtkNew<vtkKSDLMultiVolumeNode> unlabelled;
  // Here the classes match, so the copy does take place; CopyContent() leaves the labels alone
  // because the source has none.
  target->Copy(unlabelled);
  QCOMPARE(int(target->GetLabelArray()->GetNumberOfTuples()), 4);

  // A display copied from a plain scalar display keeps its frame.
  vtkNew<vtkKSDLMultiVolumeDisplayNode> display;
  display->SetFrameComponent(3);
  vtkNew<vtkKSDLScalarVolumeDisplayNode> plain;
  plain->SetWindowLevel(100, 50);
  display->Copy(plain);
  QCOMPARE(display->GetFrameComponent(), 3);
  vtkNew<vtkKSDLMultiVolumeDisplayNode> other;
  other->SetFrameComponent(1);
  display->Copy(other);
  QCOMPARE(display->GetFrameComponent(), 1);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::displayShowsOneFrame()
{
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  vtkKSDLMultiVolumeNode* volume = addMultiVolume(scene, this->MultiVolumeFile);
  QVERIFY(volume);
  vtkKSDLMultiVolumeDisplayNode* display = volume->GetMultiVolumeDisplayNode();
  QVERIFY(display);
  QCOMPARE(QString(display->GetColorNodeID() ? display->GetColorNodeID() : ""), QString("vtkKSDLColorTableNodeGrey"));
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  // Each modified event adds one to the local counter through the client data pointer.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  display->AddObserver(vtkCommand::ModifiedEvent, counter);
  // Begins with the frame already shown, to check that it raises no event, and then goes 2, 1, so
  // that a display that merely counted upwards would fail.
  for (int k : { 0, 2, 1 })
  {
    display->SetFrameComponent(k);
    vtkImageData* shown = display->GetScalarImageData();
    QVERIFY(shown);
    QCOMPARE(shown->GetNumberOfScalarComponents(), 1);
    QVERIFY2(sameVoxels(shown, 0, this->TestFrames->Images[k], 0), qPrintable(QString("frame %1").arg(k)));
    vtkImageData* output = display->GetOutputImageData();
    QVERIFY(output);
    QCOMPARE(output->GetNumberOfScalarComponents(), 4); // RGBA of the frame
  }
  QCOMPARE(modified, 2); // 0 was already the frame
  display->SetFrameComponent(1);
  QCOMPARE(modified, 2);
  // Past the last frame: the last one is shown; negative: the first.
  display->SetFrameComponent(9);
  // The node remembers the 9 it was given, while the filter is limited to min(9, 3 - 1) = 2.
  QCOMPARE(display->GetFrameComponent(), 9);
  QVERIFY(sameVoxels(display->GetScalarImageData(), 0, this->TestFrames->Images[2], 0));
  display->SetFrameComponent(-4);
  // Unlike a value that is too large, a negative one is not remembered: max(0, -4) is stored as 0.
  QCOMPARE(display->GetFrameComponent(), 0);
  QVERIFY(sameVoxels(display->GetScalarImageData(), 0, this->TestFrames->Images[0], 0));
  // The input is the volume's own port, ahead of the frame extraction.
  QCOMPARE(display->GetInputImageDataConnection(), volume->GetImageDataConnection());
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::autoWindowLevelFollowsFrame()
{
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  vtkNew<vtkKSDLScene> scene;
  logic->SetKSDLScene(scene);
  // What the automatic window/level of each frame alone is.
  std::vector<std::pair<double, double>> expected;
  // The reference values come from showing each frame as a plain scalar volume, so the
  // multi-volume display is measured against the ordinary one and not against fixed numbers.
  for (vtkImageData* image : this->TestFrames->Images)
  {
    vtkNew<vtkKSDLScalarVolumeNode> single;
    single->SetAndObserveImageData(image);
    scene->AddNode(single);
    single->CreateDefaultDisplayNodes();
    auto* singleDisplay = vtkKSDLScalarVolumeDisplayNode::SafeDownCast(single->GetDisplayNode());
    QVERIFY(singleDisplay && singleDisplay->GetAutoWindowLevel());
    singleDisplay->CalculateAutoLevels();
    expected.emplace_back(singleDisplay->GetWindow(), singleDisplay->GetLevel());
  }
  // The T1 frame and the classification frame have far apart ranges.
  QVERIFY(std::abs(expected[0].first - expected[2].first) > 10.0);

  vtkKSDLMultiVolumeNode* volume = addMultiVolume(scene, this->MultiVolumeFile);
  QVERIFY(volume);
  vtkKSDLMultiVolumeDisplayNode* display = volume->GetMultiVolumeDisplayNode();
  QVERIFY(display && display->GetAutoWindowLevel());
  display->CalculateAutoLevels();
  QCOMPARE(display->GetWindow(), expected[0].first);
  QCOMPARE(display->GetLevel(), expected[0].second);
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  display->AddObserver(vtkCommand::ModifiedEvent, counter);
  int changes = 0;
  // Each entry differs from the frame before it, starting from 0, so each must raise one event.
  // Coming back to frame 2 shows that its levels are computed for the frame and do not depend on
  // the path taken.
  for (int k : { 2, 1, 0, 2 })
  {
    display->SetFrameComponent(k);
    ++changes;
    // One event per step: the changes to frame, window and level must arrive together.
    QCOMPARE(modified, changes);
    // Compared exactly, because both sides are computed from the same voxels by the same method.
    QVERIFY2(display->GetWindow() == expected[k].first && display->GetLevel() == expected[k].second,
      qPrintable(QString("frame %1: %2 / %3, expected %4 / %5")
                   .arg(k)
                   .arg(display->GetWindow())
                   .arg(display->GetLevel())
                   .arg(expected[k].first)
                   .arg(expected[k].second)));
  }

  // A window/level chosen by the user, or locked, stays on every frame.
  display->SetWindowLevelLocked(true);
  display->SetFrameComponent(0);
  // Frame 0 is now shown, yet the window is still that of frame 2, the last one of the loop.
  QCOMPARE(display->GetWindow(), expected[2].first);
  display->SetWindowLevelLocked(false);
  // Automatic levels are switched off first, so that the next frame change does not replace the
  // values 40 and 20.
  display->SetAutoWindowLevel(0);
  display->SetWindowLevel(40.0, 20.0);
  // Two real changes, 0 to 2 and 2 to 1, each of which would recompute the levels if the automatic
  // mode were still on.
  display->SetFrameComponent(2);
  display->SetFrameComponent(1);
  QCOMPARE(display->GetWindow(), 40.0);
  QCOMPARE(display->GetLevel(), 20.0);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::registersNodes()
{
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  logic->RegisterNodes(); // no scene: nothing, no crash
  vtkNew<vtkKSDLScene> scene;
  // Shows that the classes are unknown beforehand, so finding them below is the work of
  // SetKSDLScene().
  QVERIFY(!scene->IsNodeClassRegistered("vtkKSDLMultiVolumeNode"));
  logic->SetKSDLScene(scene);
  for (const char* name :
    { "vtkKSDLMultiVolumeNode", "vtkKSDLMultiVolumeDisplayNode", "vtkKSDLMultiVolumeStorageNode" })
  {
    QVERIFY2(scene->IsNodeClassRegistered(name), name);
  }
  // Take() adopts the reference the scene gives with a new node; an ordinary assignment would add
  // another and leak the node.
  vtkSmartPointer<vtkKSDLNode> made =
    vtkSmartPointer<vtkKSDLNode>::Take(scene->CreateNodeByClass("vtkKSDLMultiVolumeNode"));
  QVERIFY(vtkKSDLMultiVolumeNode::SafeDownCast(made));
  QCOMPARE(made->GetHideFromEditors(), 0);
  vtkSmartPointer<vtkKSDLStorageNode> storage =
    vtkSmartPointer<vtkKSDLStorageNode>::Take(vtkKSDLMultiVolumeNode::SafeDownCast(made)->CreateDefaultStorageNode());
  QVERIFY(vtkKSDLMultiVolumeStorageNode::SafeDownCast(storage));

  // A null volumes logic gets nothing; a second registration adds nothing.
  logic->RegisterArchetypeVolumeNodeSetFactory(nullptr);
  vtkNew<vtkTarnelVolumesLogic> volumesLogic;
  // The starting count is checked so that the 1 found after two registrations shows that the
  // second was ignored.
  QCOMPARE(volumesLogic->GetNumberOfPreRegisteredArchetypeVolumeNodeSetFactories(), 0);
  logic->RegisterArchetypeVolumeNodeSetFactory(volumesLogic);
  logic->RegisterArchetypeVolumeNodeSetFactory(volumesLogic);
  QCOMPARE(volumesLogic->GetNumberOfPreRegisteredArchetypeVolumeNodeSetFactories(), 1);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::volumesLogicReadsMultiVolumes_data()
{
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("options");
  QTest::addColumn<QString>("nodeClass");
  // Each row names the file to use, the load options and the node class expected. The last two
  // make sure that the added factory does not claim files that belong to other volume types.
  QTest::newRow("multi-volume") << "multi" << 0 << "vtkKSDLMultiVolumeNode";
  QTest::newRow("multi-volume, centred") << "multi" << int(vtkTarnelVolumesLogic::CenterImage)
                                         << "vtkKSDLMultiVolumeNode";
  QTest::newRow("NRRD of three components without the key") << "nokey" << 0 << "vtkKSDLVectorVolumeNode";
  QTest::newRow("NIfTI MRI") << "nifti" << 0 << "vtkKSDLScalarVolumeNode";
}

void vtkTarnelMultiVolumeExplorerLogicTest::volumesLogicReadsMultiVolumes()
{
  QFETCH(QString, file);
  QFETCH(int, options);
  QFETCH(QString, nodeClass);
  QString fileName = this->MultiVolumeFile;
  if (file == "nokey")
  {
    fileName = this->Folder.filePath("three-components.nrrd");
    QVERIFY(writeMultiVolumeFile(*this->TestFrames, fileName, false));
  }
  else if (file == "nifti")
  {
    fileName = dataFile("KmeansTest_T1UCharRaw.nii.gz");
  }
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkTarnelVolumesLogic> volumesLogic;
  volumesLogic->SetKSDLScene(scene);
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  logic->SetKSDLScene(scene);
  // Must come before the volume is added: the factory is what lets the volumes logic try the
  // multi-volume classes.
  logic->RegisterArchetypeVolumeNodeSetFactory(volumesLogic);

  vtkKSDLVolumeNode* volume = volumesLogic->AddArchetypeVolume(fileName.toUtf8().constData(), "Frames", options);
  QVERIFY(volume);
  QCOMPARE(QString(volume->GetClassName()), nodeClass);
  QCOMPARE(QString(volume->GetName()), QString("Frames"));
  // Nothing of a refused multi-volume read stays in the scene.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLMultiVolumeNode"), nodeClass == "vtkKSDLMultiVolumeNode" ? 1 : 0);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLMultiVolumeDisplayNode"),
    nodeClass == "vtkKSDLMultiVolumeNode" ? 1 : 0);
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLMultiVolumeStorageNode"),
    nodeClass == "vtkKSDLMultiVolumeNode" ? 1 : 0);
  // Counted by the base class, so a volume node of any kind left over from a refused attempt would
  // raise the number.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLVolumeNode"), 1);
  if (nodeClass != "vtkKSDLMultiVolumeNode")
  {
    // The remaining checks concern the storage node and frames of a multi-volume, which the other
    // rows do not have.
    return;
  }
  auto* multi = vtkKSDLMultiVolumeNode::SafeDownCast(volume);
  QVERIFY(multi->GetMultiVolumeDisplayNode());
  auto* storage = vtkKSDLMultiVolumeStorageNode::SafeDownCast(multi->GetStorageNode());
  QVERIFY(storage);
  QCOMPARE(storage->GetCenterImage(), options & vtkTarnelVolumesLogic::CenterImage);
  QCOMPARE(multi->GetImageData()->GetNumberOfScalarComponents(), 3);
  QCOMPARE(multi->IsCentered(), options != 0);
  // Centring moves the volume in space and leaves its voxels alone, so both multi-volume rows must
  // pass this.
  QVERIFY(sameVoxels(multi->GetImageData(), 2, this->TestFrames->Images[2], 0));
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::storesFileListAsVolume()
{
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  // Declared right after the logic, so that errors raised by the call below are counted and can be
  // shown if it fails.
  ErrorCatcher errors(logic);
  const QString output = this->Folder.filePath("stack.nrrd");
  // Two 2-D slices of a rat lung (128 x 128) and the first again.
  std::vector<std::string> files = { dataFile("RatLungSlice1.mha").toStdString(),
    dataFile("RatLungSlice2.mha").toStdString(), dataFile("RatLungSlice1.mha").toStdString() };
  // The first slice is listed again at the end, so the list holds a repeated name. It must still
  // give three slices, with the third equal to the first.
  QVERIFY2(logic->StoreVolumeNode(files, output.toStdString()), errors.Text.c_str());
  QCOMPARE(errors.Errors, 0);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> stack = readScalarVolume(output);
  QVERIFY(stack);
  int dims[3];
  stack->GetImageData()->GetDimensions(dims);
  QCOMPARE(dims[0], 128);
  QCOMPARE(dims[1], 128);
  // The depth equals the number of files in the list, duplicates included.
  QCOMPARE(dims[2], 3);
  vtkSmartPointer<vtkKSDLScalarVolumeNode> first = readScalarVolume(dataFile("RatLungSlice1.mha"));
  vtkSmartPointer<vtkKSDLScalarVolumeNode> second = readScalarVolume(dataFile("RatLungSlice2.mha"));
  QVERIFY(first && second);
  // Slice k of the stack is file k.
  int differing = 0;
  for (int y = 0; y < 128; ++y)
  {
    for (int x = 0; x < 128; ++x)
    {
      const double a = first->GetImageData()->GetScalarComponentAsDouble(x, y, 0, 0);
      const double b = second->GetImageData()->GetScalarComponentAsDouble(x, y, 0, 0);
      QCOMPARE(stack->GetImageData()->GetScalarComponentAsDouble(x, y, 0, 0), a);
      QCOMPARE(stack->GetImageData()->GetScalarComponentAsDouble(x, y, 1, 0), b);
      QCOMPARE(stack->GetImageData()->GetScalarComponentAsDouble(x, y, 2, 0), a);
      // Adds 1 for each pixel where the two source slices differ.
      differing += a != b;
    }
  }
  // Guards the comparison above: if the slices were nearly alike, a wrong order would go
  // unnoticed. More than 1000 of the 128 * 128 = 16384 pixels must differ.
  QVERIFY(differing > 1000);
}

//----------------------------------------------------------------------------
void vtkTarnelMultiVolumeExplorerLogicTest::storeRefusesBadInput_data()
{
  QTest::addColumn<QStringList>("files");
  QTest::addColumn<QString>("output");
  // Each row fails for one reason and has an output name of its own, so a file left by one row
  // cannot affect another.
  QTest::newRow("empty frame list") << QStringList() << "empty.nrrd";
  QTest::newRow("missing file") << (QStringList() << "/nonexistent/frame0.png") << "missing.nrrd";
  QTest::newRow("output not NRRD") << (QStringList() << dataFile("RatLungSlice1.mha")) << "out.mha";
}

void vtkTarnelMultiVolumeExplorerLogicTest::storeRefusesBadInput()
{
  QFETCH(QStringList, files);
  QFETCH(QString, output);
  vtkNew<vtkTarnelMultiVolumeExplorerLogic> logic;
  ErrorCatcher errors(logic);
  std::vector<std::string> names;
  for (const QString& file : files)
  {
    names.push_back(file.toStdString());
  }
  const QString path = this->Folder.filePath(output);
  QVERIFY(!logic->StoreVolumeNode(names, path.toStdString()));
  // Exactly one error per refusal: neither silence nor a chain of follow-up messages is accepted.
  QCOMPARE(errors.Errors, 1);
  QVERIFY(errors.Text.find("StoreVolumeNode") != std::string::npos);
  // A refused call must not leave an output file behind, not even an empty one.
  QVERIFY(!QFileInfo::exists(path));
}

// Makes a main() with a core application, so no display is needed. The moc file is included after
// it because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(vtkTarnelMultiVolumeExplorerLogicTest)
#include "vtkTarnelMultiVolumeExplorerLogicTest.moc"
