/*
 * Writes segmentations through vtkKSDLSegmentationStorageNode and reads them back whole, edited on
 * disk, or after a writer was killed midway, comparing segments, voxels and messages. Box,
 * makeSegmentation and SurfaceVersion build the input; Voxels and WholeVersion reduce a result to
 * something comparable. Tests that keep files in the shared folder Dir use file names of their
 * own. The program also serves as its own child process: with one environment variable set, main
 * writes a surface export and exits before any test runs.
 */
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLMessageCollection.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLSegmentationNode.h>
#include <vtkKSDLSegmentationStorageNode.h>

#include <vtkOrientedImageData.h>
#include <vtkSegment.h>
#include <vtkSegmentation.h>

#include <vtkCommand.h>
#include <vtkDataArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkSmartPointer.h>

#include "vtkBoundedChildProcess.h"

#include <tarnelEndedProcessMark.h>
#include <tarnelFileReplacement.h>

#include <cstdlib>

#include <vtkCellArray.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
/// A labelmap on a 20x10x5 grid with spacing 0.5 1 2 and an oblique direction,
/// holding \a label in the box [lo, hi] of each axis.
vtkSmartPointer<vtkOrientedImageData> Box(int lo, int hi, int label, vtkOrientedImageData* addTo = nullptr)
{
  // With addTo given, the label is painted into that same image and the same image is returned, so
  // several segments can share one layer. Its geometry is then left as it is.
  vtkSmartPointer<vtkOrientedImageData> image = addTo;
  if (!image)
  {
    image = vtkSmartPointer<vtkOrientedImageData>::New();
    vtkNew<vtkMatrix4x4> m;
    // The columns are the world steps of the three voxel axes: i moves by 0.5 along y, j by -1
    // along x, k by 2 along z. With the origin at (10, -4, 3.5), voxel (1, 1, 1) lies at (9, -3.5,
    // 5.5).
    m->SetElement(0, 0, 0.0);
    m->SetElement(0, 1, -1.0);
    m->SetElement(1, 0, 0.5);
    m->SetElement(1, 1, 0.0);
    m->SetElement(2, 2, 2.0);
    m->SetElement(0, 3, 10.0);
    m->SetElement(1, 3, -4.0);
    m->SetElement(2, 3, 3.5);
    image->SetImageToWorldMatrix(m);
    image->SetExtent(0, 19, 0, 9, 0, 4);
    image->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    // AllocateScalars() leaves the memory as it finds it, so the background has to be set to 0
    // before painting.
    image->GetPointData()->GetScalars()->Fill(0);
  }
  // The box is cut to the grid along k and j but not along i, so hi may be at most 19 and lo may
  // not be negative. Box(4, 6, 2) covers three voxels along i and j but only k = 4, which makes 9
  // voxels instead of 27. Painting replaces a label already there.
  for (int k = lo; k <= std::min(hi, 4); ++k)
    for (int j = lo; j <= std::min(hi, 9); ++j)
      for (int i = lo; i <= hi; ++i)
        image->SetScalarComponentFromDouble(i, j, k, 0, label);
  return image;
}

/// Voxels of segment \a id, as world positions of their centres.
QSet<QString> Voxels(vtkSegmentation* segmentation, const char* id)
{
  // World positions are compared instead of indexes because a cropped or shifted grid numbers the
  // same voxel differently. The segment must exist and hold a labelmap, as neither is checked
  // here.
  QSet<QString> result;
  vtkSegment* segment = segmentation->GetSegment(id);
  vtkOrientedImageData* image = vtkOrientedImageData::SafeDownCast(segment->GetRepresentation("Binary labelmap"));
  vtkNew<vtkMatrix4x4> m;
  image->GetImageToWorldMatrix(m);
  // The extent is inclusive at both ends, hence the <= in the loops. An extent whose end is below
  // its start gives an empty set.
  const int* e = image->GetExtent();
  for (int k = e[4]; k <= e[5]; ++k)
    for (int j = e[2]; j <= e[3]; ++j)
      for (int i = e[0]; i <= e[1]; ++i)
        if (image->GetScalarComponentAsDouble(i, j, k, 0) == segment->GetLabelValue())
        {
          const double p[4] = { double(i), double(j), double(k), 1.0 };
          double w[4];
          m->MultiplyPoint(p, w);
          // Three decimals hide rounding differences from the matrix product while keeping
          // neighbouring voxels apart. Voxel (1, 1, 1) of a fresh Box becomes "9.000 -3.500
          // 5.500".
          result.insert(QString("%1 %2 %3").arg(w[0], 0, 'f', 3).arg(w[1], 0, 'f', 3).arg(w[2], 0, 'f', 3));
        }
  return result;
}

/// The files under \a folder with their sizes, sorted.
QStringList FilesIn(const QString& folder)
{
  QStringList files;
  // Hidden entries are included so that leftovers whose names start with a dot show up as well.
  QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (walk.hasNext())
  {
    const QString path = walk.next();
    files << path + " " + QString::number(QFileInfo(path).size());
  }
  // The iterator gives no fixed order, so two lists can be compared only once sorted. A difference
  // then means a file added, removed, renamed or resized.
  files.sort();
  return files;
}

/// The environment variable that makes the test program, instead of running
/// its tests, write the newer version of a closed-surface export to the file
/// it names (for the runs killed at a chosen system call).
const char* const ExportChildVariable = "TARNEL_TEST_WRITE_NEWER_SURFACE_EXPORT";

/// Version \a version of a closed-surface segmentation: version 1 holds two
/// segments, version 2 three; the tetrahedron of each segment lies at
/// 10 * version + its index, so that a segment tells its version.
vtkSmartPointer<vtkSegmentation> SurfaceVersion(int version)
{
  // The segments are named and placed so that WholeVersion() can recognise them. The two functions
  // must be changed together.
  auto segmentation = vtkSmartPointer<vtkSegmentation>::New();
  segmentation->SetSourceRepresentationName("Closed surface");
  for (int index = 0; index < version + 1; ++index)
  {
    // Version 1 has its corners at 10 and 11, version 2 at 20, 21 and 22, so no position occurs in
    // both versions.
    const double at = 10.0 * version + index;
    vtkNew<vtkPoints> points;
    points->InsertNextPoint(at, at, at);
    points->InsertNextPoint(at + 1, at, at);
    points->InsertNextPoint(at, at + 1, at);
    points->InsertNextPoint(at, at, at + 1);
    vtkNew<vtkCellArray> triangles;
    // Each face lists its corners so that its normal points out of the tetrahedron. For example,
    // 0, 2, 1 lies in the plane of constant z and faces downwards, away from corner 3.
    const vtkIdType faces[4][3] = { { 0, 2, 1 }, { 0, 1, 3 }, { 0, 3, 2 }, { 1, 2, 3 } };
    for (const auto& face : faces)
    {
      triangles->InsertNextCell(3, face);
    }
    vtkNew<vtkPolyData> surface;
    surface->SetPoints(points);
    surface->SetPolys(triangles);
    vtkNew<vtkSegment> segment;
    // IDs look like "v2_0", and the name is the same text, so both are checked against one string
    // after reading.
    const std::string id = "v" + std::to_string(version) + "_" + std::to_string(index);
    segment->SetName(id.c_str());
    segment->AddRepresentation("Closed surface", surface);
    segmentation->AddSegment(segment, id);
  }
  return segmentation;
}

/// Which version \a segmentation is, whole: 1 or 2; 0 when it is neither
/// (segments missing, or of both versions).
int WholeVersion(vtkSegmentation* segmentation)
{
  // The number of segments is compared first: two can only be version 1 and three only version 2.
  // Then the ID, name, point count and position of each segment must fit that version.
  for (int version = 1; version <= 2; ++version)
  {
    if (segmentation->GetNumberOfSegments() != version + 1)
    {
      continue;
    }
    bool whole = true;
    for (int index = 0; index < version + 1 && whole; ++index)
    {
      const std::string id = "v" + std::to_string(version) + "_" + std::to_string(index);
      vtkSegment* segment = segmentation->GetSegment(id);
      vtkPolyData* surface =
        segment ? vtkPolyData::SafeDownCast(segment->GetRepresentation("Closed surface")) : nullptr;
      // Starts with each minimum above its maximum, the usual form of empty bounds. The smallest
      // position expected is 10, so these values cannot pass for a real one.
      double bounds[6] = { 0, -1, 0, -1, 0, -1 };
      if (surface)
      {
        surface->GetBounds(bounds);
      }
      // The order matters: a missing segment leaves surface null, which ends the expression before
      // segment is used. The coordinates are small whole numbers, held exactly, so == is
      // sufficient. For version 2, index 1, the lowest x must be 21.
      whole =
        surface && surface->GetNumberOfPoints() == 4 && bounds[0] == 10.0 * version + index && segment->GetName() == id;
    }
    if (whole)
    {
      return version;
    }
  }
  // A mixture ends here too: v1_0 together with v2_1 has the right count for version 1, but v1_1
  // is not found.
  return 0;
}
} // namespace

// Only the private slots are run as tests; makeSegmentation and verifyRefused are ordinary
// helpers. A slot ending in _data supplies the rows for the slot of the same name without that
// ending. Dir is created with the tester and removed with it.
class vtkKSDLSegmentationStorageTester : public QObject
{
  Q_OBJECT
  QTemporaryDir Dir;

  /// Three segments: "liver" and "spleen" share one layer, "tumor" overlaps
  /// liver in a layer of its own.
  vtkSmartPointer<vtkSegmentation> makeSegmentation()
  {
    // Each call builds new images and segments, so a test may change its copy without affecting
    // another, and a second call gives a fresh reference to compare with.
    auto segmentation = vtkSmartPointer<vtkSegmentation>::New();
    segmentation->SetSourceRepresentationName("Binary labelmap");
    // One image carries two labels: 27 voxels of label 1 in indexes 1 to 3, and label 2 in indexes
    // 4 to 6, which the grid cuts to 9 voxels because k ends at 4.
    vtkSmartPointer<vtkOrientedImageData> shared = Box(1, 3, 1);
    Box(4, 6, 2, shared);
    vtkNew<vtkSegment> liver;
    liver->SetName("Liver");
    liver->SetColor(0.8, 0.2, 0.1);
    liver->SetLabelValue(1);
    // The text holds separators, spaces and empty parts. The round trip compares it as a whole, so
    // none of these may be altered or trimmed.
    liver->SetTerminology(
      "Segmentation category and type - General anatomy|123037004:SCT:Anatomical Structure|10200004:SCT:Liver|::|Anatomic codes|::|::");
    liver->SetTag("Segmentation.Status", "completed");
    liver->AddRepresentation("Binary labelmap", shared);
    segmentation->AddSegment(liver, "liver");
    vtkNew<vtkSegment> spleen;
    spleen->SetName("Spleen");
    spleen->SetColor(0.1, 0.5, 0.9);
    spleen->SetLabelValue(2);
    // The same image object is given to both segments, and the label value alone tells them apart.
    spleen->AddRepresentation("Binary labelmap", shared);
    segmentation->AddSegment(spleen, "spleen");
    vtkNew<vtkSegment> tumor;
    tumor->SetName("Tumor");
    tumor->SetColor(1.0, 1.0, 0.0);
    // Label 1 is used again, which is possible because this image is a layer of its own. It covers
    // indexes 2 to 4 and so shares 8 voxels with the liver and the single voxel (4, 4, 4) with the
    // spleen, which one layer could not hold.
    tumor->SetLabelValue(1);
    tumor->AddRepresentation("Binary labelmap", Box(2, 4, 1));
    segmentation->AddSegment(tumor, "tumor");
    return segmentation;
  }

  /// Both ways of reading \a file refuse it, with a message holding \a reason,
  /// and add nothing to what they read into.
  void verifyRefused(const std::string& file, const QString& reason)
  {
    // A failed check in here returns from this function only. A caller that has more to do
    // afterwards must ask QTest::currentTestFailed() before going on.
    std::string error;
    vtkNew<vtkSegmentation> read;
    // The segment put in beforehand shows that a refused file leaves the target as it was, neither
    // adding to it nor clearing it.
    read->AddEmptySegment("existing");
    QVERIFY(!vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error));
    QVERIFY(!error.empty());
    // An empty reason is contained in any text, so passing one accepts whatever message the reader
    // gives.
    QVERIFY2(QString::fromStdString(error).contains(reason), error.c_str());
    QCOMPARE(read->GetNumberOfSegments(), 1);
    QVERIFY(read->GetSegment("existing"));

    // The second way goes through the storage node, which reports by returning 0 and by its
    // message collection instead of an error string.
    vtkNew<vtkKSDLSegmentationStorageNode> storage;
    vtkNew<vtkKSDLSegmentationNode> node;
    storage->SetFileName(file.c_str());
    QCOMPARE(storage->ReadData(node), 0);
    QVERIFY(storage->GetUserMessages()->GetNumberOfMessages() > 0);
    const std::string messages = storage->GetUserMessages()->GetAllMessagesAsString();
    QVERIFY2(QString::fromStdString(messages).contains(reason), messages.c_str());
    // The node starts without segments, so any segment here would have come from the refused file.
    QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 0);
  }

private slots:
  void detachedHeaderCutShort_data()
  {
    // The value selects the cut: 0 leaves the header whole, a positive number drops that many
    // bytes, and a negative one drops the last key together with the blank line.
    QTest::addColumn<int>("dropped");     // bytes cut from the end of the header
    QTest::addColumn<QString>("warning"); // empty: none
    QTest::newRow("whole") << 0 << QString();
    QTest::newRow("without its blank line") << 1 << "does not end with a blank line";
    QTest::newRow("cut at the line end before its last key") << -1 << "does not end with a blank line";
  }

  /// A detached segmentation header is written with a blank line at its end:
  /// one cut at a line end before it reads with a warning that it may be
  /// cut short.
  void detachedHeaderCutShort()
  {
    QFETCH(int, dropped);
    QFETCH(QString, warning);
    // The XXXXXX is replaced by a unique ending, so each row has a folder of its own and no header
    // or data file of an earlier row is found.
    QTemporaryDir folder(this->Dir.filePath("detached-XXXXXX"));
    const std::string file = (folder.path() + "/organs.seg.nhdr").toStdString();
    std::string error;
    QVERIFY2(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, this->makeSegmentation(), false, false, error),
      error.c_str());
    QFile header(QString::fromStdString(file));
    QVERIFY(header.open(QIODevice::ReadOnly));
    QByteArray content = header.readAll();
    header.close();
    // The cuts below count from this ending: the line end of the last key followed by an empty
    // line.
    QVERIFY(content.endsWith("\n\n"));
    if (dropped > 0)
    {
      // Dropping one byte removes just the blank line. The last key and its own line end remain,
      // so no key is lost.
      content.chop(dropped);
    }
    else if (dropped < 0)
    {
      // The search starts at the last character before the two line ends and goes back to the end
      // of the line above; adding 1 keeps that line end. In "a\nb\n\n" of 5 bytes it starts at
      // index 2, finds index 1 and leaves "a\n".
      content.truncate(content.lastIndexOf('\n', content.size() - 3) + 1);
    }
    // Truncate is needed because the new content can be shorter than the old: without it, the old
    // ending would stay in the file.
    QVERIFY(header.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(header.write(content), qint64(content.size()));
    header.close();
    vtkNew<vtkKSDLSegmentationStorageNode> storage;
    vtkNew<vtkKSDLSegmentationNode> node;
    storage->SetFileName(file.c_str());
    const int read = storage->ReadData(node);
    const QString messages = QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString());
    QVERIFY2(read, qPrintable(messages));
    // All three segments are read in each row, so a header cut at a line end is accepted and the
    // doubt is left to the warning.
    QCOMPARE(node->GetSegmentation()->GetNumberOfSegments(), 3);
    if (warning.isEmpty())
    {
      // A whole header must give no message of any kind, or the warning would lose its meaning.
      QVERIFY2(messages.isEmpty(), qPrintable(messages));
      return;
    }
    // Exactly one warning is expected, holding both the observation and what it may mean for the
    // file.
    QCOMPARE(storage->GetUserMessages()->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
    QVERIFY2(messages.contains(warning) && messages.contains("may be cut short"), qPrintable(messages));
  }

  void testRoundTrip_data()
  {
    // The two flags are passed on to the writer as they are: one row keeps the full grid and
    // compresses, the other crops and stores raw data.
    QTest::addColumn<bool>("crop");
    QTest::addColumn<bool>("compress");
    QTest::newRow("full, gzip") << false << true;
    QTest::newRow("cropped, raw") << true << false;
  }

  // Checks the keys in the file itself first and then what the reader makes of them, so that a
  // writer and reader wrong in the same way would still be noticed.
  void testRoundTrip()
  {
    QFETCH(bool, crop);
    QFETCH(bool, compress);
    vtkSmartPointer<vtkSegmentation> written = this->makeSegmentation();
    const std::string file = this->Dir.filePath("organs.seg.nrrd").toStdString();
    std::string error;
    QVERIFY2(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, written, crop, compress, error),
      error.c_str());

    QFile raw(QString::fromStdString(file));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    // The header is text and comes before the voxel data, so reading the first 4000 bytes is
    // enough as long as the keys sought lie within them.
    const QByteArray header = raw.read(4000);
    QVERIFY(header.contains("Segment0_ID:=liver"));
    // Entries are numbered in the order the segments were added and layers count from 0: the tumor
    // is entry 2 in layer 1, while liver and spleen share layer 0 with labels 1 and 2.
    QVERIFY(header.contains("Segment2_Layer:=1"));
    QVERIFY(header.contains("Segment1_LabelValue:=2"));

    vtkNew<vtkSegmentation> read;
    QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
    QCOMPARE(read->GetNumberOfSegments(), 3);
    QCOMPARE(QString::fromStdString(read->GetNthSegmentID(0)), QString("liver"));
    QCOMPARE(QString::fromStdString(read->GetNthSegmentID(2)), QString("tumor"));
    // Three segments but two layers: the sharing must survive, not be undone by giving each
    // segment an image of its own.
    QCOMPARE(read->GetNumberOfLayers(), 2);
    QCOMPARE(QString(read->GetSegment("spleen")->GetName()), QString("Spleen"));
    QCOMPARE(read->GetSegment("spleen")->GetColor()[2], 0.9);
    QCOMPARE(QString::fromStdString(read->GetSegment("liver")->GetTerminology()),
      QString::fromStdString(written->GetSegment("liver")->GetTerminology()));
    std::string status;
    QVERIFY(read->GetSegment("liver")->GetTag("Segmentation.Status", status));
    QCOMPARE(QString::fromStdString(status), QString("completed"));
    for (const char* id : { "liver", "spleen", "tumor" })
    {
      // Positions are compared, so the cropped row passes only if the grid's origin was moved
      // along with the crop.
      QCOMPARE(Voxels(read, id), Voxels(written, id));
      // Guards against two equally empty sets. A box of 3 by 3 by 3 has 27 voxels; the spleen, cut
      // to one slice, has 9.
      QCOMPARE(Voxels(read, id).size(), QString(id) == "spleen" ? 9 : 27);
    }
  }

  // Bounds are checked first for a node without segments, then as the union over segments, then
  // through a parent transform, and last for a segment without voxels.
  void testBounds()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkKSDLSegmentationNode> node;
    scene->AddNode(node);
    double bounds[6];
    // Nothing to enclose is reported as uninitialised bounds, with minimum above maximum, not as a
    // box at the origin.
    node->GetRASBounds(bounds);
    QVERIFY(!vtkMath::AreBoundsInitialized(bounds));

    // The union of the segments' voxel boxes.
    node->GetSegmentation()->DeepCopy(this->makeSegmentation());
    double expected[6];
    // The first segment sets the box and the later ones widen it. Without the flag the comparison
    // would use the unset values in expected.
    bool first = true;
    for (const char* id : { "liver", "spleen", "tumor" })
    {
      double b[6];
      QVERIFY(node->GetSegmentation()->GetSegment(id)->GetBounds("Binary labelmap", b));
      for (int axis = 0; axis < 3; ++axis)
      {
        expected[2 * axis] = first ? b[2 * axis] : std::min(expected[2 * axis], b[2 * axis]);
        expected[2 * axis + 1] = first ? b[2 * axis + 1] : std::max(expected[2 * axis + 1], b[2 * axis + 1]);
      }
      first = false;
    }
    double local[6];
    node->GetBounds(local);
    node->GetRASBounds(bounds);
    for (int i = 0; i < 6; ++i)
    {
      // Without a parent transform the local bounds and the RAS bounds are the same.
      QCOMPARE(local[i], expected[i]);
      QCOMPARE(bounds[i], expected[i]);
    }
    // The segments lie in different parts of the grid: the box spans more
    // than any one of them.
    double tumor[6];
    node->GetSegmentation()->GetSegment("tumor")->GetBounds("Binary labelmap", tumor);
    // In slices, the liver covers k = 1 to 3 and the tumor 2 to 4, so the union covers 1 to 4.
    // Bounds taken from a single segment would be too small.
    QVERIFY(expected[5] - expected[4] > tumor[5] - tumor[4]);

    // Through a parent transform: a quarter turn about S, then a shift.
    vtkNew<vtkKSDLLinearTransformNode> transform;
    scene->AddNode(transform);
    vtkNew<vtkMatrix4x4> matrix;
    // The matrix starts as identity, so the entries not set here keep z unscaled. A point goes to
    // (100 - y, x, z - 7).
    matrix->SetElement(0, 0, 0.0);
    matrix->SetElement(0, 1, -1.0);
    matrix->SetElement(1, 0, 1.0);
    matrix->SetElement(1, 1, 0.0);
    matrix->SetElement(0, 3, 100.0);
    matrix->SetElement(2, 3, -7.0);
    transform->SetMatrixTransformToParent(matrix);
    QVERIFY(node->SetAndObserveTransformNodeID(transform->GetID()));
    node->GetRASBounds(bounds);
    // As x becomes 100 - y, the sign change swaps the ends: the new minimum comes from the old
    // maximum of y, expected[3], and the new maximum from expected[2]. The new y range is the old
    // x range, and z moves by -7.
    const double turned[6] = { 100.0 - expected[3], 100.0 - expected[2], expected[0], expected[1], expected[4] - 7.0,
      expected[5] - 7.0 };
    for (int i = 0; i < 6; ++i)
    {
      // The transformed values pass through matrix arithmetic, so they are compared with a
      // tolerance.
      QVERIFY2(std::abs(bounds[i] - turned[i]) < 1e-9,
        qPrintable(QString("bound %1: %2, expected %3").arg(i).arg(bounds[i]).arg(turned[i])));
    }
    node->GetBounds(local);
    // The local bounds ignore the parent transform and stay as they were before it was set.
    QCOMPARE(local[0], expected[0]);

    // Segments without voxels have no bounds.
    vtkNew<vtkKSDLSegmentationNode> empty;
    scene->AddNode(empty);
    empty->GetSegmentation()->AddEmptySegment("nothing");
    // The array still holds the values of the transformed node, so the call has to reset it and
    // not merely leave it alone.
    empty->GetRASBounds(bounds);
    QVERIFY(!vtkMath::AreBoundsInitialized(bounds));
  }

  // Saves and loads through the storage node that the segmentation node itself creates, where the
  // tests around it mostly call the static functions.
  void testStorageNodeInScene()
  {
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkKSDLSegmentationNode> node;
    scene->AddNode(node);
    node->GetSegmentation()->DeepCopy(this->makeSegmentation());
    // Take() adopts the reference that the Create function hands over. Assigning the raw pointer
    // would add a second one that nothing releases.
    vtkSmartPointer<vtkKSDLStorageNode> storage =
      vtkSmartPointer<vtkKSDLStorageNode>::Take(node->CreateDefaultStorageNode());
    QVERIFY(vtkKSDLSegmentationStorageNode::SafeDownCast(storage));
    // The extension has two parts and no leading dot, so code that looks only behind the last dot
    // would see "nrrd".
    QCOMPARE(QString(storage->GetDefaultWriteFileExtension()), QString("seg.nrrd"));
    const std::string file = this->Dir.filePath("scene.seg.nrrd").toStdString();
    storage->SetFileName(file.c_str());
    QCOMPARE(storage->WriteData(node), 1);

    vtkNew<vtkKSDLSegmentationNode> loaded;
    scene->AddNode(loaded);
    // The same storage node, with its file name still set, fills another node, so the data must
    // come from the file and not from the node written.
    QCOMPARE(storage->ReadData(loaded), 1);
    QCOMPARE(loaded->GetSegmentation()->GetNumberOfSegments(), 3);
    QCOMPARE(Voxels(loaded->GetSegmentation(), "tumor"), Voxels(node->GetSegmentation(), "tumor"));
  }

  void testPlainLabelImage()
  {
    // A segmentation written with one layer and without segment keys reads
    // as one segment per label value.
    vtkNew<vtkSegmentation> plain;
    plain->SetSourceRepresentationName("Binary labelmap");
    // Two boxes of 8 voxels each, labelled 3 and 7. The segment below describes label 3 only, so
    // label 7 can be found later just by looking at the voxels.
    vtkSmartPointer<vtkOrientedImageData> image = Box(0, 1, 3);
    Box(3, 4, 7, image);
    vtkNew<vtkSegment> segment;
    segment->SetLabelValue(3);
    segment->AddRepresentation("Binary labelmap", image);
    plain->AddSegment(segment, "x");
    const std::string file = this->Dir.filePath("plain.nrrd").toStdString();
    std::string error;
    QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, plain, false, false, error));
    // Strip the segment keys.
    QFile f(QString::fromStdString(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray content = f.readAll();
    f.close();
    // The header ends at the first empty line. The part taken below keeps the line end of the last
    // key, while the second line end stays with the data.
    const int blank = content.indexOf("\n\n");
    QByteArray header = content.left(blank + 1);
    QList<QByteArray> lines = header.split('\n');
    QByteArray kept;
    for (const QByteArray& line : lines)
    {
      // The prefix also matches keys starting with "Segmentation", so those go as well and an
      // ordinary label image remains.
      if (!line.startsWith("Segment"))
      {
        kept += line + "\n";
      }
    }
    // Splitting text that ends in a line end gives a last, empty piece, for which the loop adds
    // one line end too many. "a\n" becomes "a" and "", giving "a\n\n", and the chop restores
    // "a\n".
    kept.chop(1);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The remaining content starts with the second line end, which is the blank line that
    // separates header and data.
    f.write(kept + content.mid(blank + 1));
    f.close();

    vtkNew<vtkSegmentation> read;
    QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
    QCOMPARE(read->GetNumberOfSegments(), 2);
    // The segments come in rising order of label value: 3 and then 7.
    QCOMPARE(read->GetNthSegment(0)->GetLabelValue(), 3);
    QCOMPARE(read->GetNthSegment(1)->GetLabelValue(), 7);
    // The box of indexes 3 to 4 has 2 by 2 by 2 voxels, and the one of label 3 is not mixed in.
    QCOMPARE(Voxels(read, read->GetNthSegmentID(1).c_str()).size(), 8);
  }

  void testDamagedFilesAddNothing_data()
  {
    // A row either replaces one text in the header by another or cuts the end of the file. The
    // first two columns are unused when truncate is true.
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<bool>("truncate");
    QTest::newRow("truncated data") << QByteArray() << QByteArray() << true;
    // The file has layers 0 and 1, so layer 5 does not exist.
    QTest::newRow("missing layer") << QByteArray("Segment2_Layer:=1") << QByteArray("Segment2_Layer:=5") << false;
    QTest::newRow("bad label") << QByteArray("Segment1_LabelValue:=2") << QByteArray("Segment1_LabelValue:=x") << false;
    // Putting a word in front of the numbers gives "red 0.8 ...", which keeps the rest of the
    // value intact.
    QTest::newRow("bad colour") << QByteArray("Segment0_Color:=") << QByteArray("Segment0_Color:=red ") << false;
    // Two entries then claim the ID "liver", so one would replace the other if they were accepted.
    QTest::newRow("repeated ID") << QByteArray("Segment1_ID:=spleen") << QByteArray("Segment1_ID:=liver") << false;
  }

  void testDamagedFilesAddNothing()
  {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(bool, truncate);
    const std::string file = this->Dir.filePath("damaged.seg.nrrd").toStdString();
    std::string error;
    // Written without compression, so the cut below takes voxels away instead of damaging a
    // compressed stream.
    QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, this->makeSegmentation(), false, false, error));
    QFile f(QString::fromStdString(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray content = f.readAll();
    f.close();
    if (truncate)
    {
      // The data comes last in the file, so the header stays complete and promises more than is
      // there.
      content.chop(100);
    }
    else
    {
      // If the writer ever words its keys differently, this fails at once. Otherwise the
      // replacement would do nothing and a sound file would be put to the test.
      QVERIFY(content.contains(from));
      content.replace(from, to);
    }
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();

    // No particular wording is asked for: any message will do, as long as nothing is added.
    this->verifyRefused(file, QString());
  }

  void testHostileFilesRefused_data()
  {
    // The meaning of content depends on the name: for a .nrrd row it is the value put behind the
    // offset key of a file written normally, for a .vtm row it is the whole file. A piece is
    // written beside it only if pieceName is not empty.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("pieceName");
    QTest::addColumn<QByteArray>("piece");
    QTest::addColumn<QString>("reason");
    // A reference extent offset near the end of the int range: its voxels
    // would lie outside any grid (the read made an impossible extent).
    QTest::newRow("extent offset overflowing an int")
      << "offset.seg.nrrd" << QByteArray("2147483640 0 0") << QString() << QByteArray() << "outside";
    // Names one block by a path relative to the file itself. The rows that use it differ only in
    // what is found at that path.
    const QByteArray multiBlock = "<?xml version=\"1.0\"?>\n<VTKFile type=\"vtkMultiBlockDataSet\" version=\"1.0\" "
                                  "byte_order=\"LittleEndian\" header_type=\"UInt32\">\n<vtkMultiBlockDataSet>\n"
                                  "<DataSet index=\"0\" name=\"liver\" file=\"blocks/piece.vtp\"/>\n"
                                  "</vtkMultiBlockDataSet>\n</VTKFile>\n";
    // The multi-block reader allocated what the piece claims (2^31 points).
    QTest::newRow("piece claiming 2^31 points")
      << "huge.seg.vtm" << multiBlock << "blocks/piece.vtp"
      << QByteArray("<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\">\n"
                    "<PolyData><Piece NumberOfPoints=\"2147483648\" NumberOfPolys=\"0\">\n<Points>"
                    "<DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0</DataArray></Points>\n"
                    "</Piece></PolyData>\n</VTKFile>\n")
      << "piece.vtp";
    // A complete triangle apart from one number: the x of its third point is nan. Counts and
    // indexes are right, so the refusal has to come from looking at the coordinates.
    QTest::newRow("piece with a point at NaN")
      << "nan.seg.vtm" << multiBlock << "blocks/piece.vtp"
      << QByteArray(
           "<?xml version=\"1.0\"?>\n<VTKFile type=\"PolyData\" version=\"1.0\" byte_order=\"LittleEndian\">\n"
           "<PolyData><Piece NumberOfPoints=\"3\" NumberOfPolys=\"1\">\n<Points>"
           "<DataArray type=\"Float32\" NumberOfComponents=\"3\" format=\"ascii\">0 0 0 1 0 0 nan 1 0</DataArray>"
           "</Points>\n<Polys><DataArray type=\"Int32\" Name=\"connectivity\" format=\"ascii\">0 1 2</DataArray>"
           "<DataArray type=\"Int32\" Name=\"offsets\" format=\"ascii\">3</DataArray></Polys>\n"
           "</Piece></PolyData>\n</VTKFile>\n")
      << "not finite";
    // The piece name is left empty, so no such file is created, and the message must name what was
    // not found.
    QTest::newRow("piece that is missing")
      << "missing.seg.vtm" << multiBlock << QString() << QByteArray() << "piece.vtp";
  }

  void testHostileFilesRefused()
  {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, pieceName);
    QFETCH(QByteArray, piece);
    QFETCH(QString, reason);
    // A folder for this row alone, so the listing of files before and after shows nothing but what
    // the reader did.
    QTemporaryDir dir;
    const std::string file = dir.filePath(fileName).toStdString();
    std::string error;
    if (fileName.endsWith(".nrrd"))
    {
      // A sound file whose offset line is changed to the row's.
      QVERIFY(
        vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, this->makeSegmentation(), false, false, error));
      QFile f(QString::fromStdString(file));
      QVERIFY(f.open(QIODevice::ReadOnly));
      QByteArray written = f.readAll();
      f.close();
      const QByteArray key = "Segmentation_ReferenceImageExtentOffset:=";
      const int start = written.indexOf(key);
      QVERIFY(start >= 0);
      const int end = written.indexOf('\n', start);
      // Replaces just the value, from behind the key to the end of its line. For the offset
      // 2147483640, a grid of 20 voxels would end at 2147483659, above the largest int,
      // 2147483647.
      written.replace(start + key.size(), end - start - key.size(), content);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QCOMPARE(f.write(written), qint64(written.size()));
      f.close();
    }
    else
    {
      QFile f(QString::fromStdString(file));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(content);
      f.close();
      if (!pieceName.isEmpty())
      {
        // The piece lies in a subfolder, which has to exist before a file in it can be opened for
        // writing.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(dir.filePath(pieceName)).path()));
        QFile p(dir.filePath(pieceName));
        QVERIFY(p.open(QIODevice::WriteOnly));
        p.write(piece);
        p.close();
      }
    }
    // Taken after the file and its piece are in place and before either reader sees them.
    const QStringList before = FilesIn(dir.path());

    this->verifyRefused(file, reason);
    // Without this, a failure inside the helper would not stop the function here.
    if (QTest::currentTestFailed())
    {
      return;
    }

    // Nothing was written or removed beside the file.
    QCOMPARE(FilesIn(dir.path()), before);
  }

  void testEntriesTheDataDoesNotHold_data()
  {
    // The entries are appended to the header of a sound file, so its three real segments stay
    // valid in each row.
    QTest::addColumn<int>("extra");         // entries added after the three written
    QTest::addColumn<QByteArray>("fields"); // the fields of each ("%1": its number)
    QTest::addColumn<QString>("reason");    // empty: read whole
    // Numbering goes on from the written entries, so the labels used are 3 and up. Layer 0 holds
    // only the labels 1 and 2, so no voxel answers to them.
    const QByteArray phantom = "Segment%1_ID:=phantom%1\nSegment%1_LabelValue:=%2\nSegment%1_Layer:=0\n";
    QTest::newRow("one segment the data does not hold") << 1 << phantom << "its data does not hold";
    QTest::newRow("2000 segments the data does not hold") << 2000 << phantom << "its data does not hold";
    QTest::newRow("20000 segments the data does not hold") << 20000 << phantom << "its data does not hold";
    // Here the entry claims voxels outright with an extent of 4 by 4 by 4, which contradicts the
    // data as well.
    QTest::newRow("segment stated non-empty without voxels") << 1 << phantom + "Segment%1_Extent:=0 3 0 3 0 3\n"
                                                             << "its data does not hold";
    // Label 2 in layer 0 is the spleen. The voxels do exist, but two segments would own them.
    QTest::newRow("segment naming the voxels of another")
      << 1 << QByteArray("Segment%1_ID:=twin\nSegment%1_LabelValue:=2\nSegment%1_Layer:=0\n") << "both name";
    // An extent ending at -1 after starting at 0 contains nothing. Such an entry makes no claim on
    // the data, so the file is accepted.
    QTest::newRow("segment stated empty") << 1 << phantom + "Segment%1_Extent:=0 -1 0 -1 0 -1\n" << QString();
  }

  /// Segment entries name voxels of the data (or are stated empty): a file
  /// naming more segments than its data holds is refused, quickly, and
  /// adds nothing.
  void testEntriesTheDataDoesNotHold()
  {
    QFETCH(int, extra);
    QFETCH(QByteArray, fields);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const std::string file = dir.filePath("phantoms.seg.nrrd").toStdString();
    std::string error;
    QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, this->makeSegmentation(), false, false, error));
    QFile f(QString::fromStdString(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QByteArray content = f.readAll();
    f.close();
    QByteArray entries;
    // Entries 0 to 2 are already in the file, so the added ones start at 3, and the first reads
    // "Segment3_ID:=phantom3".
    for (int i = 3; i < 3 + extra; ++i)
    {
      entries += QString::fromLatin1(fields).arg(i).arg(i).toLatin1();
    }
    const int headerEnd = content.indexOf("\n\n");
    QVERIFY(headerEnd > 0);
    // Goes behind the line end of the last key and before the blank line, so the additions are
    // still part of the header and the data is only moved along.
    content.insert(headerEnd + 1, entries);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(content), qint64(content.size()));
    f.close();
    if (reason.isEmpty())
    {
      vtkNew<vtkSegmentation> read;
      QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
      // With one entry added, four segments are expected, the empty one among them.
      QCOMPARE(read->GetNumberOfSegments(), 3 + extra);
      QVERIFY(read->GetSegment("phantom3"));
      QVERIFY(Voxels(read, "phantom3").isEmpty());
      // The added entry names the same layer as the spleen and must not change what is read for
      // it.
      QCOMPARE(Voxels(read, "spleen"), Voxels(this->makeSegmentation(), "spleen"));
      return;
    }
    // The check runs through a bounded child process, so a reader that takes too long gives an
    // outcome other than Finished instead of holding up the tests.
    const vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
      [this, &file, &reason](std::string& text) {
        this->verifyRefused(file, reason);
        // The return value and the text come back as ExitCode and Output, which carry the result
        // of the helper to the checks below.
        text = QTest::currentTestFailed() ? "not refused with its reason" : "";
        return QTest::currentTestFailed() ? 1 : 0;
      },
      30);
    QVERIFY2(result.How == vtkBoundedChildProcess::Outcome::Finished, vtkBoundedChildProcess::OutcomeName(result.How));
    QVERIFY2(result.ExitCode == 0, result.Output.c_str());
  }

  void testSaveOnOneGridTellsResampledSegments_data()
  {
    // The second column lists the segments expected to be reported, by name and not by ID:
    // "Moved", not "moved".
    QTest::addColumn<QString>("moved"); // how the grid of a segment moved in differs, if at all
    QTest::addColumn<QStringList>("resampled");
    QTest::newRow("same grid") << "none" << QStringList();
    // A shift by whole voxels leaves the voxel centres on the points of the common grid, so the
    // labels can be copied without resampling.
    QTest::newRow("grid shifted by whole voxels") << "shifted" << QStringList();
    QTest::newRow("oblique grid") << "oblique" << QStringList("Moved");
    QTest::newRow("finer grid") << "finer" << QStringList("Moved");
  }

  // A file has one grid for all segments. This adds a fourth segment on a grid of the row's choice
  // and checks that the writer names it exactly when its voxels had to be resampled.
  void testSaveOnOneGridTellsResampledSegments()
  {
    QFETCH(QString, moved);
    QFETCH(QStringList, resampled);
    vtkNew<vtkKSDLSegmentationNode> node;
    node->GetSegmentation()->DeepCopy(this->makeSegmentation());
    // A fresh image on the same grid as the others. In the row "none" it is used unchanged.
    vtkSmartPointer<vtkOrientedImageData> image = Box(3, 5, 1);
    if (moved != "none")
    {
      vtkNew<vtkMatrix4x4> m;
      image->GetImageToWorldMatrix(m);
      if (moved == "shifted")
      {
        // Two voxels along the first axis: the same voxels, another origin.
        for (int r = 0; r < 3; ++r)
        {
          // Column 0 is the step along i, here 0.5 along y, so the origin moves from y = -4 to y =
          // -3.
          m->SetElement(r, 3, m->GetElement(r, 3) + 2.0 * m->GetElement(r, 0));
        }
      }
      else if (moved == "oblique")
      {
        vtkNew<vtkMatrix4x4> turn;
        // A turn by 0.3 radians about the z axis. No whole number of quarter turns equals it, so
        // the axes cannot line up with those of the common grid.
        turn->SetElement(0, 0, std::cos(0.3));
        turn->SetElement(0, 1, -std::sin(0.3));
        turn->SetElement(1, 0, std::sin(0.3));
        turn->SetElement(1, 1, std::cos(0.3));
        // The turn is applied after the image's own matrix, in world space, so the origin is
        // carried round as well as the directions.
        vtkMatrix4x4::Multiply4x4(turn, m, m);
      }
      else
      {
        // Halves the steps and leaves the origin: 0.5, 1 and 2 become 0.25, 0.5 and 1. Voxels of
        // the common grid are then too coarse for this segment.
        for (int r = 0; r < 3; ++r)
          for (int c = 0; c < 3; ++c)
            m->SetElement(r, c, m->GetElement(r, c) * 0.5);
      }
      image->SetImageToWorldMatrix(m);
    }
    vtkNew<vtkSegment> segment;
    segment->SetName("Moved");
    segment->SetLabelValue(1);
    segment->AddRepresentation("Binary labelmap", image);
    node->GetSegmentation()->AddSegment(segment, "moved");

    vtkNew<vtkKSDLSegmentationStorageNode> storage;
    const std::string file = this->Dir.filePath("moved-" + moved + ".seg.nrrd").toStdString();
    storage->SetFileName(file.c_str());
    // Resampling is no failure: the write succeeds in each row and tells of it by a warning.
    QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
    vtkKSDLMessageCollection* messages = storage->GetUserMessages();
    QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
    // At most one warning is given for the save, and no errors.
    QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), resampled.isEmpty() ? 0 : 1);
    const QString text = QString::fromStdString(messages->GetAllMessagesAsString());
    for (const QString& name : resampled)
    {
      QVERIFY2(text.contains("resampled") && text.contains(name), qPrintable(text));
    }
    // Only the segments that left their grid are named.
    for (const char* kept : { "Liver", "Spleen", "Tumor" })
    {
      // The names are searched for in the whole text, so a segment that kept its grid may not be
      // mentioned in any message.
      QVERIFY2(!text.contains(kept), qPrintable(text));
    }

    // What is said of the file also holds for the same save without messages.
    std::string error;
    // The static writer has no message collection. It gives the names of resampled segments
    // through this optional last argument.
    std::vector<std::string> names;
    QVERIFY(
      vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, node->GetSegmentation(), false, true, error, &names));
    QStringList listed;
    for (const std::string& name : names)
    {
      listed << QString::fromStdString(name);
    }
    // Compared as a list, so a name missing, added or listed twice fails.
    QCOMPARE(listed, resampled);
  }

  // A segment without voxels must not vanish on saving, since nothing in the data would show that
  // it was there.
  void testEmptySegmentKept()
  {
    const std::string file = this->Dir.filePath("with-empty.seg.nrrd").toStdString();
    vtkSmartPointer<vtkSegmentation> segmentation = this->makeSegmentation();
    segmentation->AddEmptySegment("empty", "Empty");
    // The new segment does hold a labelmap, which Voxels() needs; there is just nothing in it.
    QVERIFY(segmentation->GetSegment("empty")->GetRepresentation("Binary labelmap"));
    std::string error;
    QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, segmentation, false, false, error));
    vtkNew<vtkSegmentation> read;
    QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
    // Three segments with voxels and the empty one.
    QCOMPARE(read->GetNumberOfSegments(), 4);
    QVERIFY(Voxels(read, "empty").isEmpty());
    QCOMPARE(Voxels(read, "liver"), Voxels(segmentation, "liver"));
  }

  // Two writes that must fail: one because of what is to be written, with an older file in place,
  // and one because of where it is to go.
  void testFailedWriteKeepsOldFile()
  {
    const QString path = this->Dir.filePath("keep.seg.nrrd");
    std::string error;
    QVERIFY(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(path.toStdString(), this->makeSegmentation(), false,
      true, error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The bytes of the good file are kept to compare the whole content later, not just its size.
    const QByteArray before = f.readAll();
    f.close();

    // A segmentation whose source is not a labelmap cannot be written.
    vtkNew<vtkSegmentation> surfaces;
    surfaces->SetSourceRepresentationName("Closed surface");
    surfaces->AddEmptySegment("s");
    // The target is the path of the good file. A writer that opened it before checking its input
    // would already have emptied it.
    QVERIFY(!vtkKSDLSegmentationStorageNode::WriteSegmentationFile(path.toStdString(), surfaces, false, true, error));
    QVERIFY(!error.empty());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    f.close();

    // A folder that does not exist: the write fails and says so.
    QVERIFY(!vtkKSDLSegmentationStorageNode::WriteSegmentationFile(
      this->Dir.filePath("no/such/folder/x.seg.nrrd").toStdString(), this->makeSegmentation(), false, true, error));
  }

  // A closed-surface export over an older one, killed as it enters the Nth
  // call of a system call (its renames and the removal of what it staged):
  // what the next load finds is the old export or the new one, whole, also
  // when another file was saved into the folder before.
  void testKilledSurfaceExportIsOldOrNew_data()
  {
    // The version column is what the next read must find: 1 for the old export, 2 for the new one.
    QTest::addColumn<QString>("syscall"); // empty: not killed
    QTest::addColumn<int>("nth");
    QTest::addColumn<bool>("otherSaveFirst");
    QTest::addColumn<int>("version");
    for (bool other : { false, true })
    {
      const char* after = other ? ", another file saved" : "";
      // The kill comes on entering the call, so the Nth rename itself is not carried out. At the
      // first, nothing has been moved and the old export stands. From the second on, the new
      // version is expected, so the read has to finish what the export had begun.
      QTest::addRow("old pieces put aside%s", after) << "rename" << 1 << other << 1;
      QTest::addRow("new pieces moved in%s", after) << "rename" << 2 << other << 2;
      QTest::addRow("new file moved in%s", after) << "rename" << 3 << other << 2;
      // By the time the staging folder is removed all renames are done, and only the cleaning up
      // is left.
      QTest::addRow("staging removed%s", after) << "rmdir" << 1 << other << 2;
    }
    // Runs the same export to its end. This row also counts the renames, which the rows above
    // depend on.
    QTest::newRow("not killed") << QString() << 0 << false << 2;
  }

  // Writes version 1, lets a child process replace it by version 2 under strace, and then reads
  // the folder as it was left.
  void testKilledSurfaceExportIsOldOrNew()
  {
    QFETCH(QString, syscall);
    QFETCH(int, nth);
    QFETCH(bool, otherSaveFirst);
    QFETCH(int, version);
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
    {
      // Without strace a kill could not be placed at a chosen call, so the test is skipped, not
      // failed.
      QSKIP("strace, which lands the kills on system calls, is not installed");
    }
    QTemporaryDir dir;
    const std::string file = dir.filePath("export.seg.vtm").toStdString();
    std::string error;
    QVERIFY2(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, SurfaceVersion(1), false, false, error),
      error.c_str());

    QProcess child;
    // Starts from the present environment so that the child finds its libraries as this process
    // does. The added variable makes main() write the export instead of running the tests.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(ExportChildVariable, QString::fromStdString(file));
    child.setProcessEnvironment(environment);
    const QString trace = dir.filePath("trace.txt");
    // With -f, threads and child processes are followed too, and -o keeps the trace apart from the
    // output of the program. All forms of rename are traced, as the C library may use any of them.
    QStringList arguments{ "-f", "-o", trace, "-e", "trace=rename,renameat,renameat2,rmdir" };
    if (!syscall.isEmpty())
    {
      // Lets strace send the signal at the Nth call of the given name, for example
      // "inject=rename:signal=KILL:when=2".
      arguments << "-e" << QString("inject=%1:signal=KILL:when=%2").arg(syscall).arg(nth);
    }
    // The program traced is this test program itself.
    arguments << QCoreApplication::applicationFilePath();
    child.start(strace, arguments);
    QVERIFY(child.waitForFinished(120000));
    QFile traced(trace);
    QVERIFY(traced.open(QIODevice::ReadOnly));
    const QString calls = QString::fromUtf8(traced.readAll());
    if (syscall.isEmpty())
    {
      // An exit code of 0 means that main() reported a successful write.
      QCOMPARE(child.exitCode(), 0);
      // Three renames: the rows above land on each of them.
      QCOMPARE(calls.count(QRegularExpression("\\brename(at2?)?\\(")), 3);
    }
    else
    {
      // Shows that the kill took place. If the chosen call were not reached, the export would
      // complete and the row would test nothing.
      QVERIFY2(calls.contains("killed by SIGKILL"), qPrintable(calls));
    }

    if (otherSaveFirst)
    {
      // Another writer saves into the same folder between the kill and the read. It must not
      // disturb what the read needs to complete the export.
      QVERIFY(tarnel::WriteFileReplacing(dir.filePath("notes.txt").toStdString(), "other file\n", &error));
    }
    vtkNew<vtkSegmentation> read;
    QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
    // A result of 0 would mean missing segments or a mixture of both versions.
    QCOMPARE(WholeVersion(read), version);
    // Nothing the export staged is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QStringList{ ".seg-export-*" }, QDir::AllEntries | QDir::Hidden),
      QStringList());
    // And the next export over it completes.
    QVERIFY2(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, SurfaceVersion(1), false, false, error),
      error.c_str());
    // A read into a new object. Finding version 1 again shows that the export over the recovered
    // folder took effect.
    vtkNew<vtkSegmentation> again;
    QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, again, error), error.c_str());
    QCOMPARE(WholeVersion(again), 1);
  }

  // What a killed export left is completed only from plain names of its own
  // folder: a planted one that names a file elsewhere moves nothing.
  void testPlantedStagingMovesNothingElsewhere()
  {
    // Builds a staging folder by hand as a killed export might leave it, but with a list that
    // names a path outside of it, and then reads the export beside it.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("inner"));
    const QString inner = dir.filePath("inner");
    const std::string file = (inner + "/export.seg.vtm").toStdString();
    std::string error;
    QVERIFY2(vtkKSDLSegmentationStorageNode::WriteSegmentationFile(file, SurfaceVersion(1), false, false, error),
      error.c_str());
    // The mark belongs to a process that has ended, so the staging folder counts as left behind
    // and not as in use by a running export.
    const std::string mark = tarnel::EndedProcessMark();
    QVERIFY(!mark.empty());
    // The name follows the pattern of the writer's own folders: the prefix, the mark, a number and
    // the name of the export it belongs to.
    const QString staging = inner + "/.seg-export-" + QString::fromStdString(mark) + ".0.export.seg.vtm";
    QVERIFY(QDir().mkdir(staging));
    QFile ready(staging + "/.ready");
    QVERIFY(ready.open(QIODevice::WriteOnly));
    // The first entry is a path leading up one folder, not a plain name, and must not be followed.
    ready.write("../planted.txt\nx\n");
    ready.close();
    QFile planted(staging + "/../planted.txt");
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write("x");
    planted.close();
    const QStringList outsideBefore = QDir(dir.path()).entryList(QDir::Files);
    vtkNew<vtkSegmentation> read;
    QVERIFY2(vtkKSDLSegmentationStorageNode::ReadSegmentationFile(file, read, error), error.c_str());
    // The export in place is version 1 and stays so: the planted folder offers nothing to replace
    // it with.
    QCOMPARE(WholeVersion(read), 1);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), outsideBefore);
    // The read also removes the staging folder, so later reads do not meet it again.
    QVERIFY(!QFileInfo::exists(staging));
  }
};

int main(int argc, char* argv[])
{
  // Decided before the application and the tester are created, so the child does nothing but the
  // export. With the variable set no tests run at all, so an ordinary run must leave it unset.
  if (const char* target = std::getenv(ExportChildVariable))
  {
    std::string error;
    // Writes version 2 without touching version 1 itself beforehand, so what is replaced is what
    // the parent put there. The exit code is 0 on success and 1 on failure, which the row that is
    // not killed checks.
    return vtkKSDLSegmentationStorageNode::WriteSegmentationFile(target, SurfaceVersion(2), false, false, error) ? 0
                                                                                                                 : 1;
  }
  QCoreApplication app(argc, argv);
  vtkKSDLSegmentationStorageTester tester;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&tester, argc, argv);
}
#include "vtkKSDLSegmentationStorageTest.moc"
