// Tests of the data nodes and their storage: volume, model, transform and
// table files written and read back (voxels, geometry and metadata), real
// sample files, damaged files (truncated and bit-flipped copies), and scene
// bundles that carry data.

#include "vtkCodedEntry.h"
#include "vtkKSDLArchive.h"
#include "vtkKSDLBSplineTransformNode.h"
#include "vtkKSDLColorTableNode.h"
#include "vtkKSDLColorTableStorageNode.h"
#include "vtkKSDLDiffusionTensorVolumeNode.h"
#include "vtkKSDLProceduralColorNode.h"
#include "vtkKSDLDiffusionWeightedVolumeNode.h"
#include "vtkKSDLGridTransformNode.h"
#include "vtkKSDLLabelMapVolumeNode.h"
#include "vtkKSDLLinearTransformNode.h"
#include "vtkKSDLMarkupsFiducialNode.h"
#include "vtkKSDLMarkupsFiducialStorageNode.h"
#include "vtkKSDLMarkupsLineNode.h"
#include "vtkKSDLMarkupsROINode.h"
#include "vtkKSDLMessageCollection.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLModelNode.h"
#include "vtkKSDLModelStorageNode.h"
#include "vtkKSDLNRRDStorageNode.h"
#include "vtkKSDLScalarVolumeDisplayNode.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSegmentationNode.h"
#include "vtkKSDLSegmentationStorageNode.h"
#include "vtkKSDLTableNode.h"
#include "vtkKSDLTableStorageNode.h"
#include "vtkKSDLTextNode.h"
#include "vtkKSDLTextStorageNode.h"
#include "vtkKSDLTransformStorageNode.h"
#include "vtkKSDLVectorVolumeNode.h"
#include "vtkKSDLVolumeArchetypeStorageNode.h"
#include "vtkOrientedImageData.h"
#include "vtkSegment.h"
#include "vtkSegmentation.h"

#include "vtkNrrdBridgeTestUtilities.h"

#include "itkFactoryRegistrarFormatLists.h"

#include <tarnelFileReplacement.h>

#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkCellData.h>
#include <vtkCellArray.h>
#include <vtkColorTransferFunction.h>
#include <vtkDoubleArray.h>
#include <vtkIntArray.h>
#include <vtkFloatArray.h>
#include <vtkGeneralTransform.h>
#include <vtkImageData.h>
#include <vtkLookupTable.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkUnsignedCharArray.h>
#include <vtkShortArray.h>
#include <vtkStringArray.h>
#include <vtkTable.h>
#include <vtkTransform.h>
#include <vtkUnstructuredGrid.h>
#include <vtksys/Directory.hxx>
#include <vtksys/SystemTools.hxx>

#include "vtkBoundedChildProcess.h"

#include <tarnelEndedProcessMark.h>

#include <QDateTime>
#include <QDirIterator>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include <sys/stat.h>

namespace
{
/// A text storage node that, once it has written its file, does to the other
/// data files of its folder what another process might do during a bundle
/// save: removes them, or cuts them short.
class InterferingTextStorageNode : public vtkKSDLTextStorageNode
{
public:
  // The constructor is protected, so instances are made through New, which vtkStandardNewMacro
  // defines below the class. New hands back a reference that its caller owns; the test holds it in
  // a vtkNew, and the scene takes a further reference when the node is added.
  static InterferingTextStorageNode* New();
  vtkTypeMacro(InterferingTextStorageNode, vtkKSDLTextStorageNode);
  // Answers with a new object of this subclass rather than of the text storage base, so code that
  // asks a node for another of its kind still gets one whose write interferes. The caller owns the
  // returned reference.
  vtkKSDLNode* CreateNodeInstance() override { return InterferingTextStorageNode::New(); }
  const char* GetNodeTagName() override { return "InterferingTextStorage"; }
  // Chooses the kind of damage: false removes the other files, true halves them. The test sets it
  // from its data row before the save starts, since WriteDataInternal reads it while the save is
  // running.
  bool CutShort = false;
  // The target names of the files interfered with, in the order in which the scene lists their
  // storage nodes. The name recorded is the final one, even where the file damaged was the pending
  // one, so the test can look for it in the save's messages.
  std::vector<std::string> Touched;

protected:
  InterferingTextStorageNode() = default;
  // Interferes from inside a save: the scene calls this while it writes the data files one after
  // the other, so files written earlier lie in the folder by now. The node must be in a scene,
  // because the other storage nodes are found through it.
  int WriteDataInternal(vtkKSDLNode* refNode) override
  {
    // The node's own file is written first and its result kept to the end. The save therefore sees
    // this node succeed, and has to notice the damage to the other file by itself.
    const int result = this->Superclass::WriteDataInternal(refNode);
    // The other data files the scene names in this folder: the file that
    // will replace each (while the save's batch keeps it beside its target)
    // or the file itself.
    const std::string own = this->GetFileName() ? this->GetFileName() : "";
    // The folder part of the node's own file name. It is compared below as text, so a storage node
    // counts as a neighbour when its file name spells the folder in the same way.
    const std::string folder = vtksys::SystemTools::GetFilenamePath(own);
    std::vector<vtkKSDLNode*> storageNodes;
    // Collects the storage nodes of the whole scene, this one included; the loop sorts out which
    // of them have a file beside this one.
    this->GetScene()->GetNodesByClass("vtkKSDLStorageNode", storageNodes);
    for (vtkKSDLNode* node : storageNodes)
    {
      vtkKSDLStorageNode* storage = vtkKSDLStorageNode::SafeDownCast(node);
      const std::string target = storage && storage->GetFileName() ? storage->GetFileName() : "";
      // Three kinds of storage node are passed over: this one, one without a file name, and one
      // whose file is in another folder. Without the folder test the damage could reach files that
      // do not belong to the save.
      if (storage == this || target.empty() || vtksys::SystemTools::GetFilenamePath(target) != folder)
      {
        continue;
      }
      // While a replacement batch is open, new content waits in a pending file beside its target,
      // and touching the target would do nothing to what is about to be put in place. An empty
      // answer means no file is pending for this target, and the target itself is used.
      const std::string pending = tarnel::ReplacementBatch::PendingFileOf(target);
      const QString path = QString::fromStdString(pending.empty() ? target : pending);
      // A storage node whose file has not been written yet has nothing to damage. It is left out
      // of Touched as well, so that the list tells what really happened rather than what was
      // tried.
      if (!QFileInfo::exists(path))
      {
        continue;
      }
      // Recorded before the damage is done, under the target's name. The test expects exactly one
      // entry here, the file of the model.
      this->Touched.push_back(target);
      if (this->CutShort)
      {
        // Cuts the file to half its size by integer division: 301 bytes become 150. The name stays
        // in place, so this damage can be found by size or content but not by asking whether the
        // file exists.
        QFile(path).resize(QFileInfo(path).size() / 2);
      }
      else
      {
        QFile::remove(path);
      }
    }
    // The result of the real write goes back unchanged; the interference is not reported as a
    // failure of this node.
    return result;
  }
};
vtkStandardNewMacro(InterferingTextStorageNode);

// The folders of sample files that system packages install. Both end in a slash, since file names
// are appended to them directly. The tests realVolumeFiles, directionsAgreeAcrossFormats and
// dicomFiles skip themselves where their sample is not there.
const char* ExampleData = "/usr/share/doc/insighttoolkit5-examples/examples/Data/";
const char* DicomData = "/usr/lib/python3/dist-packages/pydicom/data/test_files/";

/// An oblique IJK-to-RAS: rotation about an oblique axis, spacing, origin.
void MakeObliqueIJKToRAS(vtkMatrix4x4* matrix)
{
  // vtkTransform multiplies on the right by default, so a point meets these steps from the last to
  // the first: scaled, then rotated, then moved. The columns of the result are the rotated axes
  // with lengths 0.9, 1.2 and 2.5, and the last column is the origin (12.5, -30.25, 7). Three
  // different spacings make exchanged axes show up in a comparison.
  vtkNew<vtkTransform> transform;
  transform->Translate(12.5, -30.25, 7.0);
  transform->RotateWXYZ(25.0, 0.3, 0.5, 0.8);
  transform->Scale(0.9, 1.2, 2.5);
  matrix->DeepCopy(transform->GetMatrix());
}

/// Cubic B-spline basis function.
double CubicBSpline(double t)
{
  // The function is symmetric, so the sign is dropped first. The argument is the distance to a
  // control point in units of the control point spacing.
  t = std::fabs(t);
  if (t < 1.0)
  {
    // The middle piece, for distances below 1. It gives 2/3 at 0 and falls to 2/3 - 1 + 1/2 = 1/6
    // at 1, where the outer piece takes over with the same value.
    return 2.0 / 3.0 - t * t + 0.5 * t * t * t;
  }
  // The outer piece, (2 - t)^3 / 6, starts at 1/6 for t = 1 and reaches 0 at t = 2. Beyond that
  // the control point has no influence, which is why a point of the spline depends on four control
  // points along an axis.
  return t < 2.0 ? (2.0 - t) * (2.0 - t) * (2.0 - t) / 6.0 : 0.0;
}

/// A text transform file holding one cubic B-spline on a 5 x 5 x 5 control
/// grid (LPS origin (-2, -2, -2), spacing 1.5, the given direction, row by
/// row) whose only non-zero coefficient is (1, 2, 3) at control point (2, 2, 2).
std::string BSplineFileText(const double direction[9],
  const std::string& transformClass = "BSplineTransform_double_3_3")
{
  // The text is put together by hand rather than by the storage node's writer, so the B-spline
  // reading tests have a reference that does not depend on the code they check. The class name is
  // a parameter because an older class name has to read the same way.
  std::ostringstream text;
  text << "#Insight Transform File V1.0\n#Transform 0\nTransform: " << transformClass << "\nParameters:";
  for (int c = 0; c < 3; ++c)
  {
    // The coefficients come component by component: 125 for x, then 125 for y, then 125 for z.
    // Control point (2, 2, 2) has the index 2 + 5 * (2 + 5 * 2) = 62, and the value there is c +
    // 1, which makes the vector (1, 2, 3).
    for (int i = 0; i < 125; ++i)
    {
      text << " " << (i == 62 ? c + 1 : 0);
    }
  }
  // The fixed parameters describe the grid in this order: size, origin, spacing and the nine
  // direction values, 18 numbers together. The hostile file tests rely on the same count when they
  // leave some out.
  text << "\nFixedParameters: 5 5 5 -2 -2 -2 1.5 1.5 1.5";
  for (int i = 0; i < 9; ++i)
  {
    text << " " << direction[i];
  }
  text << "\n";
  return text.str();
}

// Makes an image with a repeatable pattern. The default size of 7 x 5 x 3 has three different
// extents, so voxels read back in another axis order do not compare equal.
vtkSmartPointer<vtkImageData> MakeImage(int type, int components, int nx = 7, int ny = 5, int nz = 3)
{
  vtkNew<vtkImageData> image;
  image->SetDimensions(nx, ny, nz);
  image->AllocateScalars(type, components);
  vtkDataArray* scalars = image->GetPointData()->GetScalars();
  // Runs over the values, not the voxels, so the components of one voxel differ too. The values (i
  // * 37) % 251 lie in 0 to 250 and fit an unsigned char; for VTK_SHORT they are moved to -100 to
  // 150, which covers negative voxels. Value 7, for example, is 259 % 251 = 8, stored as -92 in a
  // short image.
  for (vtkIdType i = 0; i < scalars->GetNumberOfValues(); ++i)
  {
    scalars->SetVariantValue(i, vtkVariant(static_cast<int>((i * 37) % 251) - (type == VTK_SHORT ? 100 : 0)));
  }
  return image;
}

// Compares the two matrices element by element with an absolute tolerance and stops at the first
// difference, which is logged with its place and both values; a failing QVERIFY by itself would
// print just the expression.
bool SameMatrix(vtkMatrix4x4* a, vtkMatrix4x4* b, double tolerance)
{
  for (int i = 0; i < 4; ++i)
  {
    for (int j = 0; j < 4; ++j)
    {
      if (std::fabs(a->GetElement(i, j) - b->GetElement(i, j)) > tolerance)
      {
        qWarning("matrix element (%d, %d): %g != %g", i, j, a->GetElement(i, j), b->GetElement(i, j));
        return false;
      }
    }
  }
  return true;
}

// Compares sizes and values, both converted to double. The scalar type is not part of the
// comparison, so a test that cares about the type checks it separately, as volumeRoundTrip does.
// Both images must hold scalars.
bool SameVoxels(vtkImageData* a, vtkImageData* b)
{
  int da[3], db[3];
  a->GetDimensions(da);
  b->GetDimensions(db);
  // The sizes must agree before the values are walked, because the loop takes its count from the
  // first image and uses the same indices in the second.
  if (da[0] != db[0] || da[1] != db[1] || da[2] != db[2] ||
      a->GetNumberOfScalarComponents() != b->GetNumberOfScalarComponents())
  {
    qWarning("dimensions differ: %d %d %d / %d %d %d", da[0], da[1], da[2], db[0], db[1], db[2]);
    return false;
  }
  vtkDataArray* sa = a->GetPointData()->GetScalars();
  vtkDataArray* sb = b->GetPointData()->GetScalars();
  // GetNumberOfValues counts tuples times components, so one loop covers scalar and vector images
  // alike.
  for (vtkIdType i = 0; i < sa->GetNumberOfValues(); ++i)
  {
    if (sa->GetVariantValue(i).ToDouble() != sb->GetVariantValue(i).ToDouble())
    {
      qWarning("voxel value %lld differs", static_cast<long long>(i));
      return false;
    }
  }
  return true;
}

// Reads the file in binary mode, so the bytes compared later are the bytes on the disk. A file
// that cannot be opened gives an empty string, which is why callers that need a real file check
// that the result is not empty.
std::string ReadFile(const std::string& name)
{
  std::ifstream file(name.c_str(), std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

// Replaces the whole content of the file. The stream is closed when the function returns, so a
// reader opened on the next line finds the complete file.
void WriteFile(const std::string& name, const std::string& content)
{
  std::ofstream file(name.c_str(), std::ios::binary | std::ios::trunc);
  file << content;
}

// A closed mesh with one corner at (10, 20, 30) and edges of 5, 6 and 7 along the three axes. The
// different lengths and the place away from the origin make a mirrored or exchanged axis visible.
// A new object comes from every call, so tests may move its points without affecting others.
vtkSmartPointer<vtkPolyData> MakeTetrahedron()
{
  vtkNew<vtkPoints> points;
  points->InsertNextPoint(10, 20, 30);
  points->InsertNextPoint(15, 20, 30);
  points->InsertNextPoint(10, 26, 30);
  points->InsertNextPoint(10, 20, 37);
  vtkNew<vtkCellArray> polys;
  // The corners are listed so that the face normals point outward. For the face 0, 2, 1 the
  // product of the edges (0, 6, 0) and (5, 0, 0) is (0, 0, -30), which points down and away from
  // the body.
  vtkIdType faces[4][3] = { { 0, 2, 1 }, { 0, 1, 3 }, { 0, 3, 2 }, { 1, 2, 3 } };
  for (auto& face : faces)
  {
    polys->InsertNextCell(3, face);
  }
  vtkNew<vtkPolyData> poly;
  poly->SetPoints(points);
  poly->SetPolys(polys);
  return poly;
}

// Chooses between the two storage nodes that handle volumes. "nrrd" gives the NRRD storage node,
// and a different word gives the archetype one, so a misspelt kind in a data row ends up with the
// latter.
vtkSmartPointer<vtkKSDLStorageNode> MakeStorage(const QString& kind)
{
  if (kind == "nrrd")
  {
    return vtkSmartPointer<vtkKSDLNRRDStorageNode>::New();
  }
  return vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode>::New();
}
/// A data node of a kind ("volume", "nrrdvolume", "dwi", "model",
/// "transform", "color", "table"), its storage node, and how to make and
/// check an empty node to read into. \a fixture is the file name.
struct StorageCase
{
  // The storage node for the kind, made without a file name; the test sets one before it writes or
  // reads. The same object usually serves both directions within a test.
  vtkSmartPointer<vtkKSDLStorageNode> Storage;
  // A node filled with sound data. The smart pointer takes over the reference from the vtkNew in
  // MakeStorageCase, which lets go of the node when its block ends.
  vtkSmartPointer<vtkKSDLNode> Source;
  // Makes a new empty node for each call, so that a read which fails half-way cannot leave
  // something that the next read is then judged by.
  std::function<vtkSmartPointer<vtkKSDLNode>()> MakeTarget;
  // Tells whether a node from MakeTarget is still in the state it was made in: no image, no mesh,
  // no columns, an identity matrix and so on. It casts to the class of the kind without a check,
  // so it must be given a node of that kind.
  std::function<bool(vtkKSDLNode*)> IsUntouched;
};

// Builds the source node, the storage node and the two functions for a kind. The file name matters
// for two kinds: a model with ".vtu" gets an unstructured grid, and a transform whose name starts
// with "ff." gets a displacement field. A kind that is not recognised is treated as a table.
StorageCase MakeStorageCase(const QString& kind, const QString& fixture)
{
  StorageCase c;
  // Both kinds share the source volume, 9 x 8 x 7 shorts with an oblique matrix, and differ in the
  // storage node alone. This puts the same data through two independent readers and writers.
  if (kind == "volume" || kind == "nrrdvolume")
  {
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 9, 8, 7));
    vtkNew<vtkMatrix4x4> m;
    MakeObliqueIJKToRAS(m);
    volume->SetIJKToRASMatrix(m);
    c.Source = volume;
    if (kind == "nrrdvolume")
    {
      c.Storage = vtkSmartPointer<vtkKSDLNRRDStorageNode>::New();
    }
    else
    {
      c.Storage = vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode>::New();
    }
    c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLScalarVolumeNode>::New(); };
    // A new volume node has no image, so a null image after a failed read shows that nothing
    // half-made was handed over.
    c.IsUntouched = [](vtkKSDLNode* n) { return vtkKSDLVolumeNode::SafeDownCast(n)->GetImageData() == nullptr; };
  }
  else if (kind == "dwi")
  {
    vtkNew<vtkKSDLDiffusionWeightedVolumeNode> dwi;
    // The image has one component for each gradient, so the 3 components here have to agree with
    // the gradient count set on the next line.
    dwi->SetAndObserveImageData(MakeImage(VTK_SHORT, 3, 5, 4, 3));
    dwi->SetNumberOfGradients(3);
    double g[3] = { 1, 0, 0 };
    // Gradient 1 gets the direction x with a b-value of 1000; the other two are left as
    // SetNumberOfGradients made them.
    dwi->SetDiffusionGradient(1, g);
    dwi->SetBValue(1, 1000);
    c.Source = dwi;
    c.Storage = vtkSmartPointer<vtkKSDLNRRDStorageNode>::New();
    c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLDiffusionWeightedVolumeNode>::New(); };
    c.IsUntouched = [](vtkKSDLNode* n) { return vtkKSDLVolumeNode::SafeDownCast(n)->GetImageData() == nullptr; };
  }
  else if (kind == "model")
  {
    vtkNew<vtkKSDLModelNode> model;
    if (fixture.endsWith(".vtu"))
    {
      // The .vtu format holds unstructured grids, so the four corners become one tetrahedral cell
      // here instead of four triangles.
      vtkNew<vtkUnstructuredGrid> grid;
      grid->SetPoints(MakeTetrahedron()->GetPoints());
      vtkIdType tetra[4] = { 0, 1, 2, 3 };
      grid->InsertNextCell(VTK_TETRA, 4, tetra);
      model->SetAndObserveMesh(grid);
    }
    else
    {
      model->SetAndObservePolyData(MakeTetrahedron());
    }
    c.Source = model;
    c.Storage = vtkSmartPointer<vtkKSDLModelStorageNode>::New();
    c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLModelNode>::New(); };
    c.IsUntouched = [](vtkKSDLNode* n) { return vtkKSDLModelNode::SafeDownCast(n)->GetMesh() == nullptr; };
  }
  else if (kind == "transform")
  {
    // The prefix "ff." asks for a displacement field. It keeps names such as ff.h5 and f.h5 apart,
    // since the extension alone does not tell which kind of transform a file is meant to hold.
    if (fixture.startsWith("ff."))
    {
      vtkNew<vtkKSDLGridTransformNode> grid;
      vtkNew<vtkImageData> field;
      field->SetDimensions(4, 3, 2);
      field->AllocateScalars(VTK_DOUBLE, 3);
      vtkDataArray* vectors = field->GetPointData()->GetScalars();
      // Fills 4 x 3 x 2 points with three components each, 72 values in all. They are multiples of
      // 0.25 between -0.5 and 1.0, which binary floating point holds exactly; value 10, for
      // example, is 0.25 * 3 - 0.5 = 0.25.
      for (vtkIdType i = 0; i < vectors->GetNumberOfValues(); ++i)
      {
        vectors->SetVariantValue(i, vtkVariant(0.25 * static_cast<double>(i % 7) - 0.5));
      }
      vtkNew<vtkMatrix4x4> m;
      // The matrix is the identity, so grid indices and RAS positions are the same here and the
      // node's content is easy to follow.
      grid->SetDisplacementField(field, m);
      c.Source = grid;
      c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLGridTransformNode>::New(); };
      c.IsUntouched = [](vtkKSDLNode* n) {
        return vtkKSDLGridTransformNode::SafeDownCast(n)->GetGridTransformFromParent() == nullptr;
      };
    }
    else
    {
      // A translation together with a rotation, so that writing the inverse or the transpose of
      // the matrix would not give the same file.
      vtkNew<vtkKSDLLinearTransformNode> linear;
      vtkNew<vtkTransform> t;
      t->Translate(1, 2, 3);
      t->RotateZ(20);
      linear->SetMatrixTransformToParent(t->GetMatrix());
      c.Source = linear;
      c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLLinearTransformNode>::New(); };
      // A linear transform node starts as the identity. The source is not the identity, so a
      // target that took anything from the file is told apart from an untouched one.
      c.IsUntouched = [](vtkKSDLNode* n) {
        vtkNew<vtkMatrix4x4> m;
        vtkKSDLTransformNode::SafeDownCast(n)->GetMatrixTransformToParent(m);
        return m->IsIdentity();
      };
    }
    c.Storage = vtkSmartPointer<vtkKSDLTransformStorageNode>::New();
  }
  else if (kind == "color")
  {
    // Entries 1 and 2 get a name and a colour, while entry 0 stays as SetNumberOfColors left it.
    vtkNew<vtkKSDLColorTableNode> colors;
    colors->SetNumberOfColors(3);
    colors->SetColor(1, "one", 0.1, 0.2, 0.3, 1.0);
    colors->SetColor(2, "two", 0.4, 0.5, 0.6, 1.0);
    c.Source = colors;
    c.Storage = vtkSmartPointer<vtkKSDLColorTableStorageNode>::New();
    c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLColorTableNode>::New(); };
    c.IsUntouched = [](vtkKSDLNode* n) { return vtkKSDLColorTableNode::SafeDownCast(n)->GetNumberOfColors() == 0; };
  }
  else if (kind == "text")
  {
    vtkNew<vtkKSDLTextNode> text;
    // The text has a line break in the middle and one at the end, both of which have to survive a
    // write and a read.
    text->SetText("a text kept in its own file\nwith two lines\n");
    c.Source = text;
    c.Storage = vtkSmartPointer<vtkKSDLTextStorageNode>::New();
    c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLTextNode>::New(); };
    c.IsUntouched = [](vtkKSDLNode* n) { return std::string(vtkKSDLTextNode::SafeDownCast(n)->GetText()).empty(); };
  }
  else
  {
    vtkNew<vtkKSDLTableNode> table;
    vtkNew<vtkStringArray> column;
    column->SetName("a");
    // The cell holds a comma and quotes, so a comma-separated file has to quote and double them; a
    // writer that put the text down as it is would change the number of columns.
    column->InsertNextValue("x, \"y\"");
    column->InsertNextValue("z");
    table->AddColumn(column);
    c.Source = table;
    c.Storage = vtkSmartPointer<vtkKSDLTableStorageNode>::New();
    c.MakeTarget = []() { return vtkSmartPointer<vtkKSDLTableNode>::New(); };
    c.IsUntouched = [](vtkKSDLNode* n) { return vtkKSDLTableNode::SafeDownCast(n)->GetNumberOfColumns() == 0; };
  }
  return c;
}
} // namespace

//----------------------------------------------------------------------------
class vtkKSDLCoreStorageTest : public QObject
{
  Q_OBJECT

private:
  // One temporary folder shared by all the tests of this object, removed together with it. Tests
  // that use the same file name overwrite each other's file, so a test that inspects a whole
  // folder makes a folder of its own inside or beside it.
  QTemporaryDir Folder;
  // Builds the full name of a file in the shared folder. The string is returned by value, so a
  // caller that needs a char pointer must use it within the same expression or keep the string.
  std::string Path(const char* name) { return (this->Folder.path() + "/" + name).toStdString(); }

private slots:
  // Qt Test calls the slots in the order of their declaration, so this one must stay at the top. A
  // library that an earlier test had loaded would still be in the process and would fail the
  // check.
  void formatModulesLoadedOnFirstUse();
  // A slot whose name ends in _data is not a test itself: it fills the table of rows for the slot
  // of the same name, which is then run once for each row.
  void volumeRoundTrip_data();
  void volumeRoundTrip();
  void volumeSavedInAFormatWithoutOrientation();
  void diffusionRoundTrip();
  void volumeDisplay();
  void hardenTransforms();
  void hardenRefusesWhatTheDataCannotFollow_data();
  void hardenRefusesWhatTheDataCannotFollow();
  void realVolumeFiles_data();
  void realVolumeFiles();
  void directionsAgreeAcrossFormats();
  void readResultSaysWhyAReadFailed_data();
  void readResultSaysWhyAReadFailed();
  void dicomFiles_data();
  void dicomFiles();
  void modelRoundTrip_data();
  void modelRoundTrip();
  void modelFileWithoutMarkerIsLPS();
  void objContinuationsAndColors_data();
  void objContinuationsAndColors();
  void upperCaseExtensions_data();
  void upperCaseExtensions();
  void modelReadOnlyFormats();
  void fullDiskNamesTheTargetAndTheReason_data();
  void fullDiskNamesTheTargetAndTheReason();
  void failedTransformWriteThenACleanExit_data();
  void failedTransformWriteThenACleanExit();
  void transformRoundTrip_data();
  void transformRoundTrip();
  void transformFileConvention();
  void matrixOffsetTransformFile_data();
  void matrixOffsetTransformFile();
  void editedTransformIsSavedAgain_data();
  void editedTransformIsSavedAgain();
  void bsplineTransformFile_data();
  void bsplineTransformFile();
  void bsplineTransformErrors();
  void gridTransformRoundTrip_data();
  void gridTransformRoundTrip();
  void tableRoundTrip_data();
  void tableRoundTrip();
  void tableGrowsKeepingValues();
  void tableKeepsRepeatedAndEmptyColumnNames();
  void tableOfManyColumnsReadAndWrittenInLinearTime();
  void tableSaveOnFullDiskGivesTheReason();
  void colorTableRoundTrip_data();
  void colorTableRoundTrip();
  void colorEntryTerminologyText_data();
  void colorEntryTerminologyText();
  void colorTableTerminologyInCsv();
  void proceduralColorFunction();
  void matrixFileLayoutChecked_data();
  void matrixFileLayoutChecked();
  void damagedFiles_data();
  void damagedFiles();
  void hostileFilesRefused_data();
  void hostileFilesRefused();
  void textFilesCutShort_data();
  void textFilesCutShort();
  void writtenModelFilesCutShort_data();
  void writtenModelFilesCutShort();
  void bundleHeadersNamingFilesOutsideRefused();
  void sceneBundleWithData();
  void colorTableInSceneBundle();
  void inMemoryNodesInSceneBundle_data();
  void inMemoryNodesInSceneBundle();
  void inMemoryNodeWriteFailureKeepsOldBundle();
  void bundleMissingADataFileRefused_data();
  void bundleMissingADataFileRefused();
  void dataBundleFailureKeepsEveryOldFile();
  void niftiWithBadGeometryRefused();
  void volumeTakesImageFromFile();
  void onlyRegularFilesRead_data();
  void onlyRegularFilesRead();
  void fifoNamedByASceneFile();
  void bundleFilesOutsideTheBundleRefused();
  void bundleCopyRemovedWithTheScene();
  void hostileVolumeInsideABundle();
  void writeOnFullDiskKeepsOldFile_data();
  void writeOnFullDiskKeepsOldFile();
  void rewriteKeepsPermissions_data();
  void rewriteKeepsPermissions();
  void sceneAndBundleKeepPermissions();
  void sceneAndBundleWriteOnFullDiskKeepOldFile_data();
  void sceneAndBundleWriteOnFullDiskKeepOldFile();
  void bundleSaveRemovesLeftoversOfKilledSaves();
  void markupsControlPoints();
  void markupsPointListRoundTrip();
  void markupsPointListDamaged_data();
  void markupsPointListDamaged();
  void markupsPointListHostileTexts_data();
  void markupsPointListHostileTexts();
};

//----------------------------------------------------------------------------
// Runs first: a process that reads and writes volumes does not load the
// libraries of other formats; the first model, transform or bundle loads
// the module of its format.
void vtkKSDLCoreStorageTest::formatModulesLoadedOnFirstUse()
{
  using vtkNrrdBridgeTestUtilities::LibraryLoaded;
  // Beginnings of library names that reading and writing NRRD and NIfTI must not bring in. The
  // dash in "libvtkIOXML-" ends the name, so that libvtkIOXMLParser is not taken for it.
  const char* const unused[] = { "libKSDLCoreTransformFileIO", "libKSDLCoreModelFileIO", "libKSDLCoreArchiveIO",
    "libvtkToolkitBridgeOnDemandFormats", "libgdcm", "libhdf5", "libarchive", "libvtkIOXML-", "libvtkIOLegacy",
    "libITKTransformFactory" };
  vtkNew<vtkKSDLScene> scene;
  // Two volume formats go through the complete cycle, write, read and compare, before the
  // libraries are looked at. A check made without reading and writing first would pass without
  // saying anything.
  for (const char* name : { "modules.nrrd", "modules.nii.gz" })
  {
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    scene->AddNode(volume);
    volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1));
    QVERIFY(volume->AddDefaultStorageNode(this->Path(name).c_str()));
    QVERIFY(volume->GetStorageNode()->WriteData(volume));
    vtkNew<vtkKSDLScalarVolumeNode> loaded;
    scene->AddNode(loaded);
    QVERIFY(loaded->AddDefaultStorageNode(this->Path(name).c_str()));
    QVERIFY2(loaded->GetStorageNode()->ReadData(loaded),
      loaded->GetStorageNode()->GetUserMessages()->GetAllMessagesAsString().c_str());
    QVERIFY(SameVoxels(volume->GetImageData(), loaded->GetImageData()));
  }
  // The check stands before the first model is touched, because a library stays in the process
  // once it has been loaded.
  for (const char* library : unused)
  {
    QVERIFY2(!LibraryLoaded(library), library);
  }

  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(MakeTetrahedron());
  QVERIFY(model->AddDefaultStorageNode(this->Path("modules.vtk").c_str()));
  // The first model write is what loads the model module; the lines after it check that this
  // module has arrived and that the transform module has not come along with it.
  QVERIFY(model->GetStorageNode()->WriteData(model));
  QVERIFY(LibraryLoaded("libKSDLCoreModelFileIO"));
  QVERIFY(!LibraryLoaded("libKSDLCoreTransformFileIO"));

  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene->AddNode(transform);
  vtkNew<vtkKSDLTransformStorageNode> transformStorage;
  // The storage node goes into the scene first, because the transform is linked to it by its node
  // ID.
  scene->AddNode(transformStorage);
  transformStorage->SetFileName(this->Path("modules.h5").c_str());
  transform->SetAndObserveStorageNodeID(transformStorage->GetID());
  QVERIFY2(transformStorage->WriteData(transform),
    transformStorage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(LibraryLoaded("libKSDLCoreTransformFileIO"));
  // An HDF5 transform has been written by now, and the archive library must still be absent: it
  // belongs to bundles alone.
  QVERIFY(!LibraryLoaded("libarchive"));

  // Bundle work folders go into the test's own folder, so they disappear with it and do not depend
  // on the temporary folder of the machine.
  scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(scene->WriteToKSB(this->Path("modules.ksb").c_str(), messages), messages->GetAllMessagesAsString().c_str());
  QVERIFY(LibraryLoaded("libKSDLCoreArchiveIO"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::fullDiskNamesTheTargetAndTheReason_data()
{
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("fileName");
  // Despite its name, this column says how much room the full disk keeps: empty for none, "part"
  // for 4 KiB and "room" for 64 KiB. The two small amounts let a write begin and fail on the way.
  QTest::addColumn<QString>("bulk");
  // Model formats whose writers differ internally; they must nevertheless report a full disk with
  // the same words.
  for (const char* name : { "m.obj", "m.vtk", "m.stl", "m.ply", "m.vtp" })
  {
    QTest::newRow(name) << "model" << name << "";
  }
  QTest::newRow("fcsv") << "markups"
                        << "f.fcsv"
                        << "";
  QTest::newRow("ctbl") << "color"
                        << "c.ctbl"
                        << "";
  QTest::newRow("txt") << "text"
                       << "t.txt"
                       << "";
  QTest::newRow("h5") << "transform"
                      << "t.h5"
                      << "";
  QTest::newRow("tfm") << "transform"
                       << "t.tfm"
                       << "";
  QTest::newRow("nrrd") << "volume"
                        << "v.nrrd"
                        << "";
  QTest::newRow("nrrd (NRRD storage)") << "nrrdvolume"
                                       << "v.nrrd"
                                       << "";
  QTest::newRow("nii.gz") << "volume"
                          << "v.nii.gz"
                          << "";
  QTest::newRow("mha") << "volume"
                       << "v.mha"
                       << "";
  QTest::newRow("ksb") << "bundle"
                       << "s.ksb"
                       << "";
  // Room left for part of it: once the partial bundle is gone, the disk has
  // room again.
  QTest::newRow("ksb, part of it") << "bundle"
                                   << "s.ksb"
                                   << "room";
  QTest::newRow("ksdl") << "scene"
                        << "s.ksdl"
                        << "";
  // A page left: the write starts and stops part-way.
  QTest::newRow("h5, part-way") << "transform"
                                << "t.h5"
                                << "part";
  QTest::newRow("fcsv, part-way") << "markups"
                                  << "f.fcsv"
                                  << "part";
  QTest::newRow("nrrd, part-way") << "volume"
                                  << "v.nrrd"
                                  << "part";
  QTest::newRow("nii.gz, part-way") << "volume"
                                    << "v.nii.gz"
                                    << "part";
}

void vtkKSDLCoreStorageTest::fullDiskNamesTheTargetAndTheReason()
{
  // Every write onto a full disk fails with the target's name and the
  // system's reason, without the toolkits' internals or the name of the
  // hidden file it wrote first; the old file stays as it was.
  QFETCH(QString, kind);
  QFETCH(QString, fileName);
  QFETCH(QString, bulk);
  const QString disk = this->Folder.filePath("full-" + QString(QTest::currentDataTag()).replace(' ', '_'));
  QVERIFY(QDir().mkpath(disk));
  // Mounts a file system of 256 KiB in memory, which can really be filled without harming the
  // machine. Mounting takes privileges that an ordinary user lacks, hence the skip when the
  // command fails.
  if (QProcess::execute("mount", { "-t", "tmpfs", "-o", "size=256k", "tmpfs", disk }) != 0)
  {
    QSKIP("No small file system can be mounted here (the test needs to be run as root)");
  }
  // Unmounts in its destructor, so the disk also goes when a failing check leaves the function
  // early. It is declared before the objects that use the disk, and since destructors run in
  // reverse order it acts after theirs.
  struct Unmount
  {
    QString Folder;
    ~Unmount() { QProcess::execute("umount", { this->Folder }); }
  } unmount{ disk };
  const std::string target = (disk + "/" + fileName).toStdString();
  // The old file is written while the disk still has room. It is what a failed save has to leave
  // alone, and it is compared at the end.
  WriteFile(target, "old content");
  {
    // Filled to the last block, or to all but a little.
    QFile filler(disk + "/filler");
    // The filler takes all the room that is left. Blocks of 4096 bytes, or 1024 for the "part"
    // rows, are written and flushed until one of the two steps fails; the flush matters because a
    // buffered write would not notice the full disk yet.
    QVERIFY(filler.open(QIODevice::WriteOnly));
    const QByteArray block(bulk == "part" ? 1024 : 4096, 'x');
    while (filler.write(block) == block.size() && filler.flush())
    {
    }
    if (bulk == "part")
    {
      // Gives 4 KiB back, so that the write under test gets started and stops part-way.
      filler.resize(filler.size() - 4096);
    }
    else if (bulk == "room")
    {
      // Gives 64 KiB back: enough for the beginning of a bundle but less than the point cloud made
      // below needs.
      filler.resize(filler.size() - 65536);
    }
  }
  std::string messages;
  bool written = false;
  if (kind == "bundle")
  {
    vtkNew<vtkKSDLScene> scene;
    scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
    vtkNew<vtkKSDLModelNode> model;
    model->SetAndObservePolyData(MakeTetrahedron());
    // The tetrahedron would fit into 64 KiB, so this row saves a cloud of random points instead.
    // 20000 points of three single precision coordinates make 240000 bytes, and random digits
    // hardly compress. The seed is fixed, which gives the same file on each run.
    if (bulk == "room")
    {
      // Points that do not compress, more than the room that is left.
      vtkNew<vtkPoints> points;
      std::mt19937 random(7);
      std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
      for (int i = 0; i < 20000; ++i)
      {
        points->InsertNextPoint(coordinate(random), coordinate(random), coordinate(random));
      }
      vtkNew<vtkPolyData> cloud;
      cloud->SetPoints(points);
      model->SetAndObservePolyData(cloud);
    }
    scene->AddNode(model);
    vtkNew<vtkKSDLMessageCollection> collected;
    written = scene->WriteToKSB(target.c_str(), collected);
    messages = collected->GetAllMessagesAsString();
  }
  else if (kind == "scene")
  {
    // The scene row holds a model without data, so the scene text is the one thing to write, and
    // it is Commit that has to fail.
    vtkNew<vtkKSDLScene> scene;
    vtkNew<vtkKSDLModelNode> model;
    scene->AddNode(model);
    vtkNew<vtkKSDLMessageCollection> collected;
    written = scene->Commit(target.c_str(), collected) != 0;
    messages = collected->GetAllMessagesAsString();
  }
  else if (kind == "markups")
  {
    // A disk with 4 KiB left still takes 20 short rows, so the "part" row writes 500 points, whose
    // text is longer than the room that is left.
    vtkNew<vtkKSDLMarkupsFiducialNode> points;
    // Part-way: more than the room that is left.
    for (int i = 0; i < (bulk == "part" ? 500 : 20); ++i)
    {
      points->AddControlPoint(vtkVector3d(i, 2 * i, 3 * i), "point");
    }
    vtkNew<vtkKSDLMarkupsFiducialStorageNode> storage;
    storage->SetFileName(target.c_str());
    written = storage->WriteData(points) != 0;
    messages = storage->GetUserMessages()->GetAllMessagesAsString();
  }
  else
  {
    // The remaining kinds take their nodes from MakeStorageCase. The name passed on chooses
    // between polygon and grid or between matrix and field; the rows of this test get a polygonal
    // mesh and a linear transform.
    StorageCase c = MakeStorageCase(kind, fileName);
    vtkKSDLScalarVolumeNode* volume = vtkKSDLScalarVolumeNode::SafeDownCast(c.Source);
    if (volume && bulk == "part")
    {
      // Voxels that do not compress, more than the room that is left.
      vtkNew<vtkImageData> noise;
      // 64 x 64 x 16 shorts are 131072 bytes of noise. The volume of MakeStorageCase would
      // compress to less than the 4 KiB left on the disk, and then the write would succeed.
      noise->SetDimensions(64, 64, 16);
      noise->AllocateScalars(VTK_SHORT, 1);
      short* voxel = static_cast<short*>(noise->GetScalarPointer());
      unsigned int state = 12345;
      for (vtkIdType i = 0; i < noise->GetNumberOfPoints(); ++i)
      {
        // A linear congruential generator with unsigned overflow, which C++ defines. The upper 16
        // bits of the state are taken as the voxel, because the lower bits of such a generator
        // repeat after short periods.
        state = state * 1103515245u + 12345u;
        voxel[i] = static_cast<short>(state >> 16);
      }
      volume->SetAndObserveImageData(noise);
    }
    c.Storage->SetFileName(target.c_str());
    written = c.Storage->WriteData(c.Source) != 0;
    messages = c.Storage->GetUserMessages()->GetAllMessagesAsString();
  }
  const QString text = QString::fromStdString(messages);
  // The write must report failure by its result, not by a message alone; the messages are shown if
  // it claims to have succeeded.
  QVERIFY2(!written, qPrintable(text));
  // The name and the reason have to stand together in this form. The text is the system's own for
  // a full disk, so the test fails if a writer replaces it by a general statement.
  QVERIFY2(text.contains(QString::fromStdString(target) + ": No space left on device"), qPrintable(text));
  if (kind == "bundle")
  {
    // Each error says why, not only the archive library's "Write error".
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
    {
      // Lines that do not begin with "Error:" are let through, so headings and continued lines do
      // not have to repeat the reason.
      QVERIFY2(!line.startsWith("Error:") || line.contains("No space left on device"), qPrintable(text));
    }
  }
  // Words that would give away the inner workings: the suffix of the work file, names of toolkit
  // functions and classes, and "/.", which would appear with the path of a hidden file.
  for (const char* internal : { ".partial", "ITK ERROR", "H5Fcreate", "vtkPolyDataWriter", "ReadHeader", "/." })
  {
    QVERIFY2(!text.contains(internal), qPrintable(text));
  }
  // Both the old content and the list of files are compared, because a save can fail correctly and
  // still leave a partial file beside the target. Just the target and the filler may be there.
  QCOMPARE(ReadFile(target), std::string("old content"));
  QStringList left = QDir(disk).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  QStringList expected = QStringList() << QFileInfo(QString::fromStdString(target)).fileName() << "filler";
  left.sort();
  expected.sort();
  QCOMPARE(left, expected);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::failedTransformWriteThenACleanExit_data()
{
  // The number of bytes a file may grow to in the child process. Zero stops the write at its first
  // byte, and the larger values let it get further into the file.
  QTest::addColumn<int>("room");
  // The file stops at its start, in its metadata, in its data.
  QTest::newRow("no room") << 0;
  QTest::newRow("1 KiB") << 1024;
  QTest::newRow("2 KiB") << 2048;
  QTest::newRow("4 KiB") << 4096;
}

void vtkKSDLCoreStorageTest::failedTransformWriteThenACleanExit()
{
  // An HDF5 transform write that stops (a full disk, here a file-size
  // limit) fails with its reason, leaves the old file, and the process then
  // ends cleanly: the failed file is closed, not left to the library's
  // clean-up at exit.
  QFETCH(int, room);
  // The name holds the limit, so each row works on a file of its own, prepared with an old
  // content.
  const std::string file = this->Path(("limited-" + std::to_string(room) + ".h5").c_str());
  WriteFile(file, "old transform");
  // The write happens in a child process, because the limit on file sizes holds for the whole
  // process and cannot be allowed to hit the tests that follow. The child also shows whether the
  // end of a process is clean, which the test process could not find out about itself.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string&) {
      vtkNew<vtkKSDLScene> scene;
      vtkNew<vtkKSDLLinearTransformNode> transform;
      scene->AddNode(transform);
      vtkNew<vtkMatrix4x4> matrix;
      matrix->SetElement(0, 3, 12.5);
      transform->SetMatrixTransformToParent(matrix);
      vtkNew<vtkKSDLTransformStorageNode> storage;
      scene->AddNode(storage);
      storage->SetFileName(file.c_str());
      // Set as late as possible, when the nodes are ready, so that the transform file is the one
      // write that runs into the limit.
      vtkBoundedChildProcess::LimitFileSize(static_cast<rlim_t>(room));
      // The exit code turns the result round: the child ends with 0 when the write failed as it
      // should and with 3 when it succeeded. A crash in the libraries' clean-up appears as an
      // outcome other than "finished".
      const bool written = storage->WriteData(transform) != 0;
      // Exit as a program does: the libraries' clean-up at exit runs.
      std::exit(written ? 3 : 0);
      // Not reached, since std::exit does not return. The lambda still needs a return value, and 4
      // would be told apart from the two codes used above.
      return 4;
    },
    60);
  // How the child ended is checked first: an exit code says nothing about a child that crashed or
  // ran out of time.
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QCOMPARE(result.ExitCode, 0);
  QCOMPARE(ReadFile(file), std::string("old transform"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::volumeRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  // The storage node used for both directions, as MakeStorage understands it: "nrrd" or
  // "archetype".
  QTest::addColumn<QString>("storage");
  QTest::addColumn<QString>("volumeClass");
  QTest::addColumn<int>("scalarType");
  QTest::addColumn<int>("components");
  // How far an element of the matrix may differ after the round trip. The NIfTI rows allow 1e-4,
  // because that header holds the geometry in single precision; the other formats are held to
  // 1e-9.
  QTest::addColumn<double>("tolerance");
  QTest::newRow("nrrd archetype short") << "v1.nrrd"
                                        << "archetype"
                                        << "scalar" << VTK_SHORT << 1 << 1e-9;
  QTest::newRow("nhdr archetype float") << "v2.nhdr"
                                        << "archetype"
                                        << "scalar" << VTK_FLOAT << 1 << 1e-9;
  QTest::newRow("nii short") << "v3.nii"
                             << "archetype"
                             << "scalar" << VTK_SHORT << 1 << 1e-4;
  QTest::newRow("nii.gz unsigned char") << "v4.nii.gz"
                                        << "archetype"
                                        << "scalar" << VTK_UNSIGNED_CHAR << 1 << 1e-4;
  QTest::newRow("mha double") << "v5.mha"
                              << "archetype"
                              << "scalar" << VTK_DOUBLE << 1 << 1e-9;
  QTest::newRow("mhd int") << "v6.mhd"
                           << "archetype"
                           << "scalar" << VTK_INT << 1 << 1e-9;
  QTest::newRow("label map nrrd") << "v7.nrrd"
                                  << "archetype"
                                  << "labelmap" << VTK_UNSIGNED_SHORT << 1 << 1e-9;
  QTest::newRow("vector mha") << "v8.mha"
                              << "archetype"
                              << "vector" << VTK_FLOAT << 3 << 1e-9;
  QTest::newRow("vector nrrd") << "v9.nrrd"
                               << "archetype"
                               << "vector" << VTK_UNSIGNED_CHAR << 4 << 1e-9;
  QTest::newRow("nrrd storage short") << "v10.nrrd"
                                      << "nrrd"
                                      << "scalar" << VTK_SHORT << 1 << 1e-9;
  QTest::newRow("nrrd storage nhdr vector") << "v11.nhdr"
                                            << "nrrd"
                                            << "vector" << VTK_FLOAT << 3 << 1e-9;
}

void vtkKSDLCoreStorageTest::volumeRoundTrip()
{
  QFETCH(QString, fileName);
  QFETCH(QString, storage);
  QFETCH(QString, volumeClass);
  QFETCH(int, scalarType);
  QFETCH(int, components);
  QFETCH(double, tolerance);

  // Makes the node for both the source and the target, so a label map is read into a label map and
  // a vector volume into a vector volume. The base class is named as the return type because the
  // three branches return different classes.
  auto makeVolume = [&]() -> vtkSmartPointer<vtkKSDLVolumeNode> {
    if (volumeClass == "labelmap")
    {
      return vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
    }
    if (volumeClass == "vector")
    {
      return vtkSmartPointer<vtkKSDLVectorVolumeNode>::New();
    }
    return vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  };
  vtkSmartPointer<vtkKSDLVolumeNode> volume = makeVolume();
  vtkNew<vtkMatrix4x4> ijkToRAS;
  MakeObliqueIJKToRAS(ijkToRAS);
  vtkSmartPointer<vtkImageData> image = MakeImage(scalarType, components);
  volume->SetAndObserveImageData(image);
  // An oblique matrix is used on purpose of the comparison below: with an axis-aligned one, a
  // reader that ignored the directions and kept spacing and origin would pass.
  QVERIFY(volume->SetIJKToRASMatrix(ijkToRAS));

  std::string file = this->Path(fileName.toUtf8().constData());
  vtkSmartPointer<vtkKSDLStorageNode> writer = MakeStorage(storage);
  writer->SetFileName(file.c_str());
  QVERIFY2(writer->WriteData(volume), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
  // Not even a warning may be left behind. The formats listed here hold the full geometry, unlike
  // the one in volumeSavedInAFormatWithoutOrientation, which has to warn.
  QCOMPARE(writer->GetUserMessages()->GetNumberOfMessages(), 0);

  vtkSmartPointer<vtkKSDLVolumeNode> loaded = makeVolume();
  // A second storage node reads the file. It knows nothing but the file name, so nothing the
  // writer remembers can stand in for what the file holds.
  vtkSmartPointer<vtkKSDLStorageNode> reader = MakeStorage(storage);
  reader->SetFileName(file.c_str());
  QVERIFY2(reader->ReadData(loaded), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(loaded->GetImageData());
  // The type is compared separately, since SameVoxels works on doubles and would accept shorts
  // that came back as floats.
  QCOMPARE(loaded->GetImageData()->GetScalarType(), scalarType);
  QVERIFY(SameVoxels(image, loaded->GetImageData()));
  vtkNew<vtkMatrix4x4> loadedMatrix;
  loaded->GetIJKToRASMatrix(loadedMatrix);
  QVERIFY(SameMatrix(ijkToRAS, loadedMatrix, tolerance));
  // The image itself stays on the unit grid.
  double spacing[3];
  loaded->GetImageData()->GetSpacing(spacing);
  QCOMPARE(spacing[0], 1.0);
  // Reading must leave the node marked as in step with its file. Otherwise a volume just loaded
  // would be offered for saving without having been changed.
  QVERIFY(!loaded->GetModifiedSinceRead());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::volumeSavedInAFormatWithoutOrientation()
{
  // A VTK file keeps no orientation: the volume is saved, and the user is
  // told that it will load elsewhere in space.
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  // The matrix has to be oblique for this test: the warning is about directions that the file
  // cannot hold.
  vtkNew<vtkMatrix4x4> ijkToRAS;
  MakeObliqueIJKToRAS(ijkToRAS);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1));
  QVERIFY(volume->SetIJKToRASMatrix(ijkToRAS));
  const std::string file = this->Path("no orientation.vtk");
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(file.c_str());
  // The write counts as a success although information is lost. The loss is told by a warning, and
  // the test makes sure that it does not turn into an error.
  QVERIFY2(storage->WriteData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkKSDLMessageCollection* messages = storage->GetUserMessages();
  // Exactly one message, and that one a warning: the user is told once, and nothing else is
  // reported for this save.
  QCOMPARE(messages->GetNumberOfMessages(), 1);
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  const QString text = QString::fromStdString(messages->GetNthMessageText(0));
  // The beginning of the text is compared word for word, with the full path and the plain file
  // name in their places. The check is on the beginning, so the message may go on after it.
  QVERIFY2(text.startsWith(QString::fromStdString("The volume was saved to " + file +
                                                  ", but the file format of no orientation.vtk does not keep the "
                                                  "image's orientation: the file will load with other geometry. "
                                                  "NRRD (.nrrd) and MetaImage (.mha) files keep any geometry.")),
    qPrintable(text));

  vtkNew<vtkKSDLScalarVolumeNode> loaded;
  // The same storage node reads the file again. The voxels are compared but not the matrix, which
  // is exactly what this format does not bring back.
  QVERIFY(storage->ReadData(loaded));
  QVERIFY(SameVoxels(volume->GetImageData(), loaded->GetImageData()));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::diffusionRoundTrip()
{
  // Diffusion-weighted: gradients, b-values and the measurement frame survive.
  vtkNew<vtkKSDLDiffusionWeightedVolumeNode> dwi;
  // An image of 4 x 3 x 2 voxels with four components, one for each of the four gradients set
  // below.
  dwi->SetAndObserveImageData(MakeImage(VTK_SHORT, 4, 4, 3, 2));
  vtkNew<vtkMatrix4x4> ijkToRAS;
  MakeObliqueIJKToRAS(ijkToRAS);
  dwi->SetIJKToRASMatrix(ijkToRAS);
  dwi->SetNumberOfGradients(4);
  // The first gradient is zero with a b-value of 0, the picture without diffusion weighting. The
  // third has the length 1, since 0.36 + 0.64 = 1, so normalising it does not change it.
  double gradients[4][3] = { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0.6, 0.8 }, { 0, 1, 0 } };
  // The last b-value is half of the others, so a round trip that kept one common value for the
  // whole series would be noticed.
  double bValues[4] = { 0, 1000, 1000, 500 };
  for (int i = 0; i < 4; ++i)
  {
    dwi->SetDiffusionGradient(i, gradients[i]);
    dwi->SetBValue(i, bValues[i]);
  }
  // A quarter turn about the third axis. It differs from its transpose, so rows and columns
  // exchanged on the way would be found.
  double frame[3][3] = { { 0, 1, 0 }, { -1, 0, 0 }, { 0, 0, 1 } };
  dwi->SetMeasurementFrameMatrix(frame);

  std::string file = this->Path("dwi.nhdr");
  vtkNew<vtkKSDLNRRDStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(dwi), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The class is asked for by file name before a node exists, the way a loader has to decide what
  // kind of node to make. The header alone must tell that the file is diffusion-weighted.
  QCOMPARE(vtkKSDLNRRDStorageNode::GetNodeClassForFile(file.c_str()),
    std::string("vtkKSDLDiffusionWeightedVolumeNode"));

  // A scalar volume node refuses the file and stays empty.
  vtkNew<vtkKSDLScalarVolumeNode> scalar;
  // The refusal must come before the node is filled. A scalar volume that took the image would
  // show the gradients as components and lose their directions.
  QVERIFY(!storage->ReadData(scalar));
  QVERIFY(!scalar->GetImageData());
  QVERIFY(storage->GetUserMessages()->GetAllMessagesAsString().find("diffusion-weighted") != std::string::npos);

  vtkNew<vtkKSDLDiffusionWeightedVolumeNode> loaded;
  // The same storage node reads again after its refusal, which shows that a failed read does not
  // stay with it.
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(SameVoxels(dwi->GetImageData(), loaded->GetImageData()));
  QCOMPARE(loaded->GetNumberOfGradients(), 4);
  for (int i = 0; i < 4; ++i)
  {
    double g[3];
    loaded->GetDiffusionGradient(i, g);
    for (int k = 0; k < 3; ++k)
    {
      // The tolerances for gradients and b-values are wider than for the frame below; they allow
      // for values that are scaled or rounded on their way through the file.
      QVERIFY(std::fabs(g[k] - gradients[i][k]) < 1e-5);
    }
    QVERIFY(std::fabs(loaded->GetBValue(i) - bValues[i]) < 1e-3);
  }
  double loadedFrame[3][3];
  loaded->GetMeasurementFrameMatrix(loadedFrame);
  for (int i = 0; i < 3; ++i)
  {
    for (int j = 0; j < 3; ++j)
    {
      QVERIFY(std::fabs(loadedFrame[i][j] - frame[i][j]) < 1e-9);
    }
  }

  // Diffusion tensors: nine components (symmetric) and the frame.
  vtkNew<vtkKSDLDiffusionTensorVolumeNode> dti;
  vtkNew<vtkImageData> tensors;
  // 3 x 2 x 2 voxels are the 12 tuples set below; the two numbers have to agree.
  tensors->SetDimensions(3, 2, 2);
  vtkNew<vtkFloatArray> values;
  values->SetNumberOfComponents(9);
  values->SetNumberOfTuples(12);
  for (vtkIdType i = 0; i < 12; ++i)
  {
    // The first element grows with the voxel index and the rest stay constant. The nine numbers
    // are a symmetric matrix by rows: the second equals the fourth, the third the seventh, and the
    // sixth the eighth.
    float t[9] = { 1.0f + i, 0.1f, 0.2f, 0.1f, 2.0f, 0.3f, 0.2f, 0.3f, 3.0f };
    values->SetTypedTuple(i, t);
  }
  // The values are stored as tensors of the point data, not as scalars. This is where the check
  // after reading looks for them, so a reader that put them among the scalars would fail.
  tensors->GetPointData()->SetTensors(values);
  dti->SetAndObserveImageData(tensors);
  dti->SetIJKToRASMatrix(ijkToRAS);
  vtkNew<vtkMatrix4x4> dtiFrame;
  // Two axes point the other way, a frame that is neither the identity nor the frame of the
  // gradients tested above.
  dtiFrame->SetElement(0, 0, -1);
  dtiFrame->SetElement(1, 1, -1);
  dti->SetMeasurementFrameMatrix(dtiFrame);
  std::string dtiFile = this->Path("dti.nrrd");
  // The storage node is used for a second file. What it kept from the diffusion-weighted one must
  // not show up in the tensor file.
  storage->SetFileName(dtiFile.c_str());
  QVERIFY2(storage->WriteData(dti), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLDiffusionTensorVolumeNode> dtiLoaded;
  QVERIFY2(storage->ReadData(dtiLoaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkDataArray* loadedTensors = dtiLoaded->GetImageData()->GetPointData()->GetTensors();
  QVERIFY(loadedTensors);
  QCOMPARE(loadedTensors->GetNumberOfTuples(), vtkIdType(12));
  // Tuple 5 was made with 1 + 5 = 6 as its first element. Its sixth element is 0.3, which appears
  // at two places of the symmetric matrix, so both diagonal and off-diagonal values are covered.
  QVERIFY(std::fabs(loadedTensors->GetComponent(5, 0) - 6.0) < 1e-5);
  QVERIFY(std::fabs(loadedTensors->GetComponent(5, 5) - 0.3) < 1e-5);
  vtkNew<vtkMatrix4x4> loadedDtiFrame;
  dtiLoaded->GetMeasurementFrameMatrix(loadedDtiFrame);
  QVERIFY(SameMatrix(dtiFrame, loadedDtiFrame, 1e-9));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::volumeDisplay()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  // 2000 voxels are more than the 251 different values MakeImage produces, so both ends of the
  // range, -100 and 150, are certain to occur.
  vtkSmartPointer<vtkImageData> image = MakeImage(VTK_SHORT, 1, 20, 20, 5);
  volume->SetAndObserveImageData(image);
  // Makes the display node that is fetched next. The display node gets the image through the
  // volume, and the test checks that both refer to the same object.
  volume->CreateDefaultDisplayNodes();
  vtkKSDLScalarVolumeDisplayNode* display =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode());
  QVERIFY(display);
  QVERIFY(display->GetInputImageData() == image.GetPointer());
  // Automatic window/level spans the voxel values (-100 .. 150).
  double range[2];
  display->GetDisplayScalarRange(range);
  QCOMPARE(range[0], -100.0);
  QCOMPARE(range[1], 150.0);
  // The full range would be a window of 250 around the level 25, the middle between -100 and 150.
  // The automatic setting may leave out a few extreme values, so the test accepts windows above
  // 200 and levels within 5 of the middle.
  QVERIFY(display->GetWindow() > 200 && display->GetWindow() <= 250.0 + 1e-9);
  QVERIFY(std::fabs(display->GetLevel() - 25.0) < 5.0);
  // The output is RGBA; the threshold clears voxels outside it.
  display->SetWindowLevel(100, 0);
  // The automatic setting is switched off, so that the threshold is tested with a window and level
  // that stay where they were put.
  display->SetAutoWindowLevel(0);
  display->SetThreshold(0, 1000);
  display->ApplyThresholdOn();
  // Asks for the finished picture, which reflects the settings made just before.
  vtkImageData* output = display->GetOutputImageData();
  QVERIFY(output);
  QCOMPARE(output->GetNumberOfScalarComponents(), 4);
  int ijk[3] = { 0, 0, 0 };
  // Input and output have the same number of points in the same order, so one index serves both. A
  // voxel with the value 0 is on the edge of the threshold 0 to 1000 and stays opaque, while -1
  // becomes transparent.
  for (vtkIdType i = 0; i < image->GetNumberOfPoints(); ++i)
  {
    double value = image->GetPointData()->GetScalars()->GetComponent(i, 0);
    double alpha = output->GetPointData()->GetScalars()->GetComponent(i, 3);
    QCOMPARE(alpha, value >= 0 ? 255.0 : 0.0);
    (void)ijk;
  }
  // Presets.
  display->AddWindowLevelPreset(400, 40);
  // The preset added on the line before is the first one, so it has the index 0. Applying it must
  // replace the values 100 and 0 set earlier.
  display->SetWindowLevelFromPreset(0);
  QCOMPARE(display->GetWindow(), 400.0);
  QCOMPARE(display->GetLevel(), 40.0);
  // Bounds in RAS follow the geometry.
  volume->SetSpacing(2, 2, 2);
  // The bounds run from outer edge to outer edge, not between voxel centres. The 20 voxels have
  // centres at 0, 2, ..., 38, and half a voxel is added at each end, which gives -1 to 39.
  double bounds[6];
  volume->GetRASBounds(bounds);
  QCOMPARE(bounds[0], -1.0);
  QCOMPARE(bounds[1], 39.0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::hardenTransforms()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLinearTransformNode> transform;
  scene->AddNode(transform);
  vtkNew<vtkTransform> t;
  // The rotation applies to a point first and the translation after it: (x, y, z) goes to (10 - y,
  // x, z). The checks on the volume and on the model below follow from this.
  t->Translate(10, 0, 0);
  t->RotateZ(90);
  transform->SetMatrixTransformToParent(t->GetMatrix());

  vtkNew<vtkKSDLScalarVolumeNode> volume;
  scene->AddNode(volume);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 4, 4, 4));
  volume->SetSpacing(2, 2, 2);
  volume->SetAndObserveTransformNodeID(transform->GetID());
  double before[6];
  // The bounds are taken through the parent transform. Hardening moves that transform into the
  // volume's own matrix, so the volume must take up the same place before and after.
  volume->GetRASBounds(before);
  QVERIFY(volume->HardenTransform());
  // The link to the transform has to go with hardening; if it stayed, the transform would act
  // twice.
  QVERIFY(!volume->GetParentTransformNode());
  double after[6];
  volume->GetRASBounds(after);
  for (int i = 0; i < 6; ++i)
  {
    QVERIFY(std::fabs(before[i] - after[i]) < 1e-9);
  }
  // The I axis now points along A: the rotation went into IJK-to-RAS.
  double i[3];
  volume->GetIToRASDirection(i);
  QVERIFY(std::fabs(i[1] - 1.0) < 1e-9);

  vtkNew<vtkKSDLModelNode> model;
  scene->AddNode(model);
  model->SetAndObservePolyData(MakeTetrahedron());
  model->SetAndObserveTransformNodeID(transform->GetID());
  QVERIFY(model->HardenTransform());
  // The first corner, (10, 20, 30), goes to (10 - 20, 10, 30) = (-10, 10, 30). Unlike a volume, a
  // model has no matrix of its own, so hardening must move the points themselves.
  double* p = model->GetPolyData()->GetPoint(0); // (10, 20, 30) rotated then moved
  QVERIFY(std::fabs(p[0] - (10.0 - 20.0)) < 1e-9);
  QVERIFY(std::fabs(p[1] - 10.0) < 1e-9);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::hardenRefusesWhatTheDataCannotFollow_data()
{
  // A transform that holds a value that is no finite number is refused for
  // every kind of node; a singular or projective one for the nodes on a
  // voxel grid only (models and markups collapse with it consistently).
  QTest::addColumn<QString>("node");
  QTest::addColumn<QString>("transform");
  QTest::addColumn<QString>("reason");
  const char* const singular = "the transform is singular";
  const char* const projective = "the transform is projective";
  const char* const notFinite = "the transform holds a value that is not a finite number";
  // Five kinds of node meet eleven transforms, which makes 55 rows. The two kinds that hold points
  // expect success where the three on a voxel grid expect a refusal.
  for (const char* node : { "volume", "label map", "segmentation", "model", "markups" })
  {
    // True for the nodes whose data lies on a voxel grid. A grid cannot follow a transform that
    // flattens it or divides by a varying number, whereas single points can be moved by it.
    const bool grid = QString(node) == "volume" || QString(node) == "label map" || QString(node) == "segmentation";
    const struct
    {
      const char* Transform;
      // The beginning of the expected refusal. An empty text means that hardening must succeed for
      // this kind of node.
      const char* Reason;
    } rows[] = { { "scale 0", grid ? singular : "" }, { "scale 0 on every axis", grid ? singular : "" },
      { "axes made parallel", grid ? singular : "" }, { "projective bottom row", grid ? projective : "" },
      { "bottom row of zeros", grid ? projective : "" }, { "nan", notFinite }, { "inf", notFinite },
      { "-inf", notFinite }, { "nan two transforms up", notFinite }, { "grid holding nan", notFinite },
      { "grid holding inf", notFinite } };
    for (const auto& row : rows)
    {
      QTest::newRow(qPrintable(QString("%1, %2").arg(node, row.Transform))) << node << row.Transform << row.Reason;
    }
  }
}

void vtkKSDLCoreStorageTest::hardenRefusesWhatTheDataCannotFollow()
{
  QFETCH(QString, node);
  QFETCH(QString, transform);
  QFETCH(QString, reason);
  vtkNew<vtkKSDLScene> scene;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The transform the node is placed under.
  vtkSmartPointer<vtkKSDLTransformNode> parent;
  // The rows that start with "grid" get a displacement field instead of a matrix, so that values
  // which are no finite numbers are also looked for inside the field.
  if (transform.startsWith("grid"))
  {
    auto gridNode = vtkSmartPointer<vtkKSDLGridTransformNode>::New();
    vtkNew<vtkImageData> field;
    field->SetDimensions(4, 4, 4);
    field->AllocateScalars(VTK_DOUBLE, 3);
    field->GetPointData()->GetScalars()->Fill(0.25);
    // One component of one vector is spoilt. Point 21 of the 4 x 4 x 4 grid is (1, 1, 1), since 1
    // + 4 * (1 + 4 * 1) = 21, so the bad value lies inside the grid and not on its border.
    field->GetPointData()->GetScalars()->SetComponent(21, 1, transform.endsWith("nan") ? nan : inf);
    vtkNew<vtkMatrix4x4> gridToRAS;
    for (int i = 0; i < 3; ++i)
    {
      // The grid points are 10 apart, so the field covers 0 to 30 along each axis, where the test
      // data of the volumes lies.
      gridToRAS->SetElement(i, i, 10.0);
    }
    scene->AddNode(gridNode);
    gridNode->SetDisplacementField(field, gridToRAS);
    parent = gridNode;
  }
  else
  {
    vtkNew<vtkMatrix4x4> matrix;
    // A shift along the first axis belongs to the matrices of all the branches below. In the rows
    // where hardening succeeds it helps to make the data really move, which the test checks.
    matrix->SetElement(0, 3, 5.0);
    if (transform == "scale 0")
    {
      matrix->SetElement(1, 1, 0.0);
    }
    else if (transform == "scale 0 on every axis")
    {
      matrix->SetElement(0, 0, 0.0);
      matrix->SetElement(1, 1, 0.0);
      matrix->SetElement(2, 2, 0.0);
    }
    else if (transform == "axes made parallel")
    {
      // With 1 in both places the first two columns are the same vector (1, 1, 0). No element is
      // zero on the diagonal, so the matrix has to be recognised as singular by its determinant
      // and not by its diagonal.
      matrix->SetElement(0, 1, 1.0);
      matrix->SetElement(1, 0, 1.0);
    }
    else if (transform == "projective bottom row")
    {
      // The bottom row makes the divisor 1 + 0.01 * z, which changes from point to point. Straight
      // voxel rows would no longer be evenly spaced, so no IJK-to-RAS matrix can express the
      // result.
      matrix->SetElement(3, 2, 0.01);
    }
    else if (transform == "bottom row of zeros")
    {
      // The identity has its 1 here, so taking it away leaves a bottom row of zeros.
      matrix->SetElement(3, 3, 0.0);
    }
    else if (transform == "nan")
    {
      matrix->SetElement(0, 1, nan);
    }
    else if (transform == "inf" || transform == "-inf")
    {
      // The bad value is in the translation this time, where it has no influence on the
      // determinant of the 3 x 3 part.
      matrix->SetElement(2, 3, transform == "inf" ? inf : -inf);
    }
    auto linear = vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
    scene->AddNode(linear);
    // The node is in the scene before it gets its matrix, since other nodes refer to it by ID
    // later.
    linear->SetMatrixTransformToParent(matrix);
    parent = linear;
    if (transform == "nan two transforms up")
    {
      // The direct parent holds sound numbers and the bad one is in the transform above it. The
      // refusal can come only from looking at the whole chain of transforms up to the world.
      vtkNew<vtkMatrix4x4> bad;
      bad->SetElement(1, 2, nan);
      vtkNew<vtkKSDLLinearTransformNode> top;
      scene->AddNode(top);
      top->SetMatrixTransformToParent(bad);
      QVERIFY(linear->SetAndObserveTransformNodeID(top->GetID()));
    }
  }

  // The node, and what tells whether its data moved.
  vtkSmartPointer<vtkKSDLTransformableNode> transformable;
  // Gives the node's own data as a plain list of numbers: the place of the data and its values.
  // Two such lists, taken before and after, tell whether hardening changed anything, in the same
  // way for each kind of node.
  std::function<std::vector<double>()> state;
  if (node == "volume" || node == "label map")
  {
    vtkSmartPointer<vtkKSDLVolumeNode> volume;
    if (node == "volume")
    {
      volume = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
    }
    else
    {
      volume = vtkSmartPointer<vtkKSDLLabelMapVolumeNode>::New();
    }
    volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 4, 4, 4));
    volume->SetSpacing(2, 2, 2);
    transformable = volume;
    // The smart pointer is captured by value, so the node lives as long as the function does.
    state = [volume]() {
      vtkNew<vtkMatrix4x4> ijkToRAS;
      volume->GetIJKToRASMatrix(ijkToRAS);
      // The 16 elements of the matrix lie one after the other in memory, so the range from the
      // first element can be copied in one step.
      std::vector<double> values(&ijkToRAS->Element[0][0], &ijkToRAS->Element[0][0] + 16);
      vtkDataArray* voxels = volume->GetImageData()->GetPointData()->GetScalars();
      for (vtkIdType i = 0; i < voxels->GetNumberOfValues(); ++i)
      {
        values.push_back(voxels->GetVariantValue(i).ToDouble());
      }
      return values;
    };
  }
  else if (node == "segmentation")
  {
    auto segmentation = vtkSmartPointer<vtkKSDLSegmentationNode>::New();
    // The segment's data is its binary label map, so this representation is named as the source.
    // Hardening has to act on it rather than on a surface derived from it.
    segmentation->GetSegmentation()->SetSourceRepresentationName("Binary labelmap");
    vtkNew<vtkOrientedImageData> labels;
    labels->SetDimensions(4, 4, 4);
    labels->SetSpacing(2, 2, 2);
    labels->AllocateScalars(VTK_UNSIGNED_CHAR, 1);
    labels->GetPointData()->GetScalars()->Fill(0);
    // One voxel inside the 4 x 4 x 4 grid is set to the label 1 and the rest is background. A
    // resampling of the grid would show in the voxels or the extent.
    labels->SetScalarComponentFromDouble(1, 2, 1, 0, 1);
    vtkNew<vtkSegment> segment;
    segment->SetLabelValue(1);
    segment->AddRepresentation("Binary labelmap", labels);
    segmentation->GetSegmentation()->AddSegment(segment, "one");
    transformable = segmentation;
    state = [segmentation]() {
      vtkOrientedImageData* image = vtkOrientedImageData::SafeDownCast(
        segmentation->GetSegmentation()->GetSegment("one")->GetRepresentation("Binary labelmap"));
      vtkNew<vtkMatrix4x4> toWorld;
      image->GetImageToWorldMatrix(toWorld);
      std::vector<double> values(&toWorld->Element[0][0], &toWorld->Element[0][0] + 16);
      int extent[6];
      image->GetExtent(extent);
      // The extent is part of the state, because a segmentation can also be transformed by
      // resampling it to a new grid, which leaves the matrix as it is and changes the extent.
      values.insert(values.end(), extent, extent + 6);
      vtkDataArray* voxels = image->GetPointData()->GetScalars();
      for (vtkIdType i = 0; i < voxels->GetNumberOfValues(); ++i)
      {
        values.push_back(voxels->GetVariantValue(i).ToDouble());
      }
      return values;
    };
  }
  else if (node == "model")
  {
    auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
    model->SetAndObservePolyData(MakeTetrahedron());
    transformable = model;
    state = [model]() {
      std::vector<double> values;
      for (vtkIdType i = 0; i < model->GetPolyData()->GetNumberOfPoints(); ++i)
      {
        // GetPoint without a target returns a pointer that VTK reuses for the next point, so the
        // three numbers are copied before the loop goes on.
        const double* p = model->GetPolyData()->GetPoint(i);
        values.insert(values.end(), p, p + 3);
      }
      return values;
    };
  }
  else
  {
    auto markups = vtkSmartPointer<vtkKSDLMarkupsFiducialNode>::New();
    markups->AddControlPoint(vtkVector3d(1, 2, 3), "a");
    // The two points differ in all three coordinates, so a transform that flattens one axis still
    // leaves something to compare.
    markups->AddControlPoint(vtkVector3d(-4, 5, 6), "b");
    transformable = markups;
    state = [markups]() {
      std::vector<double> values;
      for (int n = 0; n < markups->GetNumberOfControlPoints(); ++n)
      {
        double p[3];
        markups->GetNthControlPointPosition(n, p);
        values.insert(values.end(), p, p + 3);
      }
      return values;
    };
  }
  transformable->SetName("moved");
  scene->AddNode(transformable);
  QVERIFY(transformable->SetAndObserveTransformNodeID(parent->GetID()));
  // Taken after the node has been placed under the transform. The state reads the node's own data,
  // which a parent transform does not touch, so it is the same as before the placement.
  const std::vector<double> before = state();

  vtkObject::GlobalWarningDisplayOff();
  // The reason is asked for first and the hardening is tried after it. Both must agree: a node
  // that names a reason has to refuse, and one without a reason has to succeed.
  const std::string refusal = transformable->GetHardenTransformRefusal();
  const bool hardened = transformable->HardenTransform();
  vtkObject::GlobalWarningDisplayOn();
  // The state is taken again whatever the result was, since a refused hardening must be shown to
  // have changed nothing.
  const std::vector<double> after = state();
  if (reason.isEmpty())
  {
    // Models and markups follow a singular or projective matrix: every
    // point is moved to where the transform takes it, a finite place.
    QVERIFY2(refusal.empty(), refusal.c_str());
    QVERIFY(hardened);
    QVERIFY(!transformable->GetParentTransformNode());
    QVERIFY(std::all_of(after.begin(), after.end(), [](double v) { return std::isfinite(v); }));
    QVERIFY(after != before);
    return;
  }
  // The refusal may go on after the expected words, for example to name the transform, so the
  // beginning is compared.
  QVERIFY2(QString::fromStdString(refusal).startsWith(reason), refusal.c_str());
  QVERIFY(!hardened);
  // Nothing changed: the node keeps its transform and its data.
  QCOMPARE(transformable->GetParentTransformNode(), parent.GetPointer());
  QCOMPARE(after, before);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::realVolumeFiles_data()
{
  // The expected dimensions stand beside the file names, so a reader that swaps axes or drops
  // slices is caught without a second reader to compare with.
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("nx");
  QTest::addColumn<int>("ny");
  QTest::addColumn<int>("nz");
  QTest::newRow("3 slices mha") << "BrainProtonDensity3Slices.mha" << 181 << 217 << 3;
  QTest::newRow("rotated nhdr") << "BrainProtonDensitySliceBorder20DirectionPlus30.nhdr" << 221 << 257 << 1;
  QTest::newRow("rotated mhd") << "BrainProtonDensitySliceBorder20DirectionPlus30.mhd" << 221 << 257 << 1;
  QTest::newRow("shifted nhdr") << "BrainProtonDensitySliceShifted13x17y.nhdr" << 221 << 257 << 1;
}

void vtkKSDLCoreStorageTest::realVolumeFiles()
{
  QFETCH(QString, file);
  QFETCH(int, nx);
  QFETCH(int, ny);
  QFETCH(int, nz);
  // The sample folder already ends in a slash. Where the samples are not installed the row is
  // skipped and does not count as a failure.
  std::string path = std::string(ExampleData) + file.toStdString();
  if (!QFile::exists(QString::fromStdString(path)))
  {
    QSKIP("sample data not installed");
  }
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(path.c_str());
  QVERIFY2(storage->ReadData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  QCOMPARE(dims[0], nx);
  QCOMPARE(dims[1], ny);
  QCOMPARE(dims[2], nz);
  // Saved as NRRD and read again: the same voxels and geometry.
  std::string copy = this->Path("real-copy.nrrd");
  // The storage node gets a new file name and writes the copy, so the sample itself, which belongs
  // to the system, is left alone.
  storage->SetFileName(copy.c_str());
  QVERIFY2(storage->WriteData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLScalarVolumeNode> again;
  QVERIFY2(storage->ReadData(again), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(SameVoxels(volume->GetImageData(), again->GetImageData()));
  vtkNew<vtkMatrix4x4> a, b;
  volume->GetIJKToRASMatrix(a);
  again->GetIJKToRASMatrix(b);
  // The geometry of a real file went through a text header and back, so a small tolerance takes
  // the place of an exact comparison.
  QVERIFY(SameMatrix(a, b, 1e-6));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::directionsAgreeAcrossFormats()
{
  // The same rotated image in NRRD and MetaImage form gives one geometry.
  std::string nhdr = std::string(ExampleData) + "BrainProtonDensitySliceBorder20DirectionPlus30.nhdr";
  std::string mhd = std::string(ExampleData) + "BrainProtonDensitySliceBorder20DirectionPlus30.mhd";
  // Both files are needed, so the test is skipped when either is absent.
  if (!QFile::exists(QString::fromStdString(nhdr)) || !QFile::exists(QString::fromStdString(mhd)))
  {
    QSKIP("sample data not installed");
  }
  vtkNew<vtkKSDLScalarVolumeNode> a, b;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(nhdr.c_str());
  QVERIFY(storage->ReadData(a));
  storage->SetFileName(mhd.c_str());
  QVERIFY(storage->ReadData(b));
  QVERIFY(SameVoxels(a->GetImageData(), b->GetImageData()));
  vtkNew<vtkMatrix4x4> ma, mb;
  a->GetIJKToRASMatrix(ma);
  b->GetIJKToRASMatrix(mb);
  // Two independent readers must agree on the directions; the comparison with numbers known in
  // advance follows, in case both are wrong in the same way.
  QVERIFY(SameMatrix(ma, mb, 1e-5));
  // LPS (0.866, 0.5) for the I axis is RAS (-0.866, -0.5).
  QVERIFY(std::fabs(ma->GetElement(0, 0) + 0.866025) < 1e-5);
  // The directions come from a turn by 30 degrees, with the cosine 0.866025 and the sine 0.5.
  // Going from LPS to RAS changes the sign of the first two coordinates, so the sums with the
  // positive numbers must vanish.
  QVERIFY(std::fabs(ma->GetElement(1, 0) + 0.5) < 1e-5);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::readResultSaysWhyAReadFailed_data()
{
  QTest::addColumn<QString>("file");
  // Chooses the node to read into: a vector volume when true, a scalar volume when false. The same
  // colour picture is refused by one and read by the other.
  QTest::addColumn<bool>("vector");
  QTest::addColumn<int>("result");
  const QString colour = QString(ExampleData) + "VisibleWomanHeadSlice.png";
  // A picture with several components is a readable file of the wrong kind. It has a result of its
  // own, so that a caller can offer to load it as vectors instead.
  QTest::newRow("colour image as scalars")
    << colour << false << int(vtkKSDLVolumeArchetypeStorageNode::ReadRefusedComponents);
  QTest::newRow("colour image as vectors") << colour << true << int(vtkKSDLVolumeArchetypeStorageNode::ReadSucceeded);
  QTest::newRow("grey image as scalars") << QString(ExampleData) + "BrainProtonDensity3Slices.mha" << false
                                         << int(vtkKSDLVolumeArchetypeStorageNode::ReadSucceeded);
  // A name without a leading slash is placed in the test's folder. This one is not created, so the
  // reader finds no file there.
  QTest::newRow("missing file") << "missing.nii" << false << int(vtkKSDLVolumeArchetypeStorageNode::ReadFailed);
  QTest::newRow("not an image") << "text.nii" << false << int(vtkKSDLVolumeArchetypeStorageNode::ReadFailed);
}

void vtkKSDLCoreStorageTest::readResultSaysWhyAReadFailed()
{
  QFETCH(QString, file);
  QFETCH(bool, vector);
  QFETCH(int, result);
  std::string path = file.toStdString();
  if (!file.startsWith('/'))
  {
    path = this->Path(path.c_str());
  }
  if (file == "text.nii")
  {
    // The text contains the words "components per voxel", yet the expected result is a plain
    // failure. The result must come from what the reader found and not from words that happen to
    // be in the file.
    std::ofstream(path) << "a text about components per voxel, not an image\n";
  }
  vtkSmartPointer<vtkKSDLVolumeNode> volume;
  if (vector)
  {
    volume = vtkSmartPointer<vtkKSDLVectorVolumeNode>::New();
  }
  else
  {
    volume = vtkSmartPointer<vtkKSDLScalarVolumeNode>::New();
  }
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  // A result of an earlier read does not stay.
  storage->SetFileName((std::string(ExampleData) + "BrainProtonDensity3Slices.mha").c_str());
  // A successful read comes first, so the storage node holds a result that the next read has to
  // replace. A failure that left the field alone would then report success.
  vtkNew<vtkKSDLScalarVolumeNode> earlier;
  QVERIFY2(storage->ReadData(earlier), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(storage->GetLastReadResult(), int(vtkKSDLVolumeArchetypeStorageNode::ReadSucceeded));
  storage->SetFileName(path.c_str());
  // The return value and the detailed result have to fit together: the read returns true exactly
  // when the result is ReadSucceeded.
  QCOMPARE(storage->ReadData(volume) != 0, result == vtkKSDLVolumeArchetypeStorageNode::ReadSucceeded);
  QCOMPARE(storage->GetLastReadResult(), result);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::dicomFiles_data()
{
  QTest::addColumn<QString>("file");
  QTest::newRow("CT") << "CT_small.dcm";
  QTest::newRow("MR") << "MR_small.dcm";
}

void vtkKSDLCoreStorageTest::dicomFiles()
{
  QFETCH(QString, file);
  std::string path = std::string(DicomData) + file.toStdString();
  if (!QFile::exists(QString::fromStdString(path)))
  {
    QSKIP("DICOM samples not installed");
  }
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(path.c_str());
  // Asks for this one file. The folder holds many other DICOM files, which belong to other
  // patients and series and must not be joined to it as slices.
  storage->SingleFileOn();
  QVERIFY2(storage->ReadData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  int dims[3];
  volume->GetImageData()->GetDimensions(dims);
  QVERIFY(dims[0] > 1 && dims[1] > 1);
  // The origin is the image position (LPS) in RAS; the spacing the pixel spacing.
  const std::map<std::string, std::string>& keys = storage->GetHeaderKeys();
  // The keys are the DICOM tags written as group and element. The expected origin and spacing are
  // taken from the header text itself, so no numbers from the samples have to be written down
  // here.
  auto position = keys.find("0020|0032");
  auto pixelSpacing = keys.find("0028|0030");
  QVERIFY(position != keys.end());
  QVERIFY(pixelSpacing != keys.end());
  double lps[3] = { 0, 0, 0 };
  // DICOM separates several values in one field by a backslash, and two backslashes in the source
  // stand for one. The return value 3 makes sure that all three numbers were found.
  QCOMPARE(sscanf(position->second.c_str(), "%lf\\%lf\\%lf", &lps[0], &lps[1], &lps[2]), 3);
  double rowSpacing = 0, columnSpacing = 0;
  // The first number of the pixel spacing is the distance between rows, which is the spacing along
  // J; the second is the distance between columns, along I. This is why the two are compared
  // crosswise below.
  QCOMPARE(sscanf(pixelSpacing->second.c_str(), "%lf\\%lf", &rowSpacing, &columnSpacing), 2);
  double* origin = volume->GetOrigin();
  // LPS and RAS have opposite signs in the first two coordinates, so the sums must vanish, while
  // the third coordinate is the same in both and the difference has to.
  QVERIFY(std::fabs(origin[0] + lps[0]) < 1e-3);
  QVERIFY(std::fabs(origin[1] + lps[1]) < 1e-3);
  QVERIFY(std::fabs(origin[2] - lps[2]) < 1e-3);
  QVERIFY(std::fabs(volume->GetSpacing()[0] - columnSpacing) < 1e-4);
  QVERIFY(std::fabs(volume->GetSpacing()[1] - rowSpacing) < 1e-4);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::modelRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<int>("coordinateSystem");
  QTest::addColumn<bool>("unstructured");
  // Every format written, in both coordinate systems: polygonal meshes in
  // all but .vtu, unstructured grids in the two formats that hold them.
  struct Format
  {
    const char* Name;
    const char* Extension;
  };
// Turns the library's own list of model formats it writes into rows of this table. A format added
// to that list is tested without a change here. The macro is needed for this one expansion and is
// undefined right after it.
#define TARNEL_WRITTEN_MODEL_FORMAT(name, extension) Format{ #name, extension },
  const Format written[] = { TARNEL_MODEL_WRITE_FORMATS(TARNEL_WRITTEN_MODEL_FORMAT) };
#undef TARNEL_WRITTEN_MODEL_FORMAT
  for (const Format& format : written)
  {
    const QString extension = QString::fromLatin1(format.Extension);
    // Both coordinate systems are gone through for each format, since a marker that is written but
    // ignored on reading shows up in just one of them.
    for (int system : { int(vtkKSDLStorageNode::CoordinateSystemLPS), int(vtkKSDLStorageNode::CoordinateSystemRAS) })
    {
      const QString space = vtkKSDLStorageNode::GetCoordinateSystemTypeAsString(system);
      // A .vtk file holds polygons and grids, so it gets four rows, two for each coordinate
      // system. A .vtu file gets the two grid rows, and the other formats the two polygon rows.
      if (extension != ".vtu")
      {
        QTest::newRow(qPrintable(QString("%1 %2 %3").arg(format.Name, extension, space)))
          << QString("m-%1%2").arg(space.toLower(), extension) << system << false;
      }
      if (extension == ".vtk" || extension == ".vtu")
      {
        QTest::newRow(qPrintable(QString("%1 %2 grid %3").arg(format.Name, extension, space)))
          << QString("m-grid-%1%2").arg(space.toLower(), extension) << system << true;
      }
    }
  }
}

void vtkKSDLCoreStorageTest::modelRoundTrip()
{
  QFETCH(QString, fileName);
  QFETCH(int, coordinateSystem);
  QFETCH(bool, unstructured);
  vtkNew<vtkKSDLModelNode> model;
  vtkSmartPointer<vtkPolyData> poly = MakeTetrahedron();
  if (unstructured)
  {
    // The grid has the same four points as the surface but one tetrahedral cell, so the point
    // checks below serve both cases.
    vtkNew<vtkUnstructuredGrid> grid;
    grid->SetPoints(poly->GetPoints());
    vtkIdType tetra[4] = { 0, 1, 2, 3 };
    grid->InsertNextCell(VTK_TETRA, 4, tetra);
    model->SetAndObserveMesh(grid);
  }
  else
  {
    model->SetAndObservePolyData(poly);
  }
  std::string file = this->Path(fileName.toUtf8().constData());
  vtkNew<vtkKSDLModelStorageNode> storage;
  storage->SetFileName(file.c_str());
  // Says in which coordinate system the file is to be written. The reader below is not told, and
  // has to find it in the file.
  storage->SetCoordinateSystem(coordinateSystem);
  QVERIFY2(storage->WriteData(model), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The model's own mesh is untouched by writing in LPS.
  QCOMPARE(model->GetMesh()->GetPoint(1)[0], 15.0);
  // The marker has the form "SPACE=LPS" or "SPACE=RAS". It is what lets a file in RAS be told from
  // one without a statement, which is taken as LPS.
  std::string marker = std::string("SPACE=") + vtkKSDLStorageNode::GetCoordinateSystemTypeAsString(coordinateSystem);
  std::string content = ReadFile(file);
  // In the two XML formats the marker is not looked for as plain text; for these the check is left
  // to the coordinate system that the reader reports.
  if (!fileName.endsWith(".vtp") && !fileName.endsWith(".vtu"))
  {
    QVERIFY(content.find(marker) != std::string::npos);
  }

  vtkNew<vtkKSDLModelNode> loaded;
  vtkNew<vtkKSDLModelStorageNode> reader;
  reader->SetFileName(file.c_str());
  QVERIFY2(reader->ReadData(loaded), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The reader must have taken the system from the file, as nothing was set on it.
  QCOMPARE(reader->GetFileCoordinateSystem(), coordinateSystem);
  QVERIFY(loaded->GetMesh());
  QCOMPARE(loaded->GetMesh()->GetNumberOfPoints(), vtkIdType(4));
  // The kind of mesh has to come back too: a grid stays a grid and polygons stay polygons. The
  // cell count on the next line is 1 for the tetrahedron and 4 for its faces.
  QCOMPARE(loaded->GetUnstructuredGrid() != nullptr, unstructured);
  QCOMPARE(loaded->GetMesh()->GetNumberOfCells(), vtkIdType(unstructured ? 1 : 4));
  // Every point comes back at its RAS place (STL files do not keep the point order).
  for (vtkIdType i = 0; i < 4; ++i)
  {
    double* p = poly->GetPoint(i);
    bool found = false;
    for (vtkIdType j = 0; j < 4 && !found; ++j)
    {
      // For STL files the point is searched among all four. For other formats the index is the
      // same as in the source, so a changed order of points is an error there.
      double* q = loaded->GetMesh()->GetPoint(fileName.endsWith(".stl") ? j : i);
      found = std::fabs(p[0] - q[0]) < 1e-5 && std::fabs(p[1] - q[1]) < 1e-5 && std::fabs(p[2] - q[2]) < 1e-5;
    }
    QVERIFY2(found, qPrintable(QString("point %1 not found").arg(i)));
  }
  // No marker array is left on the mesh.
  QVERIFY(!loaded->GetMesh()->GetFieldData()->GetAbstractArray("SPACE"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::modelReadOnlyFormats()
{
  // MOVIE.BYU: a square of two triangles, in LPS like every file without a
  // marker.
  const std::string byu = this->Path("square.g");
  // The first line gives one part, 4 points, 2 polygons and 6 connectivity entries, and the second
  // says that the part holds polygons 1 to 2. After the coordinates come the polygons, where a
  // negative number ends each of them: 1 2 -3 and 1 3 -4.
  WriteFile(byu, "1 4 2 6\n1 2\n1 2 3 4 2 3 4 5 3 0 5 3\n1 2 -3 1 3 -4\n");
  vtkNew<vtkKSDLModelNode> square;
  vtkNew<vtkKSDLModelStorageNode> byuReader;
  byuReader->SetFileName(byu.c_str());
  QVERIFY2(byuReader->ReadData(square), byuReader->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(square->GetPolyData());
  QCOMPARE(square->GetMesh()->GetNumberOfPoints(), vtkIdType(4));
  QCOMPARE(square->GetMesh()->GetNumberOfCells(), vtkIdType(2));
  QCOMPARE(square->GetPolyData()->GetNumberOfPolys(), vtkIdType(2));
  // The second point stands as 4 2 3 in the file. Read as LPS, it must arrive at (-4, -2, 3).
  double* p = square->GetMesh()->GetPoint(1);
  QCOMPARE(p[0], -4.0);
  QCOMPARE(p[1], -2.0);
  QCOMPARE(p[2], 3.0);

  // AVS UCD: a tetrahedron and a triangle, node ids not in order, with node
  // and cell data.
  const std::string ucd = this->Path("cells.ucd");
  // The counts are 4 nodes, 2 cells, 1 value for each node, 1 for each cell and none for the
  // model. The node ids 1, 2, 5 and 7 have gaps, so cells and values have to be assigned through
  // the ids; id 5 is the point with the index 2.
  WriteFile(ucd, "# made by hand\n4 2 1 1 0\n1 0 0 0\n2 1 0 0\n5 0 1 0\n7 0 0 1\n"
                 "1 1 tet 1 2 5 7\n2 1 tri 1 2 5\n"
                 "1 1\ntemperature, kelvin\n1 10\n2 20\n5 30\n7 40\n1 1\nquality, none\n1 3\n2 4\n");
  vtkNew<vtkKSDLModelNode> cells;
  vtkNew<vtkKSDLModelStorageNode> ucdReader;
  ucdReader->SetFileName(ucd.c_str());
  QVERIFY2(ucdReader->ReadData(cells), ucdReader->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The file mixes a volume cell with a surface cell, which polygonal data could not hold, so the
  // result has to be an unstructured grid.
  vtkUnstructuredGrid* grid = cells->GetUnstructuredGrid();
  QVERIFY(grid);
  QCOMPARE(grid->GetNumberOfPoints(), vtkIdType(4));
  QCOMPARE(grid->GetNumberOfCells(), vtkIdType(2));
  QCOMPARE(grid->GetCellType(0), int(VTK_TETRA));
  QCOMPARE(grid->GetCellType(1), int(VTK_TRIANGLE));
  vtkDataArray* temperature = grid->GetPointData()->GetArray("temperature");
  QVERIFY(temperature);
  // The third value line is "5 30": the value belongs to the node with the id 5, which is the
  // point with the index 2. The unit after the comma is not part of the array's name.
  QCOMPARE(temperature->GetTuple1(2), 30.0);
  QVERIFY(grid->GetCellData()->GetArray("quality"));
  QCOMPARE(grid->GetCellData()->GetArray("quality")->GetTuple1(1), 4.0);
  // The node of id 5 (the third) at (0, 1, 0) in LPS.
  QCOMPARE(grid->GetPoint(2)[1], -1.0);

  // Damaged files are refused and leave the node as it was.
  const std::string broken = this->Path("broken.byu");
  // The same square with one number changed: the last polygon now names point 9 of 4. The counts
  // still fit, so the reader has to check each index against the number of points.
  WriteFile(broken, "1 4 2 6\n1 2\n1 2 3 4 2 3 4 5 3 0 5 3\n1 2 -3 1 3 -9\n");
  vtkNew<vtkKSDLModelNode> untouched;
  vtkNew<vtkKSDLModelStorageNode> brokenReader;
  brokenReader->SetFileName(broken.c_str());
  QVERIFY(!brokenReader->ReadData(untouched));
  // The file's points were sound and had perhaps been read by then; the node must not have got
  // them.
  QVERIFY(!untouched->GetMesh());
  QVERIFY(QString::fromStdString(brokenReader->GetUserMessages()->GetAllMessagesAsString()).contains("names point -9"));

  // The formats are read only: offered for reading, not for writing.
  vtkNew<vtkStringArray> readable;
  // The extensions are taken from the lists that file dialogs use, so the test covers what a user
  // is offered and not just what the reader can do.
  vtkNew<vtkStringArray> writable;
  vtkNew<vtkKSDLModelStorageNode> types;
  vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(types->GetSupportedReadFileTypes(), readable);
  vtkKSDLStorageNode::GetFileExtensionsFromFileTypes(types->GetSupportedWriteFileTypes(), writable);
  for (const char* extension : { ".g", ".byu", ".ucd" })
  {
    // LookupValue gives the index of the text, or -1 when it is not in the array. The three
    // extensions must be in one list and absent from the other.
    QVERIFY2(readable->LookupValue(extension) >= 0, extension);
    QVERIFY2(writable->LookupValue(extension) < 0, extension);
  }
  // A cross-check with a format that is written: without it, an empty list would also pass the
  // checks in the loop.
  QVERIFY(writable->LookupValue(".ply") >= 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::upperCaseExtensions_data()
{
  QTest::addColumn<QString>("fileName");
  // The files the folder holds after the write.
  QTest::addColumn<QStringList>("files");
  QTest::newRow("MetaImage") << "VOL.MHA" << QStringList{ "VOL.MHA" };
  // A MetaImage header keeps its voxels in a second file. The name given by the user has to stay
  // as it is, and the data file beside it takes the same base name with the library's own
  // extension in lower case.
  QTest::newRow("MetaImage header and data") << "VOL.MHD" << QStringList{ "VOL.MHD", "VOL.zraw" };
  QTest::newRow("NIfTI") << "VOL.NII" << QStringList{ "VOL.NII" };
  QTest::newRow("compressed NIfTI") << "VOL.NII.GZ" << QStringList{ "VOL.NII.GZ" };
  QTest::newRow("NRRD") << "VOL.NRRD" << QStringList{ "VOL.NRRD" };
  QTest::newRow("VTK image") << "VOL.VTK" << QStringList{ "VOL.VTK" };
  QTest::newRow("mixed case MetaImage") << "Vol.Mha" << QStringList{ "Vol.Mha" };
  // The NIfTI library takes no mixed-case extension: refused, nothing written.
  QTest::newRow("mixed case NIfTI") << "VOL.nii.GZ" << QStringList();
  QTest::newRow("STL model") << "MESH.STL" << QStringList{ "MESH.STL" };
  QTest::newRow("PLY model") << "MESH.PLY" << QStringList{ "MESH.PLY" };
  QTest::newRow("OBJ model") << "MESH.OBJ" << QStringList{ "MESH.OBJ" };
  QTest::newRow("VTK model") << "MESH.VTK" << QStringList{ "MESH.VTK" };
}

/// Files named with extensions in upper case (a file system of upper-case
/// names) are written under the name as given and read back.
void vtkKSDLCoreStorageTest::upperCaseExtensions()
{
  // Each row works in a new folder of its own, because the complete list of files in it is
  // compared at the end.
  QFETCH(QString, fileName);
  QFETCH(QStringList, files);
  QTemporaryDir folder(this->Folder.path() + "/upper-XXXXXX");
  const std::string file = (folder.path() + "/" + fileName).toStdString();
  // The names of the model rows begin with MESH, which is how the two kinds are told apart; .VTK
  // occurs in both, so the extension could not do it.
  const bool model = fileName.startsWith("MESH");
  // Recognised as the format of the extension in lower case.
  const QString extension = fileName.mid(fileName.indexOf('.')).toLower();
  // The model branch writes with one storage node and reads with another, so the extension has to
  // be recognised twice, starting from the file name alone.
  if (model)
  {
    vtkNew<vtkPolyData> tetrahedron;
    vtkNew<vtkPoints> corners;
    corners->InsertNextPoint(0, 0, 0);
    corners->InsertNextPoint(1, 0, 0);
    corners->InsertNextPoint(0, 1, 0);
    corners->InsertNextPoint(0, 0, 1);
    vtkNew<vtkCellArray> faces;
    const vtkIdType ids[4][3] = { { 0, 1, 2 }, { 0, 1, 3 }, { 0, 2, 3 }, { 1, 2, 3 } };
    for (const auto& face : ids)
    {
      faces->InsertNextCell(3, face);
    }
    tetrahedron->SetPoints(corners);
    tetrahedron->SetPolys(faces);
    vtkNew<vtkKSDLModelNode> node;
    node->SetAndObservePolyData(tetrahedron);
    vtkNew<vtkKSDLModelStorageNode> storage;
    // The answer is in lower case although the name is not, since this is the form in which the
    // formats are listed. The file name itself is not changed by the question.
    QCOMPARE(QString::fromStdString(storage->GetSupportedFileExtension(file.c_str(), true, true)), extension);
    storage->SetFileName(file.c_str());
    QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
    vtkNew<vtkKSDLModelNode> read;
    vtkNew<vtkKSDLModelStorageNode> reader;
    reader->SetFileName(file.c_str());
    QVERIFY2(reader->ReadData(read), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
    QCOMPARE(read->GetPolyData()->GetNumberOfPolys(), vtkIdType(4));
  }
  else
  {
    vtkNew<vtkImageData> image;
    image->SetDimensions(4, 5, 6);
    image->AllocateScalars(VTK_SHORT, 1);
    // 4 x 5 x 6 makes 120 voxels, and each holds its own index. One voxel at the far corner is
    // then enough to check the order of the axes.
    for (vtkIdType i = 0; i < 120; ++i)
    {
      image->GetPointData()->GetScalars()->SetTuple1(i, double(i));
    }
    vtkNew<vtkKSDLScalarVolumeNode> volume;
    volume->SetAndObserveImageData(image);
    vtkSmartPointer<vtkKSDLStorageNode> storage;
    // The NRRD row is written by the NRRD storage node and the others by the archetype one.
    // Reading below goes through the archetype node in any case.
    if (fileName.endsWith(".NRRD"))
    {
      storage = vtkSmartPointer<vtkKSDLNRRDStorageNode>::New();
    }
    else
    {
      storage = vtkSmartPointer<vtkKSDLVolumeArchetypeStorageNode>::New();
    }
    QCOMPARE(QString::fromStdString(storage->GetSupportedFileExtension(file.c_str(), true, true)), extension);
    storage->SetFileName(file.c_str());
    // An empty list of files marks the row where the write has to be refused.
    if (files.isEmpty())
    {
      QVERIFY(!storage->WriteData(volume));
      QVERIFY2(QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString()).contains("VOL.nii.GZ"),
        storage->GetUserMessages()->GetAllMessagesAsString().c_str());
      // The folder is listed with hidden files and subfolders, so that a work file left by the
      // refused write would be found.
      QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList());
      return;
    }
    QVERIFY2(storage->WriteData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
    vtkNew<vtkKSDLScalarVolumeNode> read;
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> reader;
    reader->SetFileName(file.c_str());
    // The name is to be taken as one file and not as the first of a series of slices.
    reader->SetSingleFile(1);
    QVERIFY2(reader->ReadData(read), reader->GetUserMessages()->GetAllMessagesAsString().c_str());
    QVERIFY(read->GetImageData());
    // The last voxel has the index 3 + 4 * (4 + 5 * 5) = 119, which is also its value.
    QCOMPARE(read->GetImageData()->GetScalarComponentAsDouble(3, 4, 5, 0), 119.0);
  }
  // The written files must have exactly the names of the row, with the case of the letters as
  // given and nothing beside them.
  QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), files);
  if (fileName.endsWith(".GZ"))
  {
    // Compressed, as the name says.
    std::ifstream in(file, std::ios::binary);
    // A gzip stream begins with these two bytes. They are compared as unsigned, because plain char
    // may be signed and 0x8b would then be negative.
    char magic[2] = { 0, 0 };
    in.read(magic, 2);
    QCOMPARE(static_cast<unsigned char>(magic[0]), static_cast<unsigned char>(0x1f));
    QCOMPARE(static_cast<unsigned char>(magic[1]), static_cast<unsigned char>(0x8b));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::objContinuationsAndColors_data()
{
  QTest::addColumn<QByteArray>("content");
  // Points and polygons of the model read; -1 when the file is refused.
  QTest::addColumn<int>("points");
  // The number of faces after reading. It shows whether continued lines were joined into one face
  // instead of being dropped or split.
  QTest::addColumn<int>("polygons");
  // The point colours, flattened (empty: none), or a part of the refusal.
  QTest::addColumn<QList<int>>("colors");
  // Part of the expected message for the files that have to be refused, and empty for those that
  // read.
  QTest::addColumn<QString>("refusal");
  const QByteArray four = "# SPACE=RAS\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n";
  QTest::newRow("face over two lines") << QByteArray(four + "f 1 2 \\\n 3\nf 1 3 4\n") << 4 << 2 << QList<int>()
                                       << QString();
  // A backslash at the end of a line must also separate: the text joins to the face 1 2 3 4. If
  // the lines were joined without a blank, the face would name vertex 23, which does not exist,
  // and the file would be refused.
  QTest::newRow("face over three lines, no blank before the backslash")
    << QByteArray(four + "f 1 2\\\n3\\\n 4\nf 1 3 4\n") << 4 << 2 << QList<int>() << QString();
  // Lines that end in a carriage return and a line feed, with blanks behind the backslash, as
  // editors on other systems leave them. The continuation has to be found although the backslash
  // is not the last character.
  QTest::newRow("carriage returns and blanks after the backslash")
    << QByteArray("v 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nf 1 2 \\  \r\n 3\r\n") << 3 << 1 << QList<int>() << QString();
  // The second vertex is spread over two lines. A reader that stopped at the end of the line would
  // take two coordinates, which is why the test looks at its third one.
  QTest::newRow("vertex over two lines") << QByteArray("# SPACE=RAS\nv 0 0 0\nv 5 6 \\\n 7\nv 0 1 0\nf 1 2 3\n") << 3
                                         << 1 << QList<int>() << QString();
  // If the comment went on to the next line, it would swallow the first vertex; two would be left,
  // and the face would name one that does not exist.
  QTest::newRow("a comment ending in a backslash does not go on")
    << QByteArray("# made in C:\\models\\\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n") << 3 << 1 << QList<int>()
    << QString();
  // No colour value is above 1, so the values are fractions and are scaled by 255. A half becomes
  // 127.5 and is rounded to 128.
  QTest::newRow("colours from 0 to 1") << QByteArray(
                                            "# SPACE=RAS\nv 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 0.5\nf 1 2 3\n")
                                       << 3 << 1 << QList<int>{ 255, 0, 0, 0, 255, 0, 0, 0, 128 } << QString();
  // One value above 1 makes the colours of the whole file count as bytes. The 1 in the second
  // vertex then stays 1 and does not become 255.
  QTest::newRow("colours from 0 to 255")
    << QByteArray("# SPACE=RAS\nv 0 0 0 200 10 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 255\nf 1 2 3\n") << 3 << 1
    << QList<int>{ 200, 10, 0, 0, 1, 0, 0, 0, 255 } << QString();
  // A fourth colour value is an opacity. The second vertex has none and is opaque, 255, while 0.5
  // becomes 128 and 0 stays 0; the result has four components for all the points.
  QTest::newRow("colours with opacity")
    << QByteArray("# SPACE=RAS\nv 0 0 0 1 0 0 0.5\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1 0\nf 1 2 3\n") << 3 << 1
    << QList<int>{ 255, 0, 0, 128, 0, 255, 0, 255, 0, 0, 255, 0 } << QString();
  // Colours and continued lines in one file, since both change how a line is split into its
  // numbers.
  QTest::newRow("colours and a continued face")
    << QByteArray("# SPACE=RAS\nv 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nf 1 \\\n 2 3\n") << 3 << 1
    << QList<int>{ 255, 0, 0, 0, 255, 0, 0, 0, 255 } << QString();
  // Normals that differ between the faces of a vertex make the reader give
  // each face corner a point of its own: the colours follow the corners.
  QTest::newRow("colours on points split per face corner")
    << QByteArray("# SPACE=RAS\nv 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nv 0 0 1 1 1 1\nvn 0 0 1\nvn 1 0 0\n"
                  "f 1//1 2//1 3//1\nf 1//2 3//2 4//2\n")
    << 6 << 2 << QList<int>{ 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255 } << QString();
  // The second vertex has no colour. Rather than make one up, the reader takes the mesh without
  // colours and says so in a message, which the test looks for.
  QTest::newRow("colours on some vertices only: read without")
    << QByteArray("# SPACE=RAS\nv 0 0 0 1 0 0\nv 1 0 0\nv 0 1 0 0 0 1\nf 1 2 3\n") << 3 << 1 << QList<int>()
    << QString();
  // Damaged files: refused, the model left without a mesh.
  QTest::newRow("a colour missing") << QByteArray("v 0 0 0 1 0\nv 1 0 0 0 1 0\nv 0 1 0 0 0 1\nf 1 2 3\n") << -1 << -1
                                    << QList<int>() << "has 5 numbers (line 1)";
  // The bad value is in the middle of a sound vertex line, after its coordinates. The whole file
  // is refused, not just the colour.
  QTest::newRow("a colour that is not a number") << QByteArray("v 0 0 0 1 0 0\nv 1 0 0 0 x 0\nv 0 1 0 0 0 1\nf 1 2 3\n")
                                                 << -1 << -1 << QList<int>() << "not a finite number";
  QTest::newRow("continued past the end of the file")
    << QByteArray(four + "f 1 2 3\nf 1 3 \\\n") << -1 << -1 << QList<int>() << "fewer than three vertices (line 7)";
  QTest::newRow("continued face naming a missing vertex")
    << QByteArray(four + "f 1 2 \\\n 9\n") << -1 << -1 << QList<int>() << "does not exist (line 6)";
  // The comment states four vertices and the file holds three. The continued vertex must be
  // counted once, although it takes up two lines.
  QTest::newRow("cut inside its stated vertices")
    << QByteArray("# 4 vertices\nv 0 0 0 1 0 0\nv 1 0 0 0 1 0\nv 0 1 \\\n0 0 0 1\nf 1 2 3\n") << -1 << -1
    << QList<int>() << "it states 4 vertices but holds 3";
}

void vtkKSDLCoreStorageTest::objContinuationsAndColors()
{
  QFETCH(QByteArray, content);
  QFETCH(int, points);
  QFETCH(int, polygons);
  QFETCH(QList<int>, colors);
  QFETCH(QString, refusal);
  // The rows share one file name, and each overwrites the file of the row before.
  const std::string file = this->Path("continued.obj");
  WriteFile(file, content.toStdString());
  vtkNew<vtkKSDLModelNode> model;
  vtkNew<vtkKSDLModelStorageNode> storage;
  storage->SetFileName(file.c_str());
  // The readers report problems as VTK errors as well. The log is silenced for the read alone and
  // switched on again right after it, so that errors elsewhere in the test stay visible.
  vtkObject::GlobalWarningDisplayOff();
  const bool read = storage->ReadData(model) != 0;
  vtkObject::GlobalWarningDisplayOn();
  const std::string messages = storage->GetUserMessages()->GetAllMessagesAsString();
  // The rows for refused files carry -1 points. They check the message and the untouched node,
  // then return before the mesh is looked at.
  if (points < 0)
  {
    QVERIFY2(!read, messages.c_str());
    QVERIFY2(QString::fromStdString(messages).contains(refusal), messages.c_str());
    QVERIFY(!model->GetMesh());
    return;
  }
  QVERIFY2(read, messages.c_str());
  vtkPolyData* mesh = model->GetPolyData();
  QVERIFY(mesh);
  QCOMPARE(int(mesh->GetNumberOfPoints()), points);
  QCOMPARE(int(mesh->GetNumberOfPolys()), polygons);
  if (content.contains("v 5 6 \\"))
  {
    // The vertex's three coordinates, not two and a zero.
    QCOMPARE(mesh->GetPoint(1)[2], 7.0);
  }
  vtkDataArray* scalars = mesh->GetPointData()->GetScalars();
  if (colors.isEmpty())
  {
    // Without expected colours there must be no scalars whatever; an array filled with a default
    // colour would be a made-up value.
    QVERIFY2(!scalars, scalars ? scalars->GetName() : "");
    // Both sides are truth values: the message has to appear exactly in the row whose name says
    // that some vertices only have colours, and in none of the other rows without colours.
    QCOMPARE(QString::fromStdString(messages).contains("gives colours for some of its vertices only"),
      QString(QTest::currentDataTag()).contains("some vertices only"));
    return;
  }
  QVERIFY(scalars);
  QVERIFY(vtkUnsignedCharArray::SafeDownCast(scalars));
  // The number of components tells whether an opacity came along. The array has to be named to
  // match, "RGB" for three and "RGBA" for four.
  const int components = scalars->GetNumberOfComponents();
  QCOMPARE(QString(scalars->GetName()), QString(components == 4 ? "RGBA" : "RGB"));
  // The colours are laid out one point after the other, as in the rows, and compared in one step,
  // so a failure shows both lists.
  QList<int> given;
  for (vtkIdType i = 0; i < scalars->GetNumberOfTuples(); ++i)
  {
    for (int c = 0; c < components; ++c)
    {
      given << int(scalars->GetComponent(i, c));
    }
  }
  QCOMPARE(given, colors);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::modelFileWithoutMarkerIsLPS()
{
  std::string file = this->Path("plain.obj");
  // A file without any comment, as other programs write it. Nothing in it says which coordinate
  // system it uses.
  WriteFile(file, "v 1 2 3\nv 4 5 6\nv 7 8 10\nf 1 2 3\n");
  vtkNew<vtkKSDLModelNode> model;
  vtkNew<vtkKSDLModelStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY(storage->ReadData(model));
  // The reader has to report the system it assumed, because a later save or a message to the user
  // may depend on it.
  QCOMPARE(storage->GetFileCoordinateSystem(), int(vtkKSDLStorageNode::CoordinateSystemLPS));
  double* p = model->GetMesh()->GetPoint(0);
  QCOMPARE(p[0], -1.0);
  QCOMPARE(p[1], -2.0);
  QCOMPARE(p[2], 3.0);
  // Transforms apply to the points (non-linear ones too).
  vtkNew<vtkTransform> shift;
  // A shift by 1 along the first axis takes the point from x = -1 to x = 0.
  shift->Translate(1, 0, 0);
  // A vtkGeneralTransform is not a linear transform by its class, even when everything in it is
  // linear. ApplyTransform therefore has to treat it as it would treat a warp.
  vtkNew<vtkGeneralTransform> general;
  general->Concatenate(shift);
  model->ApplyTransform(general);
  QCOMPARE(model->GetMesh()->GetPoint(0)[0], 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::transformRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("h5") << "t.h5";
  QTest::newRow("tfm") << "t.tfm";
  QTest::newRow("txt") << "t.txt";
  QTest::newRow("mat") << "t.mat";
}

void vtkKSDLCoreStorageTest::transformRoundTrip()
{
  QFETCH(QString, fileName);
  vtkNew<vtkKSDLLinearTransformNode> node;
  vtkNew<vtkTransform> transform;
  // Translation, rotation about an oblique axis and unequal scaling together make a matrix that is
  // neither rigid nor symmetric, so no element can be guessed from another.
  transform->Translate(5, -7, 11);
  transform->RotateWXYZ(30, 1, 2, 3);
  transform->Scale(1.1, 0.9, 1.3);
  node->SetMatrixTransformToParent(transform->GetMatrix());
  std::string file = this->Path(fileName.toUtf8().constData());
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLLinearTransformNode> loaded;
  // The same storage node reads the file it wrote, into a second node. The comparison is on the
  // transform to parent, although the files hold its inverse, so both inversions and both changes
  // of the coordinate system are covered.
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkMatrix4x4> a, b;
  node->GetMatrixTransformToParent(a);
  loaded->GetMatrixTransformToParent(b);
  QVERIFY(SameMatrix(a, b, 1e-9));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::transformFileConvention()
{
  // An ITK file holds the resampling transform (from parent) in LPS: a
  // translation of (10, 20, 30) in LPS moves the node to its parent by
  // (10, 20, -30) in RAS.
  std::string file = this->Path("itk.tfm");
  // The file is written out by hand, since a round trip cannot tell whether the convention is the
  // right one: a writer and a reader that are wrong in the same way cancel each other. The 12
  // parameters are the matrix by rows and then the translation.
  WriteFile(file, "#Insight Transform File V1.0\n#Transform 0\nTransform: AffineTransform_double_3_3\n"
                  "Parameters: 1 0 0 0 1 0 0 0 1 10 20 30\nFixedParameters: 0 0 0\n");
  vtkNew<vtkKSDLLinearTransformNode> node;
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->ReadData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkMatrix4x4> toParent;
  node->GetMatrixTransformToParent(toParent);
  // Turned to RAS, the file's translation is (-10, -20, 30) from parent, and its inverse is (10,
  // 20, -30) to parent.
  QCOMPARE(toParent->GetElement(0, 3), 10.0);
  QCOMPARE(toParent->GetElement(1, 3), 20.0);
  QCOMPARE(toParent->GetElement(2, 3), -30.0);
  // A composite of two linear parts reads as their product.
  std::string composite = this->Path("composite.tfm");
  // The first part scales by 2 and the second moves by 1. The two do not commute, so the order in
  // which the reader joins them can be seen in the result.
  WriteFile(composite, "#Insight Transform File V1.0\n#Transform 0\nTransform: CompositeTransform_double_3_3\n"
                       "#Transform 1\nTransform: AffineTransform_double_3_3\n"
                       "Parameters: 2 0 0 0 2 0 0 0 2 0 0 0\nFixedParameters: 0 0 0\n"
                       "#Transform 2\nTransform: AffineTransform_double_3_3\n"
                       "Parameters: 1 0 0 0 1 0 0 0 1 1 0 0\nFixedParameters: 0 0 0\n");
  storage->SetFileName(composite.c_str());
  QVERIFY2(storage->ReadData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkMatrix4x4> fromParent;
  node->GetMatrixTransformFromParent(fromParent);
  // The last part applies first: x -> 2 (x + 1) in LPS, so in RAS x -> 2x - 2.
  QCOMPARE(fromParent->GetElement(0, 0), 2.0);
  // In the other order the result would be 2x - 1, so the value -2 shows that the shift came
  // before the scaling.
  QCOMPARE(fromParent->GetElement(0, 3), -2.0);
}

//----------------------------------------------------------------------------
namespace
{
// Declared here because the rows of the next test need it, while its definition stands further
// down with the helpers for hostile files. Both blocks belong to the same unnamed namespace of
// this file.
QByteArray MatlabMatrix(const char* name, const std::vector<double>& values);
} // namespace

void vtkKSDLCoreStorageTest::matrixOffsetTransformFile_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  // Empty when the file reads; else a part of the reason it is refused.
  QTest::addColumn<QString>("refusal");
  // The two lines that begin a text transform file; each row adds its transform after them.
  const QByteArray tfm = "#Insight Transform File V1.0\n#Transform 0\n";
  // The parameters scale the first axis by 2 and move by (10, 20, 30). The same numbers are used
  // in the three readable rows, so one set of checks serves them all.
  QTest::newRow("text, double") << "offset.tfm"
                                << QByteArray(tfm + "Transform: MatrixOffsetTransformBase_double_3_3\n"
                                                    "Parameters: 2 0 0 0 1 0 0 0 1 10 20 30\nFixedParameters: 0 0 0\n")
                                << QString();
  // The class name ends in "float" here. The precision in the name must not keep the file from
  // being read.
  QTest::newRow("text, float") << "offset.txt"
                               << QByteArray(tfm + "Transform: MatrixOffsetTransformBase_float_3_3\n"
                                                   "Parameters: 2 0 0 0 1 0 0 0 1 10 20 30\nFixedParameters: 0 0 0\n")
                               << QString();
  // The same transform in the binary form: one matrix that is named after the transform class and
  // one named "fixed".
  QTest::newRow("MATLAB") << "offset.mat"
                          << QByteArray(MatlabMatrix("MatrixOffsetTransformBase_double_3_3",
                                          { 2, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30 }) +
                                        MatlabMatrix("fixed", { 0, 0, 0 }))
                          << QString();
  // Twelve numbers are needed, nine for the matrix and three for the translation. With one
  // missing, the numbers that are there could still fill a transform, so the count itself has to
  // be checked.
  QTest::newRow("a parameter missing") << "offset.tfm"
                                       << QByteArray(tfm +
                                                     "Transform: MatrixOffsetTransformBase_double_3_3\n"
                                                     "Parameters: 2 0 0 0 1 0 0 0 1 10 20\nFixedParameters: 0 0 0\n")
                                       << "has 11 parameters instead of 12";
  QTest::newRow("a parameter too many") << "offset.tfm"
                                        << QByteArray(
                                             tfm +
                                             "Transform: MatrixOffsetTransformBase_double_3_3\n"
                                             "Parameters: 2 0 0 0 1 0 0 0 1 10 20 30 40\nFixedParameters: 0 0 0\n")
                                        << "has 13 parameters instead of 12";
  // The parameters are complete but the centre is not stated. Assuming zero would put the
  // transform in another place without telling anyone.
  QTest::newRow("no fixed parameters")
    << "offset.tfm"
    << QByteArray(tfm + "Transform: MatrixOffsetTransformBase_double_3_3\nParameters: 2 0 0 0 1 0 0 0 1 10 20 30\n")
    << "has no FixedParameters line";
  // The cut also removed the line with the fixed parameters, and this is what the message names,
  // rather than the short list of parameters.
  QTest::newRow("cut short in its parameters")
    << "offset.tfm" << QByteArray(tfm + "Transform: MatrixOffsetTransformBase_double_3_3\nParameters: 2 0 0 0 1")
    << "has no FixedParameters line";
}

void vtkKSDLCoreStorageTest::matrixOffsetTransformFile()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, refusal);
  const std::string file = this->Path(qPrintable(fileName));
  {
    // The block closes the stream before the file is read, so the content is completely on the
    // disk.
    std::ofstream out(file, std::ios::binary);
    out.write(content.constData(), content.size());
  }
  vtkNew<vtkKSDLLinearTransformNode> node;
  vtkNew<vtkMatrix4x4> before;
  // A shift of 7 along the second axis marks the node. Had the node started as the identity, a
  // reset by the failed read would look the same as an untouched node.
  before->SetElement(1, 3, 7.0);
  node->SetMatrixTransformToParent(before);
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  const bool read = storage->ReadData(node) != 0;
  const std::string messages = storage->GetUserMessages()->GetAllMessagesAsString();
  vtkNew<vtkMatrix4x4> toParent;
  node->GetMatrixTransformToParent(toParent);
  if (!refusal.isEmpty())
  {
    QVERIFY2(!read, messages.c_str());
    QVERIFY2(QString::fromStdString(messages).contains(refusal), messages.c_str());
    // The node keeps what it had.
    for (int r = 0; r < 4; ++r)
    {
      for (int c = 0; c < 4; ++c)
      {
        // Compared exactly: the node has to hold the very same numbers, not similar ones that were
        // computed again.
        QCOMPARE(toParent->GetElement(r, c), before->GetElement(r, c));
      }
    }
    return;
  }
  QVERIFY2(read, messages.c_str());
  // The file maps (x, y, z) to (2x + 10, y + 20, z + 30) in LPS: the node's
  // transform to parent is its inverse, in RAS.
  vtkNew<vtkMatrix4x4> fromParent;
  // The checks use the direction the file describes. Its first coordinate goes to 2x + 10 in LPS,
  // and with both signs changed this is 2x - 10 in RAS; the third coordinate has the same sign in
  // both systems, so 30 stays.
  node->GetMatrixTransformFromParent(fromParent);
  QCOMPARE(fromParent->GetElement(0, 0), 2.0);
  QCOMPARE(fromParent->GetElement(1, 1), 1.0);
  QCOMPARE(fromParent->GetElement(0, 3), -10.0);
  QCOMPARE(fromParent->GetElement(1, 3), -20.0);
  QCOMPARE(fromParent->GetElement(2, 3), 30.0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::editedTransformIsSavedAgain_data()
{
  QTest::addColumn<bool>("linearNode");
  QTest::newRow("linear transform node") << true;
  QTest::newRow("transform node") << false;
}

void vtkKSDLCoreStorageTest::editedTransformIsSavedAgain()
{
  // A transform read from (or written to) its file and then edited is
  // modified since read, so that saving the data writes it again; a
  // transform node of the base class (as "Create new transform" makes) has
  // a storage node too.
  QFETCH(bool, linearNode);
  // Makes a node of the row's class. It is called twice, so the node that is saved and the one
  // that is loaded are of the same class.
  auto make = [linearNode]() -> vtkSmartPointer<vtkKSDLTransformNode> {
    if (linearNode)
    {
      return vtkSmartPointer<vtkKSDLLinearTransformNode>::New();
    }
    return vtkSmartPointer<vtkKSDLTransformNode>::New();
  };
  vtkNew<vtkKSDLScene> scene;
  // The scene holds the reference, so the plain pointer is valid while the scene exists. The
  // temporary smart pointer is gone after this line.
  vtkKSDLTransformNode* node = vtkKSDLTransformNode::SafeDownCast(scene->AddNode(make()));
  QVERIFY(node->AddDefaultStorageNode());
  vtkKSDLStorageNode* storage = node->GetStorageNode();
  QVERIFY(storage && storage->IsA("vtkKSDLTransformStorageNode"));
  std::string file = this->Path(linearNode ? "edited-linear.h5" : "edited-plain.h5");
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // Writing has to clear the mark, so that the edit which follows is the one thing that can set it
  // again.
  QVERIFY(!node->GetModifiedSinceRead());

  vtkNew<vtkTransform> edit;
  edit->Translate(10, 5, 0);
  edit->RotateZ(30);
  node->SetMatrixTransformToParent(edit->GetMatrix());
  // This is the point of the test: a change of the matrix alone, with no change of the node's
  // other properties, must count as a change of the data.
  QVERIFY(node->GetModifiedSinceRead());
  QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QVERIFY(!node->GetModifiedSinceRead());

  vtkSmartPointer<vtkKSDLTransformNode> loaded = make();
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkMatrix4x4> expected, read;
  node->GetMatrixTransformToParent(expected);
  loaded->GetMatrixTransformToParent(read);
  // Comparing the values shows that the second write replaced the file. A save that was skipped
  // would leave the identity written first.
  QVERIFY(SameMatrix(expected, read, 1e-9));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::bsplineTransformFile_data()
{
  QTest::addColumn<QVector<double>>("direction");
  QTest::addColumn<QString>("transformClass");
  QTest::addColumn<QString>("writtenName");
  // A grid that is aligned with the axes and one turned by a quarter. The turned one tells apart a
  // reader that uses the rows of the direction matrix from one that uses its columns.
  const QVector<double> identity{ 1, 0, 0, 0, 1, 0, 0, 0, 1 };
  const QVector<double> turned{ 0, -1, 0, 1, 0, 0, 0, 0, 1 }; // 90 degrees about the LPS z axis
  QTest::newRow("axis-aligned, h5") << identity << "BSplineTransform_double_3_3"
                                    << "spline.h5";
  QTest::newRow("turned grid, tfm") << turned << "BSplineTransform_double_3_3"
                                    << "spline.tfm";
  // The older class name describes the same spline. It must read like the current one, and its
  // written copy is checked by comparing how points move.
  QTest::newRow("older class, h5") << turned << "BSplineDeformableTransform_double_3_3"
                                   << "spline.h5";
}

void vtkKSDLCoreStorageTest::bsplineTransformFile()
{
  // A registration's B-spline result reads into a B-spline transform node
  // that moves points as the file's spline does (LPS file, RAS scene), is the
  // identity where the grid does not support the spline, inverts, and
  // writes back to a file that reads the same.
  QFETCH(QVector<double>, direction);
  QFETCH(QString, transformClass);
  QFETCH(QString, writtenName);
  const std::string file = this->Path("registration.tfm");
  // The file comes from BSplineFileText, whose single coefficient allows the expected motion to be
  // computed with CubicBSpline, without the toolkit that is being tested.
  WriteFile(file, BSplineFileText(direction.constData(), transformClass.toStdString()));
  vtkNew<vtkKSDLBSplineTransformNode> node;
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->ReadData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // A spline that was read as its linear part would pass several of the checks on single points,
  // so the node is asked for its kind first.
  QVERIFY(!node->IsLinear());
  vtkAbstractTransform* fromParent = node->GetTransformFromParent();
  QVERIFY(fromParent);

  // Points given by their position u among the control points.
  struct Sample
  {
    double u[3];
    bool supported;
  };
  // With five control points and a spline that needs one before and two after a point, positions
  // from 1 to 3 are covered. At 3.4 the formula alone would still give a weight of 0.6^3 / 6 =
  // 0.036 for that axis, but there the transform has to be the identity.
  const Sample samples[] = { { { 2.0, 2.0, 2.0 }, true }, { { 2.5, 1.75, 2.3 }, true }, { { 1.2, 2.9, 2.6 }, true },
    { { 2.0, 3.4, 2.0 }, false }, { { 0.5, 2.0, 2.0 }, false }, { { 2.0, 2.0, 3.5 }, false } };
  for (const Sample& sample : samples)
  {
    double lps[3];
    double weight = 1.0;
    // Goes through the three rows of the direction matrix to place the sample. For the aligned
    // grid and u = 2 a coordinate is -2 + 1.5 * 2 = 1.
    for (int row = 0; row < 3; ++row)
    {
      lps[row] = -2.0;
      for (int axis = 0; axis < 3; ++axis)
      {
        lps[row] += direction[3 * row + axis] * 1.5 * sample.u[axis];
      }
      // The weight of the single control point is a product over the three axes of the grid. At
      // the control point itself it is (2/3)^3 = 8/27, about 0.296, so the coefficient is not
      // reached in full even there.
      weight *= CubicBSpline(sample.u[row] - 2.0);
    }
    // The scene works in RAS and the file in LPS, so the point changes the sign of its first two
    // coordinates, and so does the displacement (1, 2, 3) on the next line.
    const double ras[3] = { -lps[0], -lps[1], lps[2] };
    const double expected[3] = { ras[0] - (sample.supported ? weight : 0.0),
      ras[1] - (sample.supported ? 2.0 * weight : 0.0), ras[2] + (sample.supported ? 3.0 * weight : 0.0) };
    double moved[3];
    // The transform from parent is the one the file describes, so it can be compared with the
    // formula directly and to 1e-9.
    fromParent->TransformPoint(ras, moved);
    for (int k = 0; k < 3; ++k)
    {
      QVERIFY2(std::fabs(moved[k] - expected[k]) < 1e-9, qPrintable(QString("u (%1, %2, %3) axis %4: %5, expected %6")
                                                                      .arg(sample.u[0])
                                                                      .arg(sample.u[1])
                                                                      .arg(sample.u[2])
                                                                      .arg(k)
                                                                      .arg(moved[k])
                                                                      .arg(expected[k])));
    }
    // Moving the result back must lead to the starting point. The inverse of a spline has no
    // closed form and is found step by step, hence the wider tolerance of 1e-3.
    double back[3];
    node->GetTransformToParent()->TransformPoint(moved, back);
    for (int k = 0; k < 3; ++k)
    {
      QVERIFY2(std::fabs(back[k] - ras[k]) < 1e-3,
        qPrintable(QString("inverse, axis %1: %2 vs %3").arg(k).arg(back[k]).arg(ras[k])));
    }
  }

  // Written and read back: the same motion everywhere.
  const std::string written = this->Path(writtenName.toUtf8().constData());
  // The name decides the format, so the rows go through the HDF5 writer and the text writer.
  storage->SetFileName(written.c_str());
  QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLBSplineTransformNode> loaded;
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The samples run along a slanted plane and reach past the border of the grid, so both the
  // curved part and the identity around it are compared.
  for (double x = -6.0; x <= 6.0; x += 1.3)
  {
    for (double z = -3.0; z <= 6.0; z += 1.7)
    {
      const double p[3] = { x, 0.7 * x - 1.0, z };
      double a[3], b[3];
      // The two transforms are compared with each other here, not with the formula, which was
      // checked above for the first of them.
      fromParent->TransformPoint(p, a);
      loaded->GetTransformFromParent()->TransformPoint(p, b);
      for (int k = 0; k < 3; ++k)
      {
        QVERIFY2(std::fabs(a[k] - b[k]) < 1e-9, qPrintable(QString("%1 vs %2").arg(a[k]).arg(b[k])));
      }
    }
  }

  // A composite of a translation and the spline: the spline applies first,
  // then the translation of (1, 0, 0) LPS; it is written back as a composite.
  std::string text = BSplineFileText(direction.constData(), transformClass.toStdString());
  // The line "#Transform 0" has 13 characters with its line end. It is replaced by a composite
  // head and an affine part, after which the spline follows as transform 2 with its text
  // unchanged.
  text.replace(text.find("#Transform 0\n"), 13,
    "#Transform 0\nTransform: CompositeTransform_double_3_3\n#Transform 1\nTransform: AffineTransform_double_3_3\n"
    "Parameters: 1 0 0 0 1 0 0 0 1 1 0 0\nFixedParameters: 0 0 0\n#Transform 2\n");
  const std::string compositeFile = this->Path("composite-spline.tfm");
  WriteFile(compositeFile, text);
  // A node of the base class, since neither a linear nor a B-spline node can hold a chain of
  // different transforms.
  vtkNew<vtkKSDLTransformNode> general;
  storage->SetFileName(compositeFile.c_str());
  QVERIFY2(storage->ReadData(general), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  const double p[3] = { 0.3, -0.4, 1.0 };
  double splineOnly[3], both[3];
  fromParent->TransformPoint(p, splineOnly);
  general->GetTransformFromParent()->TransformPoint(p, both);
  // The translation of 1 in LPS is -1 in RAS. It is added after the spline, so the difference
  // between the two results is the same shift at any point; in the other order the spline would be
  // evaluated somewhere else.
  QVERIFY(std::fabs(both[0] - (splineOnly[0] - 1.0)) < 1e-9);
  QVERIFY(std::fabs(both[1] - splineOnly[1]) < 1e-9 && std::fabs(both[2] - splineOnly[2]) < 1e-9);
  const std::string compositeWritten = this->Path(("composite-" + writtenName.toStdString()).c_str());
  storage->SetFileName(compositeWritten.c_str());
  QVERIFY2(storage->WriteData(general), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // Read into another node of the base class. The composite must still consist of both parts,
  // which the comparison of one moved point shows.
  vtkNew<vtkKSDLTransformNode> generalLoaded;
  QVERIFY2(storage->ReadData(generalLoaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  double again[3];
  generalLoaded->GetTransformFromParent()->TransformPoint(p, again);
  for (int k = 0; k < 3; ++k)
  {
    QVERIFY(std::fabs(again[k] - both[k]) < 1e-9);
  }
}

void vtkKSDLCoreStorageTest::bsplineTransformErrors()
{
  const double identity[9] = { 1, 0, 0, 0, 1, 0, 0, 0, 1 };
  vtkNew<vtkKSDLTransformStorageNode> storage;
  // A grid of 3 control points along an axis cannot hold a cubic spline:
  // refused with its reason, the node keeps its transform.
  std::string text = BSplineFileText(identity);
  std::string small = "#Insight Transform File V1.0\n#Transform 0\nTransform: BSplineTransform_double_3_3\nParameters:";
  // 3 x 3 x 3 control points with 3 coefficients each are 81 zeros. The count fits the grid, so
  // the size of the grid is the one thing wrong with this file.
  for (int i = 0; i < 3 * 3 * 3 * 3; ++i)
  {
    small += " 0";
  }
  small += "\nFixedParameters: 3 3 3 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1\n";
  const std::string smallFile = this->Path("small-spline.tfm");
  WriteFile(smallFile, small);
  vtkNew<vtkKSDLBSplineTransformNode> node;
  vtkNew<vtkTransform> shift;
  // The node begins with a shift of 4. The check below looks for it after the refused read.
  shift->Translate(4.0, 0.0, 0.0);
  node->SetAndObserveTransformToParent(shift);
  storage->SetFileName(smallFile.c_str());
  QVERIFY(!storage->ReadData(node));
  QVERIFY2(storage->GetUserMessages()->GetAllMessagesAsString().find("fewer than 4 control points") !=
             std::string::npos,
    storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  double origin[3] = { 0, 0, 0 }, moved[3];
  node->GetTransformToParent()->TransformPoint(origin, moved);
  // The origin is still moved by 4, so the refused file has replaced nothing.
  QCOMPARE(moved[0], 4.0);
  // A linear node refuses a spline; a grid node too, naming the right node.
  const std::string file = this->Path("spline-for-linear.tfm");
  // This file is sound; it is refused because of the nodes it is read into.
  WriteFile(file, text);
  storage->SetFileName(file.c_str());
  vtkNew<vtkKSDLLinearTransformNode> linear;
  QVERIFY(!storage->ReadData(linear));
  vtkNew<vtkKSDLGridTransformNode> grid;
  QVERIFY(!storage->ReadData(grid));
  // The message has to name the kind of transform in the file, so that the user knows which node
  // can take it.
  QVERIFY2(storage->GetUserMessages()->GetAllMessagesAsString().find("B-spline") != std::string::npos,
    storage->GetUserMessages()->GetAllMessagesAsString().c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::gridTransformRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("nrrd") << "field.nrrd";
  QTest::newRow("mha") << "field.mha";
  QTest::newRow("nii.gz") << "field.nii.gz";
  QTest::newRow("h5") << "field.h5";
}

void vtkKSDLCoreStorageTest::gridTransformRoundTrip()
{
  QFETCH(QString, fileName);
  vtkNew<vtkKSDLGridTransformNode> node;
  vtkNew<vtkImageData> field;
  field->SetDimensions(5, 4, 3);
  vtkNew<vtkDoubleArray> vectors;
  vectors->SetNumberOfComponents(3);
  vectors->SetNumberOfTuples(60);
  for (vtkIdType i = 0; i < 60; ++i)
  {
    // The index i counts x fastest: i % 5 is the column, (i / 5) % 4 the row and i / 20 the slice.
    // The displacement grows evenly with each of them and is zero at the first grid point, so
    // interpolated values are easy to predict.
    vectors->SetTuple3(i, 0.1 * (i % 5), -0.2 * ((i / 5) % 4), 0.05 * (i / 20));
  }
  field->GetPointData()->SetScalars(vectors);
  vtkNew<vtkMatrix4x4> gridToRAS;
  MakeObliqueIJKToRAS(gridToRAS);
  // The grid itself is oblique, so the vectors as well as their places have to be turned between
  // the coordinate systems.
  QVERIFY(node->SetDisplacementField(field, gridToRAS));
  std::string file = this->Path(fileName.toUtf8().constData());
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLGridTransformNode> loaded;
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The field must come back as a warp. A node that fell back to a matrix could still move the
  // three test points by similar amounts.
  QVERIFY(!loaded->IsLinear());
  // Same displacement at grid points and between them.
  double points[3][3] = { { gridToRAS->GetElement(0, 3), gridToRAS->GetElement(1, 3), gridToRAS->GetElement(2, 3) },
    { 14.0, -28.0, 9.0 }, { 13.0, -29.5, 8.0 } };
  // The first point lies on the grid and the other two between grid points, where the
  // interpolation has to agree as well.
  for (auto& p : points)
  {
    double a[3], b[3];
    node->GetTransformFromParent()->TransformPoint(p, a);
    loaded->GetTransformFromParent()->TransformPoint(p, b);
    for (int k = 0; k < 3; ++k)
    {
      QVERIFY2(std::fabs(a[k] - b[k]) < 1e-4, qPrintable(QString("%1 vs %2").arg(a[k]).arg(b[k])));
    }
  }
  // The first grid point is the origin of the grid, taken from the last column of its matrix.
  double p[3] = { gridToRAS->GetElement(0, 3), gridToRAS->GetElement(1, 3), gridToRAS->GetElement(2, 3) };
  double moved[3];
  loaded->GetTransformFromParent()->TransformPoint(p, moved);
  QVERIFY(std::fabs(moved[0] - p[0]) < 1e-6); // zero displacement at the first grid point
  // A linear node refuses a displacement field and keeps its matrix.
  vtkNew<vtkKSDLLinearTransformNode> linear;
  vtkNew<vtkMatrix4x4> before;
  before->SetElement(0, 3, 3.0);
  linear->SetMatrixTransformToParent(before);
  // The storage node still names the field file, so this read offers a displacement field to a
  // node that can hold a matrix alone.
  QVERIFY(!storage->ReadData(linear));
  vtkNew<vtkMatrix4x4> after;
  linear->GetMatrixTransformToParent(after);
  QCOMPARE(after->GetElement(0, 3), 3.0);

  // The field after a rotation, in one general transform: written as a
  // composite transform file that reads back moving points the same way.
  if (fileName == "field.h5")
  {
    // A turn followed by a shift is built so that it does not commute with the field; the order of
    // the parts in the written composite then matters.
    vtkNew<vtkTransform> rotation;
    rotation->RotateZ(12.0);
    rotation->Translate(1.5, 0.0, -2.0);
    vtkNew<vtkGeneralTransform> composite;
    // With post-multiplication each transform that is added acts after the ones before it: a point
    // is turned first and the field is looked up at the turned place.
    composite->PostMultiply();
    composite->Concatenate(rotation);
    composite->Concatenate(node->GetTransformFromParent());
    vtkNew<vtkKSDLTransformNode> general;
    // A general node takes the composite as a whole. Its parts have to be recognised by the
    // writer, as HDF5 files hold them one by one.
    general->SetAndObserveTransformFromParent(composite);
    const std::string compositeFile = this->Path("composite-field.h5");
    storage->SetFileName(compositeFile.c_str());
    QVERIFY2(storage->WriteData(general), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
    vtkNew<vtkKSDLTransformNode> back;
    QVERIFY2(storage->ReadData(back), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
    for (auto& q : points)
    {
      double a[3], b[3];
      composite->TransformPoint(q, a);
      back->GetTransformFromParent()->TransformPoint(q, b);
      for (int k = 0; k < 3; ++k)
      {
        QVERIFY2(std::fabs(a[k] - b[k]) < 1e-4, qPrintable(QString("composite: %1 vs %2").arg(a[k]).arg(b[k])));
      }
    }
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::tableGrowsKeepingValues()
{
  // Rows and padded columns are added behind the values already there.
  vtkNew<vtkKSDLTableNode> node;
  vtkNew<vtkDoubleArray> sizes;
  sizes->SetName("Size");
  vtkNew<vtkStringArray> names;
  names->SetName("Name");
  // Three rows with values that tell their row, 1.5, 2.5, 3.5 and n0, n1, n2, so a value that has
  // moved can be recognised.
  for (int i = 0; i < 3; ++i)
  {
    sizes->InsertNextValue(1.5 + i);
    names->InsertNextValue("n" + std::to_string(i));
  }
  node->AddColumn(sizes);
  node->AddColumn(names);
  // The result is the index of the new row. With rows 0 to 2 present it is 3.
  QCOMPARE(node->AddEmptyRow(), 3);
  QCOMPARE(node->GetNumberOfRows(), 4);
  vtkNew<vtkIntArray> counts;
  counts->SetName("Count");
  // The new column has one value while the table has four rows. The column must be lengthened to
  // fit, not the table shortened.
  counts->InsertNextValue(7);
  QVERIFY(node->AddColumn(counts));
  for (int i = 0; i < 3; ++i)
  {
    QCOMPARE(node->GetTable()->GetValue(i, 0).ToDouble(), 1.5 + i);
    QCOMPARE(node->GetCellText(i, 1), "n" + std::to_string(i));
  }
  // A numeric cell in an added row holds 0. The column that was lengthened shows the same in its
  // last row, while its first value, 7, stays at the top.
  QCOMPARE(node->GetTable()->GetValue(3, 0).ToDouble(), 0.0);
  QCOMPARE(node->GetTable()->GetValue(0, 2).ToInt(), 7);
  QCOMPARE(node->GetTable()->GetValue(3, 2).ToInt(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::tableRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<bool>("withSchema");
  QTest::newRow("csv") << "table.csv" << true;
  QTest::newRow("tsv") << "table.tsv" << true;
  QTest::newRow("csv without schema") << "plain.csv" << false;
}

void vtkKSDLCoreStorageTest::tableRoundTrip()
{
  QFETCH(QString, fileName);
  QFETCH(bool, withSchema);
  vtkNew<vtkKSDLTableNode> node;
  vtkNew<vtkStringArray> names;
  names->SetName("Name, full");
  // One cell for each character that a writer has to protect: the separator of each format, quotes
  // and a line break inside a cell. The column name has a comma too, so the header line is
  // covered.
  names->InsertNextValue("plain");
  names->InsertNextValue("with, comma");
  names->InsertNextValue("with \"quotes\"");
  names->InsertNextValue("two\nlines");
  names->InsertNextValue("tab\there");
  vtkNew<vtkDoubleArray> sizes;
  sizes->SetName("Size");
  // Numbers that need many digits, a very small one and a negative one. They are compared exactly
  // below, so the text in the file must be long enough to give back the same double.
  for (double v : { 1.5, -2.25, 1e-7, 12345678.125, 0.0 })
  {
    sizes->InsertNextValue(v);
  }
  node->AddColumn(names);
  node->AddColumn(sizes);
  // Units and titles have no place in the table file itself; they are kept in the schema file
  // written beside it.
  node->SetColumnUnitLabel("Size", "mm");
  node->SetColumnTitle("Size", "Size (largest)");
  std::string file = this->Path(fileName.toUtf8().constData());
  vtkNew<vtkKSDLTableStorageNode> storage;
  storage->SetFileName(file.c_str());
  storage->SetWriteSchema(withSchema ? 1 : 0);
  QVERIFY2(storage->WriteData(node), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The schema file exists exactly when it was asked for. Leaving it out must not leave an empty
  // one behind.
  QCOMPARE(QFile::exists(QString::fromStdString(vtkKSDLTableStorageNode::GetSchemaFileNameFor(file))), withSchema);

  vtkNew<vtkKSDLTableNode> loaded;
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(loaded->GetNumberOfColumns(), 2);
  QCOMPARE(loaded->GetNumberOfRows(), 5);
  QCOMPARE(loaded->GetColumnName(0), std::string("Name, full"));
  for (int r = 0; r < 5; ++r)
  {
    QCOMPARE(loaded->GetCellText(r, 0), names->GetValue(r));
  }
  // The type is found with and without a schema: without it, the reader has to recognise the
  // column as numbers by its cells.
  QCOMPARE(loaded->GetColumnType("Size"), int(VTK_DOUBLE));
  for (int r = 0; r < 5; ++r)
  {
    QCOMPARE(loaded->GetTable()->GetValue(r, 1).ToDouble(), sizes->GetValue(r));
  }
  // Without a schema the unit is lost and the title falls back to the column's name, but the
  // values above are complete.
  QCOMPARE(loaded->GetColumnUnitLabel("Size"), std::string(withSchema ? "mm" : ""));
  QCOMPARE(loaded->GetColumnTitle("Size"), std::string(withSchema ? "Size (largest)" : "Size"));
  QCOMPARE(loaded->GetColumnProperty("Name, full", "type"), std::string("string"));

  // Unclosed quotes are refused and the table stays as it was.
  std::string bad = this->Path("bad.csv");
  // The quote is opened in the second line and not closed, so the rest of the file would belong to
  // one cell.
  WriteFile(bad, "a,b\n\"open,1\n");
  storage->SetFileName(bad.c_str());
  QVERIFY(!storage->ReadData(loaded));
  // The node still holds the five rows of the table read before. It was filled on purpose, because
  // an empty node could not show that the old data survives.
  QCOMPARE(loaded->GetNumberOfRows(), 5);
  QVERIFY(storage->GetUserMessages()->GetAllMessagesAsString().find("quoted cell") != std::string::npos);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::tableKeepsRepeatedAndEmptyColumnNames()
{
  // Every column of the file is kept, under a name of its own, and the
  // renaming is told.
  const std::string file = this->Path("repeated.csv");
  // Five columns: the name "a" occurs twice and the last two have no name. Columns are looked up
  // by name, so without new names some of them could not be reached.
  WriteFile(file, "a,b,a,,\n1,2,3,4,5\n6,7,8,9,10\n");
  vtkNew<vtkKSDLTableStorageNode> storage;
  storage->SetFileName(file.c_str());
  vtkNew<vtkKSDLTableNode> table;
  QVERIFY2(storage->ReadData(table), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QStringList names;
  for (int c = 0; c < table->GetNumberOfColumns(); ++c)
  {
    names << QString::fromStdString(table->GetColumnName(c));
  }
  // A repeated name gets a number added, and an empty one is replaced by its position counted from
  // 1.
  QCOMPARE(names, QStringList({ "a", "b", "a_1", "Column 4", "Column 5" }));
  for (int c = 0; c < 5; ++c)
  {
    // The values are numbered through the file, so each renamed column is shown to hold its own
    // cells and not those of its namesake.
    QCOMPARE(table->GetTable()->GetValue(0, c).ToInt(), c + 1);
    QCOMPARE(table->GetTable()->GetValue(1, c).ToInt(), c + 6);
  }
  const std::string messages = storage->GetUserMessages()->GetAllMessagesAsString();
  // One warning covers all the renamed columns, so a wide file cannot flood the user with
  // messages.
  QCOMPARE(storage->GetUserMessages()->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), 1);
  QVERIFY2(messages.find("column 3 \"a\" is \"a_1\"") != std::string::npos, messages.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::tableOfManyColumnsReadAndWrittenInLinearTime()
{
  // 100,000 columns of two rows: read, written with their schema and read
  // back with it in seconds (a name search per column took minutes), in a
  // child so that a slow read fails the test.
  const int columns = 100000;
  const std::string file = this->Path("wide.tsv");
  {
    std::string text;
    // The first pass writes the header and the other two the data. A cell holds ten times its
    // column plus its row, counted from 1, so the number tells where it belongs.
    for (int row = 0; row < 3; ++row)
    {
      for (int c = 0; c < columns; ++c)
      {
        text += (c ? "\t" : "") + (row == 0 ? "c" + std::to_string(c) : std::to_string(c * 10 + row));
      }
      text += "\n";
    }
    WriteFile(file, text);
  }
  // The child process has 20 seconds for reading, writing and reading again. Work that grows with
  // the square of the column count would go past that and end the child, instead of holding up the
  // whole test run.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&file, columns](std::string& report) {
      vtkNew<vtkKSDLTableStorageNode> storage;
      storage->SetFileName(file.c_str());
      vtkNew<vtkKSDLTableNode> table;
      if (!storage->ReadData(table))
      {
        report = storage->GetUserMessages()->GetAllMessagesAsString();
        return 1;
      }
      // A unit is set on one column, so that the schema has something to bring back besides the
      // names and types.
      table->SetColumnUnitLabel("c77", "mm");
      const std::string copy = file + ".copy.tsv";
      storage->SetFileName(copy.c_str());
      vtkNew<vtkKSDLTableNode> reread;
      if (!storage->WriteData(table) || !storage->ReadData(reread))
      {
        report = storage->GetUserMessages()->GetAllMessagesAsString();
        return 1;
      }
      // One value of each kind goes into the report: the number of columns, the last name, a cell
      // at the far end, a look-up by name, a unit and a type. The parent compares the whole line.
      report = std::to_string(reread->GetNumberOfColumns()) + " " + reread->GetColumnName(columns - 1) + " " +
               reread->GetCellText(1, columns - 1) + " " + std::to_string(reread->GetColumnIndex("c54321")) + " " +
               reread->GetColumnUnitLabel("c77") + " " + reread->GetColumnProperty("c99998", "type");
      return 0;
    },
    20);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QCOMPARE(result.ExitCode, 0);
  // The last cell is in the column 99999 and the second data row, so its value is 99999 * 10 + 2 =
  // 999992.
  QCOMPARE(QString::fromStdString(result.Output), QString("100000 c99999 999992 54321 mm double"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::tableSaveOnFullDiskGivesTheReason()
{
  // Files may not grow past 16 bytes (a full disk): the save fails with the
  // system's reason and the old file stays.
  const std::string file = this->Path("full.csv");
  WriteFile(file, "old\n");
  // In a child process, because the size limit applies to the entire process and would otherwise
  // stop later tests from writing.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&file](std::string& report) {
      vtkNew<vtkKSDLTableNode> table;
      vtkNew<vtkStringArray> names;
      names->SetName("Name");
      for (int i = 0; i < 100; ++i)
      {
        names->InsertNextValue("a name long enough to fill the disk");
      }
      table->AddColumn(names);
      vtkNew<vtkKSDLTableStorageNode> storage;
      storage->SetFileName(file.c_str());
      // Without the schema file the table is the only file written, so the message must be about
      // the table.
      storage->SetWriteSchema(0);
      vtkBoundedChildProcess::LimitFileSize(16);
      const int written = storage->WriteData(table);
      report = storage->GetUserMessages()->GetAllMessagesAsString();
      // The code is 0 when the write failed, as it should. The messages travel back to the parent
      // in the report.
      return written ? 1 : 0;
    },
    20);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QCOMPARE(result.ExitCode, 0);
  // The limit gives another reason than a full disk does. Asking the system for its text keeps the
  // check independent of the exact wording.
  QVERIFY2(result.Output.find(std::strerror(EFBIG)) != std::string::npos, result.Output.c_str());
  QCOMPARE(ReadFile(file), std::string("old\n"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::colorTableRoundTrip_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::newRow("ctbl") << "labels.ctbl";
  QTest::newRow("txt") << "labels.txt";
  QTest::newRow("csv") << "labels.csv";
}

void vtkKSDLCoreStorageTest::colorTableRoundTrip()
{
  QFETCH(QString, fileName);
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetNumberOfColors(8);
  // All the entries are marked as undefined first and three are defined again after they have got
  // their colours. This leaves gaps in the table, which the files have to keep as gaps.
  for (int i = 0; i < 8; ++i)
  {
    table->SetColorDefined(i, false);
  }
  table->SetColor(0, "Background", 0, 0, 0, 0);
  table->SetColor(5, "Liver", 221 / 255.0, 130 / 255.0, 101 / 255.0, 1.0);
  // The green value is 0.5 + 0.5 / 255 = 128 / 255, so it falls on a whole byte and is not decided
  // by rounding. The name holds a comma and blanks, which separate columns in these formats.
  table->SetColor(7, "left, upper lobe", 1.0, 0.5 + 0.5 / 255, 0.0, 128 / 255.0);
  for (int i : { 0, 5, 7 })
  {
    table->SetColorDefined(i, true);
  }
  std::string file = this->Path(fileName.toUtf8().constData());
  vtkNew<vtkKSDLColorTableStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(table), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  if (!fileName.endsWith(".csv"))
  {
    // The two text formats begin with a comment line that says what the file is, and its first 18
    // characters are compared. A comma-separated file begins with its column names instead.
    QVERIFY(ReadFile(file).compare(0, 18, "# Color table file") == 0);
  }
  vtkNew<vtkKSDLColorTableNode> loaded;
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // The size includes the undefined entries: the highest label is 7, so there are 8 entries, and
  // entry 3 among them is still undefined.
  QCOMPARE(loaded->GetNumberOfColors(), 8);
  QVERIFY(!loaded->GetColorDefined(3));
  QCOMPARE(std::string(loaded->GetColorName(5)), std::string("Liver"));
  QCOMPARE(std::string(loaded->GetColorName(7)), std::string("left, upper lobe"));
  double rgba[4];
  QVERIFY(loaded->GetColor(5, rgba));
  // Colours are compared as bytes, since the files store them from 0 to 255 and the fractions need
  // not be the same to the last digit.
  QCOMPARE(qRound(rgba[0] * 255), 221);
  QCOMPARE(qRound(rgba[2] * 255), 101);
  QVERIFY(loaded->GetColor(7, rgba));
  QCOMPARE(qRound(rgba[3] * 255), 128);
  QCOMPARE(loaded->GetLookupTable()->GetNumberOfTableValues(), vtkIdType(8));

  // A procedural node is written as its entries.
  vtkNew<vtkKSDLProceduralColorNode> procedural;
  // A ramp of 4 colours from hue 0 to hue 0.66. A procedural node computes its colours, so the
  // file has to hold the computed entries, and reading gives a plain colour table.
  double hue[2] = { 0, 0.66 }, saturation[2] = { 1, 1 }, value[2] = { 1, 1 }, alpha[2] = { 1, 1 };
  procedural->SetRamp(4, hue, saturation, value, alpha);
  std::string rampFile = this->Path(("ramp-" + fileName).toUtf8().constData());
  storage->SetFileName(rampFile.c_str());
  QVERIFY2(storage->WriteData(procedural), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  vtkNew<vtkKSDLColorTableNode> ramp;
  QVERIFY2(storage->ReadData(ramp), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(ramp->GetNumberOfColors(), procedural->GetNumberOfColors());
  double a[4], b[4];
  procedural->GetColor(3, a);
  ramp->GetColor(3, b);
  // The difference may be up to one step of a byte, the precision of the file.
  QVERIFY(std::fabs(a[2] - b[2]) < 1.0 / 255);

  // Refused: an index beyond the limit and a bad component; the node keeps its colors.
  std::string bad = this->Path("bad.ctbl");
  // The first line is sound and the second has an index that is far too large for a table.
  // Accepting it would mean making room for entries up to that index.
  WriteFile(bad, "0 zero 0 0 0 255\n99999999999 huge 1 2 3 255\n");
  storage->SetFileName(bad.c_str());
  QVERIFY(!storage->ReadData(loaded));
  // The colours read before are still there, although the bad file had a sound first line that
  // could have been taken over.
  QCOMPARE(loaded->GetNumberOfColors(), 8);
  // The green value 300 is outside the range of a byte. The message must give the number of the
  // line, so that the user can find it in a long file.
  WriteFile(bad, "1 one 0 300 0 255\n");
  QVERIFY(!storage->ReadData(loaded));
  QVERIFY(storage->GetUserMessages()->GetAllMessagesAsString().find("Line 1") != std::string::npos);
  QCOMPARE(loaded->GetNumberOfColors(), 8);
}

//----------------------------------------------------------------------------
namespace
{
// Seven parts separated by bars: a context, a category, a type, a type modifier, then the context
// of the region, the region and its modifier. A part written as "::" is a code whose three fields
// are empty, so it stands for none.
const char EntryTerminology[] = "General list|85756007:SCT:Tissue|272673000:SCT:Bone|::|Regions|39607008:SCT:Lung|"
                                "7771000:SCT:Left";

/// A scene holding \a node written as text and read into a new scene.
vtkSmartPointer<vtkKSDLScene> SceneRoundTrip(vtkKSDLNode* node)
{
  // The scene is local and goes at the end of the function; the node lives on because the caller
  // holds a reference of its own.
  vtkNew<vtkKSDLScene> scene;
  scene->AddNode(node);
  std::string text;
  // The scene is written to a string, not to a file, so what is tested is the scene text alone,
  // without storage nodes.
  scene->WriteToKSDL(text);
  vtkSmartPointer<vtkKSDLScene> read = vtkSmartPointer<vtkKSDLScene>::New();
  read->SetSceneXMLString(text);
  // Makes the scene load from the text given above instead of from a file. It has to be set before
  // Connect, which does the reading.
  read->SetLoadFromXMLString(1);
  read->Connect();
  return read;
}
} // namespace

void vtkKSDLCoreStorageTest::colorEntryTerminologyText_data()
{
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("full") << EntryTerminology << true;
  QTest::newRow("no region") << "General list|85756007:SCT:Tissue|272673000:SCT:Bone|::||::|::" << true;
  // The bars, colons and commas that belong to a name are written as percent codes, so that they
  // do not split the text. The text has to come out again in exactly this form.
  QTest::newRow("names with separators") << "A%7CB%3A|85756007:SCT:Tissue|272673000:SCT:Bone|::|R%2C1|::|::" << true;
  QTest::newRow("too few parts") << "General list|85756007:SCT:Tissue" << false;
  // One part too many. Ignoring it would hide that the text was put together wrongly.
  QTest::newRow("too many parts") << (QString(EntryTerminology) + "|::") << false;
  // The category has a code but neither a scheme nor a meaning. A code says nothing without the
  // scheme that it belongs to.
  QTest::newRow("code without scheme") << "General list|85756007|272673000:SCT:Bone|::||::|::" << false;
}

void vtkKSDLCoreStorageTest::colorEntryTerminologyText()
{
  QFETCH(QString, text);
  QFETCH(bool, accepted);
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetTypeToUser();
  table->SetNumberOfColors(3);
  table->SetColor(1, "bone", 0.9, 0.8, 0.6, 1.0);
  // An entry without terminology gives an empty text, not a row of empty separators.
  QCOMPARE(table->GetTerminologyAsString(1), std::string());
  // What an entry held before stays when a text is refused.
  QVERIFY(table->SetTerminologyFromString(1, EntryTerminology));
  // The sound entry comes first and is read back. It is what a refused text has to leave standing.
  const std::string before = table->GetTerminologyAsString(1);
  QCOMPARE(before, std::string(EntryTerminology));
  QCOMPARE(table->GetTerminologyContextName(1), std::string("General list"));
  QCOMPARE(table->GetRegionContextName(1), std::string("Regions"));
  QCOMPARE(std::string(table->GetTerminologyRegionModifier(1)->GetCodeMeaning()), std::string("Left"));
  // The part "::" must give no code at all rather than a code with empty fields, as callers test
  // the pointer.
  QVERIFY(!table->GetTerminologyTypeModifier(1));

  const std::string wanted = text.toStdString();
  QCOMPARE(table->SetTerminologyFromString(1, wanted), accepted);
  // An accepted text comes back letter by letter, and a refused one leaves the earlier entry
  // whole, not replaced in some of its parts.
  QCOMPARE(table->GetTerminologyAsString(1), accepted ? wanted : before);
  // The rows that are accepted name the same type as the first entry does, so "Bone" is right in
  // either case.
  QCOMPARE(std::string(table->GetTerminologyType(1)->GetCodeMeaning()), std::string("Bone"));
  // The colour's own name is separate from the terminology and is not overwritten by the meaning
  // of the code.
  QCOMPARE(std::string(table->GetColorName(1)), std::string("bone"));
  // The table has three entries, so the index 3 is just past the end and -1 just before the start.
  // Both are refused, and the question for the entry 3 gives an empty text.
  QVERIFY(!table->SetTerminologyFromString(3, EntryTerminology));
  QVERIFY(!table->SetTerminologyFromString(-1, EntryTerminology));
  QCOMPARE(table->GetTerminologyAsString(3), std::string());

  // Kept by the scene file and by copies; cleared by an empty text and when
  // the entry is emptied.
  vtkSmartPointer<vtkKSDLScene> read = SceneRoundTrip(table);
  vtkKSDLColorTableNode* loaded =
    vtkKSDLColorTableNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLColorTableNode"));
  QVERIFY(loaded);
  QCOMPARE(loaded->GetTerminologyAsString(1), table->GetTerminologyAsString(1));
  // An entry without terminology stays without it; the scene text must not move the codes to
  // another entry.
  QCOMPARE(loaded->GetTerminologyAsString(0), std::string());
  vtkNew<vtkKSDLColorTableNode> copy;
  copy->Copy(table);
  QCOMPARE(copy->GetTerminologyAsString(1), table->GetTerminologyAsString(1));
  // The empty text is accepted as the way to clear an entry. The copy is cleared here and the
  // original keeps its codes, as the next check on the original needs them.
  QVERIFY(copy->SetTerminologyFromString(1, ""));
  QCOMPARE(copy->GetTerminologyAsString(1), std::string());
  QVERIFY(!copy->GetTerminologyCategory(1));
  // Removing the colour has to remove its terminology too, or a colour set later at this index
  // would take over the codes of its predecessor.
  QVERIFY(table->RemoveColor(1));
  QCOMPARE(table->GetTerminologyAsString(1), std::string());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::colorTableTerminologyInCsv()
{
  vtkNew<vtkKSDLColorTableNode> table;
  // Four entries, the last of which is marked as undefined and is not written. The table read back
  // therefore has three.
  table->SetNumberOfColors(4);
  table->SetColor(0, "Background", 0, 0, 0, 0);
  table->SetColor(1, "left lung", 0.5, 0.6, 0.7, 1.0);
  table->SetColor(2, "tumour", 1.0, 0.0, 0.0, 1.0);
  table->SetColorDefined(3, false);
  QVERIFY(table->SetTerminology(1, "123037004:SCT:Anatomical Structure", "39607008:SCT:Lung", "", "", ""));
  vtkNew<vtkCodedEntry> left;
  // The meaning holds a comma, so its cell has to be quoted in the file. The type modifier is set
  // by itself, after the other codes of the entry.
  left->SetValueSchemeMeaning("7771000", "SCT", "Left, as seen");
  QVERIFY(table->SetTerminologyEntry(1, vtkKSDLColorNode::TypeModifier, left));
  QVERIFY(table->SetTerminology(2, "49755003:SCT:Morphologically Altered Structure", "108369006:SCT:Neoplasm", "",
    "39607008:SCT:Lung", ""));

  const std::string file = this->Path("terminology.csv");
  vtkNew<vtkKSDLColorTableStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(table), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  const std::string written = ReadFile(file);
  // The whole header line is compared, because other programs find the columns by these names.
  // Five codes with three fields each follow the six columns of a plain colour table.
  QVERIFY(written.compare(0, written.find('\n'),
            "LabelValue,Name,Color_R,Color_G,Color_B,Color_A,Category_CodeValue,Category_CodingSchemeDesignator,"
            "Category_CodeMeaning,Type_CodeValue,Type_CodingSchemeDesignator,Type_CodeMeaning,TypeModifier_CodeValue,"
            "TypeModifier_CodingSchemeDesignator,TypeModifier_CodeMeaning,Region_CodeValue,"
            "Region_CodingSchemeDesignator,Region_CodeMeaning,RegionModifier_CodeValue,"
            "RegionModifier_CodingSchemeDesignator,RegionModifier_CodeMeaning") == 0);

  vtkNew<vtkKSDLColorTableNode> loaded;
  QVERIFY2(storage->ReadData(loaded), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(loaded->GetNumberOfColors(), 3);
  for (int entry = 0; entry < 3; ++entry)
  {
    // Goes through all the parts of the three entries. Entry 0 has no terminology, so this also
    // shows that empty cells do not turn into empty codes.
    for (int part = 0; part < vtkKSDLColorNode::NumberOfTerminologyParts; ++part)
    {
      vtkCodedEntry* original = table->GetTerminologyPart(entry, part);
      vtkCodedEntry* back = loaded->GetTerminologyPart(entry, part);
      // Either both codes exist or neither does; only then are their texts compared.
      QCOMPARE(back != nullptr, original != nullptr);
      if (original)
      {
        QCOMPARE(back->ToString(), original->ToString());
      }
    }
  }
  QCOMPARE(std::string(loaded->GetTerminologyTypeModifier(1)->GetCodeMeaning()), std::string("Left, as seen"));
  QCOMPARE(std::string(loaded->GetTerminologyRegion(2)->GetCodeValue()), std::string("39607008"));

  // A file with some of the terminology columns only; a table without any
  // terminology is written without those columns.
  WriteFile(file,
    "LabelValue,Name,Color_R,Color_G,Color_B,Type_CodeValue,Type_CodingSchemeDesignator,Type_CodeMeaning\n"
    "1,liver,221,130,101,10200004,SCT,Liver\n2,other,1,2,3,,,\n");
  // The file has the three columns of the type and no others for terminology. A missing column
  // counts as an empty one.
  vtkNew<vtkKSDLColorTableNode> partial;
  QVERIFY2(storage->ReadData(partial), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(std::string(partial->GetTerminologyType(1)->GetCodeMeaning()), std::string("Liver"));
  QVERIFY(!partial->GetTerminologyCategory(1));
  // The second row has commas but no content in these columns, so its entry gets no code.
  QVERIFY(!partial->GetTerminologyType(2));
  // Written back over the file it came from: a single code in the table is enough for the columns
  // to be written.
  QVERIFY(storage->WriteData(partial));
  QVERIFY(ReadFile(file).find("Type_CodeValue") != std::string::npos);
  // This was the last code in the table. With it gone, the terminology columns go as well and the
  // file is a plain colour table again.
  QVERIFY(partial->SetTerminologyFromString(1, ""));
  QVERIFY(storage->WriteData(partial));
  QVERIFY(ReadFile(file).find("_Code") == std::string::npos);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::proceduralColorFunction()
{
  vtkNew<vtkKSDLProceduralColorNode> node;
  double hue[2] = { 0, 0.66 }, saturation[2] = { 1, 1 }, value[2] = { 1, 1 }, alpha[2] = { 1, 1 };
  node->SetRamp(4, hue, saturation, value, alpha);
  vtkColorTransferFunction* function = node->GetColorTransferFunction();
  QVERIFY(function);
  // The function has one point for each of the four colours of the ramp, so its value at 3 can be
  // compared with the node's last colour.
  QCOMPARE(function->GetSize(), 4);
  double rgba[4], rgb[3];
  QVERIFY(node->GetColor(3, rgba));
  function->GetColor(3, rgb);
  QVERIFY(std::fabs(rgb[2] - rgba[2]) < 1e-6);
  // A plain ramp is written as its ranges only.
  auto written = [&node]() {
    // Gives the node as the scene file would hold it. It is called again after the function has
    // been edited, to see what changed in the text.
    std::ostringstream xml;
    node->WriteXML(xml, 0);
    return xml.str();
  };
  // A ramp can be made again from its ranges, so its colours are not written out as a list.
  QVERIFY(written().find("colorMap") == std::string::npos);

  // Editing the function modifies the node and resamples its colours over
  // the function's range.
  int modified = 0;
  vtkNew<vtkCallbackCommand> count;
  count->SetClientData(&modified);
  // A lambda without a capture can serve as the plain function pointer that VTK wants; the counter
  // reaches it through the client data.
  count->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  node->AddObserver(vtkCommand::ModifiedEvent, count);
  // The function is changed directly, without the node's methods. The node has to notice this by
  // watching the function it handed out.
  function->RemoveAllPoints();
  function->AddRGBPoint(-10, 1, 0, 0);
  function->AddRGBPoint(30, 0, 0, 1);
  QVERIFY(modified >= 2);
  // The first colour is the function's value at -10 and the last one its value at 30; the four
  // colours are spread over the new range, no longer over 0 to 3.
  QVERIFY(node->GetColor(0, rgba));
  QCOMPARE(rgba[0], 1.0);
  QVERIFY(node->GetColor(3, rgba));
  QCOMPARE(rgba[2], 1.0);
  QCOMPARE(rgba[0], 0.0);
  double* range = node->GetScalarsToColors()->GetRange();
  // The range of the function is also the range used for mapping scalars, so values from -10 to 30
  // cover all the colours.
  QCOMPARE(range[0], -10.0);
  QCOMPARE(range[1], 30.0);
  // Each point is written with six numbers: its position, red, green, blue, and then the midpoint
  // and sharpness, which VTK sets to 0.5 and 0 by default. Without the last two the curve between
  // the points could not be restored.
  QVERIFY(written().find("colorMap=\"-10 1 0 0 0.5 0 30 0 0 1 0.5 0\"") != std::string::npos);

  // Kept by the scene file and by copies.
  vtkSmartPointer<vtkKSDLScene> read = SceneRoundTrip(node);
  vtkKSDLProceduralColorNode* loaded =
    vtkKSDLProceduralColorNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLProceduralColorNode"));
  QVERIFY(loaded);
  // The points are compared, not the resampled colours: two functions can give the same four
  // colours and differ between them.
  QVERIFY(vtkKSDLProceduralColorNode::IsColorMapEqual(loaded->GetColorTransferFunction(), function));
  QVERIFY(loaded->GetColor(0, rgba));
  QCOMPARE(rgba[0], 1.0);
  vtkNew<vtkKSDLProceduralColorNode> copy;
  copy->Copy(node);
  QVERIFY(vtkKSDLProceduralColorNode::IsColorMapEqual(copy->GetColorTransferFunction(), function));
  // The copy has a function object of its own. If both nodes shared one, editing the copy would
  // change the original.
  QVERIFY(copy->GetColorTransferFunction() != function);

  // An incomplete point list in a scene file keeps the ramp's function.
  const char* damaged[] = { "numColors", "8", "colorMap", "0 1 0 0 0.5", nullptr, nullptr };
  // The attributes come in pairs of name and value and end with a null pointer. The list holds
  // five numbers where a point needs six, so it is set aside and the function follows from the
  // eight colours.
  vtkNew<vtkKSDLProceduralColorNode> fromFile;
  fromFile->ReadXMLAttributes(damaged);
  QCOMPARE(fromFile->GetNumberOfColors(), 8);
  QCOMPARE(fromFile->GetColorTransferFunction()->GetSize(), 8);
  // A long ramp: 16 points from the first colour to the last.
  fromFile->SetRamp(256, hue, saturation, value, alpha);
  // The function of a long ramp has fewer points than the ramp has colours: 16 for 256. Its range
  // must still reach from the first colour, 0, to the last, 255.
  QCOMPARE(fromFile->GetColorTransferFunction()->GetSize(), 16);
  double ends[2];
  fromFile->GetColorTransferFunction()->GetRange(ends);
  QCOMPARE(ends[0], 0.0);
  QCOMPARE(ends[1], 255.0);
  // A function is different from none, and none equals none. Callers compare before they set, so
  // both cases occur.
  QVERIFY(!vtkKSDLProceduralColorNode::IsColorMapEqual(fromFile->GetColorTransferFunction(), nullptr));
  QVERIFY(vtkKSDLProceduralColorNode::IsColorMapEqual(nullptr, nullptr));
  QVERIFY(!node->SetColorTransferFunctionPoints(nullptr));
  // The callback writes to the local counter. The node was declared before the counter and
  // outlives it, so the observer is taken off while the counter still exists.
  node->RemoveObserver(count);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::matrixFileLayoutChecked_data()
{
  // Damage done to a written .mat file: (offset, bytes) replaced, or the file
  // cut to a length; a negative offset counts from the end.
  QTest::addColumn<int>("cutTo");
  // The position of the first byte to be replaced. The first matrix starts with five words of 4
  // bytes: type, rows, columns, imaginary flag and length of the name, at the offsets 0, 4, 8, 12
  // and 16.
  QTest::addColumn<int>("offset");
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("readable");
  // The value -1 for the length means that the file is not cut; the empty bytes mean that nothing
  // is replaced.
  QTest::newRow("whole") << -1 << 0 << QByteArray() << true;
  // The first matrix has 20 bytes of header, a name of 27 bytes and 96 bytes of values. Its values
  // lie from 47 to 143, so a cut at 80 falls among them.
  QTest::newRow("cut in the first values") << 80 << 0 << QByteArray() << false;
  // The second matrix begins at 143, so 150 is inside its header. The first matrix is complete and
  // must still not be accepted alone.
  QTest::newRow("cut in the second header") << 150 << 0 << QByteArray() << false;
  // Five bytes less leave the last of the 8-byte values incomplete.
  QTest::newRow("cut before the last value") << -5 << 0 << QByteArray() << false;
  // The bytes hold zeros, so their number is given; without it the array would end at the first
  // zero.
  QTest::newRow("float values") << -1 << 0 << QByteArray("\x0a\0\0\0", 4) << false;
  QTest::newRow("complex values") << -1 << 12 << QByteArray("\x01\0\0\0", 4) << false;
  // The first matrix then claims 255 rows, more than the rest of the file has room for.
  QTest::newRow("rows larger than the file") << -1 << 4 << QByteArray("\xff\0\0\0", 4) << false;
  // A name length of 2 ends the name in its middle, without the zero that has to close it.
  QTest::newRow("name without end") << -1 << 16 << QByteArray("\x02\0\0\0", 4) << false;
}

void vtkKSDLCoreStorageTest::matrixFileLayoutChecked()
{
  QFETCH(int, cutTo);
  QFETCH(int, offset);
  QFETCH(QByteArray, bytes);
  QFETCH(bool, readable);
  const std::string file = this->Path("layout.mat");
  vtkNew<vtkKSDLLinearTransformNode> source;
  vtkNew<vtkTransform> t;
  t->Translate(4, 5, 6);
  source->SetMatrixTransformToParent(t->GetMatrix());
  vtkNew<vtkKSDLTransformStorageNode> storage;
  storage->SetFileName(file.c_str());
  // The storage node writes a sound file first, so the damage is done to what the program really
  // produces.
  QVERIFY(storage->WriteData(source));
  QFile damaged(QString::fromStdString(file));
  QVERIFY(damaged.open(QIODevice::ReadOnly));
  QByteArray content = damaged.readAll();
  damaged.close();
  // Two matrices: 20 + 27 + 96 = 143 bytes and 20 + 6 + 24 = 50 bytes. The offsets and lengths in
  // the rows hold for this layout, so a change of it must stop the test here.
  QCOMPARE(content.size(), 193); // a 12x1 and a 3x1 matrix with their names
  if (cutTo != -1)
  {
    // A negative value is added to the size, so -5 leaves 188 of the 193 bytes. Since -1 means no
    // cut, a single byte cannot be cut off this way.
    content.truncate(cutTo < 0 ? content.size() + cutTo : cutTo);
  }
  if (!bytes.isEmpty())
  {
    // As many bytes are put in as are taken out, so the rest of the file keeps its place and just
    // the chosen field differs.
    content.replace(offset, bytes.size(), bytes);
  }
  QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
  damaged.write(content);
  damaged.close();

  vtkNew<vtkKSDLLinearTransformNode> target;
  QCOMPARE(storage->ReadData(target) != 0, readable);
  vtkNew<vtkMatrix4x4> m;
  target->GetMatrixTransformToParent(m);
  // The transform moves by 4 along the first axis. A refused file leaves the new node as the
  // identity, whose translation is 0.
  QCOMPARE(m->GetElement(0, 3), readable ? 4.0 : 0.0);
  if (!readable)
  {
    QVERIFY(
      QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString()).contains("damaged or incomplete"));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::damagedFiles_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("kind");
  // Fixtures written here; each gets truncated and bit-flipped copies.
  for (const char* name : { "f.nrrd", "f.nhdr", "f.nii", "f.nii.gz", "f.mha" })
  {
    QTest::newRow(name) << name << "volume";
  }
  QTest::newRow("dwi.nrrd") << "fd.nrrd"
                            << "dwi";
  for (const char* name : { "f.vtk", "f.vtp", "f.vtu", "f.stl", "f.obj", "f.ply" })
  {
    QTest::newRow(name) << name << "model";
  }
  // Linear transforms in three formats, and displacement fields, whose names start with "ff.", as
  // an image and as HDF5.
  for (const char* name : { "f.h5", "f.tfm", "f.mat", "ff.mha", "ff.h5" })
  {
    QTest::newRow(name) << name << "transform";
  }
  QTest::newRow("f.csv") << "f.csv"
                         << "table";
  QTest::newRow("f.ctbl") << "f.ctbl"
                          << "color";
}

void vtkKSDLCoreStorageTest::damagedFiles()
{
  QFETCH(QString, fixture);
  QFETCH(QString, kind);
  std::string file = this->Path(fixture.toUtf8().constData());
  StorageCase c = MakeStorageCase(kind, fixture);
  // The four members are copied to names of their own because the loop over the copies below uses
  // c for its index and hides the case.
  vtkSmartPointer<vtkKSDLStorageNode> storage = c.Storage;
  vtkSmartPointer<vtkKSDLNode> source = c.Source;
  std::function<vtkSmartPointer<vtkKSDLNode>()> makeTarget = c.MakeTarget;
  std::function<bool(vtkKSDLNode*)> isUntouched = c.IsUntouched;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(source), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  {
    // The undamaged file has to read first. If it did not, the refusals counted later would say
    // nothing about damage.
    vtkSmartPointer<vtkKSDLNode> target = makeTarget();
    QVERIFY2(storage->ReadData(target), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  }
  // Detached NRRD headers: damage the data file as well.
  std::string damagedFile = file;
  if (fixture.endsWith(".nhdr"))
  {
    // The extension ".nhdr" has 5 characters. The data file is looked for as compressed first and
    // as raw if there is none. For this row the copies replace the data file, while the header
    // stays whole.
    damagedFile = file.substr(0, file.size() - 5) + ".raw.gz";
    if (!QFile::exists(QString::fromStdString(damagedFile)))
    {
      damagedFile = file.substr(0, file.size() - 5) + ".raw";
    }
  }
  // The sound bytes are the source of all the damaged copies and are put back at the end, together
  // with the header.
  const std::string original = ReadFile(damagedFile);
  const std::string header = ReadFile(file);
  QVERIFY(!original.empty());
  std::vector<std::string> copies;
  // Five cuts: an empty file, ten bytes, a third, a half and everything but the last byte. The
  // last one is the hardest to notice, because nearly all the data is there.
  for (size_t length : { size_t(0), size_t(10), original.size() / 3, original.size() / 2, original.size() - 1 })
  {
    copies.push_back(original.substr(0, std::min(length, original.size())));
  }
  // The seed is fixed unless the environment adds to it, so a copy that causes trouble can be made
  // again from its number.
  std::mt19937 random(12345 + static_cast<unsigned>(qEnvironmentVariableIntValue("KSDL_FUZZ_SEED")));
  // KSDL_FUZZ_COPIES asks for more bit-flipped copies (a longer search), KSDL_FUZZ_SEED for others.
  const int flippedCopies = std::max(24, qEnvironmentVariableIntValue("KSDL_FUZZ_COPIES"));
  for (int i = 0; i < flippedCopies; ++i)
  {
    std::string flipped = original;
    // One to four flips in turn: with one the file is damaged at a single place, with more the
    // header and the data can be hit together.
    int flips = 1 + i % 4;
    for (int f = 0; f < flips; ++f)
    {
      // Headers matter most: half of the flips land in the first 200 bytes.
      size_t limit = (f % 2 == 0) ? std::min<size_t>(200, flipped.size()) : flipped.size();
      size_t at = random() % limit;
      // Exactly one of the eight bits of the byte changes. Flipping the same bit twice restores
      // it, so a copy may be equal to the original.
      flipped[at] = static_cast<char>(flipped[at] ^ (1 << (random() % 8)));
    }
    copies.push_back(flipped);
  }
  int refused = 0;
  // The readers report every refusal as a VTK error: keep the log readable.
  vtkObject::GlobalWarningDisplayOff();
  for (size_t c = 0; c < copies.size(); ++c)
  {
    WriteFile(damagedFile, copies[c]);
    // A new empty node for each copy, so that one that was read successfully does not count as
    // touched in the next round.
    vtkSmartPointer<vtkKSDLNode> target = makeTarget();
    int result = storage->ReadData(target);
    // A flipped copy may also read successfully, for instance when the flip hit a voxel value.
    // That is accepted here; what counts is that a read either succeeds or refuses cleanly.
    if (!result)
    {
      ++refused;
      // Nothing half-made: the node is as it was, and the messages say why.
      QVERIFY2(isUntouched(target), qPrintable(QString("copy %1").arg(c)));
      QVERIFY(storage->GetUserMessages()->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
      QVERIFY(!storage->GetUserMessages()->GetAllMessagesAsString().empty());
    }
  }
  vtkObject::GlobalWarningDisplayOn();
  // Empty and 10-byte copies are always refused.
  QVERIFY(refused >= 2);
  // Puts the sound content back under both names, so the shared folder does not keep a damaged
  // file.
  WriteFile(damagedFile, original);
  WriteFile(file, header);
}

//----------------------------------------------------------------------------
namespace
{
/// A MATLAB version 4 matrix (little-endian doubles, one column).
QByteArray MatlabMatrix(const char* name, const std::vector<double>& values)
{
  // Writes the header by hand, a word of 4 bytes at a time: the type 0 for doubles, the rows, one
  // column, no imaginary part and the length of the name. The bytes are those of the machine, so
  // the result is little-endian on a little-endian one.
  QByteArray bytes;
  auto word = [&bytes](int32_t value) { bytes.append(reinterpret_cast<const char*>(&value), 4); };
  word(0);
  word(static_cast<int32_t>(values.size()));
  word(1);
  word(0);
  // The length of the name counts its closing zero, which is written along with the name.
  word(static_cast<int32_t>(std::strlen(name) + 1));
  bytes.append(name, static_cast<int>(std::strlen(name) + 1));
  for (double value : values)
  {
    // The values are copied as bytes. Numbers such as NaN or infinity therefore reach the file
    // unchanged, which the hostile rows make use of.
    bytes.append(reinterpret_cast<const char*>(&value), 8);
  }
  return bytes;
}

/// Zips \a folder into the scene bundle \a bundle and reads that into
/// \a scene, extracted below \a temporary.
bool ZipAndRead(const std::string& folder, const std::string& bundle, const std::string& temporary, vtkKSDLScene* scene,
  vtkKSDLMessageCollection* messages)
{
  // A bundle that could not be packed returns false as well, so a test that expects a refusal also
  // has to look at the messages.
  if (!vtkKSDLArchive::Zip(bundle, folder, messages))
  {
    return false;
  }
  scene->SetTemporaryDirectory(temporary.c_str());
  vtkObject::GlobalWarningDisplayOff();
  // The second argument asks for the scene to be cleared first. The warnings are silenced during
  // the read alone, since the tests expect it to complain.
  const bool read = scene->ReadFromKSB(bundle.c_str(), true, messages);
  vtkObject::GlobalWarningDisplayOn();
  return read;
}

/// The names, sizes and times of every file below \a folder.
QStringList FolderState(const QString& folder)
{
  // Takes a picture of a folder that can be compared with a later one. Two equal lists mean that
  // no file was added, removed, resized or written in between.
  QStringList state;
  // Hidden and system entries are included, since work files are often hidden, and FIFOs and the
  // like would otherwise be passed over.
  QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
    QDirIterator::Subdirectories);
  while (it.hasNext())
  {
    it.next();
    const QFileInfo info = it.fileInfo();
    state << QString("%1 %2 %3").arg(info.filePath()).arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
  }
  // The order in which a folder is read is not fixed, so the list is sorted before it is compared.
  state.sort();
  return state;
}
} // namespace

void vtkKSDLCoreStorageTest::hostileFilesRefused_data()
{
  // Damaged or hostile files of every kind a storage node of this library
  // reads, made here: each is refused with its reason, leaves the node it
  // was read into as it was, and changes no file. Contents starting with
  // "@" are made by the test (see below).
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("reason");
  // The head of a legacy mesh file up to the count of its three points. Rows add the coordinates
  // and the damage.
  const QByteArray legacy = "# vtk DataFile Version 5.1\nx\nASCII\nDATASET POLYDATA\nPOINTS 3 float\n";
  // Two offsets, 0 and 3, and three indices describe one triangle. The counts in the first line
  // are those of the offsets and of the indices.
  const QByteArray polygon = "POLYGONS 2 3\nOFFSETS vtktypeint64\n0 3\nCONNECTIVITY vtktypeint64\n0 1 2\n";
  // Three points need 9 numbers for their normals and the file has 8. The missing one must not be
  // filled in or taken from what follows.
  QTest::newRow("legacy mesh, normals shorter than the points")
    << "model"
    << "hostile.vtk"
    << QByteArray(legacy + "0 0 0 1 0 0 0 1 0\n" + polygon + "POINT_DATA 3\nNORMALS n float\n0 0 1 0 0 1 0 0\n\n\n")
    << "its NORMALS section ends early (8 of 9 values)";
  // The points are complete, and the second has a coordinate that is no number. It would spoil the
  // bounds of the whole model.
  QTest::newRow("legacy mesh, a point at NaN")
    << "model"
    << "hostile.vtk" << QByteArray(legacy + "0 0 0 nan 0 0 0 1 0\n" + polygon)
    << "its POINTS section holds a value that is not a finite number";
  {
    // The 36 zero bytes are three points of three 4-byte floats. The offsets are two 8-byte
    // integers with the highest byte first, so 15 zeros and a 3 stand for 0 and 3. The three
    // indices would need 24 bytes, and 10 are there.
    QByteArray binary = "# vtk DataFile Version 5.1\nx\nBINARY\nDATASET POLYDATA\nPOINTS 3 float\n" +
                        QByteArray(36, '\0') + "\nPOLYGONS 2 3\nOFFSETS vtktypeint64\n" + QByteArray(15, '\0') +
                        QByteArray(1, 3) + "\nCONNECTIVITY vtktypeint64\n" + QByteArray(10, '\0');
    QTest::newRow("binary legacy mesh cut inside its connectivity")
      << "model"
      << "hostile.vtk" << binary << "its POLYGONS section is inconsistent (the connectivity ends early)";
  }
  QTest::newRow("OBJ vertex at NaN") << "model"
                                     << "hostile.obj" << QByteArray("v 0 0 0\nv 1 nan 0\nv 0 1 0\nf 1 2 3\n")
                                     << "a value of its \"v\" lines is not a finite number (line 2)";
  // The face names vertex 4 of 3, so following it would read past the end of the points.
  QTest::newRow("OBJ face naming a missing vertex")
    << "model"
    << "hostile.obj" << QByteArray("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n") << "does not exist (line 4)";
  // A marker for the test body, which makes this file with the mesh writer, since an XML file is
  // not easily put together by hand.
  QTest::newRow("XML mesh with a point at NaN")
    << "model"
    << "hostile.vtp" << QByteArray("@nan") << "has coordinates that are not finite numbers";
  QTest::newRow("STL mesh with a point at infinity")
    << "model"
    << "hostile.stl" << QByteArray("@inf") << "has coordinates that are not finite numbers";

  const QByteArray tfm = "#Insight Transform File V1.0\n#Transform 0\n";
  // The grid claims 10^15 control points and the file holds 3 parameters. The size has to be
  // compared with what is there before memory is asked for, and without an overflow in the
  // product.
  QTest::newRow("B-spline whose grid is larger than its parameters")
    << "transform"
    << "hostile.tfm"
    << QByteArray(tfm + "Transform: BSplineTransform_double_3_3\nParameters: 0 0 0\n"
                        "FixedParameters: 100000 100000 100000 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1\n")
    << "the grid of the BSplineTransform_double_3_3 is larger than its parameters";
  // Three fixed parameters give the size of the grid and nothing else; origin, spacing and
  // directions are missing from the 18.
  QTest::newRow("B-spline without its grid")
    << "transform"
    << "hostile.tfm"
    << QByteArray(tfm + "Transform: BSplineTransform_double_3_3\nParameters: 0 0 0\nFixedParameters: 1 1 1\n")
    << "has 3 fixed parameters instead of 18";
  // The size along the first axis is 0, which makes the product 0 as well, so it agrees with the
  // empty list of parameters. The axis itself has to be checked.
  QTest::newRow("B-spline with a grid of no points")
    << "transform"
    << "hostile.tfm"
    << QByteArray(tfm + "Transform: BSplineTransform_double_3_3\nParameters: \n"
                        "FixedParameters: 0 4 4 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1\n")
    << "has an invalid size";
  // 2 x 2 x 2 points with 3 components need 24 numbers, and there are 6.
  QTest::newRow("displacement field larger than its values")
    << "transform"
    << "hostile.tfm"
    << QByteArray(tfm + "Transform: DisplacementFieldTransform_double_3_3\nParameters: 0 0 0 0 0 0\n"
                        "FixedParameters: 2 2 2 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1\n")
    << "needs 24 parameters, the file holds 6";
  {
    // The same disagreement of grid and parameters in the binary format, which has its own reader:
    // 50000 points along each axis against three values.
    std::vector<double> fixed = { 50000, 50000, 50000, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1 };
    QTest::newRow("B-spline matrix file whose grid is larger than its parameters")
      << "transform"
      << "hostile.mat"
      << QByteArray(MatlabMatrix("BSplineTransform_double_3_3", { 0, 0, 0 }) + MatlabMatrix("fixed", fixed))
      << "the grid of the BSplineTransform_double_3_3 is larger than its parameters";
  }
  // Not HDF5 under an HDF5 name: refused as such, never handed to the
  // toolkit's HDF5 reader.
  QTest::newRow("text transform under an HDF5 name")
    << "transform"
    << "text.h5"
    << QByteArray("#Insight Transform File V1.0\n#Transform 0\nTransform: AffineTransform_double_3_3\n"
                  "Parameters: 1 0 0 0 1 0 0 0 1 0 0 0\nFixedParameters: 0 0 0\n")
    << "is not an HDF5 transform file";
  // The grid is made 4096 x 4096 x 4096, and with three components this is 206158430208 values.
  // The file holds those of its true grid: 4 * 3 * 2 * 3 = 72.
  QTest::newRow("HDF5 displacement field whose grid is larger than its values")
    << "transform"
    << "hostile.h5" << QByteArray("@grid") << "needs 206158430208 parameters, the file holds 72";

  // Parameters that are no finite number, for every kind of transform the
  // readers make: the text reader stops at them (and the transform got too
  // few values), the others would set them as they are.
  const struct
  {
    // Each entry is a transform class with its parameters and fixed parameters. The word BAD marks
    // the number to be spoilt; its place changes from entry to entry, so rotations, scales and
    // translations are all hit.
    const char* Type;
    const char* Parameters;
    const char* Fixed;
  } kinds[] = { { "TranslationTransform_double_3_3", "BAD 0 0", "" },
    { "ScaleTransform_double_3_3", "1 BAD 1", "0 0 0" },
    { "VersorRigid3DTransform_double_3_3", "0 0 0 BAD 0 0", "0 0 0" },
    { "Euler3DTransform_double_3_3", "0 0 BAD 0 0 0", "0 0 0 0" },
    { "Similarity3DTransform_double_3_3", "0 0 0 0 0 0 BAD", "0 0 0" },
    { "ScaleVersor3DTransform_double_3_3", "0 0 0 0 0 0 1 1 BAD", "0 0 0" },
    { "ScaleSkewVersor3DTransform_double_3_3", "0 0 0 0 0 0 1 1 1 0 0 0 0 0 BAD", "0 0 0" },
    { "QuaternionRigidTransform_double_3_3", "0 0 0 1 BAD 0 0", "0 0 0" },
    { "AffineTransform_double_3_3", "1 0 0 0 1 0 0 0 1 0 0 BAD", "0 0 0" },
    { "MatrixOffsetTransformBase_double_3_3", "1 0 0 0 BAD 0 0 0 1 0 0 0", "0 0 0" },
    { "Rigid3DTransform_double_3_3", "1 0 0 0 1 0 0 0 1 BAD 0 0", "0 0 0" },
    { "AffineTransform_double_3_3", "1 0 0 0 1 0 0 0 1 0 0 0", "0 BAD 0" },
    { "BSplineTransform_double_3_3", "@bspline", "4 4 4 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1" },
    { "DisplacementFieldTransform_double_3_3", "0 0 0 0 0 0 BAD 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
      "2 2 2 0 0 0 1 1 1 1 0 0 0 1 0 0 0 1" } };
  // Makes one file from each entry. The expected message names the class and tells whether the bad
  // number was among the parameters or the fixed ones.
  for (const auto& kind : kinds)
  {
    QByteArray parameters = kind.Parameters;
    if (parameters == "@bspline")
    {
      // 4 x 4 x 4 control points of 3 coefficients, one of them bad.
      parameters = "BAD" + QByteArray(" 0").repeated(4 * 4 * 4 * 3 - 1);
    }
    // One of the affine entries has its bad number in the centre instead of the matrix, and the
    // message has to say so.
    const bool fixedBad = QByteArray(kind.Fixed).contains("BAD");
    QTest::newRow(
      qPrintable(QString("%1 with nan in its %2").arg(kind.Type, fixedBad ? "fixed parameters" : "parameters")))
      << "transform"
      << "hostile.tfm"
      << QByteArray(tfm + "Transform: " + kind.Type + "\nParameters: " + QByteArray(parameters).replace("BAD", "nan") +
                    "\nFixedParameters: " + QByteArray(kind.Fixed).replace("BAD", "nan") + "\n")
      << QString("the %1 of the %2 hold \"nan\", which is not a finite number")
           .arg(fixedBad ? "fixed parameters" : "parameters", kind.Type);
  }
  // Texts that are no finite number in different ways: spelt out, too large for a double such as
  // 1e309, hexadecimal, with a decimal comma, and plain letters. The message has to repeat the
  // text as it is in the file.
  for (const char* bad : { "inf", "-inf", "1e309", "-1e400", "NaN", "0x10", "1,5", "abc" })
  {
    QTest::newRow(qPrintable(QString("translation with %1").arg(bad)))
      << "transform"
      << "hostile.tfm"
      << QByteArray(tfm + "Transform: TranslationTransform_double_3_3\nParameters: 0 " + bad + " 0\nFixedParameters:\n")
      << QString("the parameters of the TranslationTransform_double_3_3 hold \"%1\", which is not a finite number")
           .arg(bad);
  }
  // The bad number is inside a part of a composite, so the check must reach the parts and name the
  // one concerned.
  QTest::newRow("composite whose affine part holds nan")
    << "transform"
    << "hostile.tfm"
    << QByteArray(tfm + "Transform: CompositeTransform_double_3_3\n#Transform 1\n"
                        "Transform: AffineTransform_double_3_3\nParameters: 1 0 0 0 1 0 0 0 1 nan 0 0\n"
                        "FixedParameters: 0 0 0\n")
    << "the parameters of the AffineTransform_double_3_3 hold \"nan\", which is not a finite number";
  {
    // The matrix file holds the numbers as bytes, so there is no text to stumble over; the values
    // themselves have to be looked at.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("affine matrix file holding nan")
      << "transform"
      << "hostile.mat"
      << QByteArray(MatlabMatrix("AffineTransform_double_3_3", { 1, 0, 0, 0, 1, 0, 0, 0, 1, nan, 0, 0 }) +
                    MatlabMatrix("fixed", { 0, 0, 0 }))
      << "the parameters of the AffineTransform_double_3_3 hold \"nan\", which is not a finite number";
    QTest::newRow("affine matrix file with a centre at infinity")
      << "transform"
      << "hostile.mat"
      << QByteArray(MatlabMatrix("AffineTransform_double_3_3", { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0 }) +
                    MatlabMatrix("fixed", { 0, inf, 0 }))
      << "the fixed parameters of the AffineTransform_double_3_3 hold \"inf\", which is not a finite number";
  }
  // HDF5 files written from sound transforms, one value then made NaN or
  // infinite in the file (see below).
  QTest::newRow("HDF5 affine holding nan")
    << "transform"
    << "linear.h5" << QByteArray("@h5 nan") << "the parameters of the AffineTransform_double_3_3 hold \"nan\"";
  // Negative infinity is written with its sign, and the message has to show the sign too.
  QTest::newRow("HDF5 affine holding -inf")
    << "transform"
    << "linear.h5" << QByteArray("@h5 -inf") << "the parameters of the AffineTransform_double_3_3 hold \"-inf\"";
  QTest::newRow("HDF5 displacement field holding nan")
    << "transform"
    << "field.h5" << QByteArray("@h5 nan")
    << "the parameters of the DisplacementFieldTransform_double_3_3 hold \"nan\"";
  QTest::newRow("HDF5 displacement field holding inf")
    << "transform"
    << "field.h5" << QByteArray("@h5 inf")
    << "the parameters of the DisplacementFieldTransform_double_3_3 hold \"inf\"";
  // Displacement fields stored as images, written here by hand.
  QTest::newRow("NRRD displacement field holding nan")
    << "transform"
    << "field.nrrd" << QByteArray("@image nan") << "the displacement of grid point 5 is not a finite number";
  // The same bad vector in a MetaImage file. Grid point 5 is named by its position in the list of
  // points, counted from 0.
  QTest::newRow("MetaImage displacement field holding inf")
    << "transform"
    << "field.mha" << QByteArray("@image inf") << "the displacement of grid point 5 is not a finite number";
  QTest::newRow("NRRD displacement field holding -inf")
    << "transform"
    << "field.nrrd" << QByteArray("@image -inf") << "the displacement of grid point 5 is not a finite number";

  QTest::newRow("colour table giving a label twice")
    << "color"
    << "hostile.ctbl" << QByteArray("# colours\n0 background 0 0 0 0\n1 liver 200 100 80 255\n1 spleen 10 20 30 255\n")
    << "the label value 1 is already given on line 3";
  QTest::newRow("comma-separated colour table giving a label twice")
    << "color"
    << "hostile.csv"
    << QByteArray("LabelValue,Name,Color_R,Color_G,Color_B,Color_A\n1,liver,200,100,80,255\n1,spleen,10,20,30,255\n")
    << "the label value 1 is already given on line 2";
}

void vtkKSDLCoreStorageTest::hostileFilesRefused()
{
  QFETCH(QString, kind);
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(QString, reason);
  // A folder of its own for each row, inside the shared one. It is removed at the end of the row,
  // while the state of the whole shared folder is compared before that.
  QTemporaryDir sandbox(this->Folder.path() + "/hostile-XXXXXX");
  const std::string file = (sandbox.path() + "/" + fileName).toStdString();
  // The names that hold a displacement field. For these MakeStorageCase is called with an "ff."
  // name, so that source and target are grid transform nodes; the linear node would refuse the
  // file for another reason.
  const bool field = fileName.startsWith("hostile.h5") || fileName.startsWith("field.");
  StorageCase c = MakeStorageCase(kind, field ? "ff.h5" : fileName);
  if (content == "@nan" || content == "@inf")
  {
    // Written by the mesh writers, which put such points in the file as
    // they are.
    vtkSmartPointer<vtkPolyData> mesh = MakeTetrahedron();
    // The marker in the row chooses between the two kinds of value; both are put into the second
    // coordinate of point 2.
    const double bad =
      content == "@nan" ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
    mesh->GetPoints()->SetPoint(2, 10, bad, 30);
    vtkNew<vtkKSDLModelNode> model;
    model->SetAndObservePolyData(mesh);
    vtkNew<vtkKSDLModelStorageNode> writer;
    writer->SetFileName(file.c_str());
    QVERIFY2(writer->WriteData(model), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
  }
  else if (content == "@grid")
  {
    // A displacement field of 4 x 3 x 2 vectors, its grid size in the
    // fixed parameters then made 4096 x 4096 x 4096.
    vtkSmartPointer<vtkKSDLTransformStorageNode> writer = vtkSmartPointer<vtkKSDLTransformStorageNode>::New();
    // Without compression the numbers lie in the file as plain bytes, so they can be found and
    // replaced by searching.
    writer->SetUseCompression(0);
    writer->SetFileName(file.c_str());
    QVERIFY2(writer->WriteData(c.Source), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
    std::string bytes = ReadFile(file);
    const double grid[3] = { 4, 3, 2 };
    // The grid size is stored as three doubles one after the other. The 24 bytes together are
    // specific enough to be searched for; a single 4 would occur elsewhere.
    const std::string pattern(reinterpret_cast<const char*>(grid), sizeof(grid));
    const size_t at = bytes.find(pattern);
    QVERIFY(at != std::string::npos);
    // Replaced by as many bytes as were there, so the offsets inside the HDF5 file stay right and
    // only the meaning of the numbers changes.
    const double huge[3] = { 4096, 4096, 4096 };
    bytes.replace(at, sizeof(huge), std::string(reinterpret_cast<const char*>(huge), sizeof(huge)));
    WriteFile(file, bytes);
  }
  else if (content.startsWith("@h5 "))
  {
    // A sound transform written, then one of its values (777.25, which
    // nothing else in the file holds) made the value the row names.
    const double marker = 777.25;
    // A field gets the marker in one component of its vector 5, and a matrix gets it as its
    // translation along the third axis, where LPS and RAS have the same sign.
    if (field)
    {
      vtkNew<vtkImageData> values;
      values->SetDimensions(3, 2, 2);
      values->AllocateScalars(VTK_DOUBLE, 3);
      values->GetPointData()->GetScalars()->Fill(0.5);
      values->GetPointData()->GetScalars()->SetComponent(5, 2, marker);
      vtkNew<vtkMatrix4x4> gridToRAS;
      vtkKSDLGridTransformNode::SafeDownCast(c.Source)->SetDisplacementField(values, gridToRAS);
    }
    else
    {
      vtkNew<vtkMatrix4x4> matrix;
      matrix->SetElement(2, 3, marker);
      vtkKSDLTransformNode::SafeDownCast(c.Source)->SetMatrixTransformToParent(matrix);
    }
    // The transform with the marker is sound and must be written without complaint. The damage is
    // done to the finished file.
    vtkSmartPointer<vtkKSDLTransformStorageNode> writer = vtkSmartPointer<vtkKSDLTransformStorageNode>::New();
    writer->SetUseCompression(0);
    writer->SetFileName(file.c_str());
    QVERIFY2(writer->WriteData(c.Source), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
    std::string bytes = ReadFile(file);
    // The file holds the transform from parent: the marker, or its negative.
    size_t at = bytes.find(std::string(reinterpret_cast<const char*>(&marker), sizeof(marker)));
    // A matrix is stored as its inverse, which turns the translation round, while a field is
    // stored as it is. The search for the negative covers the first case.
    const double negative = -marker;
    if (at == std::string::npos)
    {
      at = bytes.find(std::string(reinterpret_cast<const char*>(&negative), sizeof(negative)));
    }
    QVERIFY(at != std::string::npos);
    // The text after "@h5 " is turned into a number; strtod understands "nan", "inf" and "-inf".
    const double bad = std::strtod(content.mid(4).constData(), nullptr);
    bytes.replace(at, sizeof(bad), std::string(reinterpret_cast<const char*>(&bad), sizeof(bad)));
    WriteFile(file, bytes);
  }
  else if (content.startsWith("@image "))
  {
    // 3 x 2 x 2 vectors of doubles; grid point 5 holds the row's value.
    std::vector<double> values(3 * 2 * 2 * 3, 0.5);
    // Vector 5 gets the bad value in its second component. The text after "@image " says which
    // value it is.
    values[5 * 3 + 1] = std::strtod(content.mid(7).constData(), nullptr);
    const std::string data(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
    if (fileName.endsWith(".nrrd"))
    {
      // The header ends with an empty line and the raw numbers follow it directly. The first axis
      // is the vector, which has no direction in space, hence "none" in its place.
      WriteFile(file, "NRRD0004\ntype: double\ndimension: 4\nsizes: 3 3 2 2\nkinds: vector domain domain domain\n"
                      "endian: little\nencoding: raw\nspace: left-posterior-superior\n"
                      "space directions: none (1,0,0) (0,1,0) (0,0,1)\nspace origin: (0,0,0)\n\n" +
                        data);
    }
    else
    {
      // "LOCAL" says that the numbers follow in the same file, right after this line, so it has to
      // be the last of the header.
      WriteFile(file, "ObjectType = Image\nNDims = 3\nBinaryData = True\nBinaryDataByteOrderMSB = False\n"
                      "DimSize = 3 2 2\nElementNumberOfChannels = 3\nElementType = MET_DOUBLE\n"
                      "ElementDataFile = LOCAL\n" +
                        data);
    }
  }
  else
  {
    WriteFile(file, content.toStdString());
  }
  // The state is taken when the hostile file is ready, so just what the read does to the folder is
  // compared.
  const QStringList before = FolderState(this->Folder.path());
  vtkSmartPointer<vtkKSDLStorageNode> storage = c.Storage;
  storage->SetFileName(file.c_str());
  vtkSmartPointer<vtkKSDLNode> target = c.MakeTarget();
  vtkObject::GlobalWarningDisplayOff();
  const int read = storage->ReadData(target);
  vtkObject::GlobalWarningDisplayOn();
  // The messages have to give both the reason and the full name of the file, so that the user
  // knows which of several files is meant.
  const QString messages = QString::fromStdString(storage->GetUserMessages()->GetAllMessagesAsString());
  QVERIFY2(!read, qPrintable(messages));
  QVERIFY2(messages.contains(reason), qPrintable(messages));
  QVERIFY2(messages.contains(QString::fromStdString(file)), qPrintable(messages));
  // The node made for this row must be as new, whatever part of the file had been read before the
  // refusal.
  QVERIFY(c.IsUntouched(target));
  QCOMPARE(FolderState(this->Folder.path()), before);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::textFilesCutShort_data()
{
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<int>("items");       // read: colors, rows, faces or points; -1: refused
  QTest::addColumn<QString>("message"); // the refusal's reason, or the warning (empty: none)
  // The second line of the head states the number of values, and this is what a shortened file is
  // measured against. Eight lines with the labels 0 to 7 follow it.
  QByteArray table = "# Color table file eight.ctbl\n# 8 values\n";
  for (int i = 0; i < 8; ++i)
  {
    table +=
      QByteArray::number(i) + " label" + QByteArray::number(i) + " " + QByteArray::number(10 * i) + " 20 30 255\n";
  }
  // Keeps everything before the line of label 3, including the line end, so the labels 0, 1 and 2
  // are left and no line is broken.
  const QByteArray cutAtLine = table.left(table.indexOf("\n3 ") + 1);
  QTest::newRow("color table whole") << "eight.ctbl" << table << 8 << QString();
  // A table shorter than its header states keeps the stated size (older
  // files leave out the undefined colors at the end), with a warning.
  QTest::newRow("color table cut at a line")
    << "eight.ctbl" << cutAtLine << 8 << "states 8 values (line 2) but its last label value is 2";
  // One colour is missing at the end. The table still has 8 entries, and the warning names 6 as
  // the last label found.
  QTest::newRow("color table cut after seven colors")
    << "eight.ctbl" << table.left(table.indexOf("\n7 ") + 1) << 8 << "its last label value is 6";
  // The last line lacks its end and might have been longer, so the reader warns, although all
  // eight values are there.
  QTest::newRow("color table without its last line end")
    << "eight.ctbl" << table.chopped(1) << 8 << "ends inside a line";
  // The last cell reads 3, but it could be the beginning of a longer number. The highest label is
  // 2, so the table has 3 entries.
  QTest::newRow("comma-separated color table cut inside a line")
    << "colors.csv"
    << QByteArray("LabelValue,Name,Color_R,Color_G,Color_B,Color_A\n1,liver,200,100,80,255\n2,spleen,10,20,3") << 3
    << "ends inside a line";

  QByteArray rows = "a,b\n";
  // Ten rows of two numbers. Such a table states no count, so a reader can tell that it was cut
  // only when the last row is broken.
  for (int i = 0; i < 10; ++i)
  {
    rows += QByteArray::number(i) + "," + QByteArray::number(2 * i) + "\n";
  }
  QTest::newRow("table whole") << "rows.csv" << rows << 10 << QString();
  // The last row is "9,18" with its line end; three characters less leave "9,". The row is kept
  // with an empty cell, and the warning tells of it.
  QTest::newRow("table cut inside a row") << "rows.csv" << rows.left(rows.size() - 3) << 10 << "ends inside a row";
  QTest::newRow("tab-separated table cut inside a row")
    << "rows.tsv" << QByteArray("a\tb\n1\t2\n3\t4\n5\t") << 3 << "ends inside a row";

  // The first line states 4 vertices and 4 faces, which lets the reader notice a file that was cut
  // at a line end.
  const QByteArray tetrahedron = "# 4 vertices, 4 faces\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                 "f 1 2 3\nf 1 2 4\nf 1 3 4\nf 2 3 4\n";
  QTest::newRow("OBJ whole") << "tetra.obj" << tetrahedron << 4 << QString();
  // The cut is before the third face, so the file looks complete line by line, yet holds 2 faces
  // where 4 are stated.
  QTest::newRow("OBJ cut at a face") << "tetra.obj" << tetrahedron.left(tetrahedron.indexOf("f 1 3 4")) << -1
                                     << "it states 4 faces but holds 2";
  QTest::newRow("OBJ cut in its vertices")
    << "tetra.obj" << tetrahedron.left(tetrahedron.indexOf("v 0 0 1")) << -1 << "it states 4 vertices but holds 3";
  // The same mesh without the line that states the counts, so the reader has nothing to compare
  // with but the shape of the last line.
  const QByteArray uncounted = tetrahedron.mid(tetrahedron.indexOf('\n') + 1);
  QTest::newRow("OBJ without counts, its last line end missing")
    << "tetra.obj" << uncounted.chopped(1) << 4 << "ends inside a line";
  QTest::newRow("OBJ without counts cut inside its last face")
    << "tetra.obj" << uncounted.chopped(3) << -1 << "fewer than three vertices (line 8)";

  // The third line names 14 columns, and both points fill all of them, the empty ones included.
  // This number is what the last row is checked against.
  const QByteArray points = "# Markups fiducial file version = 4.11\n# CoordinateSystem = LPS\n"
                            "# columns = id,x,y,z,ow,ox,oy,oz,vis,sel,lock,label,desc,associatedNodeID\n"
                            "1,1,2,3,0,0,0,1,1,1,0,F-1,,\n2,4,5,6,0,0,0,1,1,1,0,F-2,,\n";
  QTest::newRow("point list whole") << "points.fcsv" << points << 2 << QString();
  // Every row holds all the columns and the header comes whole before the
  // first point: a row or header cut short is refused.
  QTest::newRow("point list cut inside its last point")
    << "points.fcsv" << points.chopped(6) << -1 << "the last row ends after 12 of its 14 fields";
  // The list of columns breaks off in its middle. Reading the points with the columns known so far
  // would put values in the wrong places.
  QTest::newRow("point list cut inside its header")
    << "points.fcsv" << points.left(points.indexOf("ox,")) << -1 << "ends inside its header";
  // The cut is in the very first line, so there are no points at all; this must not be taken for
  // an empty list.
  QTest::newRow("point list cut inside its first header line")
    << "points.fcsv" << points.left(20) << -1 << "ends inside its header";
  // Both rows have all their fields and just the final line end is missing, so the points are read
  // and a warning is given.
  QTest::newRow("point list without its last line end")
    << "points.fcsv" << points.chopped(1) << 2 << "ends inside a line";
}

/// A text file cut short is refused when it states how much it holds (the
/// counts of an OBJ file); a color table shorter than its "# N values" and a
/// file that does not say are read with a warning.
void vtkKSDLCoreStorageTest::textFilesCutShort()
{
  QFETCH(QString, fileName);
  QFETCH(QByteArray, content);
  QFETCH(int, items);
  QFETCH(QString, message);
  // A folder of its own for each row, so that nothing written for another row, a schema file for
  // example, can be found beside the file.
  QTemporaryDir sandbox(this->Folder.path() + "/cut-XXXXXX");
  const std::string file = (sandbox.path() + "/" + fileName).toStdString();
  WriteFile(file, content.toStdString());
  vtkSmartPointer<vtkKSDLStorageNode> storage;
  vtkSmartPointer<vtkKSDLNode> target;
  // Gives the number of things the node holds, in the unit of the row: colours, faces, points or
  // rows. It lets one set of checks serve the four kinds of node.
  std::function<int()> count;
  // A .csv file can be a colour table or a plain one, and the extension does not tell; the name
  // "colors" decides it here.
  if (fileName.endsWith(".ctbl") || fileName.startsWith("colors"))
  {
    auto colors = vtkSmartPointer<vtkKSDLColorTableNode>::New();
    count = [colors]() { return colors->GetNumberOfColors(); };
    storage = vtkSmartPointer<vtkKSDLColorTableStorageNode>::New();
    target = colors;
  }
  else if (fileName.endsWith(".obj"))
  {
    auto model = vtkSmartPointer<vtkKSDLModelNode>::New();
    // A model without a mesh counts as 0 faces, which is the case after a refusal.
    count = [model]() { return model->GetPolyData() ? int(model->GetPolyData()->GetNumberOfPolys()) : 0; };
    storage = vtkSmartPointer<vtkKSDLModelStorageNode>::New();
    target = model;
  }
  else if (fileName.endsWith(".fcsv"))
  {
    auto markups = vtkSmartPointer<vtkKSDLMarkupsFiducialNode>::New();
    count = [markups]() { return markups->GetNumberOfControlPoints(); };
    storage = vtkSmartPointer<vtkKSDLMarkupsFiducialStorageNode>::New();
    target = markups;
  }
  else
  {
    auto table = vtkSmartPointer<vtkKSDLTableNode>::New();
    count = [table]() { return table->GetNumberOfRows(); };
    storage = vtkSmartPointer<vtkKSDLTableStorageNode>::New();
    target = table;
  }
  storage->SetFileName(file.c_str());
  vtkObject::GlobalWarningDisplayOff();
  const int read = storage->ReadData(target);
  vtkObject::GlobalWarningDisplayOn();
  vtkKSDLMessageCollection* messages = storage->GetUserMessages();
  const QString text = QString::fromStdString(messages->GetAllMessagesAsString());
  // For a refused file the message is the reason, and the node must hold nothing of the part that
  // was sound.
  if (items < 0)
  {
    QVERIFY2(!read, qPrintable(text));
    QVERIFY2(text.contains(message), qPrintable(text));
    QCOMPARE(count(), 0);
    return;
  }
  QVERIFY2(read, qPrintable(text));
  QCOMPARE(count(), items);
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent), 0);
  // A whole file gives no warning and a shortened one exactly one, and in both cases no error is
  // reported for a file that was read.
  QCOMPARE(messages->GetNumberOfMessagesOfType(vtkCommand::WarningEvent), message.isEmpty() ? 0 : 1);
  // For the whole files the expected text is empty, and an empty text is contained in any other,
  // so the check holds there without a special case.
  QVERIFY2(text.contains(message), qPrintable(text));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::writtenModelFilesCutShort_data()
{
  QTest::addColumn<double>("cutAt"); // fraction of the file, moved back to a line end
  QTest::newRow("whole") << 1.0;
  QTest::newRow("at half, at a line end") << 0.5;
  QTest::newRow("at 90 %, at a line end") << 0.9;
  QTest::newRow("before its last face") << 0.999;
}

/// The OBJ files this program writes state their counts: a copy cut at a
/// line end, which no line tells from a whole file, is refused.
void vtkKSDLCoreStorageTest::writtenModelFilesCutShort()
{
  QFETCH(double, cutAt);
  vtkNew<vtkPoints> points;
  vtkNew<vtkCellArray> triangles;
  // A grid of 12 x 12 points has 11 x 11 squares of two triangles each: 144 points and 242 faces,
  // a file long enough to be cut at different places.
  const int n = 12;
  for (int j = 0; j < n; ++j)
  {
    for (int i = 0; i < n; ++i)
    {
      points->InsertNextPoint(i, j, 0.1 * i * j);
    }
  }
  for (int j = 0; j + 1 < n; ++j)
  {
    for (int i = 0; i + 1 < n; ++i)
    {
      // The index of the lower left corner of a square. The point to its right is one further and
      // the one above it n further, so the two triangles share the diagonal between them.
      const vtkIdType a = j * n + i;
      const vtkIdType first[3] = { a, a + 1, a + n };
      const vtkIdType second[3] = { a + 1, a + n + 1, a + n };
      triangles->InsertNextCell(3, first);
      triangles->InsertNextCell(3, second);
    }
  }
  vtkNew<vtkPolyData> grid;
  grid->SetPoints(points);
  grid->SetPolys(triangles);
  vtkNew<vtkKSDLModelNode> model;
  model->SetAndObservePolyData(grid);
  QTemporaryDir sandbox(this->Folder.path() + "/obj-XXXXXX");
  const std::string file = (sandbox.path() + "/grid.obj").toStdString();
  vtkNew<vtkKSDLModelStorageNode> writer;
  writer->SetFileName(file.c_str());
  QVERIFY2(writer->WriteData(model), writer->GetUserMessages()->GetAllMessagesAsString().c_str());
  std::string content = ReadFile(file);
  // The comment line states 144 vertices. It must stand at the start of a line, hence the line
  // break in front of it in the search.
  const std::string counts = "# " + std::to_string(n * n) + " vertices, 0 texture coordinates, ";
  QVERIFY2(content.find("\n" + counts) != std::string::npos, content.substr(0, 200).c_str());
  if (cutAt < 1.0)
  {
    // Back to the end of the line the cut falls in: the file still ends
    // with a line end.
    const size_t at = static_cast<size_t>(cutAt * static_cast<double>(content.size()));
    // Looks backward from the cut for the end of a line and keeps it. The result is a file in
    // which no line is broken, so the stated counts are the one sign that something is missing.
    content.resize(content.rfind('\n', at) + 1);
    WriteFile(file, content);
  }
  vtkNew<vtkKSDLModelNode> loaded;
  vtkNew<vtkKSDLModelStorageNode> reader;
  reader->SetFileName(file.c_str());
  vtkObject::GlobalWarningDisplayOff();
  const int read = reader->ReadData(loaded);
  vtkObject::GlobalWarningDisplayOn();
  const QString text = QString::fromStdString(reader->GetUserMessages()->GetAllMessagesAsString());
  if (cutAt >= 1.0)
  {
    QVERIFY2(read, qPrintable(text));
    // Two triangles for each of the 121 squares. The whole file must also be read without a
    // message.
    QCOMPARE(loaded->GetPolyData()->GetNumberOfPolys(), vtkIdType(2 * (n - 1) * (n - 1)));
    QVERIFY2(text.isEmpty(), qPrintable(text));
    return;
  }
  QVERIFY2(!read, qPrintable(text));
  // The message says that the file is cut short, not that it is damaged, and it gives the name of
  // the file.
  QVERIFY2(text.contains("it is cut short") && text.contains(QString::fromStdString(file)), qPrintable(text));
  QVERIFY(!loaded->GetPolyData() || loaded->GetPolyData()->GetNumberOfPolys() == 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::sceneBundleWithData()
{
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  // A transform stored in its own file, a volume under it, a model and a table.
  vtkNew<vtkKSDLLinearTransformNode> transform;
  // The names are what the restored nodes are found by at the end, since the node objects are new
  // ones.
  transform->SetName("Move");
  scene->AddNode(transform);
  vtkNew<vtkTransform> t;
  t->Translate(4, 5, 6);
  t->RotateX(15);
  transform->SetMatrixTransformToParent(t->GetMatrix());
  // The transform gets a storage node by hand, which is what makes its matrix travel in a file of
  // its own in the bundle.
  vtkNew<vtkKSDLTransformStorageNode> transformStorage;
  scene->AddNode(transformStorage);
  transform->SetAndObserveStorageNodeID(transformStorage->GetID());

  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("CT");
  scene->AddNode(volume);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 8, 6, 4));
  vtkNew<vtkMatrix4x4> ijkToRAS;
  MakeObliqueIJKToRAS(ijkToRAS);
  // The oblique matrix belongs to the volume itself; the transform is added on top of it later.
  // Both have to survive separately.
  volume->SetIJKToRASMatrix(ijkToRAS);
  volume->CreateDefaultDisplayNodes();
  // The automatic window is switched off first, so that the values set on the next line are the
  // ones that are saved.
  vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode())->SetAutoWindowLevel(0);
  vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume->GetVolumeDisplayNode())->SetWindowLevel(321, 12);
  QVERIFY(volume->AddDefaultStorageNode());
  // Read from a format that is read only (as a DICOM file): the bundle
  // holds it in a format the storage node writes.
  const std::string readOnlyFile = this->Path("CT_small.dcm");
  // The name is set without such a file being read; the volume's data comes from MakeImage. The
  // save has to choose another extension for the copy in the bundle.
  volume->GetStorageNode()->SetFileName(readOnlyFile.c_str());
  volume->SetAndObserveTransformNodeID(transform->GetID());

  vtkNew<vtkKSDLModelNode> model;
  model->SetName("Tetra");
  scene->AddNode(model);
  model->SetAndObservePolyData(MakeTetrahedron());
  model->CreateDefaultDisplayNodes();
  model->GetModelDisplayNode()->SetColor(0.2, 0.4, 0.6);
  QVERIFY(model->AddDefaultStorageNode());

  vtkNew<vtkKSDLTableNode> table;
  table->SetName("Measurements");
  scene->AddNode(table);
  vtkNew<vtkDoubleArray> values;
  values->SetName("Volume");
  values->InsertNextValue(1.25);
  values->InsertNextValue(2.5);
  table->AddColumn(values);
  // The unit is kept in the schema file, so the bundle must take a second file along for this
  // table.
  table->SetColumnUnitLabel("Volume", "ml");
  QVERIFY(table->AddDefaultStorageNode());

  std::string bundle = this->Path("scene.ksb");
  vtkNew<vtkKSDLMessageCollection> messages;
  // Writing goes through the storage nodes of all the data nodes, and the files are packed
  // together with the scene text.
  QVERIFY2(scene->WriteToKSB(bundle.c_str(), messages), messages->GetAllMessagesAsString().c_str());

  // A new scene that shares nothing with the first one, so the data can come from the bundle
  // alone.
  vtkNew<vtkKSDLScene> restored;
  restored->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  QVERIFY2(restored->ReadFromKSB(bundle.c_str(), true, messages), messages->GetAllMessagesAsString().c_str());

  vtkKSDLScalarVolumeNode* volume2 = vtkKSDLScalarVolumeNode::SafeDownCast(restored->GetFirstNodeByName("CT"));
  QVERIFY(volume2);
  QVERIFY(volume2->GetImageData());
  QVERIFY(SameVoxels(volume->GetImageData(), volume2->GetImageData()));
  // The base name is kept and the extension replaced by that of a format that can be written, so
  // the name still tells where the data came from.
  const std::string bundledName = volume2->GetStorageNode()->GetFileName();
  QVERIFY2(QString::fromStdString(bundledName).endsWith("/CT_small.nrrd"), bundledName.c_str());
  // The node in the first scene must still name its own file after the save; the name used in the
  // bundle was meant for the copy.
  QCOMPARE(std::string(volume->GetStorageNode()->GetFileName()), readOnlyFile);
  vtkNew<vtkMatrix4x4> m2;
  volume2->GetIJKToRASMatrix(m2);
  QVERIFY(SameMatrix(ijkToRAS, m2, 1e-9));
  vtkKSDLScalarVolumeDisplayNode* display2 =
    vtkKSDLScalarVolumeDisplayNode::SafeDownCast(volume2->GetVolumeDisplayNode());
  QVERIFY(display2);
  // A window of 321 and a level of 12 would not come from an automatic setting, so the values show
  // that the display node was restored.
  QCOMPARE(display2->GetWindow(), 321.0);
  QCOMPARE(display2->GetLevel(), 12.0);
  // The display node must be connected to the image that was loaded, not just carry the right
  // settings.
  QVERIFY(display2->GetInputImageData() == volume2->GetImageData());

  // The volume finds its transform by a reference between nodes, which has to lead to the right
  // node in the new scene.
  vtkKSDLTransformNode* transform2 = volume2->GetParentTransformNode();
  QVERIFY(transform2);
  QVERIFY(transform2->GetStorageNode());
  vtkNew<vtkMatrix4x4> a, b;
  transform->GetMatrixTransformToParent(a);
  transform2->GetMatrixTransformToParent(b);
  QVERIFY(SameMatrix(a, b, 1e-9));

  vtkKSDLModelNode* model2 = vtkKSDLModelNode::SafeDownCast(restored->GetFirstNodeByName("Tetra"));
  QVERIFY(model2 && model2->GetPolyData());
  QCOMPARE(model2->GetPolyData()->GetNumberOfCells(), vtkIdType(4));
  // Model files hold coordinates in single precision and LPS, so the point is compared with a
  // small tolerance after it has been turned back.
  QVERIFY(std::fabs(model2->GetPolyData()->GetPoint(1)[0] - 15.0) < 1e-5);
  QCOMPARE(model2->GetModelDisplayNode()->GetColor()[2], 0.6);

  vtkKSDLTableNode* table2 = vtkKSDLTableNode::SafeDownCast(restored->GetFirstNodeByName("Measurements"));
  QVERIFY(table2);
  QCOMPARE(table2->GetNumberOfRows(), 2);
  QCOMPARE(table2->GetTable()->GetValue(1, 0).ToDouble(), 2.5);
  QCOMPARE(table2->GetColumnUnitLabel("Volume"), std::string("ml"));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::inMemoryNodesInSceneBundle_data()
{
  // Chooses between a single bundle file and a folder with the same content. The second differs in
  // what happens to the scene afterwards, so it has checks of its own.
  QTest::addColumn<bool>("zipped");
  QTest::newRow("scene bundle file") << true;
  QTest::newRow("data bundle folder") << false;
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::inMemoryNodesInSceneBundle()
{
  QFETCH(bool, zipped);
  // Nodes made in code, none of them with a storage node: their data must
  // reach the bundle all the same.
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("Memory CT");
  scene->AddNode(volume);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 6, 5, 4));
  vtkNew<vtkMatrix4x4> ijkToRAS;
  MakeObliqueIJKToRAS(ijkToRAS);
  // With a matrix that is not the default one, a volume written without its geometry would be
  // noticed after loading.
  volume->SetIJKToRASMatrix(ijkToRAS);
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("Memory model");
  scene->AddNode(model);
  model->SetAndObservePolyData(MakeTetrahedron());
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  points->SetName("Memory points");
  scene->AddNode(points);
  // Two points with different signs and labels; the bundle has to give them back in the same
  // order.
  points->AddControlPoint(1.5, -2.0, 3.25, "P-1");
  points->AddControlPoint(-7.0, 8.5, 0.0, "P-2");
  // Empty model: nothing to write, stays a scene entry only.
  vtkNew<vtkKSDLModelNode> empty;
  empty->SetName("No mesh");
  scene->AddNode(empty);
  // An empty segmentation does not keep the rest from being written.
  vtkNew<vtkKSDLSegmentationNode> segmentation;
  segmentation->SetName("No segments");
  scene->AddNode(segmentation);
  const int storageNodesBefore = scene->GetNumberOfNodesByClass("vtkKSDLStorageNode");
  // Makes sure of the starting point: no node brings a storage node along, so those needed for the
  // save have to be made by the save.
  QCOMPARE(storageNodesBefore, 0);

  const std::string target = this->Path(zipped ? "memory.ksb" : "MemoryBundle");
  vtkNew<vtkKSDLMessageCollection> messages;
  // The same scene is saved in one of the two forms. Both return whether it worked and collect
  // their messages in the same place.
  const bool written = zipped ? scene->WriteToKSB(target.c_str(), messages)
                              : scene->WriteToDataBundleDirectory(target.c_str(), true, messages);
  QVERIFY2(written, messages->GetAllMessagesAsString().c_str());
  if (zipped)
  {
    // Writing a bundle file leaves the scene as it was.
    QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLStorageNode"), 0);
    QVERIFY(!volume->GetStorageNode());
    QVERIFY(!model->GetStorageNode());
    QVERIFY(!points->GetStorageNode());
  }
  else
  {
    // The scene stays in the folder: its nodes now name their files there.
    QVERIFY(volume->GetStorageNode() && model->GetStorageNode() && points->GetStorageNode());
    // No storage node is made for a model without a mesh, because there would be no file for it to
    // name.
    QVERIFY(!empty->GetStorageNode());
    const std::string file = volume->GetStorageNode()->GetFullNameFromFileName();
    // Searching backward from position 0 finds the text at the very beginning only, so this checks
    // that the file lies in the folder's Data part.
    QVERIFY2(file.rfind(target + "/Data/", 0) == 0, file.c_str());
    QVERIFY(vtksys::SystemTools::FileExists(file, true));
  }

  vtkNew<vtkKSDLScene> restored;
  restored->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  if (zipped)
  {
    QVERIFY2(restored->ReadFromKSB(target.c_str(), true, messages), messages->GetAllMessagesAsString().c_str());
  }
  else
  {
    // The scene file in the folder has the name of the folder. It is opened like an ordinary
    // scene, without unpacking anything.
    const std::string sceneFile = target + "/MemoryBundle.ksdl";
    QVERIFY2(restored->Connect(sceneFile.c_str(), messages), messages->GetAllMessagesAsString().c_str());
  }
  vtkKSDLScalarVolumeNode* volume2 = vtkKSDLScalarVolumeNode::SafeDownCast(restored->GetFirstNodeByName("Memory CT"));
  QVERIFY(volume2 && volume2->GetImageData());
  QVERIFY(SameVoxels(volume->GetImageData(), volume2->GetImageData()));
  vtkNew<vtkMatrix4x4> m2;
  volume2->GetIJKToRASMatrix(m2);
  QVERIFY(SameMatrix(ijkToRAS, m2, 1e-6));
  vtkKSDLModelNode* model2 = vtkKSDLModelNode::SafeDownCast(restored->GetFirstNodeByName("Memory model"));
  QVERIFY(model2 && model2->GetPolyData());
  QCOMPARE(model2->GetPolyData()->GetNumberOfPoints(), model->GetPolyData()->GetNumberOfPoints());
  QCOMPARE(model2->GetPolyData()->GetNumberOfCells(), vtkIdType(4));
  // The points are compared one by one in the same order, with a tolerance for single precision.
  for (vtkIdType i = 0; i < model->GetPolyData()->GetNumberOfPoints(); ++i)
  {
    double a[3], b[3];
    model->GetPolyData()->GetPoint(i, a);
    model2->GetPolyData()->GetPoint(i, b);
    QVERIFY(std::fabs(a[0] - b[0]) < 1e-5 && std::fabs(a[1] - b[1]) < 1e-5 && std::fabs(a[2] - b[2]) < 1e-5);
  }
  vtkKSDLMarkupsFiducialNode* points2 =
    vtkKSDLMarkupsFiducialNode::SafeDownCast(restored->GetFirstNodeByName("Memory points"));
  QVERIFY(points2);
  QCOMPARE(points2->GetNumberOfControlPoints(), 2);
  double p[3];
  // The position has gone to LPS and back, so a missing change of sign would show in the first two
  // coordinates.
  QVERIFY(points2->GetNthControlPointPosition(0, p));
  QVERIFY(std::fabs(p[0] - 1.5) < 1e-6 && std::fabs(p[1] + 2.0) < 1e-6 && std::fabs(p[2] - 3.25) < 1e-6);
  QCOMPARE(points2->GetNthControlPointLabel(1), std::string("P-2"));
  vtkKSDLModelNode* empty2 = vtkKSDLModelNode::SafeDownCast(restored->GetFirstNodeByName("No mesh"));
  // The empty model is in the scene as before and did not get a storage node by being loaded.
  QVERIFY(empty2);
  QVERIFY(!empty2->GetStorageNode());
  QVERIFY(vtkKSDLSegmentationNode::SafeDownCast(restored->GetFirstNodeByName("No segments")));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::dataBundleFailureKeepsEveryOldFile()
{
  // Three models saved in a data folder, changed, and saved there again
  // while a folder stands where the last one's file was: the save fails,
  // and the scene file and the other data files keep their old content (the
  // data files go into place only once all are written).
  const std::string target = this->Path("KeptFolder");
  vtkNew<vtkKSDLScene> scene;
  // Plain pointers are enough, as the scene holds the references and is alive until the end of the
  // test.
  std::vector<vtkKSDLModelNode*> models;
  for (const char* name : { "Alpha", "Beta", "Gamma" })
  {
    vtkNew<vtkKSDLModelNode> model;
    model->SetName(name);
    scene->AddNode(model);
    model->SetAndObservePolyData(MakeTetrahedron());
    models.push_back(model);
  }
  vtkNew<vtkKSDLMessageCollection> messages;
  // The first save makes the storage nodes and their files, and leaves them with the scene, since
  // the scene now lives in the folder.
  QVERIFY2(scene->WriteToDataBundleDirectory(target.c_str(), true, messages),
    messages->GetAllMessagesAsString().c_str());
  const std::string sceneFile = target + "/KeptFolder.ksdl";
  const std::string sceneBefore = ReadFile(sceneFile);
  std::vector<std::string> files;
  std::vector<std::string> before;
  for (vtkKSDLModelNode* model : models)
  {
    // The names are asked from the storage nodes, as the save chose them. They are used below to
    // look at the files directly.
    files.push_back(model->GetStorageNode()->GetFullNameFromFileName());
    before.push_back(ReadFile(files.back()));
    QVERIFY(!before.back().empty());
    vtkSmartPointer<vtkPolyData> moved = MakeTetrahedron();
    // One corner is moved far away, so that the new file of each model differs from the old one.
    // Otherwise files that were replaced could not be told from files that were kept.
    moved->GetPoints()->SetPoint(0, 99.0, 98.0, 97.0);
    model->SetAndObservePolyData(moved);
  }
  QVERIFY(vtksys::SystemTools::RemoveFile(files[2]));
  // The folder gets an entry of its own, so it is not empty and cannot be replaced by a file that
  // is renamed onto it. It stands in the place of the last model, after two that can be written.
  QVERIFY(vtksys::SystemTools::MakeDirectory(files[2] + "/inside"));

  QVERIFY(!scene->WriteToDataBundleDirectory(target.c_str(), true, messages));
  // The message must name the path that is in the way, as the user has to clear it.
  QVERIFY2(messages->GetAllMessagesAsString().find(files[2]) != std::string::npos,
    messages->GetAllMessagesAsString().c_str());
  QCOMPARE(ReadFile(files[0]), before[0]);
  QCOMPARE(ReadFile(files[1]), before[1]);
  QVERIFY(vtksys::SystemTools::FileIsDirectory(files[2]));
  QCOMPARE(ReadFile(sceneFile), sceneBefore);
  // Nothing is left beside the files.
  vtksys::Directory data;
  QVERIFY(data.Load(target + "/Data"));
  // The listing counts the entries for the folder itself and for its parent, so five means the two
  // old files, the folder in the way and nothing else.
  QCOMPARE(static_cast<int>(data.GetNumberOfFiles()), 5);

  // Without the folder in the way, the save goes through and all are new.
  QVERIFY(vtksys::SystemTools::RemoveADirectory(files[2]));
  // The same scene is saved once more, which shows that the failed attempt left the nodes in a
  // state from which a save can go through.
  QVERIFY2(scene->WriteToDataBundleDirectory(target.c_str(), true, messages),
    messages->GetAllMessagesAsString().c_str());
  for (size_t i = 0; i < files.size(); ++i)
  {
    // The nodes keep their file names over the failed and the repeated save; new names would leave
    // the old files behind as duplicates.
    QCOMPARE(models[i]->GetStorageNode()->GetFullNameFromFileName(), files[i]);
    const std::string written = ReadFile(files[i]);
    QVERIFY(!written.empty() && written != before[i]);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::inMemoryNodeWriteFailureKeepsOldBundle()
{
  const std::string bundle = this->Path("kept.ksb");
  {
    // The first scene is in a block of its own, so it is gone with all its files before the second
    // one starts, and the bundle is the one thing left of it.
    vtkNew<vtkKSDLScene> first;
    first->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
    vtkNew<vtkKSDLModelNode> model;
    model->SetName("First");
    first->AddNode(model);
    model->SetAndObservePolyData(MakeTetrahedron());
    QVERIFY(first->WriteToKSB(bundle.c_str()));
  }
  const std::string before = ReadFile(bundle);
  QVERIFY(!before.empty());

  // A volume whose data cannot be written: the bundle write fails, the old
  // file stays and the scene gets none of the storage nodes back.
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("Second");
  scene->AddNode(model);
  model->SetAndObservePolyData(MakeTetrahedron());
  // This volume is added after a sound model, so the save has already written something when it
  // fails.
  vtkNew<vtkKSDLScalarVolumeNode> broken;
  broken->SetName("Broken");
  scene->AddNode(broken);
  vtkNew<vtkImageData> noVoxels;
  // The image has a size but no scalars, so there is a volume to save and nothing that could be
  // written for it.
  noVoxels->SetDimensions(3, 3, 3);
  broken->SetAndObserveImageData(noVoxels);
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkObject::GlobalWarningDisplayOff();
  const bool written = scene->WriteToKSB(bundle.c_str(), messages);
  vtkObject::GlobalWarningDisplayOn();
  QVERIFY(!written);
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) > 0);
  QCOMPARE(ReadFile(bundle), before);
  // The storage nodes made for the save are taken away again even though it failed, and the sound
  // model does not keep one either.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLStorageNode"), 0);
  QVERIFY(!model->GetStorageNode());
  QVERIFY(!broken->GetStorageNode());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::bundleMissingADataFileRefused_data()
{
  QTest::addColumn<bool>("cutShort");
  QTest::newRow("removed") << false;
  QTest::newRow("cut short") << true;
}

void vtkKSDLCoreStorageTest::bundleMissingADataFileRefused()
{
  QFETCH(bool, cutShort);
  const std::string bundle = this->Path("missing.ksb");
  {
    // Makes a sound bundle that the failing save then tries to replace. The block ends the scene,
    // so the later comparison is with the file alone.
    vtkNew<vtkKSDLScene> first;
    first->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
    vtkNew<vtkKSDLModelNode> model;
    model->SetName("First");
    first->AddNode(model);
    model->SetAndObservePolyData(MakeTetrahedron());
    QVERIFY(first->WriteToKSB(bundle.c_str()));
  }
  const std::string before = ReadFile(bundle);
  QVERIFY(!before.empty());

  // The model's file is written first; the text node's storage then removes
  // it from the bundle's folder, or cuts it short, as another process could.
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  vtkNew<vtkKSDLModelNode> model;
  model->SetName("Second");
  // The model comes into the scene before the text, so that its file is written by the time the
  // text's storage node interferes.
  scene->AddNode(model);
  model->SetAndObservePolyData(MakeTetrahedron());
  vtkNew<vtkKSDLTextNode> text;
  text->SetName("Notes");
  text->SetText("some notes");
  scene->AddNode(text);
  vtkNew<InterferingTextStorageNode> interfering;
  // Set before the save, because the damage happens inside of it.
  interfering->CutShort = cutShort;
  scene->AddNode(interfering);
  text->SetAndObserveStorageNodeID(interfering->GetID());
  // The name outside the bundle is where the text would normally be kept. During the save the node
  // writes into the bundle's folder, where the model's file is its neighbour.
  interfering->SetFileName(this->Path("notes.txt").c_str());

  vtkNew<vtkKSDLMessageCollection> messages;
  vtkObject::GlobalWarningDisplayOff();
  const bool written = scene->WriteToKSB(bundle.c_str(), messages);
  vtkObject::GlobalWarningDisplayOn();
  // Confirms that the interference took place and hit one file. Without this check the test could
  // pass for a save that failed for some other reason.
  QCOMPARE(interfering->Touched.size(), std::size_t(1));
  const std::string touched = interfering->Touched.front();
  // The damaged file is the model's: its name begins with the name of the node.
  QVERIFY(vtksys::SystemTools::GetFilenameName(touched).rfind("Second", 0) == 0);
  const QString report = QString::fromStdString(messages->GetAllMessagesAsString());
  QVERIFY2(!written, qPrintable(report));
  // A file removed before the data files are put in place is found missing
  // when they are; one changed is found when the bundle is packed.
  const QString touchedName = QString::fromStdString(vtksys::SystemTools::GetFilenameName(touched));
  // Each kind of damage has its own message. A removed file is reported as missing, and a
  // shortened one is recognised as changed since it was written, with the node's name.
  QVERIFY2(cutShort ? report.contains(QString::fromStdString(
                        "The data file " + touched + " of Second was changed after it was written"))
                    : report.contains("is missing") && report.contains(touchedName),
    qPrintable(report));
  // The old bundle stays, and reads back whole.
  QCOMPARE(ReadFile(bundle), before);
  // The old bundle is also read, not just compared, into a scene of its own. It holds one model,
  // the first.
  vtkNew<vtkKSDLScene> read;
  read->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  QVERIFY(read->ReadFromKSB(bundle.c_str()));
  QCOMPARE(read->GetNumberOfNodesByClass("vtkKSDLModelNode"), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::colorTableInSceneBundle()
{
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  vtkNew<vtkKSDLColorTableNode> table;
  table->SetName("Organs");
  scene->AddNode(table);
  // Four entries, of which two get colours. The size of the table must survive, together with the
  // entries that were not set.
  table->SetNumberOfColors(4);
  table->SetColor(1, "Liver", 221 / 255.0, 130 / 255.0, 101 / 255.0, 1.0);
  table->SetColor(3, "Kidney", 185 / 255.0, 102 / 255.0, 83 / 255.0, 128 / 255.0);
  // Edited after the first set: the bundle must hold the latest values.
  table->SetColor(1, "Liver edited", 10 / 255.0, 20 / 255.0, 30 / 255.0, 1.0);
  // The class name is what the save uses to make a storage node for a table that has none.
  QCOMPARE(table->GetDefaultStorageNodeClassName(), std::string("vtkKSDLColorTableStorageNode"));
  QVERIFY(table->AddDefaultStorageNode());
  QVERIFY(vtkKSDLColorTableStorageNode::SafeDownCast(table->GetStorageNode()));

  // Procedural color nodes cannot be read back from a color table file.
  vtkNew<vtkKSDLProceduralColorNode> procedural;
  scene->AddNode(procedural);
  // An empty class name says that such a node has no file of its own; its ranges and points are
  // kept in the scene text.
  QVERIFY(procedural->GetDefaultStorageNodeClassName().empty());

  std::string bundle = this->Path("colors.ksb");
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(scene->WriteToKSB(bundle.c_str(), messages), messages->GetAllMessagesAsString().c_str());

  vtkNew<vtkKSDLScene> restored;
  restored->SetTemporaryDirectory(this->Folder.path().toUtf8().constData());
  QVERIFY2(restored->ReadFromKSB(bundle.c_str(), true, messages), messages->GetAllMessagesAsString().c_str());
  vtkKSDLColorTableNode* table2 = vtkKSDLColorTableNode::SafeDownCast(restored->GetFirstNodeByName("Organs"));
  QVERIFY(table2);
  // The table travelled in its own file inside the bundle.
  vtkKSDLStorageNode* storage2 = table2->GetStorageNode();
  QVERIFY(vtkKSDLColorTableStorageNode::SafeDownCast(storage2));
  QVERIFY(storage2->GetFileName());
  // The full name leads into the folder where the bundle was unpacked, so the file can be opened
  // directly.
  std::string dataFile = storage2->GetFullNameFromFileName();
  QVERIFY2(ReadFile(dataFile).find("Liver edited") != std::string::npos, dataFile.c_str());
  QCOMPARE(table2->GetNumberOfColors(), 4);
  QCOMPARE(std::string(table2->GetColorName(1)), std::string("Liver edited"));
  QCOMPARE(std::string(table2->GetColorName(3)), std::string("Kidney"));
  double rgba[4];
  QVERIFY(table2->GetColor(1, rgba));
  // The values set last are expected, 10 and 30, not those of the first call for this entry.
  QCOMPARE(qRound(rgba[0] * 255), 10);
  QCOMPARE(qRound(rgba[2] * 255), 30);
  QVERIFY(table2->GetColor(3, rgba));
  QCOMPARE(qRound(rgba[3] * 255), 128);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::niftiWithBadGeometryRefused()
{
  std::string file = this->Path("badgeometry.nii");
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 4, 4, 4));
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(file.c_str());
  QVERIFY2(storage->WriteData(volume), storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  std::string content = ReadFile(file);
  // A NIfTI-1 header has 348 bytes, so a larger file is certain to have the field that is
  // overwritten next inside it.
  QVERIFY(content.size() > 348);
  // srow_x[0] becomes NaN.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Replaces one number of 4 bytes in place; the size of the file and everything else in the
  // header stay right.
  std::memcpy(&content[280], &nan, 4);
  WriteFile(file, content);
  vtkNew<vtkKSDLScalarVolumeNode> loaded;
  vtkObject::GlobalWarningDisplayOff();
  const int read = storage->ReadData(loaded);
  vtkObject::GlobalWarningDisplayOn();
  // Compared with 0 to make plain that the read failed. A volume placed by a matrix with NaN could
  // not be shown anywhere.
  QCOMPARE(read, 0);
  QVERIFY(!loaded->GetImageData());
  const std::string messages = storage->GetUserMessages()->GetAllMessagesAsString();
  QVERIFY2(messages.find("not a finite number") != std::string::npos, messages.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::onlyRegularFilesRead_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("kind");
  QTest::newRow("volume .nii") << "fifo.nii"
                               << "volume";
  QTest::newRow("volume .mha") << "fifo.mha"
                               << "volume";
  QTest::newRow("volume .nrrd, NRRD storage") << "fifo.nrrd"
                                              << "nrrdvolume";
  QTest::newRow("volume .nrrd, archetype storage") << "fifob.nrrd"
                                                   << "volume";
  QTest::newRow("model .vtk") << "fifo.vtk"
                              << "model";
  QTest::newRow("model .ply") << "fifo.ply"
                              << "model";
  QTest::newRow("transform .h5") << "fifo.h5"
                                 << "transform";
  QTest::newRow("table .csv") << "fifo.csv"
                              << "table";
  QTest::newRow("color table .ctbl") << "fifo.ctbl"
                                     << "color";
}

void vtkKSDLCoreStorageTest::onlyRegularFilesRead()
{
  QFETCH(QString, fixture);
  QFETCH(QString, kind);
  const std::string file = this->Path(fixture.toUtf8().constData());
  // A leftover of this name would make mkfifo fail, so it is removed first.
  std::remove(file.c_str());
  // A named pipe: opening it for reading waits until someone writes to it, and here nobody does. A
  // reader that does not look at the kind of file first would hang.
  QCOMPARE(mkfifo(file.c_str(), 0600), 0);
  StorageCase c = MakeStorageCase(kind, fixture);
  c.Storage->SetFileName(file.c_str());
  // The read runs in a child with a limit of 30 seconds, so that a reader which waits for the pipe
  // is ended and reported instead of stopping the tests.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      vtkSmartPointer<vtkKSDLNode> target = c.MakeTarget();
      vtkObject::GlobalWarningDisplayOff();
      const int read = c.Storage->ReadData(target);
      // The result, the state of the node and the messages go back to the parent in one line,
      // because the node in the child is not visible there.
      text = std::to_string(read) + (c.IsUntouched(target) ? " untouched " : " changed ") +
             c.Storage->GetUserMessages()->GetAllMessagesAsString();
      return 0;
    },
    30);
  std::remove(file.c_str());
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  // The first 12 characters say both that the read failed and that the node was left alone.
  QVERIFY2(result.Output.compare(0, 12, "0 untouched ") == 0, result.Output.c_str());
  QVERIFY2(result.Output.find("Not a regular file") != std::string::npos, result.Output.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::fifoNamedByASceneFile()
{
  // A scene whose volume is stored in a FIFO: the scene's nodes are added,
  // the volume stays empty, and the read fails with a message that names
  // the node and says why.
  const std::string fifo = this->Path("scene-fifo.nrrd");
  std::remove(fifo.c_str());
  // The pipe has to exist while the scene is read, which happens in the child; it is removed when
  // the child has ended.
  QCOMPARE(mkfifo(fifo.c_str(), 0600), 0);
  vtkNew<vtkKSDLScene> source;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("Piped");
  source->AddNode(volume);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  storage->SetFileName(fifo.c_str());
  source->AddNode(storage);
  volume->SetAndObserveStorageNodeID(storage->GetID());
  const std::string sceneFile = this->Path("fifo-scene.ksdl");
  // The scene is given its own name and folder before it is written, as it would have in a real
  // save, so that the file names in the text can refer to them.
  source->SetURL(sceneFile.c_str());
  source->SetRootDirectory(this->Folder.path().toUtf8().constData());
  std::string xml;
  // The text is produced without saving the data, since a save would try to write the volume into
  // the pipe.
  source->WriteToKSDL(xml);
  WriteFile(sceneFile, xml);
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      vtkNew<vtkKSDLScene> scene;
      vtkNew<vtkKSDLMessageCollection> messages;
      vtkObject::GlobalWarningDisplayOff();
      const int read = scene->Connect(sceneFile.c_str(), messages);
      vtkKSDLVolumeNode* loaded = vtkKSDLVolumeNode::SafeDownCast(scene->GetFirstNodeByName("Piped"));
      // The node must exist although its data could not be read, so "empty" stands for a node that
      // is there without an image.
      text = std::to_string(read) + (loaded && !loaded->GetImageData() ? " empty " : " filled ") +
             messages->GetAllMessagesAsString();
      return 0;
    },
    30);
  std::remove(fifo.c_str());
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.Output.compare(0, 8, "0 empty ") == 0, result.Output.c_str());
  // The message names the node, and the next check asks for the cause as well; one without the
  // other would leave the user guessing.
  QVERIFY2(result.Output.find("Could not read the data of Piped.") != std::string::npos, result.Output.c_str());
  QVERIFY2(result.Output.find("Not a regular file") != std::string::npos, result.Output.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::bundleFilesOutsideTheBundleRefused()
{
  // A bundle made by hand: one volume stored inside it, one naming an
  // absolute path of this computer, one going up out of the bundle.
  QTemporaryDir area;
  const std::string temporary = area.path().toStdString();
  const std::string secretContent = "secret voxels of this computer";
  vtkSmartPointer<vtkImageData> secret = MakeImage(VTK_SHORT, 1, 4, 4, 4);
  // The value 4321 is outside the range that MakeImage produces, so it marks the outside image and
  // can be recognised again in the saved bundle.
  secret->GetPointData()->GetScalars()->SetVariantValue(0, vtkVariant(4321));
  const std::string absolute = temporary + "/secret.nrrd";
  const std::string upward = temporary + "/upward.nrrd";
  // Both outside files are real and readable. The refusal must come from where they are, not from
  // a failure to read them.
  for (const std::string& path : { absolute, upward })
  {
    vtkNew<vtkKSDLScalarVolumeNode> v;
    v->SetAndObserveImageData(secret);
    vtkNew<vtkKSDLNRRDStorageNode> st;
    st->SetFileName(path.c_str());
    QVERIFY(st->WriteData(v));
  }
  const std::string folder = temporary + "/make/Shared";
  QVERIFY(QDir().mkpath(QString::fromStdString(folder + "/Data")));
  vtkNew<vtkKSDLScene> source;
  // Names below this folder are written into the scene text relative to it, as in a bundle that
  // was made in the usual way.
  source->SetRootDirectory(folder.c_str());
  // Adds a volume with its storage node. With write set to false the node gets no image and just
  // names the file, so nothing is written to the outside path.
  auto addVolume = [&](const char* name, const std::string& fileName, bool write) {
    vtkNew<vtkKSDLScalarVolumeNode> v;
    v->SetName(name);
    source->AddNode(v);
    vtkNew<vtkKSDLNRRDStorageNode> st;
    source->AddNode(st);
    st->SetFileName(fileName.c_str());
    v->SetAndObserveStorageNodeID(st->GetID());
    if (!write)
    {
      return true;
    }
    v->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 3, 3, 3));
    return st->WriteData(v) != 0;
  };
  // One sound volume in the bundle, to show that the refusals do not keep the rest from being
  // read.
  QVERIFY(addVolume("Inside", folder + "/Data/inside.nrrd", true));
  QVERIFY(addVolume("Absolute", absolute, false));
  QVERIFY(addVolume("Upward", folder + "/Data/upward.nrrd", false));
  // Headers inside the bundle whose data files lie outside it.
  const std::string outsideData = temporary + "/secret.raw";
  // 54 bytes are enough for the 3 x 3 x 3 shorts that the headers below claim, so the outside file
  // would be accepted if its place were not looked at.
  WriteFile(outsideData, std::string(54, '\x11'));
  WriteFile(folder + "/Data/detached.nhdr", "NRRD0004\ntype: short\ndimension: 3\nsizes: 3 3 3\nendian: little\n"
                                            "encoding: raw\ndata file: " +
                                              outsideData + "\n\n");
  WriteFile(folder + "/Data/detached.mhd", "ObjectType = Image\nNDims = 3\nDimSize = 3 3 3\nElementType = MET_SHORT\n"
                                           "ElementDataFile = " +
                                             outsideData + "\n");
  // The scene text names a file inside the bundle here; it is the header in that file that leads
  // outside.
  QVERIFY(addVolume("DetachedNrrd", folder + "/Data/detached.nhdr", false));
  {
    // Done without addVolume, which makes NRRD storage nodes; a MetaImage header needs the
    // archetype one.
    vtkNew<vtkKSDLScalarVolumeNode> v;
    v->SetName("DetachedMeta");
    source->AddNode(v);
    vtkNew<vtkKSDLVolumeArchetypeStorageNode> st;
    source->AddNode(st);
    st->SetFileName((folder + "/Data/detached.mhd").c_str());
    v->SetAndObserveStorageNodeID(st->GetID());
  }
  std::string xml;
  source->WriteToKSDL(xml);
  // Extracted to <temporary>/KSDLBundle-XXXXXX/Shared: two levels up is the
  // temporary area, where upward.nrrd lies.
  const size_t at = xml.find("Data/upward.nrrd");
  // The name was written relative to the bundle, and this is the text that gets replaced. The
  // check makes sure that the replacement happens.
  QVERIFY(at != std::string::npos);
  xml.replace(at, std::strlen("Data/upward.nrrd"), "../../upward.nrrd");
  // The absolute path has to be in the scene text as it is, or the row would test nothing.
  QVERIFY(xml.find(absolute) != std::string::npos);
  WriteFile(folder + "/Shared.ksdl", xml);
  const std::string bundle = temporary + "/shared.ksb";
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkNew<vtkKSDLScene> scene;
  // The nodes whose data is refused are named and the read fails; the
  // others are read.
  QVERIFY2(!ZipAndRead(folder, bundle, temporary, scene, messages), messages->GetAllMessagesAsString().c_str());
  // The messages are searched for each of the four nodes by name, together with the path they
  // refer to where it is known.
  const std::string text = messages->GetAllMessagesAsString();
  QVERIFY2(text.find("was not read whole") != std::string::npos, text.c_str());
  QVERIFY2(text.find("Absolute refers to " + absolute + ", outside the scene bundle") != std::string::npos,
    text.c_str());
  QVERIFY2(text.find("Upward refers to") != std::string::npos, text.c_str());
  QVERIFY2(text.find("DetachedNrrd refers to " + outsideData) != std::string::npos, text.c_str());
  QVERIFY2(text.find("DetachedMeta refers to " + outsideData) != std::string::npos, text.c_str());
  // At least one error for each of the four refused nodes.
  QVERIFY(messages->GetNumberOfMessagesOfType(vtkCommand::ErrorEvent) >= 4);
  vtkKSDLVolumeNode* inside = vtkKSDLVolumeNode::SafeDownCast(scene->GetFirstNodeByName("Inside"));
  QVERIFY(inside && inside->GetImageData());
  for (const char* name : { "Absolute", "Upward", "DetachedNrrd", "DetachedMeta" })
  {
    vtkKSDLVolumeNode* left = vtkKSDLVolumeNode::SafeDownCast(scene->GetFirstNodeByName(name));
    // The refused nodes stay in the scene but have neither an image nor a storage node. With the
    // storage node gone, a later save or reload has no path to the outside file.
    QVERIFY2(left, name);
    QVERIFY2(!left->GetImageData(), name);
    QVERIFY2(!left->GetStorageNode(), name);
  }
  // The one storage node left belongs to the volume that was read.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLStorageNode"), 1);

  // Saved as a bundle again: nothing of this computer goes in.
  const std::string again = temporary + "/again.ksb";
  QVERIFY2(scene->WriteToKSB(again.c_str(), messages), messages->GetAllMessagesAsString().c_str());
  std::vector<std::string> files;
  const std::string check = temporary + "/check";
  // The new bundle is unpacked and its files listed, so what is checked is the content that would
  // be handed on to someone else.
  QVERIFY(vtkKSDLArchive::Unzip(again, check, messages, &files));
  int dataFiles = 0;
  for (const std::string& file : files)
  {
    // Everything apart from the scene text is taken as a volume and read. The marker value must
    // not be the first voxel of any of them.
    if (file.find(".ksdl") == std::string::npos)
    {
      ++dataFiles;
      vtkNew<vtkKSDLScalarVolumeNode> v;
      vtkNew<vtkKSDLNRRDStorageNode> st;
      st->SetFileName(file.c_str());
      QVERIFY2(st->ReadData(v), file.c_str());
      QVERIFY(v->GetImageData()->GetPointData()->GetScalars()->GetVariantValue(0).ToInt() != 4321);
    }
  }
  // Exactly one data file, that of the inside volume; this also shows that the loop above had
  // something to look at.
  QCOMPARE(dataFiles, 1);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::bundleHeadersNamingFilesOutsideRefused()
{
  // Files inside a bundle that name, inside themselves, files of this
  // computer: the pieces of a multi-block segmentation, the data of a
  // segmentation or displacement field header, a table's schema.
  QTemporaryDir area;
  const std::string temporary = area.path().toStdString();
  const std::string secret = temporary + "/secret.raw";
  // 648 bytes are enough for 27 points with three doubles each, and more than enough for the 27
  // bytes of the label map, so neither header could be refused for lack of data.
  WriteFile(secret, std::string(27 * 8 * 3, '\x11'));
  const std::string secretPiece = temporary + "/secret.vtp";
  WriteFile(secretPiece, "<VTKFile type=\"PolyData\"/>");
  const std::string secretSchema = temporary + "/secret.schema.tsv";
  WriteFile(secretSchema, "columnName\ttype\na\tstring\n");
  const std::string folder = temporary + "/make/Shared";
  QVERIFY(QDir().mkpath(QString::fromStdString(folder + "/Data")));
  // The head that both multi-block files share. The pieces follow it, each naming a file.
  const std::string multiBlockHead = "<?xml version=\"1.0\"?>\n<VTKFile type=\"vtkMultiBlockDataSet\" version=\"1.0\" "
                                     "byte_order=\"LittleEndian\" header_type=\"UInt32\">\n<vtkMultiBlockDataSet>\n";
  WriteFile(folder + "/Data/absolute.seg.vtm",
    multiBlockHead + "<DataSet index=\"0\" file=\"" + secretPiece + "\"/>\n</vtkMultiBlockDataSet>\n</VTKFile>\n");
  // The piece is nested inside a block, and its path goes up three levels from the Data folder.
  // Both the nesting and the relative path have to be followed to see where it leads.
  WriteFile(folder + "/Data/upward.seg.vtm",
    multiBlockHead +
      "<Block index=\"0\"><DataSet index=\"0\" file=\"../../../secret.vtp\"/></Block>\n</vtkMultiBlockDataSet>\n</VTKFile>\n");
  WriteFile(folder + "/Data/labels.seg.nhdr", "NRRD0004\ntype: unsigned char\ndimension: 3\nsizes: 3 3 3\n"
                                              "encoding: raw\ndata file: " +
                                                secret + "\n\n");
  WriteFile(folder + "/Data/field.nhdr", "NRRD0004\ntype: double\ndimension: 4\nsizes: 3 3 3 3\n"
                                         "kinds: vector domain domain domain\nendian: little\nencoding: raw\n"
                                         "data file: " +
                                           secret + "\n\n");
  WriteFile(folder + "/Data/table.tsv", "a\nx\n");

  vtkNew<vtkKSDLScene> source;
  source->SetRootDirectory(folder.c_str());
  // Puts a data node and its storage node into the scene and links them. No data is set and
  // nothing is written, as the files were made by hand above.
  auto add = [&source](vtkKSDLStorableNode* node, vtkKSDLStorageNode* storage, const char* name,
               const std::string& file) {
    node->SetName(name);
    source->AddNode(node);
    source->AddNode(storage);
    storage->SetFileName(file.c_str());
    node->SetAndObserveStorageNodeID(storage->GetID());
  };
  vtkNew<vtkKSDLSegmentationNode> absolute;
  vtkNew<vtkKSDLSegmentationStorageNode> absoluteStorage;
  add(absolute, absoluteStorage, "AbsolutePiece", folder + "/Data/absolute.seg.vtm");
  vtkNew<vtkKSDLSegmentationNode> upward;
  vtkNew<vtkKSDLSegmentationStorageNode> upwardStorage;
  add(upward, upwardStorage, "UpwardPiece", folder + "/Data/upward.seg.vtm");
  vtkNew<vtkKSDLSegmentationNode> labels;
  vtkNew<vtkKSDLSegmentationStorageNode> labelsStorage;
  add(labels, labelsStorage, "DetachedLabels", folder + "/Data/labels.seg.nhdr");
  vtkNew<vtkKSDLGridTransformNode> field;
  vtkNew<vtkKSDLTransformStorageNode> fieldStorage;
  add(field, fieldStorage, "DetachedField", folder + "/Data/field.nhdr");
  vtkNew<vtkKSDLTableNode> table;
  vtkNew<vtkKSDLTableStorageNode> tableStorage;
  add(table, tableStorage, "OutsideSchema", folder + "/Data/table.tsv");
  // The table lies inside the bundle, and the path to the schema is a property of the storage node
  // in the scene text, so it is a third way of naming an outside file.
  tableStorage->SetSchemaFileName(secretSchema.c_str());
  std::string xml;
  source->WriteToKSDL(xml);
  WriteFile(folder + "/Shared.ksdl", xml);
  const std::string bundle = temporary + "/shared.ksb";
  vtkNew<vtkKSDLMessageCollection> messages;
  vtkNew<vtkKSDLScene> scene;
  // The read must fail as a whole, and the messages name the five nodes with what they refer to.
  QVERIFY2(!ZipAndRead(folder, bundle, temporary, scene, messages), messages->GetAllMessagesAsString().c_str());
  const std::string text = messages->GetAllMessagesAsString();
  for (const std::string& expected : { "AbsolutePiece refers to " + secretPiece, std::string("UpwardPiece refers to "),
         "DetachedLabels refers to " + secret, "DetachedField refers to " + secret,
         "OutsideSchema refers to " + secretSchema })
  {
    // The failing text is shown together with the expected one, since several lines have to be
    // found in the same messages.
    QVERIFY2(text.find(expected + "") != std::string::npos, (expected + "\n" + text).c_str());
  }
  for (const char* name : { "AbsolutePiece", "UpwardPiece", "DetachedLabels", "DetachedField", "OutsideSchema" })
  {
    vtkKSDLStorableNode* left = vtkKSDLStorableNode::SafeDownCast(scene->GetFirstNodeByName(name));
    QVERIFY2(left, name);
    QVERIFY2(!left->GetStorageNode(), name);
  }
  // Five nodes were refused and there was no sound one, so no storage node is left.
  QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLStorageNode"), 0);

  // Every storage node names what it reads, the header-named files too.
  const std::vector<std::string> pieces = absoluteStorage->GetFilesToRead();
  // The list holds the header itself and then the file that it names. This list is what the check
  // against the bundle's folder works on, so a file left out of it would not be noticed.
  QCOMPARE(pieces.size(), size_t(2));
  QCOMPARE(pieces[1], secretPiece);
  // The path is given as it was put together, with the steps upward still in it; comparing it with
  // a folder takes resolving these steps first.
  QCOMPARE(upwardStorage->GetFilesToRead().back(), folder + "/Data/../../../secret.vtp");
  QCOMPARE(labelsStorage->GetFilesToRead().back(), secret);
  QCOMPARE(fieldStorage->GetFilesToRead().back(), secret);
  QCOMPARE(tableStorage->GetFilesToRead().back(), secretSchema);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::bundleCopyRemovedWithTheScene()
{
  QTemporaryDir area;
  const std::string temporary = area.path().toStdString();
  vtkNew<vtkKSDLScene> source;
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("CT");
  source->AddNode(volume);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 4, 4, 4));
  QVERIFY(volume->AddDefaultStorageNode());
  source->SetTemporaryDirectory(temporary.c_str());
  const std::string bundle = temporary + "/copy.ksb";
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(source->WriteToKSB(bundle.c_str(), messages), messages->GetAllMessagesAsString().c_str());
  // An empty name counts as not existing, so a scene that reports no folder passes the checks for
  // a folder that is gone.
  auto exists = [](const std::string& folder) {
    return !folder.empty() && QFileInfo::exists(QString::fromStdString(folder));
  };

  std::string first, second, third;
  {
    // The scene is in a block, so that its destruction can be observed by the checks after it.
    vtkNew<vtkKSDLScene> scene;
    scene->SetTemporaryDirectory(temporary.c_str());
    QVERIFY(scene->ReadFromKSB(bundle.c_str(), true, messages));
    first = scene->GetLastExtractedBundleDirectory();
    QVERIFY(exists(first));
    // Closed: the copy goes.
    scene->Clear();
    QVERIFY(!exists(first));
    // The scene must also forget the folder, since the name would lead to a place that no longer
    // exists.
    QVERIFY(scene->GetLastExtractedBundleDirectory().empty());
    QVERIFY(scene->ReadFromKSB(bundle.c_str(), true, messages));
    first = scene->GetLastExtractedBundleDirectory();
    // Replaced by another bundle: the first copy goes, the second stays.
    QVERIFY(scene->ReadFromKSB(bundle.c_str(), true, messages));
    second = scene->GetLastExtractedBundleDirectory();
    QVERIFY(!exists(first));
    QVERIFY(exists(second));
    // Imported beside it: both stay while the scene holds their nodes.
    QVERIFY(scene->ReadFromKSB(bundle.c_str(), false, messages));
    // The second argument of the read was false, so the nodes of the earlier bundle stay, and
    // their storage nodes still name files in the earlier folder. Removing it would cut them off
    // from their files.
    third = scene->GetLastExtractedBundleDirectory();
    QVERIFY(exists(second) && exists(third) && second != third);
  }
  // Deleted with the scene.
  QVERIFY(!exists(second));
  QVERIFY(!exists(third));

  // A process that ends without deleting its scene leaves nothing either.
  const std::string report = temporary + "/extracted.txt";
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string&) {
      // The scene is made with New and not deleted, on purpose of the case under test: its
      // destructor does not run before the process ends.
      vtkKSDLScene* leaked = vtkKSDLScene::New();
      leaked->SetTemporaryDirectory(temporary.c_str());
      const bool ok = leaked->ReadFromKSB(bundle.c_str(), true, nullptr);
      // The name of the folder goes to the parent through a file, which still exists when the
      // child is gone.
      WriteFile(report, ok ? leaked->GetLastExtractedBundleDirectory() : std::string());
      // The code 0 says that the folder was there just before the end. Without this, a folder that
      // had not been made at all would look like one that was cleaned up.
      std::exit(QFileInfo::exists(QString::fromStdString(ReadFile(report))) ? 0 : 3);
      return 4;
    },
    60);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QCOMPARE(result.ExitCode, 0);
  const std::string leakedFolder = ReadFile(report);
  // The name must not be empty, or the check after it would hold without having looked at a
  // folder.
  QVERIFY(!leakedFolder.empty());
  QVERIFY2(!exists(leakedFolder), leakedFolder.c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::writeOnFullDiskKeepsOldFile_data()
{
  QTest::addColumn<QString>("fixture");
  QTest::addColumn<QString>("kind");
  // Formats that write one file and formats that write a header and a data file; with the latter a
  // failure can leave one new file beside an old one.
  for (const char* name : { "full.nii", "full.nii.gz", "full.mha", "full.mhd", "fullitk.nrrd" })
  {
    QTest::newRow(qPrintable(QString("volume ") + name)) << name << "volume";
  }
  for (const char* name : { "full.nhdr", "full.nrrd" })
  {
    QTest::newRow(qPrintable(QString("NRRD storage ") + name)) << name << "nrrdvolume";
  }
  for (const char* name : { "full.vtk", "full.vtp", "full.vtu", "full.stl", "full.obj", "full.ply" })
  {
    QTest::newRow(qPrintable(QString("model ") + name)) << name << "model";
  }
  for (const char* name : { "full.h5", "full.tfm", "full.mat", "ff.mha", "ff.h5" })
  {
    QTest::newRow(qPrintable(QString("transform ") + name)) << name << "transform";
  }
  QTest::newRow("table full.csv") << "full.csv"
                                  << "table";
  QTest::newRow("color table full.ctbl") << "full.ctbl"
                                         << "color";
  QTest::newRow("text full.txt") << "full.txt"
                                 << "text";
}

void vtkKSDLCoreStorageTest::writeOnFullDiskKeepsOldFile()
{
  QFETCH(QString, fixture);
  QFETCH(QString, kind);
  // Each row has a folder of its own, so the complete list of files can be compared before and
  // after.
  const QString folder = this->Folder.path() + "/full-" + fixture;
  QVERIFY(QDir().mkpath(folder));
  const std::string file = (folder + "/" + fixture).toStdString();
  StorageCase c = MakeStorageCase(kind, fixture);
  c.Storage->SetFileName(file.c_str());
  // The first write is made without a limit and gives the old state that has to survive.
  QVERIFY2(c.Storage->WriteData(c.Source), c.Storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  // Lists what the format wrote, hidden files included, since some formats make more than one file
  // and the test does not know their names.
  const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden);
  QMap<QString, std::string> before;
  for (const QString& name : written)
  {
    before[name] = ReadFile((folder + "/" + name).toStdString());
  }
  // The same node written again with files limited to half the size of
  // the smallest file it wrote.
  qint64 smallest = std::numeric_limits<qint64>::max();
  // The smallest file sets the limit, so that none of the files of a format can be written in
  // full. If the limit were taken from the header and data together, the header might still be
  // replaced.
  for (const QString& name : written)
  {
    smallest = std::min(smallest, QFileInfo(folder + "/" + name).size());
  }
  // Half the size, but at least one byte: for a file of 349 bytes the limit is 174.
  const rlim_t limit = static_cast<rlim_t>(std::max<qint64>(1, smallest / 2));
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      // The limit is set in the child, so the comparisons in the parent and the tests that follow
      // can write freely.
      vtkBoundedChildProcess::LimitFileSize(limit);
      vtkObject::GlobalWarningDisplayOff();
      const int ok = c.Storage->WriteData(c.Source);
      text = std::to_string(ok) + " " + c.Storage->GetUserMessages()->GetAllMessagesAsString();
      return 0;
    },
    60);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  QVERIFY2(result.Output.compare(0, 2, "0 ") == 0, result.Output.c_str());
  // The output starts with the result and a blank, so more than two characters mean that a message
  // came with it.
  QVERIFY2(result.Output.size() > 2, "no message");
  // The same files as before and nothing else: a work file that was not removed would show here,
  // hidden or not.
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), written);
  for (const QString& name : written)
  {
    QVERIFY2(ReadFile((folder + "/" + name).toStdString()) == before[name], qPrintable(name + " changed"));
  }
  // The old file still reads.
  vtkSmartPointer<vtkKSDLNode> target = c.MakeTarget();
  // Reading shows that the parts still belong together, which comparing them one by one does not
  // prove for a format with two files.
  QVERIFY2(c.Storage->ReadData(target), c.Storage->GetUserMessages()->GetAllMessagesAsString().c_str());
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::rewriteKeepsPermissions_data()
{
  // The rows are the same as for the full disk: both tests need each writer once, and a format
  // added there is covered here too.
  this->writeOnFullDiskKeepsOldFile_data();
}

void vtkKSDLCoreStorageTest::rewriteKeepsPermissions()
{
  // Every file a writer makes has the permissions of a new file; written
  // again over files the user made private, they stay private; nothing is
  // left beside them.
  QFETCH(QString, fixture);
  QFETCH(QString, kind);
  const QString folder = this->Folder.path() + "/permissions-" + fixture;
  QVERIFY(QDir().mkpath(folder));
  const std::string file = (folder + "/" + fixture).toStdString();
  StorageCase c = MakeStorageCase(kind, fixture);
  c.Storage->SetFileName(file.c_str());
  // With this mask a new file, made with the usual 0666, gets 0640. A writer that replaces the
  // file through a private work file would leave 0600 instead.
  const mode_t mask = ::umask(027);
  const bool written = c.Storage->WriteData(c.Source) != 0;
  ::umask(mask);
  // Checked after the mask has been put back, because a failing check leaves the function at once
  // and the mask would stay changed for the process.
  QVERIFY2(written, c.Storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  const QStringList files = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  QVERIFY(!files.isEmpty());
  for (const QString& name : files)
  {
    struct stat state;
    QCOMPARE(::stat((folder + "/" + name).toLocal8Bit().constData(), &state), 0);
    // Permission bits are compared without the file type, which the same field holds. Each file is
    // then made private for the second half of the test.
    QCOMPARE(state.st_mode & 07777, mode_t(0640));
    QCOMPARE(::chmod((folder + "/" + name).toLocal8Bit().constData(), 0600), 0);
  }
  // The second write goes over private files under the normal mask. Files made anew would get the
  // permissions of the mask, and the content would become readable for others.
  QVERIFY2(c.Storage->WriteData(c.Source), c.Storage->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), files);
  for (const QString& name : files)
  {
    struct stat state;
    QCOMPARE(::stat((folder + "/" + name).toLocal8Bit().constData(), &state), 0);
    QCOMPARE(state.st_mode & 07777, mode_t(0600));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::sceneAndBundleKeepPermissions()
{
  QTemporaryDir area;
  const std::string temporary = area.path().toStdString();
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(temporary.c_str());
  // A linear transform is kept in the scene text, so the scene and the bundle have content without
  // needing a data file.
  scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "moved");
  const std::string sceneFile = temporary + "/scene.ksdl";
  const std::string bundle = temporary + "/scene.ksb";
  // The mask holds for both saves and is restored before the results are checked, so that a
  // failing check cannot leave it behind.
  const mode_t mask = ::umask(027);
  const int committed = scene->Commit(sceneFile.c_str());
  const bool bundled = scene->WriteToKSB(bundle.c_str());
  ::umask(mask);
  QCOMPARE(committed, 1);
  QVERIFY(bundled);
  for (const std::string& file : { sceneFile, bundle })
  {
    struct stat state;
    QCOMPARE(::stat(file.c_str(), &state), 0);
    QCOMPARE(state.st_mode & 07777, mode_t(0640));
    // From here on the files are private, and the second pair of saves has to keep them so.
    QCOMPARE(::chmod(file.c_str(), 0600), 0);
  }
  QCOMPARE(scene->Commit(sceneFile.c_str()), 1);
  QVERIFY(scene->WriteToKSB(bundle.c_str()));
  for (const std::string& file : { sceneFile, bundle })
  {
    struct stat state;
    QCOMPARE(::stat(file.c_str(), &state), 0);
    QCOMPARE(state.st_mode & 07777, mode_t(0600));
  }
  const QStringList left = QDir(area.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // The scene file and the bundle are all that may be in the folder, which is also the scene's
  // temporary folder; the work folders of both saves have to be gone.
  QCOMPARE(left, QStringList({ "scene.ksb", "scene.ksdl" }));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::bundleSaveRemovesLeftoversOfKilledSaves()
{
  // What a save killed in its zip step left (the partial archive beside the
  // target, the work folder): recognised by their names and removed by the
  // next save; this save leaves nothing.
  const std::string ended = tarnel::EndedProcessMark();
  QVERIFY(!ended.empty());
  // The process number inside the mark. It is used below for a file that carries the same number
  // but belongs to another host.
  const std::string child = tarnel::PidOfMark(ended);
  QTemporaryDir temporary;
  QTemporaryDir target;
  // Built to look like the work folder of a save whose process is gone, with a subfolder and a
  // data file in it, so that removing it has to go through the whole tree.
  const std::string work = temporary.path().toStdString() + "/KSDLBundleWrite-" + ended;
  QVERIFY(QDir().mkpath(QString::fromStdString(work + "/save-AbCdEf/Scene/Data")));
  WriteFile(work + "/save-AbCdEf/Scene/Data/big.nrrd", std::string(4096, 'x'));
  const std::string bundle = target.path().toStdString() + "/scene.ksb";
  // The partial archive lies beside the target and not in the temporary folder, so leftovers have
  // to be looked for in two places.
  WriteFile(bundle + ".partial-" + ended, "PK half an archive");
  // A process number means something on its own host alone. On another computer that shares this
  // folder the save may still be running, so this file must stay.
  WriteFile(bundle + ".partial-otherhost-" + child, "another host's");

  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(temporary.path().toUtf8().constData());
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("Kept");
  scene->AddNode(volume);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 3, 3, 3));
  vtkNew<vtkKSDLMessageCollection> messages;
  QVERIFY2(scene->WriteToKSB(bundle.c_str(), messages), messages->GetAllMessagesAsString().c_str());
  // The temporary folder is empty: the old work folder is gone and so is the one of this save.
  QCOMPARE(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
  QStringList left = QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  left.sort();
  // The finished bundle and the file of the other host are left, and the partial archive with the
  // mark of the ended process is not.
  QCOMPARE(left, QStringList({ "scene.ksb", QString::fromStdString("scene.ksb.partial-otherhost-" + child) }));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::sceneAndBundleWriteOnFullDiskKeepOldFile_data()
{
  // Says whether Commit gets a message collection. The failure has to be noticed in both cases,
  // and without a collection the return value is the one sign of it.
  QTest::addColumn<bool>("messagesGiven");
  QTest::newRow("messages given") << true;
  // The application's scene writer commits without a message collection.
  QTest::newRow("no messages") << false;
}

void vtkKSDLCoreStorageTest::sceneAndBundleWriteOnFullDiskKeepOldFile()
{
  QFETCH(bool, messagesGiven);
  QTemporaryDir area;
  const std::string temporary = area.path().toStdString();
  vtkNew<vtkKSDLScene> scene;
  scene->SetTemporaryDirectory(temporary.c_str());
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("CT");
  scene->AddNode(volume);
  volume->SetAndObserveImageData(MakeImage(VTK_SHORT, 1, 8, 8, 8));
  QVERIFY(volume->AddDefaultStorageNode());
  volume->GetStorageNode()->SetFileName((temporary + "/ct.nrrd").c_str());
  QVERIFY(volume->GetStorageNode()->WriteData(volume));
  const std::string sceneFile = temporary + "/scene.ksdl";
  const std::string bundle = temporary + "/scene.ksb";
  // Both files are written once without a limit, to have an old state that the failing saves must
  // leave alone.
  QCOMPARE(scene->Commit(sceneFile.c_str()), 1);
  QVERIFY(scene->WriteToKSB(bundle.c_str()));
  const std::string oldScene = ReadFile(sceneFile);
  const std::string oldBundle = ReadFile(bundle);
  // Twenty more nodes make the new scene text differ from the old one, so a file that was replaced
  // by mistake would not compare equal.
  for (int i = 0; i < 20; ++i)
  {
    scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "more");
  }
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      // 200 bytes are less than either file needs, so both saves stop part-way.
      vtkBoundedChildProcess::LimitFileSize(200);
      vtkObject::GlobalWarningDisplayOff();
      vtkNew<vtkKSDLMessageCollection> messages;
      const int committed = scene->Commit(sceneFile.c_str(), messagesGiven ? messages.Get() : nullptr);
      // The bundle save gets the collection in both rows, so the report has its messages in any
      // case.
      const bool bundled = scene->WriteToKSB(bundle.c_str(), messages);
      text = std::to_string(committed) + " " + std::to_string(bundled) + " " + messages->GetAllMessagesAsString();
      return 0;
    },
    60);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  // Two zeros: neither the scene nor the bundle claims to have been written.
  QVERIFY2(result.Output.compare(0, 4, "0 0 ") == 0, result.Output.c_str());
  QVERIFY(ReadFile(sceneFile) == oldScene);
  QVERIFY(ReadFile(bundle) == oldBundle);
  // No leftovers beside them or in the temporary area.
  const QStringList left = QDir(area.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // The volume's own file, the bundle and the scene. The temporary area is the same folder, so
  // work files of both kinds would be found here.
  QCOMPARE(left, QStringList({ "ct.nrrd", "scene.ksb", "scene.ksdl" }));
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::volumeTakesImageFromFile()
{
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  // Counts the events of the node, to see that the image and the matrix arrive as one change.
  int modified = 0;
  vtkNew<vtkCallbackCommand> count;
  count->SetClientData(&modified);
  count->SetCallback([](vtkObject*, unsigned long, void* data, void*) { ++*static_cast<int*>(data); });
  volume->AddObserver(vtkCommand::ModifiedEvent, count);
  // A reader output whose extent does not start at 0.
  vtkSmartPointer<vtkImageData> output = MakeImage(VTK_SHORT, 1, 4, 3, 2);
  // The new extent has the same 4 x 3 x 2 points as before, so the voxels still fit, but the
  // numbering starts at (5, 2, 1).
  output->SetExtent(5, 8, 2, 4, 1, 2);
  vtkNew<vtkMatrix4x4> ijkToRAS;
  MakeObliqueIJKToRAS(ijkToRAS);
  QVERIFY(volume->SetImageDataFromFile(output, ijkToRAS, false));
  // A single event for both, so an observer does not see the new image with the old matrix.
  QCOMPARE(modified, 1);
  int extent[6];
  volume->GetImageData()->GetExtent(extent);
  // The extent has been moved to start at 0: 4 points along the first axis end at 3, and 2 along
  // the third end at 1.
  QCOMPARE(extent[0], 0);
  QCOMPARE(extent[1], 3);
  QCOMPARE(extent[5], 1);
  // The node has an image object of its own. Moving the extent on the reader's output itself would
  // change what the reader holds.
  QVERIFY(volume->GetImageData() != output.GetPointer());
  int outputExtent[6];
  output->GetExtent(outputExtent);
  QCOMPARE(outputExtent[0], 5); // the reader's output is left as it was
  vtkNew<vtkMatrix4x4> m;
  volume->GetIJKToRASMatrix(m);
  QVERIFY(SameMatrix(m, ijkToRAS, 1e-12));
  QVERIFY(!volume->IsCentered());
  // Centred on request.
  QVERIFY(volume->SetImageDataFromFile(output, ijkToRAS, true));
  QVERIFY(volume->IsCentered());
  // An image without voxels changes nothing.
  vtkImageData* kept = volume->GetImageData();
  // The counter starts again at 0, because the refused images must not cause an event either.
  modified = 0;
  vtkNew<vtkImageData> empty;
  QVERIFY(!volume->SetImageDataFromFile(empty, ijkToRAS, false));
  vtkNew<vtkImageData> noScalars;
  // A size without scalars is the second way in which an image can have no voxels; the first one
  // has no size at all.
  noScalars->SetDimensions(2, 2, 2);
  QVERIFY(!volume->SetImageDataFromFile(noScalars, ijkToRAS, false));
  QVERIFY(volume->GetImageData() == kept);
  QCOMPARE(modified, 0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::hostileVolumeInsideABundle()
{
  // A bundle whose volume is a MetaImage header with a printf pattern: the
  // scene loads, the volume stays empty, the message says why.
  QTemporaryDir area;
  const std::string temporary = area.path().toStdString();
  const std::string folder = temporary + "/make/Hostile";
  QVERIFY(QDir().mkpath(QString::fromStdString(folder + "/Data")));
  // The header names its data by a pattern and a range of numbers, as for a series of slices. The
  // pattern has four text conversions in the place where one number belongs, and it must not be
  // used for building a name.
  WriteFile(folder + "/Data/hostile.mha",
    "ObjectType = Image\nNDims = 3\nDimSize = 4 4 4\nElementType = MET_UCHAR\nElementDataFile = %s%s%s%s 0 2 1\n");
  vtkNew<vtkKSDLScene> source;
  source->SetRootDirectory(folder.c_str());
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  volume->SetName("Hostile");
  source->AddNode(volume);
  vtkNew<vtkKSDLVolumeArchetypeStorageNode> storage;
  source->AddNode(storage);
  storage->SetFileName((folder + "/Data/hostile.mha").c_str());
  volume->SetAndObserveStorageNodeID(storage->GetID());
  std::string xml;
  source->WriteToKSDL(xml);
  WriteFile(folder + "/Hostile.ksdl", xml);
  const std::string bundle = temporary + "/hostile.ksb";
  // Packed directly, without going through a scene save, because a save would not produce such a
  // header.
  QVERIFY(vtkKSDLArchive::Zip(bundle, folder, nullptr));
  // Read in a child process: handing such a pattern to a formatting function can end the process,
  // and this would then be reported as the outcome of the child.
  vtkBoundedChildProcess::Result result = vtkBoundedChildProcess::Run(
    [&](std::string& text) {
      vtkNew<vtkKSDLScene> scene;
      scene->SetTemporaryDirectory(temporary.c_str());
      vtkNew<vtkKSDLMessageCollection> messages;
      vtkObject::GlobalWarningDisplayOff();
      const bool read = scene->ReadFromKSB(bundle.c_str(), true, messages);
      vtkKSDLVolumeNode* loaded = vtkKSDLVolumeNode::SafeDownCast(scene->GetFirstNodeByName("Hostile"));
      text = std::string(read ? "1" : "0") + (loaded && !loaded->GetImageData() ? " empty " : " filled ") +
             messages->GetAllMessagesAsString();
      return 0;
    },
    60);
  QCOMPARE(vtkBoundedChildProcess::OutcomeName(result.How), "finished");
  // A "0" for the failed read and "empty" for a volume that is in the scene without an image.
  QVERIFY2(result.Output.compare(0, 8, "0 empty ") == 0, result.Output.c_str());
  QVERIFY2(result.Output.find("Could not read the data of Hostile.") != std::string::npos, result.Output.c_str());
  QVERIFY2(result.Output.find("exactly one integer conversion") != std::string::npos, result.Output.c_str());
}

//----------------------------------------------------------------------------
// Control points: labels from the format, events with the point's index,
// position states, removal and swapping, the limit of a type, positions
// through a parent transform.
void vtkKSDLCoreStorageTest::markupsControlPoints()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  points->SetName("F");
  scene->AddNode(points);
  // The events in the order of their arrival, each with the index of its point, so both the kind
  // and the place of a change can be compared.
  std::vector<std::pair<unsigned long, int>> events;
  vtkNew<vtkCallbackCommand> callback;
  callback->SetClientData(&events);
  callback->SetCallback([](vtkObject*, unsigned long event, void* clientData, void* callData) {
    // The index arrives as a pointer to an int, valid during the call, so its value is copied. An
    // event that brings none is recorded with -1.
    static_cast<std::vector<std::pair<unsigned long, int>>*>(clientData)
      ->emplace_back(event, callData ? *static_cast<int*>(callData) : -1);
  });
  for (unsigned long event : { vtkKSDLMarkupsNode::PointAddedEvent, vtkKSDLMarkupsNode::PointRemovedEvent,
         vtkKSDLMarkupsNode::PointModifiedEvent, vtkKSDLMarkupsNode::PointPositionUndefinedEvent })
  {
    points->AddObserver(event, callback);
  }
  // The result is the index of the new point. Without a label of its own the point is named after
  // the node.
  QCOMPARE(points->AddControlPoint(1, 2, 3), 0);
  QCOMPARE(points->AddControlPoint(4, 5, 6, "tip"), 1);
  // A point without a position still takes a place in the list and gets a label, but does not
  // count among the defined ones.
  QCOMPARE(points->AddControlPointUndefined(), 2);
  QCOMPARE(points->GetNthControlPointLabel(0), std::string("F-1"));
  QCOMPARE(points->GetNthControlPointLabel(1), std::string("tip"));
  // The number in the label is the position of the point counted from 1. The point with a label of
  // its own is counted as well, so the third is F-3 and not F-2.
  QCOMPARE(points->GetNthControlPointLabel(2), std::string("F-3"));
  // One event for each point added, the undefined one included.
  QCOMPARE(events.size(), std::size_t(3));
  QCOMPARE(events[1], std::make_pair(static_cast<unsigned long>(vtkKSDLMarkupsNode::PointAddedEvent), 1));
  QCOMPARE(points->GetNumberOfDefinedControlPoints(), 2);
  QCOMPARE(points->GetNthControlPointPositionStatus(2), int(vtkKSDLMarkupsNode::PositionUndefined));

  events.clear();
  // Takes the position away but keeps the point, and the event tells which one. The old
  // coordinates are remembered, as the next step brings them back.
  points->UnsetNthControlPointPosition(0);
  QCOMPARE(points->GetNthControlPointPositionStatus(0), int(vtkKSDLMarkupsNode::PositionUndefined));
  QCOMPARE(events.front(),
    std::make_pair(static_cast<unsigned long>(vtkKSDLMarkupsNode::PointPositionUndefinedEvent), 0));
  points->RestoreNthControlPointPosition(0);
  double position[3];
  points->GetNthControlPointPosition(0, position);
  QCOMPARE(points->GetNthControlPointPositionStatus(0), int(vtkKSDLMarkupsNode::PositionDefined));
  QCOMPARE(position[2], 3.0);
  // Missing is a state of its own, different from undefined: it says that the point was looked for
  // and could not be placed.
  points->SetNthControlPointPositionMissing(2);
  QCOMPARE(points->GetNthControlPointPositionStatus(2), int(vtkKSDLMarkupsNode::PositionMissing));

  // Removal moves the later points down; a swap outside the list changes nothing.
  events.clear();
  // The point with the label "tip" had the index 1 and moves to 0. The event gives the index that
  // the removed point had.
  QVERIFY(points->RemoveNthControlPoint(0));
  QCOMPARE(events.back(), std::make_pair(static_cast<unsigned long>(vtkKSDLMarkupsNode::PointRemovedEvent), 0));
  QCOMPARE(points->GetNumberOfControlPoints(), 2);
  QCOMPARE(points->GetNthControlPointLabel(0), std::string("tip"));
  QVERIFY(!points->RemoveNthControlPoint(5));
  // The list has two points, so the index 7 does not exist, and the order must stay as it is.
  points->SwapControlPoints(0, 7);
  QCOMPARE(points->GetNthControlPointLabel(0), std::string("tip"));
  points->SwapControlPoints(0, 1);
  QCOMPARE(points->GetNthControlPointLabel(0), std::string("F-3"));

  // A line takes two points.
  vtkNew<vtkKSDLMarkupsLineNode> line;
  scene->AddNode(line);
  QCOMPARE(line->AddControlPoint(0, 0, 0), 0);
  QCOMPARE(line->AddControlPoint(1, 0, 0), 1);
  // A third point is refused with -1, while the two that are there stay.
  QCOMPARE(line->AddControlPoint(2, 0, 0), -1);
  QVERIFY(line->GetControlPointPlacementComplete());

  // World positions pass through the parent transform, both ways.
  vtkNew<vtkKSDLLinearTransformNode> shift;
  scene->AddNode(shift);
  vtkNew<vtkMatrix4x4> matrix;
  matrix->SetElement(0, 3, 10.0);
  shift->SetMatrixTransformToParent(matrix);
  QVERIFY(points->SetAndObserveTransformNodeID(shift->GetID()));
  // The position is set in the node's own coordinates. The parent moves by 10 along the first
  // axis, so 1 becomes 11 in the world.
  points->SetNthControlPointPosition(0, 1, 2, 3);
  points->GetNthControlPointPositionWorld(0, position);
  QCOMPARE(position[0], 11.0);
  const double world[3] = { 20.0, 0.0, 0.0 };
  // The other way round: 20 in the world is stored as 10 in the node, by way of the inverse of the
  // parent.
  points->SetNthControlPointPositionWorld(1, world);
  points->GetNthControlPointPosition(1, position);
  QCOMPARE(position[0], 10.0);

  // An ROI: one centre, defined once set; its radius is half its size.
  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene->AddNode(roi);
  // The ROI has its centre point from the start, without a position, so the count is 1 before
  // anything has been set.
  QCOMPARE(roi->GetNumberOfControlPoints(), 1);
  QCOMPARE(roi->GetNthControlPointPositionStatus(0), int(vtkKSDLMarkupsNode::PositionUndefined));
  roi->SetCenter(1, 2, 3);
  // One size is negative. The radius is half of its amount, so 3 and not -3.
  roi->SetSize(4, -6, 8);
  double radius[3];
  roi->GetRadiusXYZ(radius);
  QCOMPARE(radius[1], 3.0);
  QCOMPARE(roi->GetNthControlPointPositionStatus(0), int(vtkKSDLMarkupsNode::PositionDefined));
  // The one point is the centre, so another one cannot be added.
  QCOMPARE(roi->AddControlPoint(0, 0, 0), -1);
  double bounds[6];
  roi->SetAndObserveTransformNodeID(shift->GetID());
  roi->GetRASBounds(bounds);
  // The centre is at 1 and the radius is 2, so the lower edge is at -1, and the shift by 10 puts
  // it at 9. Along the third axis, which is not shifted, the upper edge is 3 + 4 = 7.
  QCOMPARE(bounds[0], 9.0);
  QCOMPARE(bounds[5], 7.0);
}

//----------------------------------------------------------------------------
// Point lists written in LPS and read back in RAS; labels holding commas and
// quotes survive; a legacy file in RAS (code 0) with its own column order
// reads; an ROI takes its centre from the file.
void vtkKSDLCoreStorageTest::markupsPointListRoundTrip()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  scene->AddNode(points);
  // The coordinates are exact in binary and short in decimal, so they can be compared without a
  // tolerance and looked up in the file as text.
  points->AddControlPoint(1.5, -2.25, 3.0, "first, \"quoted\"");
  points->AddControlPoint(-4.0, 5.0, 6.125, "second");
  points->SetNthControlPointDescription(1, "a note");
  // Lock and visibility are set on different points and to values other than those of a new point,
  // so each column is seen to arrive at its own point.
  points->SetNthControlPointLocked(1, true);
  points->SetNthControlPointVisibility(0, false);
  const std::string fileName = this->Path("points.fcsv");
  QVERIFY(points->AddDefaultStorageNode(fileName.c_str()));
  QVERIFY(points->GetStorageNode()->IsA("vtkKSDLMarkupsFiducialStorageNode"));
  QVERIFY(points->GetStorageNode()->WriteData(points));
  std::ifstream written(fileName);
  std::stringstream text;
  text << written.rdbuf();
  QVERIFY(text.str().find("# CoordinateSystem = LPS") != std::string::npos);
  // The point (1.5, -2.25, 3) stands in the file with the signs of its first two coordinates
  // changed.
  QVERIFY(text.str().find(",-1.5,2.25,3,") != std::string::npos);

  vtkNew<vtkKSDLMarkupsFiducialNode> loaded;
  scene->AddNode(loaded);
  // The second node gets a storage node of its own for the same file, so nothing but the file
  // connects the two.
  QVERIFY(loaded->AddDefaultStorageNode(fileName.c_str()));
  QVERIFY2(loaded->GetStorageNode()->ReadData(loaded),
    loaded->GetStorageNode()->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(loaded->GetNumberOfControlPoints(), 2);
  for (int n = 0; n < 2; ++n)
  {
    double expected[3];
    double actual[3];
    points->GetNthControlPointPosition(n, expected);
    loaded->GetNthControlPointPosition(n, actual);
    for (int i = 0; i < 3; ++i)
    {
      QCOMPARE(actual[i], expected[i]);
    }
    QCOMPARE(loaded->GetNthControlPointLabel(n), points->GetNthControlPointLabel(n));
    // The file has no column for the state of a position; a point that was read with its
    // coordinates has to count as defined.
    QCOMPARE(loaded->GetNthControlPointPositionStatus(n), int(vtkKSDLMarkupsNode::PositionDefined));
  }
  QCOMPARE(loaded->GetNthControlPointDescription(1), std::string("a note"));
  QVERIFY(loaded->GetNthControlPointLocked(1));
  QVERIFY(!loaded->GetNthControlPointVisibility(0));

  const std::string legacy = this->Path("legacy.fcsv");
  {
    std::ofstream file(legacy);
    // The label is the first column here, so the values have to be found through the line with the
    // column names. A carriage return and an empty line are in it as well, and must make neither a
    // longer number nor an extra point.
    file << "# Markups fiducial file version = 4.6\n# CoordinateSystem = 0\n"
            "# columns = label,x,y,z\nseed,10,20,30\r\n\nother,1,2,3\n";
  }
  vtkNew<vtkKSDLMarkupsFiducialNode> fromLegacy;
  scene->AddNode(fromLegacy);
  QVERIFY(fromLegacy->AddDefaultStorageNode(legacy.c_str()));
  QVERIFY(fromLegacy->GetStorageNode()->ReadData(fromLegacy));
  QCOMPARE(fromLegacy->GetNumberOfControlPoints(), 2);
  double position[3];
  fromLegacy->GetNthControlPointPosition(0, position);
  // The file says that it is in RAS, so the coordinates are taken as they stand.
  QCOMPARE(position[0], 10.0);
  QCOMPARE(position[1], 20.0);
  QCOMPARE(fromLegacy->GetNthControlPointLabel(0), std::string("seed"));

  vtkNew<vtkKSDLMarkupsROINode> roi;
  scene->AddNode(roi);
  {
    std::ofstream file(this->Path("centre.fcsv"));
    // No line names the columns, so the usual order applies. The file is in LPS, so -7 and -8
    // become 7 and 8.
    file << "# CoordinateSystem = LPS\n1,-7,-8,9,0,0,0,1,1,1,0,c,,\n";
  }
  QVERIFY(roi->AddDefaultStorageNode(this->Path("centre.fcsv").c_str()));
  QVERIFY(roi->GetStorageNode()->ReadData(roi));
  // An ROI cannot take an added point, so reading has to set its centre instead of adding to its
  // list.
  roi->GetCenter(position);
  QCOMPARE(position[0], 7.0);
  QCOMPARE(position[1], 8.0);
  QCOMPARE(position[2], 9.0);
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::markupsPointListDamaged_data()
{
  QTest::addColumn<QByteArray>("content");
  // Chooses the node: true for a line, which holds two points at most, and false for a point list.
  QTest::addColumn<bool>("line");
  QTest::newRow("coordinate not a number") << QByteArray("1,2,x,3\n") << false;
  // The number is followed by letters. A conversion that stops at the first strange character
  // would take the 3 and ignore the rest.
  QTest::newRow("coordinate with trailing text") << QByteArray("1,2,3mm,3\n") << false;
  QTest::newRow("infinite coordinate") << QByteArray("1,2,inf,3\n") << false;
  // Three values are an identifier and two coordinates, so the third coordinate is missing and
  // must not be taken as 0.
  QTest::newRow("no z") << QByteArray("1,2,3\n") << false;
  // The length is given because the text holds a zero byte, at which a plain C string would end.
  QTest::newRow("zero byte") << QByteArray("1,2,3,4\n\0\n", 11) << false;
  QTest::newRow("unknown coordinate system") << QByteArray("# CoordinateSystem = XYZ\n1,2,3,4\n") << false;
  QTest::newRow("quote not closed") << QByteArray("1,2,3,4,0,0,0,1,1,1,0,\"open\n") << false;
  // The rows are sound one by one; there are just more of them than a line can hold. Taking the
  // first two would hide that the file belongs to another kind of node.
  QTest::newRow("three points for a line") << QByteArray("1,0,0,0\n2,1,0,0\n3,2,0,0\n") << true;
}

// A damaged file fails with a message and leaves the node's points as they
// were, even where its first lines are sound.
void vtkKSDLCoreStorageTest::markupsPointListDamaged()
{
  QFETCH(QByteArray, content);
  QFETCH(bool, line);
  const std::string fileName = this->Path("damaged.fcsv");
  {
    std::ofstream file(fileName, std::ios::binary);
    // A sound point comes first in each of the files. It is what a reader that adds points while
    // it reads would leave in the node.
    file << "1,5,5,5,0,0,0,1,1,1,0,kept,,\n";
    file.write(content.constData(), content.size());
  }
  vtkNew<vtkKSDLScene> scene;
  vtkSmartPointer<vtkKSDLMarkupsNode> node;
  if (line)
  {
    node = vtkSmartPointer<vtkKSDLMarkupsLineNode>::New();
  }
  else
  {
    node = vtkSmartPointer<vtkKSDLMarkupsFiducialNode>::New();
    // The point list has a point of its own before the read, so that losing it can be seen. The
    // line starts empty, as it could not hold the extra point and those of the file.
    node->AddControlPoint(1, 1, 1, "before");
  }
  scene->AddNode(node);
  const int before = node->GetNumberOfControlPoints();
  QVERIFY(node->AddDefaultStorageNode(fileName.c_str()));
  QVERIFY(!node->GetStorageNode()->ReadData(node));
  QVERIFY(node->GetStorageNode()->GetUserMessages()->GetNumberOfMessages() > 0);
  // The number is the same as before and, for the list, so is the label, which shows that the old
  // point was not exchanged for the "kept" one of the file.
  QCOMPARE(node->GetNumberOfControlPoints(), before);
  if (!line)
  {
    QCOMPARE(node->GetNthControlPointLabel(0), std::string("before"));
  }
}

//----------------------------------------------------------------------------
void vtkKSDLCoreStorageTest::markupsPointListHostileTexts_data()
{
  // Texts of labels and descriptions: a line break made the written file
  // unreadable (the whole list lost); a text a spreadsheet takes for a
  // formula ran as one when the file was opened there.
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("description");
  // True where the written label must get an apostrophe in front, which makes a spreadsheet take
  // the cell as text.
  QTest::addColumn<bool>("guarded");
  // The description has quotes and a comma, so that quoting is needed for more than the line
  // break.
  QTest::newRow("line break") << "two\nlines"
                              << "a \"quoted\", note" << false;
  QTest::newRow("carriage return and line break") << "first\r\nsecond"
                                                  << "" << false;
  QTest::newRow("formula") << "=HYPERLINK(\"http://example.org\",\"x\")"
                           << "=1+2" << true;
  QTest::newRow("plus") << "+1"
                        << "+cmd|' /C calc'!A0" << true;
  QTest::newRow("minus") << "-2"
                         << "-1+1" << true;
  QTest::newRow("at") << "@SUM(A1)"
                      << "@x" << true;
  // The label already begins with an apostrophe that hides a formula. It gets a second one, so
  // that taking one off on reading gives the label back as it was.
  QTest::newRow("apostrophe before a formula") << "'=1"
                                               << "''" << true;
  // An apostrophe before ordinary text is just a part of the label. No guard is added, and reading
  // must not take the apostrophe off.
  QTest::newRow("apostrophe before text") << "'plain"
                                          << "it's" << false;
}

void vtkKSDLCoreStorageTest::markupsPointListHostileTexts()
{
  QFETCH(QString, label);
  QFETCH(QString, description);
  QFETCH(bool, guarded);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLMarkupsFiducialNode> points;
  scene->AddNode(points);
  // All the coordinates are negative. In LPS the first two turn positive and the third stays -3, a
  // cell that begins with a minus sign and still has to remain a number.
  points->AddControlPoint(-1.5, -2.25, -3.0, label.toStdString());
  points->SetNthControlPointDescription(0, description.toStdString());
  // A second point after the one with the unusual texts: if a label broke the row, this point
  // would be lost or shifted.
  points->AddControlPoint(4.0, 5.0, 6.0, "after");
  const std::string fileName = this->Path("texts.fcsv");
  QVERIFY(points->AddDefaultStorageNode(fileName.c_str()));
  QVERIFY(points->GetStorageNode()->WriteData(points));
  std::ifstream written(fileName, std::ios::binary);
  std::stringstream text;
  text << written.rdbuf();
  // Every cell as a spreadsheet reads it: text cells never start a formula,
  // coordinates stay numbers.
  std::vector<std::vector<std::string>> rows;
  std::string why;
  // Takes what follows the line with the column names, since the lines before it are comments and
  // no cells.
  const std::string body = text.str().substr(text.str().find("\n", text.str().find("# columns")) + 1);
  // The library's parser for delimited text is used, which follows the quoting rules as a
  // spreadsheet does; the point list's own reader is tested separately below.
  QVERIFY2(vtkKSDLTableStorageNode::ParseDelimitedText(body, ',', rows, why), why.c_str());
  QVERIFY(rows.size() >= 2);
  const std::vector<std::string>& first = rows.front();
  QVERIFY(first.size() >= 13);
  // Compared as text: the sign has been changed for LPS, and there is no apostrophe before the
  // number.
  QCOMPARE(first[1], std::string("1.5"));
  QCOMPARE(first[3], std::string("-3"));
  // Column 11 holds the label and column 12 the description, the two cells with free text.
  for (int cell : { 11, 12 })
  {
    QVERIFY2(first[cell].empty() ||
               (first[cell][0] != '=' && first[cell][0] != '+' && first[cell][0] != '-' && first[cell][0] != '@'),
      first[cell].c_str());
  }
  if (guarded)
  {
    // The guard is exactly one apostrophe, and the label follows it unchanged.
    QCOMPARE(first[11], "'" + label.toStdString());
  }

  vtkNew<vtkKSDLMarkupsFiducialNode> loaded;
  scene->AddNode(loaded);
  QVERIFY(loaded->AddDefaultStorageNode(fileName.c_str()));
  QVERIFY2(loaded->GetStorageNode()->ReadData(loaded),
    loaded->GetStorageNode()->GetUserMessages()->GetAllMessagesAsString().c_str());
  QCOMPARE(loaded->GetNumberOfControlPoints(), 2);
  // After reading, the guard is gone again and the texts are the ones that were set, line breaks
  // included. The file form must not be visible to the user of the node.
  QCOMPARE(QString::fromStdString(loaded->GetNthControlPointLabel(0)), label);
  QCOMPARE(QString::fromStdString(loaded->GetNthControlPointDescription(0)), description);
  // The position is exact again, so the guard and the quoting did not disturb the columns in front
  // of the texts.
  QCOMPARE(loaded->GetNthControlPointPositionVector(0), vtkVector3d(-1.5, -2.25, -3.0));
  QCOMPARE(loaded->GetNthControlPointLabel(1), std::string("after"));
}

// Starts the tests with a core application, without windows, so they run on machines that have no
// display. The file included after it holds the meta-object code for the test class, which is
// declared in this source file and not in a header.
QTEST_GUILESS_MAIN(vtkKSDLCoreStorageTest)
#include "vtkKSDLCoreStorageTest.moc"
