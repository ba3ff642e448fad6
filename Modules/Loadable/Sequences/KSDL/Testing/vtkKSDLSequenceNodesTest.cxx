// Tests of the sequence node, the sequence browser node and the sequence
// storage nodes: items by index value, browsing, the index display format,
// 4-D NRRD files with the item axis first or last (made here from a real T1
// image), volume sequences (of vector volumes too) and sequence bundles
// written and read back (with the names of their items), bundles with
// unsafe entries or items, and large sequences read within little more
// memory than their data.

#include <vtkKSDLSequenceBrowserNode.h>
#include <vtkKSDLSequenceStorageNode.h>
#include <vtkKSDLVolumeSequenceStorageNode.h>

#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScalarVolumeNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSequenceNode.h>
#include <vtkKSDLVectorVolumeNode.h>
#include <vtkKSDLVolumeArchetypeStorageNode.h>

#include <vtkCallbackCommand.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkDataArray.h>

#include "vtkBoundedChildProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// The image is looked up at this absolute path, so the tests that build on it need the example
// data of the image toolkit installed there. When it can't be read, LoadT1Block() returns null and
// those tests fail with a message naming the missing image; they are not skipped.
const char* T1File = "/usr/share/doc/insighttoolkit5-examples/examples/Data/KmeansTest_T1UCharRaw.nii.gz";

/// The T1 image, cropped to a small block so that the tests stay fast.
vtkSmartPointer<vtkImageData> LoadT1Block(int size[3])
{
  // Both nodes are local and end with the function. The block returned at the end is therefore a
  // separate image with its own voxels, and t1 below is only a borrowed pointer that must not
  // leave this function.
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(T1File);
  if (!storage->ReadData(volume) || !volume->GetImageData())
  {
    // This return comes before size is filled in, so the caller's array is still uninitialised.
    // Callers have to check the pointer before they use the dimensions.
    return nullptr;
  }
  vtkImageData* t1 = volume->GetImageData();
  int dims[3];
  t1->GetDimensions(dims);
  auto image = vtkSmartPointer<vtkImageData>::New();
  for (int i = 0; i < 3; ++i)
  {
    // An axis shorter than 24 voxels keeps its full length, so the block isn't always a cube.
    // Tests must take the grid from size and not assume 24.
    size[i] = std::min(dims[i], 24);
  }
  image->SetDimensions(size);
  image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
  // The block is cut from the middle of the image. An axis of 100 voxels gives (100 - 24) / 2 =
  // 38, so voxels 38 to 61 are taken; an axis of 24 or fewer gives offset 0 and is taken whole.
  const int offset[3] = { (dims[0] - size[0]) / 2, (dims[1] - size[1]) / 2, (dims[2] - size[2]) / 2 };
  for (int k = 0; k < size[2]; ++k)
    for (int j = 0; j < size[1]; ++j)
      for (int i = 0; i < size[0]; ++i)
      {
        const double value = t1->GetScalarComponentAsDouble(i + offset[0], j + offset[1], k + offset[2], 0);
        image->SetScalarComponentFromDouble(i, j, k, 0, value);
      }
  return image;
}

/// Voxel (i,j,k) of frame f: the T1 block brightened by 7 a frame.
unsigned char FrameVoxel(vtkImageData* t1, int f, int i, int j, int k)
{
  // The sum wraps at 256: a voxel of 250 in frame 3 becomes (250 + 21) % 256 = 15. The writers and
  // the checks after reading both call this function, so the wrap is the same on both sides and a
  // frame read under the wrong number shows up as mismatches.
  return static_cast<unsigned char>((static_cast<int>(t1->GetScalarComponentAsDouble(i, j, k, 0)) + 7 * f) % 256);
}

/// Writes a 4-D NRRD of the T1 block's frames by hand, with the item axis
/// first or last, and \a extraFields in the header.
bool WriteFourDimensionalNrrd(const QString& path, vtkImageData* t1, int frames, bool itemAxisFirst,
  const QString& itemKind, const QString& extraFields)
{
  int dims[3];
  t1->GetDimensions(dims);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly))
  {
    return false;
  }
  QString header = "NRRD0004\ntype: uint8\ndimension: 4\nspace: left-posterior-superior\n";
  const QString grid = QString("%1 %2 %3").arg(dims[0]).arg(dims[1]).arg(dims[2]);
  const QString directions = "(1.5,0,0) (0,1.5,0) (0,0,2)";
  if (itemAxisFirst)
  {
    // The arguments are filled in two steps. The first arg() replaces the lowest marker, %1, with
    // the number of frames; the second replaces %2, %3 and %4 together with the grid, the kind and
    // the directions. Ten frames of a 24-voxel cube give "sizes: 10 24 24 24", and in the other
    // branch "sizes: 24 24 24 10".
    header += QString("sizes: %1 %2\nkinds: %3 domain domain domain\nspace directions: none %4\n")
                .arg(frames)
                .arg(grid, itemKind, directions);
  }
  else
  {
    header += QString("sizes: %2 %1\nkinds: domain domain domain %3\nspace directions: %4 none\n")
                .arg(frames)
                .arg(grid, itemKind, directions);
  }
  // The last newline makes the empty line that ends an NRRD header, after which the raw bytes
  // start. A non-empty extraFields must therefore end with its own newline; without it, the last
  // newline would only close that field and no empty line would be left.
  header += "space origin: (10,20,30)\nencoding: raw\n" + extraFields + "\n";
  QByteArray data;
  if (itemAxisFirst)
  {
    // NRRD lists its axes fastest first, so with the item axis first the frame loop is the
    // innermost one: the values of one voxel in the successive frames lie side by side. In the
    // other branch the frame loop is outermost and each frame is one contiguous block.
    for (int k = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i)
          for (int f = 0; f < frames; ++f)
            data.append(static_cast<char>(FrameVoxel(t1, f, i, j, k)));
  }
  else
  {
    for (int f = 0; f < frames; ++f)
      for (int k = 0; k < dims[2]; ++k)
        for (int j = 0; j < dims[1]; ++j)
          for (int i = 0; i < dims[0]; ++i)
            data.append(static_cast<char>(FrameVoxel(t1, f, i, j, k)));
  }
  // The data must be written to the last byte, while the header only has to write something. The
  // local QFile closes when the function returns, which flushes it, so a caller can open the path
  // for reading straight away.
  return file.write(header.toLatin1()) > 0 && file.write(data) == data.size();
}

/// Value c of voxel (i,j,k) of frame f of a sequence of several components.
unsigned char ComponentVoxel(vtkImageData* t1, int f, int c, int i, int j, int k)
{
  // The step between components is much larger than the one between frames. Four frames and three
  // components give the offsets 7 * f + 50 * c, from 0 to 121 and no two alike, so mixing up the
  // two axes can't pass the voxel comparison unnoticed.
  return static_cast<unsigned char>((FrameVoxel(t1, f, i, j, k) + 50 * c) % 256);
}

/// Writes a 5-D NRRD by hand: \a roles gives each file axis, fastest first:
/// 'f' the frames, 'c' the components, 'x', 'y', 'z' the grid, with the
/// \a kinds of the file.
bool WriteFiveDimensionalNrrd(const QString& path, vtkImageData* t1, int frames, int components, const QString& roles,
  const QString& kinds, const QString& extraFields)
{
  int dims[3];
  t1->GetDimensions(dims);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || roles.size() != 5)
  {
    return false;
  }
  QStringList sizes;
  QStringList directions;
  std::vector<int> count(5);
  for (int a = 0; a < 5; ++a)
  {
    const QChar role = roles[a];
    // Grid letters are turned into an index by their distance from 'x': 'x' is 0, 'y' is 1 and 'z'
    // is 2. The roles may hold no letters but f, c, x, y and z, since another one would index
    // outside dims.
    count[a] = role == 'f' ? frames : role == 'c' ? components : dims[role.toLatin1() - 'x'];
    sizes << QString::number(count[a]);
    // The frame and component axes have no direction in space, which NRRD writes as "none". These
    // entries must stand in the same order as the sizes, which is why both lists are built in one
    // loop.
    directions << (role == 'x' ? "(1.5,0,0)" : role == 'y' ? "(0,1.5,0)" : role == 'z' ? "(0,0,2)" : "none");
  }
  const QString header =
    "NRRD0004\ntype: uint8\ndimension: 5\nspace: left-posterior-superior\nsizes: " + sizes.join(' ') +
    "\nkinds: " + kinds + "\nspace directions: " + directions.join(' ') +
    "\nspace origin: (10,20,30)\nencoding: raw\n" + extraFields + "\n";
  QByteArray data;
  std::vector<int> index(5, 0);
  // The factor 1LL makes the product 64-bit from the start, so it doesn't overflow int for a large
  // grid.
  const long long total = 1LL * count[0] * count[1] * count[2] * count[3] * count[4];
  for (long long n = 0; n < total; ++n)
  {
    // The array is indexed by the role letter itself, so the current position on an axis is found
    // under its letter whatever its place in the file. With the roles "cfxyz", index[0] goes to
    // at['c'] and index[1] to at['f'].
    int at[128] = { 0 };
    for (int a = 0; a < 5; ++a)
    {
      at[static_cast<unsigned char>(roles[a].toLatin1()) % 128] = index[a];
    }
    data.append(static_cast<char>(ComponentVoxel(t1, at['f'], at['c'], at['x'], at['y'], at['z'])));
    // This counts like an odometer, with axis 0 the fastest. An axis that reaches its count goes
    // back to 0 and carries into the next one; otherwise the loop stops. With counts 4, 3, ... the
    // index after (3, 0, ...) is (0, 1, ...). After the last voxel every axis has wrapped to 0 and
    // a reaches 5.
    for (int a = 0; a < 5 && ++index[a] == count[a]; ++a)
    {
      index[a] = 0;
    }
  }
  return file.write(header.toLatin1()) > 0 && file.write(data) == data.size();
}

/// The names of the items of \a sequence, "(none)" for an unnamed one.
QStringList ItemNames(vtkKSDLSequenceNode* sequence)
{
  QStringList names;
  for (int i = 0; i < sequence->GetNumberOfDataNodes(); ++i)
  {
    vtkKSDLNode* item = sequence->GetNthDataNode(i);
    // A null item and an item without a name give the same text, so a comparison of the lists
    // shows either of them as "(none)" and doesn't crash.
    names << QString::fromUtf8(item && item->GetName() ? item->GetName() : "(none)");
  }
  return names;
}

// Makes a 16-bit scalar volume whose voxels count up from the given value and start over after 97
// of them. Voxel 0 holds exactly that value, so a test can tell from it which volume it got:
// MakeVolume(dims, 500) starts with 500, 501, 502.
vtkSmartPointer<vtkKSDLScalarVolumeNode> MakeVolume(int dims[3], int value)
{
  auto image = vtkSmartPointer<vtkImageData>::New();
  image->SetDimensions(dims);
  image->AllocateScalars(VTK_SHORT, 1);
  short* voxels = static_cast<short*>(image->GetScalarPointer());
  for (vtkIdType n = 0; n < image->GetNumberOfPoints(); ++n)
  {
    voxels[n] = static_cast<short>(value + n % 97);
  }
  auto volume = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  volume->SetAndObserveImageData(image);
  // The three spacings differ from each other, and so do the parts of the origin, so axes swapped
  // when a file is written or read would show up in the geometry checks.
  volume->SetSpacing(0.5, 0.75, 2.0);
  volume->SetOrigin(-4, 5, 6);
  return volume;
}
} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data only fills a table, and the slot
// of the same name then runs once for each row and gets its columns with QFETCH. The class has no
// fields: a test makes its own nodes and, where needed, its own temporary directory. A failing
// QVERIFY or QCOMPARE returns from the function it stands in, so the steps after it are not run.
class vtkKSDLSequenceNodesTest : public QObject
{
  Q_OBJECT

private slots:
  void numericItemsStaySorted();
  void textItemsKeepTheirOrder();
  void itemsOfAnotherClassAreRefused();
  void updateIndexValue_data();
  void updateIndexValue();

  void browserSelectsAndSteps();
  void browserMasterAndProxies();
  void playbackAndRecordingExcludeEachOther();

  void indexDisplayFormat_data();
  void indexDisplayFormat();

  void fourDimensionalNrrdIsRead_data();
  void fourDimensionalNrrdIsRead();
  void volumeSequenceItemsAreNamed_data();
  void volumeSequenceItemsAreNamed();
  void threeDimensionalNrrdIsRefused();
  void fiveDimensionalNrrdIsRead_data();
  void fiveDimensionalNrrdIsRead();
  void fiveDimensionalNrrdWithoutTwoAxesIsRefused();
  void volumeSequenceWrittenAndReadBack();
  void vectorVolumeSequenceWrittenAndReadBack_data();
  void vectorVolumeSequenceWrittenAndReadBack();
  void sequenceBundleWrittenAndReadBack();
  void unsafeBundlesAreRefused_data();
  void unsafeBundlesAreRefused();
  void bundleItemWithDataOutsideIsNotLoaded();
  void largeSequenceReadInLittleMoreThanItsData_data();
  void largeSequenceReadInLittleMoreThanItsData();
};

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::numericItemsStaySorted()
{
  vtkNew<vtkKSDLSequenceNode> sequence;
  int dims[3] = { 2, 2, 2 };
  // The values are stored out of order and include "10", which a text sort would put between "1"
  // and "2.5". The expected order 1, 2.5, 3, 10 therefore shows a comparison by number. No index
  // type is set, so this also covers the type a new sequence starts with.
  for (const char* value : { "3", "1", "2.5", "10" })
  {
    QVERIFY(sequence->SetDataNodeAtValue(MakeVolume(dims, atoi(value)), value));
  }
  QCOMPARE(sequence->GetNumberOfDataNodes(), 4);
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(0)), QString("1"));
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(1)), QString("2.5"));
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(3)), QString("10"));
  // Exact and nearest-before lookups; values within the tolerance are the same.
  QCOMPARE(sequence->GetItemNumberFromIndexValue("2.5"), 1);
  QCOMPARE(sequence->GetItemNumberFromIndexValue("2.5000000001"), 1);
  // By default a lookup needs a matching item and gives -1 for 2.7. With false as second argument
  // it falls back to the item before, here 2.5 at position 1. A value below the first item gives 0
  // and one above the last gives the last position, so this form does not fail on a numeric
  // sequence with items.
  QCOMPARE(sequence->GetItemNumberFromIndexValue("2.7"), -1);
  QCOMPARE(sequence->GetItemNumberFromIndexValue("2.7", false), 1);
  QCOMPARE(sequence->GetItemNumberFromIndexValue("0", false), 0);
  QCOMPARE(sequence->GetItemNumberFromIndexValue("99", false), 3);
  // Storing at an existing value replaces that item.
  QVERIFY(sequence->SetDataNodeAtValue(MakeVolume(dims, 500), "3.0"));
  // "3.0" and "3" are the same index, because numeric values are compared as numbers and not as
  // text. The count stays at 4, and the item found under "3" holds the new voxels, which start
  // with 500.
  QCOMPARE(sequence->GetNumberOfDataNodes(), 4);
  vtkKSDLScalarVolumeNode* replaced = vtkKSDLScalarVolumeNode::SafeDownCast(sequence->GetDataNodeAtValue("3"));
  QVERIFY(replaced);
  QCOMPARE(replaced->GetImageData()->GetScalarComponentAsDouble(0, 0, 0, 0), 500.0);
  QVERIFY(sequence->RemoveDataNodeAtValue("1"));
  // The second removal finds nothing at this value and reports false, without touching the
  // remaining three items.
  QVERIFY(!sequence->RemoveDataNodeAtValue("1"));
  QCOMPARE(sequence->GetNumberOfDataNodes(), 3);
  QCOMPARE(QString::fromStdString(sequence->GetDataNodeClassName()), QString("vtkKSDLScalarVolumeNode"));
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::textItemsKeepTheirOrder()
{
  vtkNew<vtkKSDLSequenceNode> sequence;
  sequence->SetIndexType(vtkKSDLSequenceNode::TextIndex);
  vtkNew<vtkKSDLLinearTransformNode> transform;
  // These values are not in alphabetical order, which would be intra, post, pre. Finding "pre"
  // first and "post" last shows that a text index keeps the order in which the items were stored.
  for (const char* value : { "pre", "intra", "post" })
  {
    // The same transform node is stored under three different values; a sequence takes a node
    // again when the value is new.
    QVERIFY(sequence->SetDataNodeAtValue(transform, value));
  }
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(0)), QString("pre"));
  QCOMPARE(QString::fromStdString(sequence->GetNthIndexValue(2)), QString("post"));
  QCOMPARE(sequence->GetItemNumberFromIndexValue("intra"), 1);
  // Text lookups are case-sensitive and have no nearest item: even when an exact match isn't asked
  // for, an unknown text gives -1.
  QCOMPARE(sequence->GetItemNumberFromIndexValue("Intra", false), -1);
  QCOMPARE(QString::fromStdString(vtkKSDLSequenceNode::GetIndexTypeAsString(sequence->GetIndexType())),
    QString("text"));
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::itemsOfAnotherClassAreRefused()
{
  vtkNew<vtkKSDLSequenceNode> sequence;
  int dims[3] = { 2, 2, 2 };
  // The first item settles the class of the sequence. After a scalar volume has been stored, a
  // transform is refused, and so is a null node; the count at the end shows that neither attempt
  // left an item behind.
  QVERIFY(sequence->SetDataNodeAtValue(MakeVolume(dims, 1), "0"));
  vtkNew<vtkKSDLLinearTransformNode> transform;
  // The switch is global to VTK, not limited to this sequence, so it has to be turned on again as
  // soon as the calls that are expected to be refused are done. Otherwise warnings of later tests
  // would be silent too.
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!sequence->SetDataNodeAtValue(transform, "1"));
  QVERIFY(!sequence->SetDataNodeAtValue(nullptr, "1"));
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 1);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::updateIndexValue_data()
{
  // The last column lists the index values after the call, in item order. In the refused rows it
  // is "1 2 3", the starting order, so a call that returns false must also have changed nothing.
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<bool>("expected");
  QTest::addColumn<QString>("order");
  // The sequence starts as 1, 2, 3. Changing 1 to 7 has to move the item as well as relabel it,
  // which gives "2 3 7"; relabelling alone would leave "7 2 3", and later lookups would no longer
  // run over sorted values.
  QTest::newRow("moved after the others") << "1"
                                          << "7" << true << "2 3 7";
  QTest::newRow("moved before the others") << "3"
                                           << "0.5" << true << "0.5 1 2";
  // Index values are unique within a sequence. Moving item 1 onto 2 is refused instead of
  // replacing the item already there, unlike SetDataNodeAtValue(), which does replace.
  QTest::newRow("onto another item") << "1"
                                     << "2" << false << "1 2 3";
  QTest::newRow("missing item") << "4"
                                << "5" << false << "1 2 3";
  QTest::newRow("empty new value") << "1"
                                   << "" << false << "1 2 3";
}

void vtkKSDLSequenceNodesTest::updateIndexValue()
{
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(bool, expected);
  QFETCH(QString, order);
  vtkNew<vtkKSDLSequenceNode> sequence;
  int dims[3] = { 2, 2, 2 };
  for (const char* value : { "1", "2", "3" })
  {
    sequence->SetDataNodeAtValue(MakeVolume(dims, atoi(value)), value);
  }
  // The return value and the resulting order are both checked, so a refusal that had already moved
  // or dropped an item would still fail the test.
  QCOMPARE(sequence->UpdateIndexValue(from.toStdString(), to.toStdString()), expected);
  QStringList values;
  for (int i = 0; i < sequence->GetNumberOfDataNodes(); ++i)
  {
    values << QString::fromStdString(sequence->GetNthIndexValue(i));
  }
  QCOMPARE(values.join(" "), order);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::browserSelectsAndSteps()
{
  vtkNew<vtkKSDLScene> scene;
  scene->RegisterNodeClass(vtkSmartPointer<vtkKSDLSequenceBrowserNode>::New());
  vtkNew<vtkKSDLSequenceNode> sequence;
  int dims[3] = { 2, 2, 2 };
  for (int i = 0; i < 5; ++i)
  {
    sequence->SetDataNodeAtValue(MakeVolume(dims, i), std::to_string(i));
  }
  scene->AddNode(sequence);
  vtkNew<vtkKSDLSequenceBrowserNode> browser;
  scene->AddNode(browser);
  // Without a master sequence nothing can be selected, which the browser shows as -1. Setting a
  // master that has items selects its first one.
  QCOMPARE(browser->GetSelectedItemNumber(), -1);
  browser->SetAndObserveMasterSequenceNodeID(sequence->GetID());
  QCOMPARE(browser->GetMasterSequenceNode(), sequence.GetPointer());
  QCOMPARE(browser->GetSelectedItemNumber(), 0);
  // Steps wrap around at both ends of the five items: from 0 one step back gives 4, from 4 one
  // step on gives 0, and from there three steps give 3.
  QCOMPARE(browser->SelectNextItem(-1), 4);
  QCOMPARE(browser->SelectNextItem(1), 0);
  QCOMPARE(browser->SelectNextItem(3), 3);
  QCOMPARE(browser->SelectLastItem(), 4);
  QCOMPARE(browser->SelectFirstItem(), 0);
  // Setting a number outside the range is not clamped and does not wrap, unlike stepping: 7 with
  // five items leaves nothing selected, so the selection becomes -1.
  browser->SetSelectedItemNumber(7);
  QCOMPARE(browser->GetSelectedItemNumber(), -1);
  browser->SetSelectedItemNumber(2);
  QCOMPARE(QString::fromStdString(browser->GetSelectedIndexValue()), QString("2"));
  // Removing items of the master keeps the selection in range.
  sequence->RemoveDataNodeAtValue("4");
  sequence->RemoveDataNodeAtValue("3");
  sequence->RemoveDataNodeAtValue("2");
  // Item 2 was selected and only the items 0 and 1 are left, so the selection has moved back to
  // the last one, 1. The browser follows the change of its master without being called by the
  // test.
  QCOMPARE(browser->GetSelectedItemNumber(), 1);
  // Setting the same value again does not modify the node.
  const vtkMTimeType before = browser->GetMTime();
  browser->SetSelectedItemNumber(1);
  browser->SetPlaybackRateFps(browser->GetPlaybackRateFps());
  QCOMPARE(browser->GetMTime(), before);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::browserMasterAndProxies()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSequenceNode> first;
  vtkNew<vtkKSDLSequenceNode> second;
  scene->AddNode(first);
  scene->AddNode(second);
  vtkNew<vtkKSDLLinearTransformNode> proxy;
  scene->AddNode(proxy);
  vtkNew<vtkKSDLSequenceBrowserNode> browser;
  scene->AddNode(browser);
  // The first sequence added becomes the master. Adding the second one twice returns true both
  // times but lists it once: two sequences counting the master, one without it.
  QVERIFY(browser->AddSynchronizedSequenceNode(first));
  QVERIFY(browser->AddSynchronizedSequenceNode(second));
  QVERIFY(browser->AddSynchronizedSequenceNode(second));
  QCOMPARE(browser->GetNumberOfSynchronizedSequenceNodes(true), 2);
  QCOMPARE(browser->GetNumberOfSynchronizedSequenceNodes(false), 1);
  QCOMPARE(browser->GetMasterSequenceNode(), first.GetPointer());
  // Choosing another master keeps the old one: the first sequence turns into an ordinary
  // synchronized one, and the second is no longer counted as such when the master is left out.
  browser->SetAndObserveMasterSequenceNodeID(second->GetID());
  QCOMPARE(browser->GetMasterSequenceNode(), second.GetPointer());
  QVERIFY(browser->IsSynchronizedSequenceNode(first, false));
  QVERIFY(!browser->IsSynchronizedSequenceNode(second, false));
  // The link is followed in both directions, from the sequence to its proxy and from the proxy
  // back to its sequence.
  browser->SetAndObserveProxyNode(first, proxy);
  QCOMPARE(browser->GetProxyNode(first), static_cast<vtkKSDLNode*>(proxy.GetPointer()));
  QCOMPARE(browser->GetSequenceNode(proxy), first.GetPointer());
  QVERIFY(!browser->IsAnySequenceNodeRecording());
  // Recording has two switches. SetRecording() marks a single sequence as one to record, and
  // SetRecordingActive() starts recording for the browser. The first alone already makes
  // IsAnySequenceNodeRecording() true.
  browser->SetRecording(first, true);
  QVERIFY(browser->IsAnySequenceNodeRecording());
  // A change of the proxy while recording is pending for the next record.
  browser->SetRecordingActive(true);
  QVERIFY(!browser->GetRecordingPending());
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 5.0);
  // The transform is changed only after recording has become active. Starting to record leaves
  // nothing pending by itself; this change of the proxy does.
  proxy->SetMatrixTransformToParent(matrix);
  QVERIFY(browser->GetRecordingPending());
  // Saving stores the proxy's state as an item at index value "0" and clears the pending mark. The
  // sequence was empty before, so it then has exactly one item. The returned text is not empty
  // when something has been saved.
  QVERIFY(!browser->SaveProxyNodesState("0").empty());
  QVERIFY(!browser->GetRecordingPending());
  QCOMPARE(first->GetNumberOfDataNodes(), 1);
  // The browser's state survives the scene file.
  std::string xml;
  QVERIFY(scene->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> reread;
  // The browser class is registered with the new scene before Connect() reads the XML, so that a
  // browser node can be made from its element.
  reread->RegisterNodeClass(vtkSmartPointer<vtkKSDLSequenceBrowserNode>::New());
  reread->SetSceneXMLString(xml);
  reread->SetLoadFromXMLString(1);
  QVERIFY(reread->Connect());
  vtkKSDLSequenceBrowserNode* readBrowser =
    vtkKSDLSequenceBrowserNode::SafeDownCast(reread->GetFirstNodeByClass("vtkKSDLSequenceBrowserNode"));
  QVERIFY(readBrowser);
  // The nodes of the reread scene are other objects than the ones written, so they are compared by
  // their IDs, which stay the same because the new scene starts without nodes that could clash.
  // The proxy is looked up through the reread sequence for the same reason, since the original one
  // means nothing to this browser.
  QCOMPARE(QString(readBrowser->GetMasterSequenceNode()->GetID()), QString(second->GetID()));
  vtkKSDLSequenceNode* readFirst = vtkKSDLSequenceNode::SafeDownCast(reread->GetNodeByID(first->GetID()));
  QVERIFY(readBrowser->GetRecording(readFirst));
  QCOMPARE(QString(readBrowser->GetProxyNode(readFirst)->GetID()), QString(proxy->GetID()));
  // Removing a sequence forgets its proxy.
  browser->RemoveSynchronizedSequenceNode(first->GetID());
  // The removal also ends the link to the proxy. The second sequence stays as master, so the count
  // with the master goes from 2 to 1.
  QVERIFY(!browser->GetProxyNode(first));
  QCOMPARE(browser->GetNumberOfSynchronizedSequenceNodes(true), 1);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::playbackAndRecordingExcludeEachOther()
{
  vtkNew<vtkKSDLSequenceBrowserNode> browser;
  // Each switch turns the other one off, and the test goes through both directions: playback ends
  // recording, then recording ends playback. Turning one on is not refused while the other is
  // running.
  browser->SetRecordingActive(true);
  browser->SetPlaybackActive(true);
  QVERIFY(browser->GetPlaybackActive());
  QVERIFY(!browser->GetRecordingActive());
  browser->SetRecordingActive(true);
  QVERIFY(!browser->GetPlaybackActive());
  QVERIFY(browser->GetRecordingActive());
  // A rate outside the range is moved to the nearest limit and not refused: 5000 becomes 1000 and
  // -1 becomes 0.001, so the rate stays above zero and can be divided by.
  browser->SetPlaybackRateFps(5000);
  QCOMPARE(browser->GetPlaybackRateFps(), 1000.0);
  browser->SetPlaybackRateFps(-1);
  QCOMPARE(browser->GetPlaybackRateFps(), 0.001);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::indexDisplayFormat_data()
{
  // In the rows marked invalid, the formatted text equals the value: a format that isn't accepted
  // is not applied, and the index value is shown as it is.
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QString>("value");
  QTest::addColumn<QString>("formatted");
  QTest::newRow("two decimals") << "%.2f" << true << "1.23456"
                                << "1.23";
  // The width 8 counts the sign and the point, and zeros fill up after the sign: 2.5 with three
  // decimals is "2.500", with its sign "+2.500", and filled to eight characters "+002.500".
  QTest::newRow("flags and width") << "%+08.3f" << true << "2.5"
                                   << "+002.500";
  QTest::newRow("text around") << "t=%g s" << true << "0.5"
                               << "t=0.5 s";
  QTest::newRow("percent sign kept") << "%.0f%%" << true << "42"
                                     << "42%";
  QTest::newRow("exponent") << "%.1E" << true << "1500"
                            << "1.5E+03";
  QTest::newRow("text conversion") << "[%s]" << true << "12.5"
                                   << "[12.5]";
  // The format itself is fine here, but "abc" is not a number. It is returned unchanged instead of
  // being formatted as 0, as a plain conversion to a number would give.
  QTest::newRow("text value with number format") << "%.1f" << true << "abc"
                                                 << "abc";
  QTest::newRow("no conversion") << "time" << false << "1"
                                 << "1";
  // A format may use one value only. In printf, a second conversion, the star that takes its width
  // from an argument, and %n, which writes through a pointer, would all reach for arguments that
  // don't match the single value passed, so the following rows expect a refusal.
  QTest::newRow("two conversions") << "%f %f" << false << "1"
                                   << "1";
  QTest::newRow("writes memory") << "%n" << false << "1"
                                 << "1";
  QTest::newRow("integer conversion") << "%d" << false << "1"
                                      << "1";
  QTest::newRow("pointer conversion") << "%p" << false << "1"
                                      << "1";
  QTest::newRow("length modifier") << "%lf" << false << "1"
                                   << "1";
  QTest::newRow("star width") << "%*f" << false << "1"
                              << "1";
  // This format is well formed and has a single conversion, but it would pad one short value to
  // 999999 characters, so the width has to be limited as well.
  QTest::newRow("huge width") << "%999999f" << false << "1"
                              << "1";
  // The last percent sign starts a conversion that never ends. The row "percent sign kept" is the
  // accepted form, with the sign doubled.
  QTest::newRow("trailing percent") << "%.2f%" << false << "1"
                                    << "1";
  QTest::newRow("empty") << "" << false << "1"
                         << "1";
}

void vtkKSDLSequenceNodesTest::indexDisplayFormat()
{
  QFETCH(QString, format);
  QFETCH(bool, valid);
  QFETCH(QString, value);
  QFETCH(QString, formatted);
  const std::string text = format.toStdString();
  // The check and the formatting are static and work on any text. The second half of the test then
  // goes through a browser, whose setter must come to the same verdict as the static check.
  QCOMPARE(vtkKSDLSequenceBrowserNode::IsValidIndexDisplayFormat(text), valid);
  QCOMPARE(QString::fromStdString(vtkKSDLSequenceBrowserNode::FormatIndexValue(text, value.toStdString())), formatted);
  vtkNew<vtkKSDLSequenceBrowserNode> browser;
  int formatEvents = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&formatEvents);
  // A lambda without captures can be passed as a plain function pointer, which is what VTK takes
  // here. The counter therefore travels as client data and is cast back inside.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  browser->AddObserver(vtkKSDLSequenceBrowserNode::IndexDisplayFormatModifiedEvent, counter);
  vtkObject::GlobalWarningDisplayOff();
  QCOMPARE(browser->SetIndexDisplayFormat(text.c_str()), valid);
  vtkObject::GlobalWarningDisplayOn();
  // A refused format leaves the one held before, which for a new browser is "%.2f". The event is
  // expected once, and only for a real change: the row with "%.2f" is valid but sets what is
  // already there, so it counts 0.
  QCOMPARE(QString(browser->GetIndexDisplayFormat()), valid ? format : QString("%.2f"));
  QCOMPARE(formatEvents, valid && format != "%.2f" ? 1 : 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::fourDimensionalNrrdIsRead_data()
{
  QTest::addColumn<bool>("itemAxisFirst");
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("extraFields");
  QTest::addColumn<QString>("firstValues");
  QTest::addColumn<QString>("indexName");
  // Nothing in this header describes the index, so the items are numbered from 0 and the index is
  // called "time". That the item axis comes first is known only from its kind and its missing
  // direction.
  QTest::newRow("list axis first") << true << "list"
                                   << ""
                                   << "0 1 2"
                                   << "time";
  QTest::newRow("time axis last") << false << "time"
                                  << ""
                                  << "0 1 2"
                                  << "time";
  // The item axis has a start and a step here, so item i lies at 0.5 + 0.25 * i, giving 0.5, 0.75
  // and 1. The name of the index comes from the label of that axis. The other three axes have nan,
  // since their geometry is given by the space directions.
  QTest::newRow("time axis last with its spacing")
    << false << "time"
    << "axis mins: nan nan nan 0.5\nspacings: nan nan nan 0.25\nlabels: \"\" \"\" \"\" \"frame\"\n"
    << "0.5 0.75 1"
    << "frame";
  // The list must have one value for each of the ten frames the test writes. Its key names axis 0,
  // which fits only because the item axis is first in this row.
  QTest::newRow("list axis first with index values")
    << true << "list"
    << "axis 0 index values:=0;10;20;30;40;50;60;70;80;90\naxis 0 index name:=phase\naxis 0 index unit:=%\n"
    << "0 10 20"
    << "phase";
}

void vtkKSDLSequenceNodesTest::fourDimensionalNrrdIsRead()
{
  QFETCH(bool, itemAxisFirst);
  QFETCH(QString, kind);
  QFETCH(QString, extraFields);
  QFETCH(QString, firstValues);
  QFETCH(QString, indexName);
  int dims[3];
  vtkSmartPointer<vtkImageData> t1 = LoadT1Block(dims);
  // This check has to come before dims is used, since a failed load leaves it unset.
  QVERIFY2(t1, "the T1 example image of the image toolkit is needed");
  QTemporaryDir dir;
  const QString path = dir.filePath("t1series.nrrd");
  const int frames = 10;
  QVERIFY(WriteFourDimensionalNrrd(path, t1, frames, itemAxisFirst, kind, extraFields));

  vtkNew<vtkKSDLSequenceNode> sequence;
  vtkNew<vtkKSDLVolumeSequenceStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY2(storage->ReadData(sequence), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(sequence->GetNumberOfDataNodes(), frames);
  QStringList values;
  for (int i = 0; i < 3; ++i)
  {
    // The values are compared as text in QString's short form, so 1.0 appears as "1" and has to be
    // written that way in the table.
    values << QString::number(sequence->GetNthNumericIndexValue(i));
  }
  QCOMPARE(values.join(" "), firstValues);
  QCOMPARE(QString(sequence->GetIndexName()), indexName);
  // Frames 0, 3, 6 and 9 are checked, so the first and the last are among them.
  for (int f = 0; f < frames; f += 3)
  {
    vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(sequence->GetNthDataNode(f));
    QVERIFY(volume && volume->GetImageData());
    int frameDims[3];
    volume->GetImageData()->GetDimensions(frameDims);
    QCOMPARE(frameDims[0], dims[0]);
    QCOMPARE(frameDims[2], dims[2]);
    const unsigned char* voxels = static_cast<unsigned char*>(volume->GetImageData()->GetScalarPointer());
    int mismatches = 0;
    // The index n runs along with the loops, x fastest, which is how VTK lays out its voxels. The
    // same order is expected whether the file had the item axis first or last, so in the first
    // case the reader has to gather every frame from scattered places.
    for (int k = 0, n = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i, ++n)
          mismatches += voxels[n] != FrameVoxel(t1, f, i, j, k) ? 1 : 0;
    QCOMPARE(mismatches, 0);
    double spacing[3];
    volume->GetSpacing(spacing);
    QCOMPARE(spacing[2], 2.0);
    // The file gives its origin as (10,20,30) in a left-posterior-superior space. The node uses
    // right-anterior-superior, so the first two parts change sign and the third stays 30.
    double origin[3];
    volume->GetOrigin(origin);
    QCOMPARE(origin[0], -10.0); // LPS to RAS
    QCOMPARE(origin[2], 30.0);
  }
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::volumeSequenceItemsAreNamed_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QString>("sequenceName");
  QTest::addColumn<QString>("extraFields");
  QTest::addColumn<QStringList>("names");
  QTest::addColumn<bool>("warned");
  // The sequence has no name here, so the items are named after the file without its whole ending:
  // "t1cine.seq.nrrd" gives "t1cine", not "t1cine.seq". The number after the underscore is the
  // index value of the item.
  QTest::newRow("unnamed sequence, after the file")
    << "t1cine.seq.nrrd"
    << ""
    << "" << QStringList{ "t1cine_0", "t1cine_1", "t1cine_2", "t1cine_3" } << false;
  QTest::newRow("unnamed sequence, after a plain NRRD file")
    << "t1series.nrrd"
    << ""
    << "" << QStringList{ "t1series_0", "t1series_1", "t1series_2", "t1series_3" } << false;
  QTest::newRow("after the sequence, with its index values")
    << "t1cine.seq.nrrd"
    << "Heart"
    << "axis 0 index values:=0;12.5;25;37.5\n"
    << QStringList{ "Heart_0", "Heart_12.5", "Heart_25", "Heart_37.5" } << false;
  // The names are separated by semicolons, so a semicolon inside a name is written as %3B: the
  // third entry is read as "systole;early". The second entry is empty, and that item gets the
  // default name Heart_1 without a warning.
  QTest::newRow("names in the file, one left out")
    << "t1cine.seq.nrrd"
    << "Heart"
    << "DataNodeNames:=diastole;;systole%3Bearly;relaxed\n"
    << QStringList{ "diastole", "Heart_1", "systole;early", "relaxed" } << false;
  // Two names can't be matched to four items, so neither is used and the items get their default
  // names. The file is still read; the user is only told by a message.
  QTest::newRow("names in the file that do not match the items")
    << "t1cine.seq.nrrd"
    << "Heart"
    << "DataNodeNames:=diastole;systole\n"
    << QStringList{ "Heart_0", "Heart_1", "Heart_2", "Heart_3" } << true;
}

void vtkKSDLSequenceNodesTest::volumeSequenceItemsAreNamed()
{
  QFETCH(QString, fileName);
  QFETCH(QString, sequenceName);
  QFETCH(QString, extraFields);
  QFETCH(QStringList, names);
  QFETCH(bool, warned);
  int dims[3];
  vtkSmartPointer<vtkImageData> t1 = LoadT1Block(dims);
  QVERIFY2(t1, "the T1 example image of the image toolkit is needed");
  QTemporaryDir dir;
  const QString path = dir.filePath(fileName);
  // The number of expected names is also the number of frames written, so a row with index values
  // needs as many of them as it has names.
  QVERIFY(WriteFourDimensionalNrrd(path, t1, names.size(), true, "list", extraFields));
  vtkNew<vtkKSDLSequenceNode> sequence;
  // In the rows without a sequence name SetName() is not called at all, so the sequence keeps the
  // state of a new node.
  if (!sequenceName.isEmpty())
  {
    sequence->SetName(sequenceName.toUtf8().constData());
  }
  vtkNew<vtkKSDLVolumeSequenceStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY2(storage->ReadData(sequence), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(ItemNames(sequence), names);
  QCOMPARE(storage->GetUserMessages()->GetNumberOfMessages() > 0, warned);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::threeDimensionalNrrdIsRefused()
{
  QTemporaryDir dir;
  const QString path = dir.filePath("plain.nrrd");
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("NRRD0004\ntype: uint8\ndimension: 3\nsizes: 2 2 2\nencoding: raw\n\n");
  // The eight bytes fill the 2 x 2 x 2 grid exactly, so the file is complete and the missing
  // fourth axis is the only reason to refuse it.
  file.write(QByteArray(8, 'a'));
  // The file is closed first so that the buffered bytes are on disk when the storage node opens it
  // under its name.
  file.close();
  vtkNew<vtkKSDLSequenceNode> sequence;
  vtkNew<vtkKSDLVolumeSequenceStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY(!storage->ReadData(sequence));
  QCOMPARE(sequence->GetNumberOfDataNodes(), 0);
  QVERIFY(QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString()).contains("4 axes"));
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::fiveDimensionalNrrdIsRead_data()
{
  // The letters of this column are the axes from the fastest to the slowest, as
  // WriteFiveDimensionalNrrd() takes them. The kinds must be listed in the same order, because the
  // writer doesn't compare the two.
  QTest::addColumn<QString>("roles");
  QTest::addColumn<QString>("kinds");
  QTest::addColumn<QString>("extraFields");
  QTest::addColumn<QString>("firstValues");
  QTest::addColumn<QString>("indexName");
  QTest::newRow("list, then vector, first") << "fcxyz"
                                            << "list 3-vector domain domain domain"
                                            << ""
                                            << "0 1 2"
                                            << "time";
  QTest::newRow("vector, then list, first") << "cfxyz"
                                            << "vector list domain domain domain"
                                            << ""
                                            << "0 1 2"
                                            << "time";
  // The item axis is the fifth, so the start and step stand in the fifth place after four nan:
  // item i lies at 2 + 0.5 * i, giving 2, 2.5 and 3.
  QTest::newRow("vector first, time last") << "cxyzf"
                                           << "3-vector domain domain domain time"
                                           << "axis mins: nan nan nan nan 2\nspacings: nan nan nan nan 0.5\n"
                                           << "2 2.5 3"
                                           << "time";
  QTest::newRow("list first, colour last") << "fxyzc"
                                           << "list domain domain domain RGB-color"
                                           << "axis 0 index values:=5;10;15;20\naxis 0 index name:=phase\n"
                                           << "5 10 15"
                                           << "phase";
  // Two axes of kind "list" can't be told apart by their kinds. The index values are given for
  // axis 1, so that axis runs over the items and axis 0, with its three entries, over the
  // components.
  QTest::newRow("both lists, the described one over the items")
    << "cfxyz"
    << "list list domain domain domain"
    << "axis 1 index values:=1;2;3;4\naxis 1 index name:=trigger\n"
    << "1 2 3"
    << "trigger";
}

void vtkKSDLSequenceNodesTest::fiveDimensionalNrrdIsRead()
{
  QFETCH(QString, roles);
  QFETCH(QString, kinds);
  QFETCH(QString, extraFields);
  QFETCH(QString, firstValues);
  QFETCH(QString, indexName);
  int dims[3];
  vtkSmartPointer<vtkImageData> t1 = LoadT1Block(dims);
  QVERIFY2(t1, "the T1 example image of the image toolkit is needed");
  QTemporaryDir dir;
  const QString path = dir.filePath("vectors.seq.nrrd");
  // The two counts differ, so taking one axis for the other would already fail at the number of
  // items. The lists of index values in the table have four entries to match the frames.
  const int frames = 4;
  const int components = 3;
  QVERIFY(WriteFiveDimensionalNrrd(path, t1, frames, components, roles, kinds, extraFields));

  vtkNew<vtkKSDLSequenceNode> sequence;
  vtkNew<vtkKSDLVolumeSequenceStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY2(storage->ReadData(sequence), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(sequence->GetNumberOfDataNodes(), frames);
  QStringList values;
  for (int i = 0; i < 3; ++i)
  {
    values << QString::number(sequence->GetNthNumericIndexValue(i));
  }
  QCOMPARE(values.join(" "), firstValues);
  QCOMPARE(QString(sequence->GetIndexName()), indexName);
  for (int f = 0; f < frames; ++f)
  {
    vtkKSDLVectorVolumeNode* volume = vtkKSDLVectorVolumeNode::SafeDownCast(sequence->GetNthDataNode(f));
    QVERIFY(volume && volume->GetImageData());
    vtkImageData* image = volume->GetImageData();
    QCOMPARE(image->GetNumberOfScalarComponents(), components);
    int frameDims[3];
    image->GetDimensions(frameDims);
    QCOMPARE(frameDims[0], dims[0]);
    QCOMPARE(frameDims[1], dims[1]);
    QCOMPARE(frameDims[2], dims[2]);
    const unsigned char* voxels = static_cast<unsigned char*>(image->GetScalarPointer());
    int mismatches = 0;
    // The components of a voxel lie next to each other in the image, at n * components + c,
    // wherever the component axis was in the file. With three components, component 2 of voxel 5
    // is at 17.
    for (int k = 0, n = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i, ++n)
          for (int c = 0; c < components; ++c)
            mismatches += voxels[n * components + c] != ComponentVoxel(t1, f, c, i, j, k) ? 1 : 0;
    QCOMPARE(mismatches, 0);
    double spacing[3];
    volume->GetSpacing(spacing);
    QCOMPARE(spacing[0], 1.5);
    QCOMPARE(spacing[2], 2.0);
    double origin[3];
    volume->GetOrigin(origin);
    QCOMPARE(origin[0], -10.0); // LPS to RAS
    QCOMPARE(origin[2], 30.0);
  }
}

// A fifth axis must not be taken for components just because it is there. The file is first
// written with two axes outside space and then patched, because the writer gives "none" to both
// the frames and the components.
void vtkKSDLSequenceNodesTest::fiveDimensionalNrrdWithoutTwoAxesIsRefused()
{
  int dims[3];
  vtkSmartPointer<vtkImageData> t1 = LoadT1Block(dims);
  QVERIFY2(t1, "the T1 example image of the image toolkit is needed");
  QTemporaryDir dir;
  const QString path = dir.filePath("fivespace.nrrd");
  // Five axes, only one of them not spatial: no sequence of components.
  QVERIFY(WriteFiveDimensionalNrrd(path, t1, 2, 2, "fcxyz", "list domain domain domain domain", ""));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadWrite));
  QByteArray content = file.readAll();
  // This replaces the direction of the second axis with a vector, which makes it spatial. It
  // relies on the exact header text of WriteFiveDimensionalNrrd() and on the roles starting with
  // "fc"; if either changes, nothing is replaced and the test runs on another kind of file. The
  // sizes and the data stay as they were, so the file is still complete.
  content.replace("space directions: none none", "space directions: none (0,0,1)");
  // The content is already in memory, and the file is emptied before it is written again so that
  // no bytes of the longer or shorter old version remain.
  file.resize(0);
  file.write(content);
  file.close();
  vtkNew<vtkKSDLSequenceNode> sequence;
  vtkNew<vtkKSDLVolumeSequenceStorageNode> storage;
  storage->SetFileName(path.toUtf8().constData());
  QVERIFY(!storage->ReadData(sequence));
  QCOMPARE(sequence->GetNumberOfDataNodes(), 0);
  QVERIFY(!storage->GetUserMessages()->GetAllMessagesAsString().empty());
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::volumeSequenceWrittenAndReadBack()
{
  vtkNew<vtkKSDLSequenceNode> sequence;
  sequence->SetName("Phases");
  sequence->SetIndexName("cardiac phase");
  sequence->SetIndexUnit("%");
  int dims[3] = { 5, 4, 3 };
  const char* values[] = { "0", "12.5", "25", "37.5" };
  // The names cover four cases: a plain one, none at all, one with characters that have a meaning
  // in the header or the list of names, and one that equals the default name made from the
  // sequence's name and the index value.
  const char* names[] = { "systole", nullptr, "a;b:c=d%e", "Phases_37.5" };
  for (int i = 0; i < 4; ++i)
  {
    vtkSmartPointer<vtkKSDLScalarVolumeNode> volume = MakeVolume(dims, 100 * i);
    volume->SetName(names[i]);
    sequence->SetDataNodeAtValue(volume, values[i]);
  }
  QTemporaryDir dir;
  // The first ending gives a single file with header and data, the second a header with its data
  // in a separate file. Both must read back alike.
  for (const char* name : { "phases.seq.nrrd", "phases.seq.nhdr" })
  {
    const QString path = dir.filePath(name);
    vtkNew<vtkKSDLVolumeSequenceStorageNode> writer;
    writer->SetFileName(path.toUtf8().constData());
    QVERIFY2(writer->WriteData(sequence), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
    // Read under another name: the names of the items' own stand; the
    // unnamed item and the one named after the sequence are named after the
    // sequence they are read into.
    vtkNew<vtkKSDLSequenceNode> reread;
    reread->SetName("Other");
    vtkNew<vtkKSDLVolumeSequenceStorageNode> reader;
    reader->SetFileName(path.toUtf8().constData());
    QVERIFY2(reader->ReadData(reread), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
    QCOMPARE(reader->GetUserMessages()->GetNumberOfMessages(), 0);
    QCOMPARE(reread->GetNumberOfDataNodes(), 4);
    // "Phases_37.5" becomes "Other_37.5": a name that equals the default is not treated as the
    // item's own, so it follows the sequence it is read into.
    QCOMPARE(ItemNames(reread), QStringList({ "systole", "Other_12.5", "a;b:c=d%e", "Other_37.5" }));
    QCOMPARE(QString(reread->GetIndexName()), QString("cardiac phase"));
    QCOMPARE(QString(reread->GetIndexUnit()), QString("%"));
    for (int i = 0; i < 4; ++i)
    {
      QCOMPARE(QString::fromStdString(reread->GetNthIndexValue(i)), QString(values[i]));
      vtkKSDLScalarVolumeNode* a = vtkKSDLScalarVolumeNode::SafeDownCast(sequence->GetNthDataNode(i));
      vtkKSDLScalarVolumeNode* b = vtkKSDLScalarVolumeNode::SafeDownCast(reread->GetNthDataNode(i));
      QVERIFY(b && b->GetImageData());
      QCOMPARE(b->GetImageData()->GetScalarType(), VTK_SHORT);
      const short* av = static_cast<short*>(a->GetImageData()->GetScalarPointer());
      const short* bv = static_cast<short*>(b->GetImageData()->GetScalarPointer());
      // The lengths need no check of their own here only as long as both images have the same
      // grid: the range is taken from the original, and the reread image is read over that same
      // length.
      QVERIFY(std::equal(av, av + a->GetImageData()->GetNumberOfPoints(), bv));
      double spacing[3], origin[3];
      b->GetSpacing(spacing);
      b->GetOrigin(origin);
      QCOMPARE(spacing[1], 0.75);
      QCOMPARE(origin[0], -4.0);
      QCOMPARE(origin[2], 6.0);
    }
  }
  // Items of different sizes cannot make one file; the old file stays.
  int other[3] = { 2, 2, 2 };
  // The sequence itself takes the smaller volume, since it is of the same class. The 2 x 2 x 2
  // grid beside the 5 x 4 x 3 ones is refused only when they are to be written into one array.
  sequence->SetDataNodeAtValue(MakeVolume(other, 1), "50");
  const QString path = dir.filePath("phases.seq.nrrd");
  // The lambda is called on the spot and closes its file on return, so the bytes are in memory and
  // the file is free before the refused write is tried on the same path.
  const QByteArray before = [&] {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();
  vtkNew<vtkKSDLVolumeSequenceStorageNode> writer;
  writer->SetFileName(path.toUtf8().constData());
  QVERIFY(!writer->WriteData(sequence));
  QFile after(path);
  QVERIFY(after.open(QIODevice::ReadOnly));
  QCOMPARE(after.readAll(), before);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::vectorVolumeSequenceWrittenAndReadBack_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("components");
  QTest::addColumn<bool>("compressed");
  QTest::newRow("colour, compressed") << "colour.seq.nrrd" << 3 << true;
  QTest::newRow("two components, detached header, raw") << "pair.seq.nhdr" << 2 << false;
  // A vector volume with a single component must not turn into a scalar volume on the way: the
  // component axis is written with size 1, and the class checked after reading is still the vector
  // volume.
  QTest::newRow("one component of a vector volume") << "single.seq.nrrd" << 1 << true;
}

void vtkKSDLSequenceNodesTest::vectorVolumeSequenceWrittenAndReadBack()
{
  QFETCH(QString, fileName);
  QFETCH(int, components);
  QFETCH(bool, compressed);
  int dims[3];
  vtkSmartPointer<vtkImageData> t1 = LoadT1Block(dims);
  QVERIFY2(t1, "the T1 example image of the image toolkit is needed");
  // Four frames of the T1 block, each voxel's components apart by 50.
  vtkNew<vtkKSDLSequenceNode> sequence;
  sequence->SetIndexName("trigger");
  sequence->SetIndexUnit("ms");
  const char* values[] = { "0", "40", "80", "120" };
  const int frames = 4;
  for (int f = 0; f < frames; ++f)
  {
    vtkNew<vtkImageData> image;
    image->SetDimensions(dims);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, components);
    unsigned char* voxels = static_cast<unsigned char*>(image->GetScalarPointer());
    for (int k = 0, n = 0; k < dims[2]; ++k)
      for (int j = 0; j < dims[1]; ++j)
        for (int i = 0; i < dims[0]; ++i, ++n)
          for (int c = 0; c < components; ++c)
            voxels[n * components + c] = ComponentVoxel(t1, f, c, i, j, k);
    vtkNew<vtkKSDLVectorVolumeNode> volume;
    volume->SetAndObserveImageData(image);
    volume->SetSpacing(1.5, 1.5, 2.0);
    volume->SetOrigin(-10, -20, 30);
    QVERIFY(sequence->SetDataNodeAtValue(volume, values[f]));
  }
  // Saved with the scene, such a sequence gets one NRRD file.
  QCOMPARE(QString::fromStdString(sequence->GetDefaultStorageNodeClassName()),
    QString("vtkKSDLVolumeSequenceStorageNode"));

  QTemporaryDir dir;
  // The second copy goes into a folder of its own so that it can have the same file name. A
  // detached header names its data file, so another name would change the header's bytes and the
  // comparison further down would fail.
  QVERIFY(QDir(dir.path()).mkdir("again"));
  const QString path = dir.filePath(fileName);
  vtkNew<vtkKSDLVolumeSequenceStorageNode> writer;
  writer->SetUseCompression(compressed);
  writer->SetFileName(path.toUtf8().constData());
  QVERIFY(writer->CanWriteFromReferenceNode(sequence));
  QVERIFY2(writer->WriteData(sequence), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
  QFile written(path);
  QVERIFY(written.open(QIODevice::ReadOnly));
  // The first 2000 bytes are enough to hold the text header. What follows it may be binary data,
  // which doesn't disturb the search for header lines.
  const QByteArray header = written.read(2000);
  QVERIFY(header.contains("dimension: 5\n"));
  // The writer puts the items first, then the components, then the grid: four frames of three
  // components on a 24-voxel cube give "sizes: 4 3 24 24 24". The component axis is there even
  // when its size is 1.
  QVERIFY(header.contains(
    QString("sizes: %1 %2 %3 %4 %5\n").arg(frames).arg(components).arg(dims[0]).arg(dims[1]).arg(dims[2]).toLatin1()));
  QVERIFY(header.contains("kinds: list vector domain domain domain\n"));
  QVERIFY(header.contains("space directions: none none ("));

  vtkNew<vtkKSDLSequenceNode> reread;
  vtkNew<vtkKSDLVolumeSequenceStorageNode> reader;
  reader->SetFileName(path.toUtf8().constData());
  QVERIFY2(reader->ReadData(reread), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(reread->GetNumberOfDataNodes(), frames);
  QCOMPARE(QString(reread->GetIndexName()), QString("trigger"));
  QCOMPARE(QString(reread->GetIndexUnit()), QString("ms"));
  for (int f = 0; f < frames; ++f)
  {
    QCOMPARE(QString::fromStdString(reread->GetNthIndexValue(f)), QString(values[f]));
    vtkKSDLVolumeNode* a = vtkKSDLVolumeNode::SafeDownCast(sequence->GetNthDataNode(f));
    vtkKSDLVolumeNode* b = vtkKSDLVolumeNode::SafeDownCast(reread->GetNthDataNode(f));
    QVERIFY(b && b->GetImageData());
    QCOMPARE(QString(b->GetClassName()), QString("vtkKSDLVectorVolumeNode"));
    QCOMPARE(b->GetImageData()->GetNumberOfScalarComponents(), components);
    QCOMPARE(b->GetImageData()->GetScalarType(), VTK_UNSIGNED_CHAR);
    // A component takes one byte here, so the number of points times the components is also the
    // length in bytes. Another scalar type would need its size as a further factor.
    const vtkIdType bytes = a->GetImageData()->GetNumberOfPoints() * components;
    QCOMPARE(QByteArray(static_cast<const char*>(b->GetImageData()->GetScalarPointer()), bytes),
      QByteArray(static_cast<const char*>(a->GetImageData()->GetScalarPointer()), bytes));
    vtkNew<vtkMatrix4x4> am;
    vtkNew<vtkMatrix4x4> bm;
    a->GetIJKToRASMatrix(am);
    b->GetIJKToRASMatrix(bm);
    // One loop goes through the 4 x 4 matrix: e / 4 is the row and e % 4 the column, so e = 7 is
    // row 1, column 3, the second part of the origin.
    for (int e = 0; e < 16; ++e)
    {
      QCOMPARE(bm->GetElement(e / 4, e % 4), am->GetElement(e / 4, e % 4));
    }
  }
  // What was read writes the same bytes again.
  const QString again = dir.filePath("again/" + fileName);
  vtkNew<vtkKSDLVolumeSequenceStorageNode> rewriter;
  rewriter->SetUseCompression(compressed);
  rewriter->SetFileName(again.toUtf8().constData());
  QVERIFY2(rewriter->WriteData(reread), rewriter->GetUserMessages()->GetAllMessagesAsString().c_str());
  QStringList files = QDir(dir.path()).entryList(QDir::Files);
  // Only files are listed, so the folder "again" does not appear in the first list. The equal
  // lists show that the detached data file gets the same name in both places as well.
  QCOMPARE(QDir(dir.filePath("again")).entryList(QDir::Files), files);
  QCOMPARE(files.size(), fileName.endsWith(".nhdr") ? 2 : 1);
  for (const QString& name : files)
  {
    QFile first(dir.filePath(name));
    QFile second(dir.filePath("again/" + name));
    QVERIFY(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
    // The contents are compared to a bool, so a failure prints the name of the file and not its
    // bytes.
    QVERIFY2(first.readAll() == second.readAll(), qPrintable(name));
  }

  // An item with another number of components cannot join the file; the
  // file stays as it was.
  vtkNew<vtkImageData> odd;
  odd->SetDimensions(dims);
  // One component more than the others makes this item unfit for the file. Its voxels are never
  // filled in, because the write has to be refused on the count alone.
  odd->AllocateScalars(VTK_UNSIGNED_CHAR, components + 1);
  vtkNew<vtkKSDLVectorVolumeNode> oddVolume;
  oddVolume->SetAndObserveImageData(odd);
  QVERIFY(sequence->SetDataNodeAtValue(oddVolume, "160"));
  QFile before(path);
  QVERIFY(before.open(QIODevice::ReadOnly));
  const QByteArray kept = before.readAll();
  before.close();
  vtkNew<vtkKSDLVolumeSequenceStorageNode> refused;
  refused->SetFileName(path.toUtf8().constData());
  QVERIFY(!refused->WriteData(sequence));
  QVERIFY(!refused->GetUserMessages()->GetAllMessagesAsString().empty());
  QFile after(path);
  QVERIFY(after.open(QIODevice::ReadOnly));
  QCOMPARE(after.readAll(), kept);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::sequenceBundleWrittenAndReadBack()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSequenceNode> sequence;
  sequence->SetName("Probe");
  scene->AddNode(sequence);
  for (int i = 0; i < 3; ++i)
  {
    vtkNew<vtkKSDLLinearTransformNode> transform;
    vtkNew<vtkMatrix4x4> matrix;
    matrix->SetElement(0, 3, 10.0 * i);
    matrix->SetElement(1, 3, -2.5 * i);
    transform->SetMatrixTransformToParent(matrix);
    // std::to_string() writes a double with six decimals, so the second value is stored as
    // "0.500000". That is why the index values are compared as numbers after reading and not as
    // text.
    QVERIFY(sequence->SetDataNodeAtValue(transform, std::to_string(i * 0.5)));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("probe.seq.ksb");
  vtkNew<vtkKSDLSequenceStorageNode> writer;
  // The storage node is added to the scene before it writes, and the reader below before it reads.
  // The sequence that is read into is in no scene, and its items still have to arrive.
  scene->AddNode(writer);
  writer->SetFileName(path.toUtf8().constData());
  QVERIFY2(writer->WriteData(sequence), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(QFileInfo(path).size() > 0);

  vtkNew<vtkKSDLSequenceNode> reread;
  vtkNew<vtkKSDLSequenceStorageNode> reader;
  scene->AddNode(reader);
  reader->SetFileName(path.toUtf8().constData());
  QVERIFY2(reader->ReadData(reread), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(reread->GetNumberOfDataNodes(), 3);
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(reread->GetNthNumericIndexValue(i), i * 0.5);
    vtkKSDLLinearTransformNode* transform = vtkKSDLLinearTransformNode::SafeDownCast(reread->GetNthDataNode(i));
    QVERIFY(transform);
    vtkNew<vtkMatrix4x4> matrix;
    transform->GetMatrixTransformToParent(matrix);
    QCOMPARE(matrix->GetElement(0, 3), 10.0 * i);
    QCOMPARE(matrix->GetElement(1, 3), -2.5 * i);
    // The index value belongs to the sequence. An item that has been read must not carry it as an
    // attribute of its own.
    QVERIFY(!transform->GetAttribute("Sequences.IndexValue"));
  }
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::unsafeBundlesAreRefused_data()
{
  QTest::addColumn<QString>("entryName");
  QTest::addColumn<bool>("symlink");
  // Unpacked into the folder "extract", this name would go up from Bundle and once more from
  // "extract", ending at "escaped.txt" beside it. That is the path checked at the end of the test.
  QTest::newRow("parent folder") << "Bundle/../../escaped.txt" << false;
  QTest::newRow("absolute path") << "/tmp/escaped-tarnel-sequence.txt" << false;
  QTest::newRow("symbolic link") << "Bundle/Data/link" << true;
}

void vtkKSDLSequenceNodesTest::unsafeBundlesAreRefused()
{
  QFETCH(QString, entryName);
  QFETCH(bool, symlink);
  QTemporaryDir dir;
  const QString path = dir.filePath("unsafe.seq.ksb");
  // A bundle with a valid scene and one unsafe entry, made with Python's zipfile.
  const QString script = QString("import zipfile,sys\n"
                                 "z=zipfile.ZipFile(sys.argv[1],'w')\n"
                                 "z.writestr('Bundle/Bundle.ksdl','<KSDL version=\"1\"></KSDL>')\n"
                                 "i=zipfile.ZipInfo(sys.argv[2])\n"
                                 "if sys.argv[3]=='1': i.external_attr=(0o120777<<16); z.writestr(i,'/etc/passwd')\n"
                                 "else: z.writestr(i,'escaped')\n"
                                 "z.close()\n");
  // The script gets its values as arguments, so the entry name needs no quoting in the Python
  // text. For the link, the upper 16 bits of the external attributes hold the Unix mode of a
  // symbolic link, and the content of the entry is the link's target.
  QProcess python;
  python.start("python3", QStringList() << "-c" << script << path << entryName << (symlink ? "1" : "0"));
  QVERIFY(python.waitForFinished(30000));
  QCOMPARE(python.exitCode(), 0);

  vtkNew<vtkKSDLScene> scene;
  const QString temporary = dir.filePath("extract");
  QDir().mkpath(temporary);
  // The folder is made empty and set before reading, so that extraction would happen there.
  // Finding it still empty shows that the entries were checked before the first one was unpacked,
  // including the valid scene that comes before the bad entry.
  scene->SetTemporaryDirectory(temporary.toUtf8().constData());
  vtkNew<vtkKSDLSequenceStorageNode> reader;
  scene->AddNode(reader);
  reader->SetFileName(path.toUtf8().constData());
  vtkNew<vtkKSDLSequenceNode> sequence;
  vtkObject::GlobalWarningDisplayOff();
  QVERIFY(!reader->ReadData(sequence));
  vtkObject::GlobalWarningDisplayOn();
  QCOMPARE(sequence->GetNumberOfDataNodes(), 0);
  QVERIFY(!QFile::exists(dir.filePath("escaped.txt")));
  QVERIFY(!QFile::exists("/tmp/escaped-tarnel-sequence.txt"));
  // Nothing at all was extracted.
  QCOMPARE(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 0);
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::bundleItemWithDataOutsideIsNotLoaded()
{
  // A bundle whose second item refers to a file outside the bundle (a copy
  // of its own data, so that it would read): the item is refused, and the
  // sequence with it, never loaded with an empty frame.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSequenceNode> sequence;
  sequence->SetName("Cine");
  scene->AddNode(sequence);
  int dims[3] = { 3, 2, 2 };
  for (int i = 0; i < 3; ++i)
  {
    QVERIFY(sequence->SetDataNodeAtValue(MakeVolume(dims, 10 * i), std::to_string(i)));
  }
  QTemporaryDir dir;
  const QString path = dir.filePath("cine.seq.ksb");
  vtkNew<vtkKSDLSequenceStorageNode> writer;
  scene->AddNode(writer);
  writer->SetFileName(path.toUtf8().constData());
  QVERIFY2(writer->WriteData(sequence), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
  const QString outside = dir.filePath("outside");
  QVERIFY(QDir().mkpath(outside));
  // The script reads the entries into memory, then writes the bundle anew under the same name. It
  // takes the second data file in name order, puts a copy in the folder outside, replaces its
  // quoted path in the scene by the absolute path of the copy, and leaves the original entry out.
  // The assertion stops the script if the path was not found in the scene, so the test can't go on
  // with an unchanged bundle.
  const QString script = QString(
    "import re,sys,zipfile,os\n"
    "entries=[(i,zipfile.ZipFile(sys.argv[1]).read(i.filename)) for i in zipfile.ZipFile(sys.argv[1]).infolist()]\n"
    "data=sorted(i.filename for i,_ in entries if i.filename.endswith('.nrrd'))\n"
    "name=data[1]\n"
    "copy=os.path.join(sys.argv[2],os.path.basename(name))\n"
    "open(copy,'wb').write(dict((i.filename,d) for i,d in entries)[name])\n"
    "z=zipfile.ZipFile(sys.argv[1],'w')\n"
    "for i,d in entries:\n"
    "  if i.filename.endswith('.ksdl'):\n"
    "    t=d.decode()\n"
    "    u=t.replace('\"'+name.split('/',1)[1]+'\"','\"'+copy+'\"')\n"
    "    assert u!=t\n"
    "    d=u.encode()\n"
    "  if i.filename!=name: z.writestr(i,d)\n"
    "z.close()\n");
  QProcess python;
  python.start("python3", QStringList() << "-c" << script << path << outside);
  QVERIFY(python.waitForFinished(30000));
  QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

  const QString temporary = dir.filePath("extract");
  QVERIFY(QDir().mkpath(temporary));
  scene->SetTemporaryDirectory(temporary.toUtf8().constData());
  vtkNew<vtkKSDLSequenceStorageNode> reader;
  scene->AddNode(reader);
  reader->SetFileName(path.toUtf8().constData());
  vtkNew<vtkKSDLSequenceNode> reread;
  vtkObject::GlobalWarningDisplayOff();
  // The result is kept in a variable so that the warnings are on again before the checks, which
  // leave the function when they fail.
  const int read = reader->ReadData(reread);
  vtkObject::GlobalWarningDisplayOn();
  const std::string messages = reader->GetUserMessages()->GetAllMessagesAsString();
  QVERIFY2(!read, messages.c_str());
  // The other two items are intact in the bundle, yet none is kept: a sequence with one refused
  // item is refused as a whole, so no gap can go unnoticed.
  QCOMPARE(reread->GetNumberOfDataNodes(), 0);
  QVERIFY2(messages.find("outside the scene bundle") != std::string::npos, messages.c_str());
}

//-----------------------------------------------------------------------------
void vtkKSDLSequenceNodesTest::largeSequenceReadInLittleMoreThanItsData_data()
{
  QTest::addColumn<bool>("gzip");
  QTest::addColumn<bool>("itemAxisFirst");
  QTest::addColumn<bool>("bigEndian");
  QTest::newRow("gzip, items first") << true << true << false;
  QTest::newRow("raw, big-endian, items last") << false << false << true;
}

// The parent writes the file, and a child process reads it under a memory limit. The limit then
// ends with the child, and running out of memory there is reported as an outcome without taking
// the other tests down.
void vtkKSDLSequenceNodesTest::largeSequenceReadInLittleMoreThanItsData()
{
  // 32 frames of 128^3 16-bit voxels (128 MB), read with room for half as
  // much again: each frame's voxels go straight into the frame, never into
  // one array of all the frames first (twice the data at the peak).
  QFETCH(bool, gzip);
  QFETCH(bool, itemAxisFirst);
  QFETCH(bool, bigEndian);
  const int frames = 32;
  const int size = 128;
  const long long voxels = 1LL * size * size * size;
  // The value depends on both the frame and the voxel and keeps the lower 16 bits: frame 3, voxel
  // 2000 gives 23757 + 62000 = 85757, less 65536, which is 20221. The child computes it again for
  // its checks, so no second copy of the data is needed there.
  auto voxel = [](long long frame, long long n) { return static_cast<uint16_t>((frame * 7919 + n * 31) & 0xffff); };
  QTemporaryDir dir;
  const QString path = dir.filePath("large.seq.nrrd");
  {
    QByteArray data(static_cast<int>(2 * voxels * frames), '\0');
    unsigned char* bytes = reinterpret_cast<unsigned char*>(data.data());
    for (long long f = 0; f < frames; ++f)
    {
      for (long long n = 0; n < voxels; ++n)
      {
        const uint16_t value = voxel(f, n);
        // This is the byte position of a value. For frame 1, voxel 2, items first give 2 * (2 * 32
        // + 1) = 130; items last give 2 * (2097152 + 2) = 4194308.
        const long long at = 2 * (itemAxisFirst ? n * frames + f : f * voxels + n);
        // The low byte goes second in a big-endian file and first in a little-endian one, matching
        // the "endian" field written below. The bytes are placed one by one, so the file doesn't
        // depend on the machine that runs the test.
        bytes[at + (bigEndian ? 1 : 0)] = static_cast<unsigned char>(value & 0xff);
        bytes[at + (bigEndian ? 0 : 1)] = static_cast<unsigned char>(value >> 8);
      }
    }
    if (gzip)
    {
      // A zlib stream (qCompress puts its length before it).
      data = qCompress(data, 1).mid(4);
    }
    const QString grid = QString("%1 %1 %1").arg(size);
    const QString header = QString("NRRD0004\ntype: uint16\ndimension: 4\nspace: left-posterior-superior\n") +
                           (itemAxisFirst ? QString("sizes: %1 %2\nkinds: list domain domain domain\n"
                                                    "space directions: none (1,0,0) (0,1,0) (0,0,1)\n")
                                              .arg(frames)
                                              .arg(grid)
                                          : QString("sizes: %2 %1\nkinds: domain domain domain time\n"
                                                    "space directions: (1,0,0) (0,1,0) (0,0,1) none\n")
                                              .arg(frames)
                                              .arg(grid)) +
                           "endian: " + (bigEndian ? "big" : "little") + "\nencoding: " + (gzip ? "gzip" : "raw") +
                           "\n\n";
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(header.toLatin1()) > 0 && file.write(data) == data.size());
  }
  const std::string fileName = path.toUtf8().constData();
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& report) {
      // The limit is set first, so what the reader allocates counts against it. It is 3 bytes a
      // voxel for data of 2: 201326592 bytes for 134217728 of data. Holding the data twice would
      // take 268435456 and fail.
      if (!vtkBoundedChildProcess::LimitAddressSpaceGrowth(static_cast<unsigned long long>(3 * voxels * frames)))
      {
        report = "no address space limit";
        // The exit codes keep the causes apart: 2 means that the limit could not be set, so
        // nothing was tested, and 1 that the reading or its result was wrong. The report says
        // which.
        return 2;
      }
      vtkNew<vtkKSDLVolumeSequenceStorageNode> reader;
      reader->SetFileName(fileName.c_str());
      vtkNew<vtkKSDLSequenceNode> sequence;
      if (!reader->ReadData(sequence))
      {
        report = reader->GetUserMessages()->GetAllMessagesAsString();
        return 1;
      }
      if (sequence->GetNumberOfDataNodes() != frames)
      {
        report = std::to_string(sequence->GetNumberOfDataNodes()) + " frames";
        return 1;
      }
      for (int f = 0; f < frames; ++f)
      {
        vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(sequence->GetNthDataNode(f));
        vtkImageData* image = volume ? volume->GetImageData() : nullptr;
        // The type is checked before the voxels are cast to uint16_t, and the number of points
        // before the loop runs over them.
        if (!image || image->GetNumberOfPoints() != voxels || image->GetScalarType() != VTK_UNSIGNED_SHORT)
        {
          report = "frame " + std::to_string(f) + " is not a 16-bit volume of the grid";
          return 1;
        }
        const uint16_t* values = static_cast<const uint16_t*>(image->GetScalarPointer());
        for (long long n = 0; n < voxels; ++n)
        {
          // The comparison uses values in the machine's own byte order, so the big-endian row
          // passes on a little-endian machine only if the reader has swapped the bytes.
          if (values[n] != voxel(f, n))
          {
            report = "frame " + std::to_string(f) + " voxel " + std::to_string(n) + " is " + std::to_string(values[n]);
            return 1;
          }
        }
      }
      return 0;
    },
    120);
  // The outcome is checked first, because the exit code says something about the reading only when
  // the child has come to its own end.
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.ExitCode == 0, result.Output.c_str());
}

// The tests need no window system, so this main function makes a core application only. The class
// is declared in this source file and not in a header, which is why its moc output is included
// right after.
QTEST_GUILESS_MAIN(vtkKSDLSequenceNodesTest)
#include "vtkKSDLSequenceNodesTest.moc"
