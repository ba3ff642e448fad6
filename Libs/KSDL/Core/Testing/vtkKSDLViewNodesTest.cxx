// Tests of the view nodes: slice geometry for the orientation presets and for
// field-of-view and dimension changes, offsets and jumps, rotation to volume
// axes, direction labels, 3D view, camera, clip-models and unit nodes, and
// scene-file round trips of every view node class.

#include "vtkKSDLCameraNode.h"
#include "vtkKSDLClipNode.h"
#include "vtkKSDLModelDisplayNode.h"
#include "vtkKSDLROINode.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLInteractionNode.h"
#include "vtkKSDLLayoutNode.h"
#include "vtkKSDLScalarVolumeNode.h"
#include "vtkKSDLScene.h"
#include "vtkKSDLSliceDisplayNode.h"
#include "vtkKSDLSliceCompositeNode.h"
#include "vtkKSDLSliceNode.h"
#include "vtkKSDLUnitNode.h"
#include "vtkKSDLViewNode.h"

#include <vtkCallbackCommand.h>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkMatrix3x3.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkSmartPointer.h>
#include <vtkStringArray.h>
#include <vtkXMLDataElement.h>

#include <QTemporaryDir>
#include <QFile>
#include <QMap>
#include <QtTest>

#include <array>
#include <cmath>

// The alias is needed because a macro would split std::array<double, 3> at its comma into two
// arguments; QFETCH and Q_DECLARE_METATYPE both take Vec3 instead. The metatype declaration lets
// test tables hold the type, and it has to stand at global scope, so it comes before the unnamed
// namespace.
typedef std::array<double, 3> Vec3;
Q_DECLARE_METATYPE(Vec3)

namespace
{
// Maps a point with w = 1, so the translation column takes part. The fourth output is dropped
// without a division, which is right for affine matrices such as the slice matrices used here.
// With z left at 0 the point lies in the first pane of the view.
Vec3 MapXY(vtkMatrix4x4* xyToRAS, double x, double y, double z = 0.0)
{
  double in[4] = { x, y, z, 1.0 }, out[4];
  xyToRAS->MultiplyPoint(in, out);
  return { out[0], out[1], out[2] };
}

// Compares component by component with an absolute limit, so expected zeros are no problem. A NaN
// in either vector makes a comparison false and the check fails.
bool Near(const Vec3& a, const Vec3& b, double tolerance = 1e-9)
{
  return std::fabs(a[0] - b[0]) < tolerance && std::fabs(a[1] - b[1]) < tolerance && std::fabs(a[2] - b[2]) < tolerance;
}

// Builds the failure message. QString::arg prints six significant digits by default, so two
// vectors that differ by, say, 1e-8 fail the check but can print alike.
QString Text(const Vec3& v)
{
  return QString("(%1, %2, %3)").arg(v[0]).arg(v[1]).arg(v[2]);
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in and a helper
// would let the test run on after a failure. Arguments appear twice in the expansion, so keep them
// free of side effects. Braced values need the form Vec3({ a, b, c }), whose parentheses protect
// the commas.
#define COMPARE_VEC(actual, expected) \
  QVERIFY2(Near(actual, expected), qPrintable(Text(actual) + " != " + Text(expected)))

// Serializes the scene into memory; no file is involved.
std::string SceneText(vtkKSDLScene* scene)
{
  std::string text;
  scene->WriteToKSDL(text);
  return text;
}

// Writes a scene to text and loads that text into a new scene. SetLoadFromXMLString(1) has to come
// before Connect, which then reads the string set above it. The result is null when loading fails,
// so callers verify it before they look up nodes. Nodes taken from the result are raw pointers, so
// the caller keeps the returned smart pointer while it uses them.
vtkSmartPointer<vtkKSDLScene> ReadBack(vtkKSDLScene* scene)
{
  vtkSmartPointer<vtkKSDLScene> read = vtkSmartPointer<vtkKSDLScene>::New();
  read->SetSceneXMLString(SceneText(scene));
  read->SetLoadFromXMLString(1);
  if (read->Connect() != 1)
  {
    return nullptr;
  }
  return read;
}
} // namespace

// Qt Test calls each private slot as a test, in the order of declaration. A slot whose name ends
// in _data is not a test: it fills the table for the slot of the same name, which then runs once
// per row. The class has no fields, so tests share no state and each builds its own scene and
// nodes. A failed check returns from its slot, and later checks of that slot or row are skipped.
class vtkKSDLViewNodesTester : public QObject
{
  Q_OBJECT
private slots:
  void sceneCloseKeepsTheViews();
  void sceneCloseFieldOfViewFitsTheView_data();
  void sceneCloseFieldOfViewFitsTheView();
  void presetMatrices_data();
  void presetMatrices();
  void fieldOfViewAndDimensions_data();
  void fieldOfViewAndDimensions();
  void orientationNamesAndPresets();
  void offsetsAndJumps();
  void jumpAllSlicesByViewGroup();
  void rotateToVolumePlane();
  void directionLabels_data();
  void directionLabels();
  void sliceIntoUVWFollowsView();
  void abstractViewLayoutState();
  void viewNodeDefaultsAndLabels();
  void cameraNode();
  void oneCameraPerView();
  void importedCamerasReplaceTheViewsCameras();
  void sceneFileNamesItsWriter();
  void clipNodeStatesByID();
  void clipNodeOfDisplayNode();
  void roiNodeBox();
  void volumeCenteringTransform();
  void unitNodeDisplayStrings_data();
  void unitNodeDisplayStrings();
  void sceneRoundTrip();
  void sliceDisplayNode();
  void parseLayout();
  void layoutCopiedFromAFileKeepsTheKnownLayouts_data();
  void layoutCopiedFromAFileKeepsTheKnownLayouts();
};

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::presetMatrices_data()
{
  // The three columns are directions in RAS coordinates, where +x is patient right, +y anterior
  // and +z superior. The normal has a column of its own because it cannot be derived as x cross y:
  // that gives (0, 1, 0) for coronal, the expected normal, but (0, 0, -1) for axial, the opposite
  // of the expected one.
  QTest::addColumn<QString>("orientation");
  QTest::addColumn<Vec3>("x");
  QTest::addColumn<Vec3>("y");
  QTest::addColumn<Vec3>("normal");
  // Screen right, screen up, normal.
  QTest::newRow("axial") << "Axial" << Vec3{ -1, 0, 0 } << Vec3{ 0, 1, 0 } << Vec3{ 0, 0, 1 };
  // Screen right is posterior here, so the patient's nose points to the left of the screen.
  QTest::newRow("sagittal") << "Sagittal" << Vec3{ 0, -1, 0 } << Vec3{ 0, 0, 1 } << Vec3{ 1, 0, 0 };
  QTest::newRow("coronal") << "Coronal" << Vec3{ -1, 0, 0 } << Vec3{ 0, 0, 1 } << Vec3{ 0, 1, 0 };
}

// Checks one preset from the table in three stages: the axes in SliceToRAS, the pixel mapping in
// XYToRAS, and the effect of an offset. The sizes are chosen before the orientation, and 200 mm
// over 100 pixels and 100 mm over 50 pixels both give 2 mm pixels.
void vtkKSDLViewNodesTester::presetMatrices()
{
  QFETCH(QString, orientation);
  QFETCH(Vec3, x);
  QFETCH(Vec3, y);
  QFETCH(Vec3, normal);
  vtkNew<vtkKSDLSliceNode> slice;
  slice->SetDimensions(100, 50, 1);
  slice->SetFieldOfView(200.0, 100.0, 1.0);
  QVERIFY(slice->SetOrientation(orientation.toLatin1().constData()));
  QCOMPARE(QString(slice->GetOrientation()), orientation);
  QCOMPARE(QString(slice->GetOrientationReference()), orientation);
  vtkMatrix4x4* sliceToRAS = slice->GetSliceToRAS();
  Vec3 columns[3];
  for (int c = 0; c < 3; ++c)
  {
    // Columns 0 to 2 of SliceToRAS hold the screen-right, screen-up and normal directions; column
    // 3 holds the slice origin and is left out here.
    columns[c] = { sliceToRAS->GetElement(0, c), sliceToRAS->GetElement(1, c), sliceToRAS->GetElement(2, c) };
  }
  COMPARE_VEC(columns[0], x);
  COMPARE_VEC(columns[1], y);
  COMPARE_VEC(columns[2], normal);

  // 2 mm pixels; pixel centres at integers; the view is centred on the slice origin.
  vtkMatrix4x4* xyToRAS = slice->GetXYToRAS();
  Vec3 corner = MapXY(xyToRAS, 0, 0);
  // From pixel 0 to the centre at 49.5 are 49.5 * 2 = 99 mm across, and from 0 to 24.5 are 49 mm
  // up. For axial, with x = (-1, 0, 0) and y = (0, 1, 0), the corner is therefore (99, -49, 0).
  Vec3 expectedCorner = { -99 * x[0] - 49 * y[0], -99 * x[1] - 49 * y[1], -99 * x[2] - 49 * y[2] };
  COMPARE_VEC(corner, expectedCorner);
  Vec3 step = MapXY(xyToRAS, 1, 0);
  COMPARE_VEC(Vec3({ step[0] - corner[0], step[1] - corner[1], step[2] - corner[2] }),
    Vec3({ 2 * x[0], 2 * x[1], 2 * x[2] }));
  // The centre of the field of view (between pixels 49 and 50, 24 and 25).
  COMPARE_VEC(MapXY(xyToRAS, 49.5, 24.5), Vec3({ 0, 0, 0 }));

  // The offset moves along the normal.
  slice->SetSliceOffset(12.5);
  QCOMPARE(slice->GetSliceOffset(), 12.5);
  // xyToRAS is the pointer fetched before the offset was set, so this also requires the node to
  // update its matrix in place and not to replace it.
  COMPARE_VEC(MapXY(xyToRAS, 49.5, 24.5), Vec3({ 12.5 * normal[0], 12.5 * normal[1], 12.5 * normal[2] }));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::fieldOfViewAndDimensions_data()
{
  // The expected first pixel lies half a field of view minus half a pixel from the centre. For 400
  // mm over 200 pixels the spacing is 2, which gives 200 - 1 = 199 along R, positive because axial
  // screen x runs to the left, and -(100 - 1) = -99 along A.
  QTest::addColumn<Vec3>("fov");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<Vec3>("xyzOrigin");
  QTest::addColumn<double>("spacingX");
  QTest::addColumn<double>("spacingY");
  QTest::addColumn<Vec3>("firstPixelRAS");
  // Axial: X goes to patient left (-R), Y to anterior.
  QTest::newRow("square") << Vec3{ 256, 256, 1 } << 256 << 256 << Vec3{ 0, 0, 0 } << 1.0 << 1.0
                          << Vec3{ 127.5, -127.5, 0 };
  QTest::newRow("wide view") << Vec3{ 400, 200, 1 } << 200 << 100 << Vec3{ 0, 0, 0 } << 2.0 << 2.0
                             << Vec3{ 199, -99, 0 };
  // The spacing is worked out per axis: 100 / 100 = 1 mm across and 300 / 100 = 3 mm up, so the
  // first pixel is at 50 - 0.5 = 49.5 and -(150 - 1.5) = -148.5.
  QTest::newRow("anisotropic") << Vec3{ 100, 300, 1 } << 100 << 100 << Vec3{ 0, 0, 0 } << 1.0 << 3.0
                               << Vec3{ 49.5, -148.5, 0 };
  // The origin shifts the view in screen directions. Moving by 10 along screen x lowers R from
  // 127.5 to 117.5, and moving by -20 along screen y takes A from -127.5 to -147.5.
  QTest::newRow("shifted origin") << Vec3{ 256, 256, 1 } << 256 << 256 << Vec3{ 10, -20, 0 } << 1.0 << 1.0
                                  << Vec3{ 117.5, -147.5, 0 };
}

// Sets up an axial slice from the row and checks spacing, first pixel, last pixel and the refusal
// of bad sizes. The orientation is axial throughout, which is why the expected positions have R
// reversed and a z of 0.
void vtkKSDLViewNodesTester::fieldOfViewAndDimensions()
{
  QFETCH(Vec3, fov);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(Vec3, xyzOrigin);
  QFETCH(double, spacingX);
  QFETCH(double, spacingY);
  QFETCH(Vec3, firstPixelRAS);
  vtkNew<vtkKSDLSliceNode> slice;
  slice->SetOrientationToAxial();
  slice->SetDimensions(width, height, 1);
  slice->SetFieldOfView(fov[0], fov[1], fov[2]);
  slice->SetXYZOrigin(xyzOrigin[0], xyzOrigin[1], xyzOrigin[2]);
  QCOMPARE(slice->GetXYToSlice()->GetElement(0, 0), spacingX);
  QCOMPARE(slice->GetXYToSlice()->GetElement(1, 1), spacingY);
  COMPARE_VEC(MapXY(slice->GetXYToRAS(), 0, 0), firstPixelRAS);
  // The last pixel mirrors the first about the field-of-view centre.
  Vec3 last = MapXY(slice->GetXYToRAS(), width - 1, height - 1);
  // Axial screen x is -R, so the x shift changes sign and the y shift does not. In the shifted row
  // the first and last pixels have R 117.5 and -137.5, whose mean is -10, and A -147.5 and 107.5,
  // whose mean is -20.
  Vec3 center = { -xyzOrigin[0], xyzOrigin[1], 0 };
  COMPARE_VEC(Vec3({ 0.5 * (last[0] + firstPixelRAS[0]), 0.5 * (last[1] + firstPixelRAS[1]), 0 }), center);

  // Bad sizes are refused and leave the node as it was.
  slice->SetFieldOfView(0.0, 10.0, 1.0);
  // One zero component is enough to refuse the whole call. The checks below read the first
  // component, which is the one passed as 0 in both calls.
  slice->SetDimensions(0, 10, 1);
  QCOMPARE(slice->GetFieldOfView()[0], fov[0]);
  QCOMPARE(slice->GetDimensions()[0], width);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::orientationNamesAndPresets()
{
  // A new node starts with three presets in a fixed order and with the axial orientation.
  vtkNew<vtkKSDLSliceNode> slice;
  vtkNew<vtkStringArray> names;
  slice->GetSliceOrientationPresetNames(names);
  QCOMPARE(names->GetNumberOfValues(), vtkIdType(3));
  QCOMPARE(QString(names->GetValue(0).c_str()), QString("Axial"));
  QCOMPARE(QString(names->GetValue(1).c_str()), QString("Sagittal"));
  QCOMPARE(QString(names->GetValue(2).c_str()), QString("Coronal"));
  QCOMPARE(QString(slice->GetOrientation()), QString("Axial"));

  // Unknown name: refused, nothing changes.
  QVERIFY(!slice->SetOrientation("Oblique"));
  QCOMPARE(QString(slice->GetOrientation()), QString("Axial"));

  // A rotation that matches no preset is "Reformat"; a new preset names it.
  vtkNew<vtkMatrix4x4> tilted;
  const double c = std::cos(0.3), s = std::sin(0.3);
  // The axial axes turned about the R axis by 0.3 radians, about 17 degrees, which is too far from
  // axial to pass for it. Screen right stays (-1, 0, 0), screen up becomes (0, c, s) and the
  // normal (0, -s, c). The values are in row order, so these axes are read down the columns.
  double m[16] = { -1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 0, 0, 0, 0, 1 };
  tilted->DeepCopy(m);
  slice->SetSliceToRAS(tilted);
  slice->UpdateMatrices();
  QCOMPARE(QString(slice->GetOrientation()), QString("Reformat"));
  // Choosing "Reformat" for a reformatted node keeps it as it is; it is no
  // orientation to move an axial node to.
  QVERIFY(slice->SetOrientation("Reformat"));
  QCOMPARE(QString(slice->GetOrientation()), QString("Reformat"));
  {
    vtkNew<vtkKSDLSliceNode> axial;
    QVERIFY(!axial->SetOrientation("Reformat"));
    QCOMPARE(QString(axial->GetOrientation()), QString("Axial"));
  }
  vtkNew<vtkMatrix3x3> preset;
  for (int r = 0; r < 3; ++r)
  {
    for (int k = 0; k < 3; ++k)
    {
      // A preset is a pure rotation, so the upper 3 x 3 part is copied and the translation is left
      // behind.
      preset->SetElement(r, k, tilted->GetElement(r, k));
    }
  }
  QVERIFY(slice->AddSliceOrientationPreset("Tilted", preset));
  // Nothing sets the orientation between adding the preset and this check: the name comes from
  // matching the current matrix against the presets.
  QCOMPARE(QString(slice->GetOrientation()), QString("Tilted"));
  // "Reformat" stands for the absence of a match, so it cannot be the name of a preset.
  QVERIFY(!slice->AddSliceOrientationPreset("Reformat", preset));
  QVERIFY(slice->RenameSliceOrientationPreset("Tilted", "Oblique"));
  QVERIFY(slice->HasSliceOrientationPreset("Oblique"));
  // With its preset gone the matrix matches none of the three remaining ones, and the orientation
  // reads "Reformat" again although the slice has not moved.
  QVERIFY(slice->RemoveSliceOrientationPreset("Oblique"));
  QCOMPARE(slice->GetNumberOfSliceOrientationPresets(), 3);
  QCOMPARE(QString(slice->GetOrientation()), QString("Reformat"));

  // Orientation changes keep the slice origin.
  slice->SetOrientationToAxial();
  // In axial orientation the offset runs along S, so this puts the slice origin at (0, 0, 30).
  slice->SetSliceOffset(30.0);
  slice->SetOrientationToCoronal();
  double origin[3] = { slice->GetSliceToRAS()->GetElement(0, 3), slice->GetSliceToRAS()->GetElement(1, 3),
    slice->GetSliceToRAS()->GetElement(2, 3) };
  QCOMPARE(origin[2], 30.0);
  // The offset is the origin measured along the current normal. The origin (0, 0, 30) has no
  // component along the coronal normal (0, 1, 0), so the offset reads 0 while the origin itself is
  // kept.
  QCOMPARE(slice->GetSliceOffset(), 0.0);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::offsetsAndJumps()
{
  // Sagittal is convenient here because its normal is +R: the slice offset and element (0, 3) of
  // SliceToRAS are the same number as long as the origin is on the plane.
  vtkNew<vtkKSDLSliceNode> slice;
  slice->SetOrientationToSagittal();
  slice->SetSliceOffset(-7.0);
  QCOMPARE(slice->GetSliceOffset(), -7.0);
  QCOMPARE(slice->GetSliceToRAS()->GetElement(0, 3), -7.0);

  // Offsetting jump: only the plane moves.
  slice->SetJumpMode(vtkKSDLSliceNode::OffsetJumpSlice);
  // The offset becomes the R coordinate of the point, 15, its component along the normal. The
  // in-plane coordinates 40 and -3 are ignored, so the A position stays 0.
  slice->JumpSlice(15.0, 40.0, -3.0);
  QCOMPARE(slice->GetSliceOffset(), 15.0);
  QCOMPARE(slice->GetSliceToRAS()->GetElement(1, 3), 0.0);
  // Centring jump: the view is centred on the point.
  slice->SetJumpMode(vtkKSDLSliceNode::CenteredJumpSlice);
  slice->JumpSlice(5.0, 40.0, -3.0);
  QCOMPARE(slice->GetSliceToRAS()->GetElement(0, 3), 5.0);
  QCOMPARE(slice->GetSliceToRAS()->GetElement(1, 3), 40.0);
  QCOMPARE(slice->GetSliceToRAS()->GetElement(2, 3), -3.0);

  // A modified event per offset change, none when the offset is the same.
  int modified = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&modified);
  // A lambda without captures converts to the plain function pointer that vtkCallbackCommand
  // takes. The counter therefore has to reach it through the client data.
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  slice->AddObserver(vtkCommand::ModifiedEvent, counter);
  // The centring jump above left the slice at R = 5, so an offset of 5 is no change and must not
  // raise an event. The step to 6 must raise exactly one.
  slice->SetSliceOffset(5.0);
  QCOMPARE(modified, 0);
  slice->SetSliceOffset(6.0);
  QCOMPARE(modified, 1);
}

// Builds three slices in view groups 0, 0 and 1, then jumps them twice: once restricted to a group
// and with one slice left out, once without restriction.
void vtkKSDLViewNodesTester::jumpAllSlicesByViewGroup()
{
  vtkNew<vtkKSDLScene> scene;
  const char* names[3] = { "Red", "Yellow", "Green" };
  const char* orientations[3] = { "Axial", "Sagittal", "Coronal" };
  vtkKSDLSliceNode* slices[3];
  for (int i = 0; i < 3; ++i)
  {
    vtkNew<vtkKSDLSliceNode> slice;
    slice->SetLayoutName(names[i]);
    slice->SetOrientation(orientations[i]);
    slice->SetViewGroup(i == 2 ? 1 : 0);
    // The test goes on with the node that AddNode returns. The local vtkNew ends with each turn of
    // the loop, and the scene keeps the nodes alive for the raw pointers in the array.
    slices[i] = vtkKSDLSliceNode::SafeDownCast(scene->AddNode(slice));
    QVERIFY(slices[i]);
  }
  // The ID of a view node is its class name followed by its layout name. Other tests here look
  // nodes up by IDs of this form.
  QCOMPARE(QString(slices[0]->GetID()), QString("vtkKSDLSliceNodeRed"));
  vtkKSDLSliceNode::JumpAllSlices(scene, 10, 20, 30, vtkKSDLSliceNode::OffsetJumpSlice, 0, slices[0]);
  QCOMPARE(slices[0]->GetSliceOffset(), 0.0);  // excluded
  QCOMPARE(slices[1]->GetSliceOffset(), 10.0); // sagittal: R
  QCOMPARE(slices[2]->GetSliceOffset(), 0.0);  // other view group
  // Without a group and an excluded node all three slices jump. Axial takes the S coordinate 30
  // and coronal the A coordinate 20, each the part of the point along its own normal.
  vtkKSDLSliceNode::JumpAllSlices(scene, 10, 20, 30);
  QCOMPARE(slices[0]->GetSliceOffset(), 30.0);
  QCOMPARE(slices[2]->GetSliceOffset(), 20.0);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::rotateToVolumePlane()
{
  // A volume whose I axis runs posterior, J superior, K right (a sagittal scan).
  vtkNew<vtkKSDLScalarVolumeNode> volume;
  vtkNew<vtkImageData> image;
  image->SetDimensions(4, 5, 6);
  image->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(image);
  volume->SetIJKToRASDirections(0, -1, 0, 0, 0, 1, 1, 0, 0);
  volume->SetSpacing(1.0, 1.0, 2.0);
  volume->SetOrigin(0.0, 0.0, 0.0);

  vtkNew<vtkKSDLSliceNode> slice;
  // Slightly off axial: the nearest volume plane is the one normal to J.
  vtkNew<vtkMatrix4x4> tilted;
  const double c = std::cos(0.2), s = std::sin(0.2);
  // Axial turned by 0.2 radians, about 11.5 degrees, with its origin at S = 3.3. That lies between
  // two voxel planes, so a slice that was rotated but not moved onto a plane would be found out by
  // the rounding check below.
  double m[16] = { -1, 0, 0, 0, 0, c, -s, 0, 0, s, c, 3.3, 0, 0, 0, 1 };
  tilted->DeepCopy(m);
  slice->SetSliceToRAS(tilted);
  slice->UpdateMatrices();
  // With J running superior, the plane normal to J has the axial orientation, so the tilted slice
  // must come back under that name.
  QVERIFY(slice->RotateToVolumePlane(volume, true));
  QCOMPARE(QString(slice->GetOrientation()), QString("Axial"));
  // Onto a voxel plane: J (superior, 1 mm) has integer positions.
  QCOMPARE(slice->GetSliceOffset(), std::floor(slice->GetSliceOffset() + 0.5));
  // A null volume is refused with false.
  QVERIFY(!slice->RotateToVolumePlane(nullptr));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::directionLabels_data()
{
  // The sign is applied to the direction as a whole: (1, 0, 0) is "R" when positive is true and
  // "L" when it is false.
  QTest::addColumn<Vec3>("direction");
  QTest::addColumn<bool>("positive");
  QTest::addColumn<double>("tolerance");
  QTest::addColumn<QString>("label");
  QTest::newRow("right") << Vec3{ 1, 0, 0 } << true << 1.0 << "R";
  QTest::newRow("left") << Vec3{ 1, 0, 0 } << false << 1.0 << "L";
  // The length of 2 shows that the direction need not be a unit vector.
  QTest::newRow("anterior") << Vec3{ 0, 2, 0 } << true << 1.0 << "A";
  QTest::newRow("inferior") << Vec3{ 0, 0, 1 } << false << 1.0 << "I";
  QTest::newRow("oblique, dominant only") << Vec3{ 0.6, 0.8, 0 } << true << 1.0 << "A";
  // The same direction as in the row before, with a lower tolerance: now the smaller component 0.6
  // is named as well. The dominant axis comes first, so the label is "AR" and not "RA".
  QTest::newRow("oblique, both") << Vec3{ 0.6, 0.8, 0 } << true << 0.5 << "AR";
  // A direction without length has no label, and the result is an empty string.
  QTest::newRow("zero") << Vec3{ 0, 0, 0 } << true << 1.0 << "";
}

// GetDirectionLabel is static, so no node is needed. It takes a plain pointer to three doubles,
// which data() provides.
void vtkKSDLViewNodesTester::directionLabels()
{
  QFETCH(Vec3, direction);
  QFETCH(bool, positive);
  QFETCH(double, tolerance);
  QFETCH(QString, label);
  QCOMPARE(QString::fromStdString(vtkKSDLSliceNode::GetDirectionLabel(direction.data(), positive, tolerance)), label);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::sliceIntoUVWFollowsView()
{
  // In this mode the slice geometry used for the UVW matrices copies the view: an extent of 150 mm
  // comes from the field of view and 200 samples from the view's height.
  vtkNew<vtkKSDLSliceNode> slice;
  slice->SetSliceResolutionMode(vtkKSDLSliceNode::SliceResolutionMatch2DView);
  slice->SetDimensions(300, 200, 1);
  slice->SetFieldOfView(150, 100, 1);
  QCOMPARE(slice->GetUVWExtents()[0], 150.0);
  QCOMPARE(slice->GetUVWDimensions()[1], 200);
  // Custom: the slice model keeps its own geometry.
  slice->SetSliceResolutionMode(vtkKSDLSliceNode::SliceResolutionCustom);
  slice->SetUVWExtents(50, 60, 1);
  slice->SetUVWDimensions(5000, 10, 1); // clamped to the maximum
  // In custom mode a new field of view no longer reaches the UVW extents, so they stay at 50.
  slice->SetFieldOfView(10, 10, 1);
  QCOMPARE(slice->GetUVWExtents()[0], 50.0);
  QCOMPARE(slice->GetUVWDimensions()[0], 1024);
  // The second axis has 60 mm over 10 samples, which gives a spacing of 6 mm.
  QCOMPARE(slice->GetUVWToSlice()->GetElement(1, 1), 6.0);
  // Lightbox: one pane per grid cell.
  slice->SetLayoutGrid(2, 3);
  // Two rows by three columns make six panes, and the third view dimension counts them.
  QCOMPARE(slice->GetDimensions()[2], 6);
  QCOMPARE(slice->GetLayoutGridColumns(), 3);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::abstractViewLayoutState()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLLayoutNode> layoutPrototype;
  // AddNode returns the node that is in the scene, and the test uses that one and not the
  // prototype.
  vtkKSDLLayoutNode* layout = vtkKSDLLayoutNode::SafeDownCast(scene->AddNode(layoutPrototype));
  vtkNew<vtkKSDLSliceNode> redPrototype, yellowPrototype;
  redPrototype->SetLayoutName("Red");
  yellowPrototype->SetLayoutName("Yellow");
  vtkKSDLSliceNode* red = vtkKSDLSliceNode::SafeDownCast(scene->AddNode(redPrototype));
  vtkKSDLSliceNode* yellow = vtkKSDLSliceNode::SafeDownCast(scene->AddNode(yellowPrototype));
  QCOMPARE(QString(red->GetLayoutName()), QString("Red"));
  QVERIFY(!red->IsMappedInLayout());
  QVERIFY(!red->IsViewVisibleInLayout());
  // Without an explicit reference a view has no parent layout node (layout
  // managers create its widget at once), yet its maximized state is the
  // scene's layout's.
  QVERIFY(!red->GetParentLayoutNode());
  QVERIFY(!yellow->GetParentLayoutNode());

  // Both flags start as true, so that finding them false proves the call has written them.
  // GetMaximizedState also returns the layout node whose state it used.
  bool maximized = true, canBeMaximized = true;
  QCOMPARE(red->GetMaximizedState(maximized, canBeMaximized), layout);
  QVERIFY(!maximized);
  QVERIFY(!canBeMaximized); // not shown
  // Both views are now mapped and shown. Red can be maximized because there is another view for it
  // to cover.
  red->SetMappedInLayout(1);
  yellow->SetMappedInLayout(1);
  red->GetMaximizedState(maximized, canBeMaximized);
  QVERIFY(canBeMaximized);
  layout->AddMaximizedViewNode(red);
  red->GetMaximizedState(maximized, canBeMaximized);
  QVERIFY(maximized);
  // Hiding yellow leaves red as the one view shown. The list of maximized views is emptied too, so
  // that the next query sees an ordinary arrangement.
  yellow->SetVisibility(0);
  layout->RemoveAllMaximizedViewNodes();
  red->GetMaximizedState(maximized, canBeMaximized);
  QVERIFY(!canBeMaximized); // the only view shown

  // An explicit parent layout node is returned and used for maximizing.
  vtkNew<vtkKSDLLayoutNode> ownLayoutPrototype;
  // Layout nodes are singletons, and the tag of its own keeps this one apart from the scene's
  // first layout node; the check after AddNode confirms that two different nodes exist.
  ownLayoutPrototype->SetSingletonTag("SecondLayout");
  vtkKSDLLayoutNode* ownLayout = vtkKSDLLayoutNode::SafeDownCast(scene->AddNode(ownLayoutPrototype));
  QVERIFY(ownLayout && ownLayout != layout);
  QVERIFY(yellow->SetAndObserveParentLayoutNodeID(ownLayout->GetID()));
  QCOMPARE(yellow->GetParentLayoutNode(), ownLayout);
  QVERIFY(!red->GetParentLayoutNode());
  // Yellow is maximized in the layout it no longer belongs to. Its state must come from its
  // explicit parent, where it is not maximized yet.
  layout->AddMaximizedViewNode(yellow);
  QCOMPARE(yellow->GetMaximizedState(maximized, canBeMaximized), ownLayout);
  QVERIFY(!maximized); // maximized in the scene's layout, not in its own
  ownLayout->AddMaximizedViewNode(yellow);
  yellow->GetMaximizedState(maximized, canBeMaximized);
  QVERIFY(maximized);
  layout->RemoveAllMaximizedViewNodes();
  // A null ID removes the reference, and the view falls back to the scene's layout. That layout's
  // maximized list was emptied just before, so the flag must be false although yellow is still
  // maximized in ownLayout.
  yellow->SetAndObserveParentLayoutNodeID(nullptr);
  QVERIFY(!yellow->GetParentLayoutNode());
  QCOMPARE(yellow->GetMaximizedState(maximized, canBeMaximized), layout);
  QVERIFY(!maximized);

  // Interaction node: the scene's singleton unless the view names its own.
  QVERIFY(!red->GetInteractionNode());
  vtkNew<vtkKSDLInteractionNode> interactionPrototype;
  vtkKSDLNode* interaction = scene->AddNode(interactionPrototype);
  // The cast to the base class gives both sides of QCOMPARE the same type, which its template
  // needs.
  QCOMPARE(static_cast<vtkKSDLNode*>(red->GetInteractionNode()), interaction);
  vtkNew<vtkKSDLInteractionNode> own;
  // As with the layout above, the tag makes this a second interaction node and not another copy of
  // the scene's singleton.
  own->SetSingletonTag("Red");
  vtkKSDLNode* ownAdded = scene->AddNode(own);
  red->SetInteractionNodeID(ownAdded->GetID());
  QCOMPARE(static_cast<vtkKSDLNode*>(red->GetInteractionNode()), ownAdded);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::viewNodeDefaultsAndLabels()
{
  vtkNew<vtkKSDLViewNode> view;
  QCOMPARE(vtkKSDLViewNode::AxisLabelsCount, 6);
  QString labels;
  for (int i = 0; i < vtkKSDLViewNode::AxisLabelsCount; ++i)
  {
    labels += view->GetAxisLabel(i);
  }
  QCOMPARE(labels, QString("LRPAIS"));
  // The valid indices are 0 to 5. An index past the end gives no text and does not read beyond the
  // labels.
  QCOMPARE(QString(view->GetAxisLabel(6)), QString());
  QCOMPARE(view->GetBackgroundColor()[0], vtkKSDLViewNode::defaultBackgroundColor()[0]);
  QCOMPARE(view->GetBackgroundColor2()[2], vtkKSDLViewNode::defaultBackgroundColor2()[2]);
  // A value above the range is clamped to the last stereo type and not refused.
  view->SetStereoType(99);
  QCOMPARE(view->GetStereoType(), int(vtkKSDLViewNode::UserDefined_3));
  view->SetRenderMode(vtkKSDLViewNode::Orthographic);
  QCOMPARE(view->GetRenderMode(), 1);
  QCOMPARE(int(vtkKSDLViewNode::MaximumIntensityProjection), 2);
  QCOMPARE(int(vtkKSDLViewNode::MinimumIntensityProjection), 3);
  QCOMPARE(QString(vtkKSDLViewNode::GetVolumeRenderingQualityAsString(vtkKSDLViewNode::Maximum)), QString("Maximum"));

  // Default orientation by layout name, or the orientation reference.
  vtkNew<vtkKSDLSliceNode> green;
  green->SetLayoutName("Green");
  // "Nothing" names no preset, so the default has to come from the layout name, and a view named
  // Green is coronal.
  green->SetOrientationReference("Nothing");
  QVERIFY(green->SetOrientationToDefault());
  QCOMPARE(QString(green->GetOrientation()), QString("Coronal"));
  green->SetOrientationToSagittal();
  // The node is moved to another orientation first, so that "Sagittal" below can only be the
  // result of SetOrientationToDefault. The reference is set after these changes so that it is the
  // one in force, and it wins over the layout name, which still says Green.
  green->SetOrientationToAxial();
  green->SetOrientationReference("Sagittal");
  QVERIFY(green->SetOrientationToDefault());
  QCOMPARE(QString(green->GetOrientation()), QString("Sagittal"));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::cameraNode()
{
  vtkNew<vtkKSDLCameraNode> camera;
  QVERIFY(camera->GetCamera());
  int modified = 0, clipping = 0;
  // A vtkCallbackCommand carries a single client data pointer, so the two counters travel together
  // in one struct.
  struct Counts
  {
    int* Modified;
    int* Clipping;
  } counts{ &modified, &clipping };
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&counts);
  counter->SetCallback([](vtkObject*, unsigned long event, void* clientData, void*) {
    Counts* c = static_cast<Counts*>(clientData);
    // One command serves both events, and the event number selects the counter. It is registered
    // for these two events alone, so anything that is not a ModifiedEvent is a clipping reset.
    ++*(event == vtkCommand::ModifiedEvent ? c->Modified : c->Clipping);
  });
  camera->AddObserver(vtkCommand::ModifiedEvent, counter);
  camera->AddObserver(vtkKSDLCameraNode::ResetCameraClippingEvent, counter);

  // Edits of the vtkCamera itself reach the node's observers.
  camera->GetCamera()->SetFocalPoint(10, 20, 30);
  // At least one event is required, not an exact number, since one edit of the camera may raise
  // several.
  QVERIFY(modified >= 1);
  // The camera now stands 100 mm anterior of the focal point (10, 20, 30). RotateTo keeps that
  // distance and the focal point, so the left view is at (-90, 20, 30) with superior up, and the
  // superior view at (10, 20, 130) with anterior up.
  camera->SetPosition(10, 120, 30);
  camera->RotateTo(vtkKSDLCameraNode::Left);
  double p[3], up[3];
  camera->GetPosition(p);
  camera->GetViewUp(up);
  QVERIFY(std::fabs(p[0] - (10 - 100)) < 1e-9 && std::fabs(p[1] - 20) < 1e-9 && std::fabs(p[2] - 30) < 1e-9);
  QVERIFY(std::fabs(up[2] - 1.0) < 1e-9);
  // Turning the camera changes what lies between its clipping planes, so the node asks for a reset
  // through this event.
  QVERIFY(clipping >= 1);
  camera->RotateTo(vtkKSDLCameraNode::Superior);
  camera->GetPosition(p);
  camera->GetViewUp(up);
  QVERIFY(std::fabs(p[2] - 130) < 1e-9);
  QVERIFY(std::fabs(up[1] - 1.0) < 1e-9);
  // Reset of the rotation without a renderer: looking from anterior.
  camera->Reset(true, false, false, nullptr);
  camera->GetPosition(p);
  // Back in front of the focal point at the same distance: 20 + 100 = 120.
  QVERIFY(std::fabs(p[1] - 120) < 1e-9);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::oneCameraPerView()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLCameraNode> first, second;
  first->SetLayoutName("1");
  scene->AddNode(first);
  scene->AddNode(second);
  int viewChanges = 0;
  vtkNew<vtkCallbackCommand> counter;
  counter->SetClientData(&viewChanges);
  counter->SetCallback([](vtkObject*, unsigned long, void* clientData, void*) { ++*static_cast<int*>(clientData); });
  // Both cameras report to the same counter, so a change of view that passes from one to the other
  // counts twice.
  first->AddObserver(vtkKSDLCameraNode::CameraInteractionEvent, counter);
  second->AddObserver(vtkKSDLCameraNode::CameraInteractionEvent, counter);

  // The camera that takes the view's name takes the view: the other one
  // gives it up; both tell their observers.
  second->SetLayoutName("1");
  QCOMPARE(QString(second->GetLayoutName()), QString("1"));
  QCOMPARE(QString(first->GetLayoutName()), QString());
  // One event comes from the camera that took the view and one from the camera that lost it.
  QCOMPARE(viewChanges, 2);
  // Another view leaves the first view alone.
  first->SetLayoutName("2");
  // First has moved on to view "2", a name nobody else holds, so second keeps view "1".
  QCOMPARE(QString(second->GetLayoutName()), QString("1"));
  // The same name again changes nothing and tells nobody.
  viewChanges = 0;
  first->SetLayoutName("2");
  QCOMPARE(viewChanges, 0);
  // Outside a scene nothing else is touched.
  vtkNew<vtkKSDLCameraNode> loose;
  // A camera in no scene has no other cameras to take the view from, so using the same name has no
  // effect on second.
  loose->SetLayoutName("1");
  QCOMPARE(QString(second->GetLayoutName()), QString("1"));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::importedCamerasReplaceTheViewsCameras()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("cameras.ksdl");
  {
    // The inner block ends the writing scene and its cameras; what is left for the import is the
    // file alone.
    vtkNew<vtkKSDLScene> writer;
    vtkNew<vtkKSDLCameraNode> camera;
    camera->SetLayoutName("1");
    camera->SetPosition(11, 22, 33);
    writer->AddNode(camera);
    vtkNew<vtkKSDLCameraNode> otherView;
    otherView->SetLayoutName("2");
    writer->AddNode(otherView);
    writer->SetURL(file.toUtf8().constData());
    QVERIFY(writer->Commit());
  }
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLCameraNode> viewCamera;
  viewCamera->SetLayoutName("1");
  scene->AddNode(viewCamera);
  vtkNew<vtkKSDLCameraNode> thirdView;
  thirdView->SetLayoutName("3");
  scene->AddNode(thirdView);
  // Loading the file again and again leaves one camera per view.
  for (int round = 0; round < 3; ++round)
  {
    // The first import brings cameras for views 1 and 2. The one for view 1 replaces viewCamera
    // and the one for view 2 is new, which makes three with the camera of view 3. Later rounds
    // replace the cameras of views 1 and 2 from the round before, so the count stays at three.
    QVERIFY(scene->Import(file.toUtf8().constData()));
    QCOMPARE(scene->GetNumberOfNodesByClass("vtkKSDLCameraNode"), 3);
    QMap<QString, int> perView;
    std::vector<vtkKSDLNode*> cameras;
    scene->GetNodesByClass("vtkKSDLCameraNode", cameras);
    vtkKSDLCameraNode* ofView1 = nullptr;
    for (vtkKSDLNode* node : cameras)
    {
      vtkKSDLCameraNode* camera = vtkKSDLCameraNode::SafeDownCast(node);
      // Operator [] inserts a zero for a name not met before. A camera left without a view would
      // add a key of its own and fail the comparison below.
      ++perView[camera->GetLayoutName()];
      if (QString(camera->GetLayoutName()) == "1")
      {
        ofView1 = camera;
      }
    }
    // The parentheses keep the commas of the braced list from being taken as macro arguments. This
    // check also guarantees that ofView1 is not null when its position is read.
    QCOMPARE(perView, (QMap<QString, int>{ { "1", 1 }, { "2", 1 }, { "3", 1 } }));
    // The file's camera is the one kept, and the third view's is untouched.
    double position[3];
    ofView1->GetPosition(position);
    QCOMPARE(position[0], 11.0);
    QVERIFY(scene->IsNodePresent(thirdView));
  }
  // The vtkNew still owns the replaced camera, so its pointer remains valid for this question
  // after the scene has dropped it.
  QVERIFY(!scene->IsNodePresent(viewCamera));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::sceneFileNamesItsWriter()
{
  QTemporaryDir dir;
  const QString file = dir.filePath("version.ksdl");
  vtkNew<vtkKSDLScene> scene;
  // The text given here is written as the version attribute of the file. The test looks at the raw
  // file first and then at what a reader reports, so a mistake in writing cannot be hidden by a
  // matching one in reading.
  scene->SetVersion("Tarnel 5.12.3 r42");
  scene->SetURL(file.toUtf8().constData());
  QVERIFY(scene->Commit());
  QFile written(file);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QVERIFY(QString::fromUtf8(written.readAll()).contains("version=\"Tarnel 5.12.3 r42\""));
  vtkNew<vtkKSDLScene> reader;
  QVERIFY(reader->Connect(file.toUtf8().constData()));
  QCOMPARE(QString(reader->GetLastLoadedVersion()), QString("Tarnel 5.12.3 r42"));
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::clipNodeStatesByID()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLClipNode> clipPrototype;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene->AddNode(clipPrototype));
  vtkNew<vtkKSDLSliceNode> a, b;
  a->SetLayoutName("Red");
  b->SetLayoutName("Green");
  scene->AddNode(a);
  scene->AddNode(b);
  // Clipping nodes are referred to by ID, and nodes receive their IDs from the scene, so both
  // slices are added to it beforehand. The call returns the node it found for the ID.
  QVERIFY(clip->AddAndObserveClippingNodeID(a->GetID(), vtkKSDLClipNode::ClipPositiveSpace) == a);
  clip->AddAndObserveClippingNodeID(b->GetID(), vtkKSDLClipNode::ClipNegativeSpace);
  clip->AddAndObserveClippingNodeID(a->GetID(), vtkKSDLClipNode::ClipNegativeSpace); // no duplicate
  QCOMPARE(clip->GetNumberOfClippingNodes(), 2);
  // Adding a node a second time replaces its state, positive by negative here, and leaves the
  // count at 2.
  QCOMPARE(clip->GetClippingNodeState(a->GetID()), int(vtkKSDLClipNode::ClipNegativeSpace));
  // Removing the first keeps the second node's state with that node.
  clip->RemoveClippingNodeID(a->GetID());
  QCOMPARE(clip->GetNumberOfClippingNodes(), 1);
  QCOMPARE(clip->GetNthClippingNode(0), b.GetPointer());
  QCOMPARE(clip->GetNthClippingNodeState(0), int(vtkKSDLClipNode::ClipNegativeSpace));
  // An ID that is not among the clipping nodes reads as switched off and is no error.
  QCOMPARE(clip->GetClippingNodeState("nothing"), int(vtkKSDLClipNode::ClipOff));
  clip->RemoveAllClippingNodeIDs();
  QCOMPARE(clip->GetNumberOfClippingNodes(), 0);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::clipNodeOfDisplayNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLClipNode* clip = vtkKSDLClipNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLClipNode"));
  QVERIFY(clip);
  // Union is the clip type of a new node. The numbers of the two enumerators are pinned as well,
  // so reordering the enumeration fails this test.
  QCOMPARE(clip->GetClipType(), int(vtkKSDLClipNode::ClipUnion));
  QCOMPARE(int(vtkKSDLClipNode::ClipIntersection), 0);
  QCOMPARE(int(vtkKSDLClipNode::ClipUnion), 1);
  vtkKSDLDisplayNode* display = vtkKSDLDisplayNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLModelDisplayNode"));
  QVERIFY(!display->GetClipNode());
  display->SetAndObserveClipNodeID(clip->GetID());
  QCOMPARE(display->GetClipNode(), clip);
  QCOMPARE(QString(display->GetClipNodeID()), QString(clip->GetID()));
  // A node of another class is no clip node.
  display->SetAndObserveClipNodeID("vtkKSDLSelectionNodeSingleton");
  QVERIFY(!display->GetClipNode());
  // Null clears the reference itself, so the ID is gone too and not just the node it led to.
  display->SetAndObserveClipNodeID(nullptr);
  QVERIFY(!display->GetClipNodeID());
  // The reference survives a scene file.
  display->SetAndObserveClipNodeID(clip->GetID());
  vtkKSDLModelDisplayNode::SafeDownCast(display)->SetClippingCapOpacity(0.25);
  vtkSmartPointer<vtkKSDLScene> read = ReadBack(scene);
  QVERIFY(read);
  // The ID is the same in the scene read back, which makes it the key for finding the counterpart
  // of a node.
  vtkKSDLModelDisplayNode* display2 = vtkKSDLModelDisplayNode::SafeDownCast(read->GetNodeByID(display->GetID()));
  QVERIFY(display2);
  QVERIFY(display2->GetClipNode());
  QCOMPARE(QString(display2->GetClipNode()->GetID()), QString(clip->GetID()));
  QCOMPARE(display2->GetClippingCapOpacity(), 0.25);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::roiNodeBox()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLROINode* roi = vtkKSDLROINode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLROINode", "Box"));
  QVERIFY(roi);
  roi->SetXYZ(10., 0., -5.);
  // A radius is stored without its sign, so -30 becomes 30.
  roi->SetRadiusXYZ(20., -30., 40.);
  QCOMPARE(roi->GetRadiusXYZ()[1], 30.);
  double bounds[6];
  roi->GetBounds(bounds);
  // The bounds are centre minus and plus radius, in min and max pairs per axis: 10 - 20 = -10 and
  // 10 + 20 = 30 for x, and -5 + 40 = 35 for the upper z.
  QCOMPARE(bounds[0], -10.);
  QCOMPARE(bounds[1], 30.);
  QCOMPARE(bounds[5], 35.);
  roi->SetVisibility(0);
  roi->SetInteractiveMode(0);
  vtkSmartPointer<vtkKSDLScene> read = ReadBack(scene);
  QVERIFY(read);
  vtkKSDLROINode* roi2 = vtkKSDLROINode::SafeDownCast(read->GetNodeByID(roi->GetID()));
  QVERIFY(roi2);
  QCOMPARE(roi2->GetXYZ()[2], -5.);
  QCOMPARE(roi2->GetRadiusXYZ()[1], 30.);
  QCOMPARE(roi2->GetVisibility(), 0);
  QCOMPARE(roi2->GetInteractiveMode(), 0);
  // A quarter turn about z swaps the x and y half sizes and moves the centre.
  vtkNew<vtkMatrix4x4> turn;
  // A new vtkMatrix4x4 is the identity, so four elements are enough for the turn: x' = -y and y' =
  // x.
  turn->SetElement(0, 0, 0.);
  turn->SetElement(0, 1, -1.);
  turn->SetElement(1, 0, 1.);
  turn->SetElement(1, 1, 0.);
  // The centre (10, 0, -5) goes to (0, 10, -5) and the half sizes (20, 30, 40) become (30, 20,
  // 40). This acts on the original box after the scene was written, so the copy read back is not
  // affected.
  roi->ApplyTransformMatrix(turn);
  QCOMPARE(roi->GetXYZ()[0], 0.);
  QCOMPARE(roi->GetXYZ()[1], 10.);
  QCOMPARE(roi->GetRadiusXYZ()[0], 30.);
  QCOMPARE(roi->GetRadiusXYZ()[1], 20.);
  QCOMPARE(roi->GetRadiusXYZ()[2], 40.);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::volumeCenteringTransform()
{
  vtkNew<vtkKSDLScene> scene;
  vtkKSDLScalarVolumeNode* volume =
    vtkKSDLScalarVolumeNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLScalarVolumeNode", "V"));
  // Without image data there is nothing to centre.
  QVERIFY(!volume->AddCenteringTransform());
  vtkNew<vtkImageData> image;
  image->SetDimensions(11, 21, 5);
  image->AllocateScalars(VTK_SHORT, 1);
  volume->SetAndObserveImageData(image);
  // With the axes along R, A and S, the voxel centres run from 100 to 120, 50 to 70 and -20 to
  // -16. The middle is at (110, 60, -18), far from the origin, so the volume does not count as
  // centred.
  volume->SetOrigin(100., 50., -20.);
  volume->SetSpacing(2., 1., 1.);
  vtkKSDLTransformNode* parent =
    vtkKSDLTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Parent"));
  // The volume is put under a transform beforehand to show where the new one goes: between the
  // volume and its former parent, so that the chain is volume, centring transform, parent.
  volume->SetAndObserveTransformNodeID(parent->GetID());
  QVERIFY(!volume->IsCentered());
  vtkKSDLTransformNode* centering = volume->AddCenteringTransform();
  QVERIFY(centering);
  QCOMPARE(volume->GetParentTransformNode(), centering);
  QCOMPARE(centering->GetParentTransformNode(), parent);
  QCOMPARE(QString(centering->GetName()), QString("V centering transform"));
  // The geometry is kept; the world bounds are centred on the origin.
  QCOMPARE(volume->GetOrigin()[0], 100.);
  double bounds[6];
  volume->GetRASBounds(bounds);
  for (int i = 0; i < 3; ++i)
  {
    // A pair of bounds is centred when min and max add up to zero. The absolute limit matters
    // because QCOMPARE works with a relative tolerance on doubles, which is of no use against
    // zero.
    QVERIFY(std::fabs(bounds[2 * i] + bounds[2 * i + 1]) < 1e-9);
  }
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::unitNodeDisplayStrings_data()
{
  // The displayed number is value * coefficient + offset, rounded to the precision in decimals:
  // 12.5 * 0.1 gives "1.25", and 300 - 273.15 = 26.85 gives "26.9". The prefix is joined directly
  // and the suffix after a space; with an empty suffix there is no trailing space.
  QTest::addColumn<QString>("prefix");
  QTest::addColumn<QString>("suffix");
  QTest::addColumn<int>("precision");
  QTest::addColumn<double>("coefficient");
  QTest::addColumn<double>("offset");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("valueText");
  QTest::addColumn<QString>("displayText");
  QTest::newRow("millimetres") << ""
                               << "mm" << 3 << 1.0 << 0.0 << 12.5 << "12.500"
                               << "12.500 mm";
  QTest::newRow("centimetres") << ""
                               << "cm" << 2 << 0.1 << 0.0 << 12.5 << "1.25"
                               << "1.25 cm";
  QTest::newRow("offset, prefix") << "~"
                                  << "" << 1 << 1.0 << -273.15 << 300.0 << "26.9"
                                  << "~26.9";
  // Rounding -0.2 to no decimals would give "-0" in ordinary number formatting; the node has to
  // drop the sign.
  QTest::newRow("no negative zero") << ""
                                    << "s" << 0 << 1.0 << 0.0 << -0.2 << "0"
                                    << "0 s";
}

// Applies one row to a new unit node, whose quantity is "length" until it is set, and checks the
// bare number, the full text and the way back.
void vtkKSDLViewNodesTester::unitNodeDisplayStrings()
{
  QFETCH(QString, prefix);
  QFETCH(QString, suffix);
  QFETCH(int, precision);
  QFETCH(double, coefficient);
  QFETCH(double, offset);
  QFETCH(double, value);
  QFETCH(QString, valueText);
  QFETCH(QString, displayText);
  vtkNew<vtkKSDLUnitNode> unit;
  QCOMPARE(QString(unit->GetQuantity()), QString("length"));
  unit->SetPrefix(prefix.toUtf8().constData());
  unit->SetSuffix(suffix.toUtf8().constData());
  unit->SetPrecision(precision);
  unit->SetDisplayCoefficient(coefficient);
  unit->SetDisplayOffset(offset);
  QCOMPARE(QString::fromStdString(unit->GetDisplayValueStringFromValue(value)), valueText);
  QCOMPARE(QString::fromStdString(unit->GetDisplayStringFromValue(value)), displayText);
  // The conversion back undoes offset and coefficient on the unrounded number. In the last row
  // -0.2 therefore returns as -0.2 even though its text is "0".
  QVERIFY(std::fabs(unit->GetValueFromDisplayValue(unit->GetDisplayValueFromValue(value)) - value) < 1e-9);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::sceneRoundTrip()
{
  // Fills one node of each kind with chosen values, sends the scene through text, and compares
  // what comes back. Every attribute set here needs its counterpart in the checks further down to
  // be covered.
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceNode> slice;
  // The layout name is set before AddNode because it becomes part of the ID, vtkKSDLSliceNodeRed,
  // by which the node is found again after reading.
  slice->SetLayoutName("Red");
  slice->SetLayoutLabel("R");
  slice->SetLayoutColor(0.9, 0.3, 0.2);
  slice->SetOrientationToCoronal();
  slice->SetDimensions(320, 240, 1);
  slice->SetFieldOfView(160, 120, 2);
  slice->SetSliceOffset(-12.25);
  slice->SetUseLabelOutline(1);
  slice->SetSlabReconstructionEnabled(true);
  slice->SetSlabReconstructionType(vtkKSDLSliceNode::SlabMean);
  slice->SetSlabReconstructionThickness(4.5);
  slice->SetSliceSpacingModeToPrescribed();
  slice->SetPrescribedSliceSpacing(1, 1, 0.5);
  slice->SetOrientationMarkerType(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman);
  slice->SetRulerType(vtkKSDLAbstractViewNode::RulerTypeThick);
  slice->SetRulerColor(vtkKSDLAbstractViewNode::RulerColorYellow);
  slice->SetViewGroup(2);
  slice->SetSliceVisible(1);
  vtkNew<vtkMatrix3x3> custom;
  // A new vtkMatrix3x3 is the identity, so this makes the rotation diag(-1, 1, 1). These are the
  // same axes as in the axial preset; two presets may share a matrix as long as their names
  // differ.
  custom->SetElement(0, 0, -1);
  slice->AddSliceOrientationPreset("My preset", custom);
  scene->AddNode(slice);

  vtkNew<vtkKSDLSliceCompositeNode> composite;
  composite->SetLayoutName("Red");
  // No volume with this ID is in the scene. The reference has to be kept and written as it stands,
  // not dropped for want of a node.
  composite->SetBackgroundVolumeID("vtkKSDLScalarVolumeNode1");
  composite->SetLabelVolumeID("vtkKSDLLabelMapVolumeNode1");
  composite->SetForegroundOpacity(0.25);
  composite->SetLabelOpacity(0.5);
  composite->SetCompositing(vtkKSDLSliceCompositeNode::Subtract);
  composite->SetLinkedControl(1);
  composite->SetHotLinkedControl(1);
  composite->SetSliceIntersectionVisibility(1);
  scene->AddNode(composite);

  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName("1");
  view->SetBoxVisible(0);
  view->SetAxisLabel(0, "Links");
  view->SetRenderMode(vtkKSDLViewNode::Orthographic);
  view->SetStereoType(vtkKSDLViewNode::Anaglyph);
  view->SetAnimationMode(vtkKSDLViewNode::Rock);
  view->SetSpinDirection(vtkKSDLViewNode::PitchDown);
  view->SetRaycastTechnique(vtkKSDLViewNode::MaximumIntensityProjection);
  view->SetFPSVisible(1);
  view->SetUseDepthPeeling(0);
  view->SetGPUMemorySize(1536);
  view->SetVolumeRenderingQuality(vtkKSDLViewNode::Maximum);
  scene->AddNode(view);

  vtkNew<vtkKSDLCameraNode> camera;
  camera->SetLayoutName("1");
  camera->SetPosition(1, -400, 2);
  camera->SetFocalPoint(1, 2, 3);
  camera->SetViewUp(0, 0, 1);
  camera->SetParallelProjection(1);
  camera->SetParallelScale(77);
  scene->AddNode(camera);

  vtkNew<vtkKSDLClipNode> clip;
  clip->SetClipType(vtkKSDLClipNode::ClipIntersection);
  clip->SetClippingMethod(vtkKSDLClipNode::WholeCells);
  scene->AddNode(clip);
  // The clip node refers to the slice by ID, which exists because the slice was added to the scene
  // further up.
  clip->AddAndObserveClippingNodeID(slice->GetID(), vtkKSDLClipNode::ClipNegativeSpace);

  vtkNew<vtkKSDLUnitNode> unit;
  unit->SetQuantity("time");
  unit->SetSuffix("s");
  unit->SetPrecision(1);
  unit->SetDisplayCoefficient(0.001);
  scene->AddNode(unit);

  vtkSmartPointer<vtkKSDLScene> read = ReadBack(scene);
  QVERIFY(read);
  vtkKSDLSliceNode* slice2 = vtkKSDLSliceNode::SafeDownCast(read->GetNodeByID("vtkKSDLSliceNodeRed"));
  QVERIFY(slice2);
  QCOMPARE(QString(slice2->GetLayoutLabel()), QString("R"));
  QCOMPARE(slice2->GetLayoutColor()[1], 0.3);
  QCOMPARE(QString(slice2->GetOrientation()), QString("Coronal"));
  QCOMPARE(slice2->GetSliceOffset(), -12.25);
  QCOMPARE(slice2->GetDimensions()[0], 320);
  QCOMPARE(slice2->GetFieldOfView()[2], 2.0);
  QCOMPARE(slice2->GetUseLabelOutline(), 1);
  QVERIFY(slice2->GetSlabReconstructionEnabled());
  QCOMPARE(slice2->GetSlabReconstructionType(), int(vtkKSDLSliceNode::SlabMean));
  QCOMPARE(slice2->GetSlabReconstructionThickness(), 4.5);
  QCOMPARE(slice2->GetSliceSpacingMode(), int(vtkKSDLSliceNode::PrescribedSliceSpacingMode));
  QCOMPARE(slice2->GetPrescribedSliceSpacing()[2], 0.5);
  QCOMPARE(slice2->GetOrientationMarkerType(), int(vtkKSDLAbstractViewNode::OrientationMarkerTypeHuman));
  QCOMPARE(slice2->GetRulerType(), int(vtkKSDLAbstractViewNode::RulerTypeThick));
  QCOMPARE(slice2->GetRulerColor(), int(vtkKSDLAbstractViewNode::RulerColorYellow));
  QCOMPARE(slice2->GetViewGroup(), 2);
  QCOMPARE(slice2->GetSliceVisible(), 1);
  QVERIFY(slice2->HasSliceOrientationPreset("My preset"));
  // The three presets every new slice node has, plus the custom one; reading must not add the
  // built-in ones twice.
  QCOMPARE(slice2->GetNumberOfSliceOrientationPresets(), 4);
  for (int i = 0; i < 16; ++i)
  {
    // Goes through the 16 elements row by row, with i / 4 as row and i % 4 as column. XYToRAS is
    // derived from orientation, offset, dimensions and field of view together, so a loss or a
    // rounding in any of them shows up here.
    QCOMPARE(slice2->GetXYToRAS()->GetElement(i / 4, i % 4), slice->GetXYToRAS()->GetElement(i / 4, i % 4));
  }

  vtkKSDLSliceCompositeNode* composite2 =
    vtkKSDLSliceCompositeNode::SafeDownCast(read->GetNodeByID("vtkKSDLSliceCompositeNodeRed"));
  QVERIFY(composite2);
  QCOMPARE(QString(composite2->GetBackgroundVolumeID()), QString("vtkKSDLScalarVolumeNode1"));
  QCOMPARE(QString(composite2->GetLabelVolumeID()), QString("vtkKSDLLabelMapVolumeNode1"));
  // The foreground was never set, and it must come back as null and not as an empty ID.
  QVERIFY(!composite2->GetForegroundVolumeID());
  QCOMPARE(composite2->GetForegroundOpacity(), 0.25);
  QCOMPARE(composite2->GetLabelOpacity(), 0.5);
  QCOMPARE(composite2->GetCompositing(), int(vtkKSDLSliceCompositeNode::Subtract));
  QCOMPARE(composite2->GetLinkedControl(), 1);
  QCOMPARE(composite2->GetHotLinkedControl(), 1);
  QCOMPARE(composite2->GetSliceIntersectionVisibility(), 1);

  vtkKSDLViewNode* view2 = vtkKSDLViewNode::SafeDownCast(read->GetNodeByID("vtkKSDLViewNode1"));
  QVERIFY(view2);
  QCOMPARE(view2->GetBoxVisible(), 0);
  QCOMPARE(QString(view2->GetAxisLabel(0)), QString("Links"));
  // Label 0 was changed and label 5 was not; writing one custom label must leave the others in
  // place.
  QCOMPARE(QString(view2->GetAxisLabel(5)), QString("S"));
  QCOMPARE(view2->GetRenderMode(), int(vtkKSDLViewNode::Orthographic));
  QCOMPARE(view2->GetStereoType(), int(vtkKSDLViewNode::Anaglyph));
  QCOMPARE(view2->GetAnimationMode(), int(vtkKSDLViewNode::Rock));
  QCOMPARE(view2->GetSpinDirection(), int(vtkKSDLViewNode::PitchDown));
  QCOMPARE(view2->GetRaycastTechnique(), int(vtkKSDLViewNode::MaximumIntensityProjection));
  QCOMPARE(view2->GetFPSVisible(), 1);
  QCOMPARE(view2->GetUseDepthPeeling(), 0);
  QCOMPARE(view2->GetGPUMemorySize(), 1536);
  QCOMPARE(view2->GetVolumeRenderingQuality(), int(vtkKSDLViewNode::Maximum));

  vtkKSDLCameraNode* camera2 = vtkKSDLCameraNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLCameraNode"));
  QVERIFY(camera2);
  QCOMPARE(QString(camera2->GetLayoutName()), QString("1"));
  QCOMPARE(camera2->GetPosition()[1], -400.0);
  QCOMPARE(camera2->GetFocalPoint()[2], 3.0);
  QCOMPARE(camera2->GetParallelProjection(), 1);
  QCOMPARE(camera2->GetParallelScale(), 77.0);

  vtkKSDLClipNode* clip2 = vtkKSDLClipNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLClipNode"));
  QVERIFY(clip2);
  QCOMPARE(clip2->GetClipType(), int(vtkKSDLClipNode::ClipIntersection));
  QCOMPARE(clip2->GetClippingMethod(), int(vtkKSDLClipNode::WholeCells));
  QCOMPARE(clip2->GetNumberOfClippingNodes(), 1);
  // The reference has to lead to the slice of the scene that was read, slice2, and not to the
  // original.
  QCOMPARE(clip2->GetNthClippingNode(0), slice2);
  QCOMPARE(clip2->GetNthClippingNodeState(0), int(vtkKSDLClipNode::ClipNegativeSpace));

  vtkKSDLUnitNode* unit2 = vtkKSDLUnitNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLUnitNode"));
  QVERIFY(unit2);
  QCOMPARE(QString(unit2->GetQuantity()), QString("time"));
  QCOMPARE(QString(unit2->GetSuffix()), QString("s"));
  QCOMPARE(unit2->GetPrecision(), 1);
  QCOMPARE(unit2->GetDisplayCoefficient(), 0.001);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::sliceDisplayNode()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceDisplayNode> display;
  // Interaction with the thick slab is off in a new node, so finding it on after the round trip
  // shows that the file carried it.
  QVERIFY(!display->GetIntersectingThickSlabInteractive());
  display->SetIntersectingSlicesInteractiveModeEnabled(vtkKSDLSliceDisplayNode::ModeThickSlab, true);
  display->SetIntersectingSlicesInteractiveModeEnabled(vtkKSDLSliceDisplayNode::ModeRotation, false);
  display->SetIntersectingSlicesVisibility(true);
  QVERIFY(display->GetIntersectingThickSlabInteractive());
  scene->AddNode(display);

  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(SceneText(scene));
  read->SetLoadFromXMLString(1);
  QCOMPARE(read->Connect(), 1);
  vtkKSDLSliceDisplayNode* display2 =
    vtkKSDLSliceDisplayNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLSliceDisplayNode"));
  QVERIFY(display2);
  QVERIFY(display2->GetIntersectingSlicesInteractiveModeEnabled(vtkKSDLSliceDisplayNode::ModeThickSlab));
  QVERIFY(!display2->GetIntersectingSlicesInteractiveModeEnabled(vtkKSDLSliceDisplayNode::ModeRotation));
  // Translation was never touched above, so this is its default, on, which must survive next to a
  // mode switched on and one switched off.
  QVERIFY(display2->GetIntersectingSlicesInteractiveModeEnabled(vtkKSDLSliceDisplayNode::ModeTranslation));
  QVERIFY(display2->GetIntersectingSlicesVisibility());
}

//-----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::parseLayout()
{
  // ParseLayout hands over a reference that the caller has to release. Take adopts it without
  // adding another, so the element tree is freed with root.
  vtkSmartPointer<vtkXMLDataElement> root = vtkSmartPointer<vtkXMLDataElement>::Take(vtkKSDLLayoutNode::ParseLayout(
    "<layout type=\"horizontal\"><item><view class=\"vtkKSDLSliceNode\" singletontag=\"Red\">"
    "<property name=\"orientation\" action=\"default\">Axial</property></view></item></layout>"));
  QVERIFY(root);
  QCOMPARE(QString(root->GetName()), QString("layout"));
  QCOMPARE(QString(root->GetAttribute("type")), QString("horizontal"));
  // The path is layout, item, view. The nested elements belong to root and stay valid as long as
  // it does.
  vtkXMLDataElement* view = root->GetNestedElement(0)->GetNestedElement(0);
  QCOMPARE(QString(view->GetAttribute("singletontag")), QString("Red"));
  QCOMPARE(QString(view->GetNestedElement(0)->GetCharacterData()).trimmed(), QString("Axial"));

  // An empty description gives null, just as malformed text does.
  QVERIFY(!vtkKSDLLayoutNode::ParseLayout(""));
  // Malformed text: no element (the parser and the node log why).
  vtkXMLDataElement* broken = vtkKSDLLayoutNode::ParseLayout("<layout><item></layout>");
  QVERIFY(!broken);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::layoutCopiedFromAFileKeepsTheKnownLayouts_data()
{
  // The two rows differ in whether the saved node also carries the text of its current layout. The
  // outcome has to be the same for both.
  QTest::addColumn<bool>("savedWithDescription");
  QTest::newRow("saved with its current layout") << true;
  QTest::newRow("saved without") << false;
}

// Plays through the restoring of a saved layout: an application node that knows two layouts, a
// saved node that goes through scene text, and a copy of the one read back into the application
// node.
void vtkKSDLViewNodesTester::layoutCopiedFromAFileKeepsTheKnownLayouts()
{
  // The application's layout node knows its layouts; a layout node read
  // back from a scene file (as a captured state is) knows none. Copying the
  // read one in sets the arrangement and keeps every known layout.
  QFETCH(bool, savedWithDescription);
  const char* fourUp =
    "<layout type=\"vertical\"><item><view class=\"vtkKSDLViewNode\" singletontag=\"1\"/></item></layout>";
  const char* redOnly =
    "<layout type=\"horizontal\"><item><view class=\"vtkKSDLSliceNode\" singletontag=\"Red\"/></item></layout>";
  vtkNew<vtkKSDLLayoutNode> application;
  QVERIFY(application->AddLayoutDescription(vtkKSDLLayoutNode::LayoutFourUpView, fourUp));
  QVERIFY(application->AddLayoutDescription(vtkKSDLLayoutNode::LayoutOneUpRedSliceView, redOnly));
  application->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);

  vtkNew<vtkKSDLScene> written;
  vtkNew<vtkKSDLLayoutNode> saved;
  saved->SetViewArrangement(vtkKSDLLayoutNode::LayoutOneUpRedSliceView);
  if (savedWithDescription)
  {
    // This gives the node the text of its current layout without entering it in the list of known
    // layouts that AddLayoutDescription fills.
    saved->SetCurrentLayoutDescription(redOnly);
  }
  written->AddNode(saved);
  std::string xml;
  QVERIFY(written->WriteToKSDL(xml));
  vtkNew<vtkKSDLScene> read;
  read->SetSceneXMLString(xml);
  read->SetLoadFromXMLString(1);
  QVERIFY(read->Connect());
  vtkKSDLLayoutNode* fromFile = vtkKSDLLayoutNode::SafeDownCast(read->GetFirstNodeByClass("vtkKSDLLayoutNode"));
  QVERIFY(fromFile);
  // The node read back must not know four-up; otherwise the check after the copy could not tell a
  // kept layout from a copied one.
  QVERIFY(!fromFile->IsLayoutDescription(vtkKSDLLayoutNode::LayoutFourUpView));

  application->CopyContent(fromFile, false);
  QCOMPARE(application->GetViewArrangement(), int(vtkKSDLLayoutNode::LayoutOneUpRedSliceView));
  // In the row saved without a description the text can only come from the application node, which
  // has to look up its own layout for the new arrangement.
  QCOMPARE(QString(application->GetCurrentLayoutDescription()), QString(redOnly));
  QVERIFY(application->IsLayoutDescription(vtkKSDLLayoutNode::LayoutFourUpView));
  // Going back to four-up still finds its layout.
  application->SetViewArrangement(vtkKSDLLayoutNode::LayoutFourUpView);
  QCOMPARE(QString(application->GetCurrentLayoutDescription()), QString(fourUp));
  // A node that knows layouts brings them along.
  vtkNew<vtkKSDLLayoutNode> other;
  QVERIFY(other->AddLayoutDescription(100, redOnly));
  application->CopyContent(other, false);
  QVERIFY(application->IsLayoutDescription(100));
  // When the source knows layouts, its list replaces the one in the target and is not merged with
  // it: 100 is there and four-up is gone. The list is kept only when the source has none, as in
  // the copy from the file above.
  QVERIFY(!application->IsLayoutDescription(vtkKSDLLayoutNode::LayoutFourUpView));
}

// Supplies a main function with a QCoreApplication, so the tests run without a display. Test slots
// defined after this line still take part, since it is the class declaration that lists them. The
// moc include at the end of the file is needed because the Q_OBJECT class is declared in a source
// file and not in a header.
QTEST_GUILESS_MAIN(vtkKSDLViewNodesTester)
//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::sceneCloseKeepsTheViews()
{
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkKSDLSliceNode> yellow;
  yellow->SetLayoutName("Yellow");
  yellow->SetLayoutLabel("Y");
  const double yellowColor[3] = { 0.9, 0.8, 0.3 };
  yellow->SetLayoutColor(yellowColor);
  yellow->SetViewGroup(1);
  yellow->SetOrientation("Sagittal");
  yellow->SetDimensions(400, 300, 1);
  yellow->SetSliceEdgeVisibility3D(true);
  // This writes straight into the node's own matrix, so UpdateMatrices has to follow to bring the
  // matrices derived from it into line.
  yellow->GetSliceToRAS()->SetElement(0, 3, 20.0);
  yellow->UpdateMatrices();
  scene->AddNode(yellow);
  vtkNew<vtkKSDLViewNode> view;
  view->SetLayoutName("1");
  view->SetLayoutLabel("1");
  view->SetBoxVisible(0);
  scene->AddNode(view);

  // Closing the scene resets the view nodes but must not replace them: the next check compares
  // pointers, so whoever holds one to a view can go on using it.
  scene->Clear(false);
  QCOMPARE(scene->GetNodeByID(yellow->GetID()), static_cast<vtkKSDLNode*>(yellow.GetPointer()));
  // The views are still the yellow and the first 3D view of the layout ...
  QCOMPARE(QString(yellow->GetLayoutName()), QString("Yellow"));
  QCOMPARE(QString(yellow->GetLayoutLabel()), QString("Y"));
  QCOMPARE(yellow->GetLayoutColor()[1], 0.8);
  QCOMPARE(yellow->GetViewGroup(), 1);
  QCOMPARE(QString(yellow->GetOrientation()), QString("Sagittal"));
  vtkNew<vtkMatrix3x3> sagittal;
  vtkKSDLSliceNode::GetSagittalSliceToRASMatrix(sagittal);
  for (int row = 0; row < 3; ++row)
  {
    for (int column = 0; column < 3; ++column)
    {
      // The rotation survives the close in full while the origin does not, as the check of element
      // (0, 3) below shows. That is why the loops stop at the 3 x 3 part.
      QCOMPARE(yellow->GetSliceToRAS()->GetElement(row, column), sagittal->GetElement(row, column));
    }
  }
  QCOMPARE(yellow->GetDimensions()[0], 400);
  QCOMPARE(QString(view->GetLayoutLabel()), QString("1"));
  // ... with everything else as a new view has it.
  QVERIFY(!yellow->GetSliceEdgeVisibility3D());
  QCOMPARE(yellow->GetSliceToRAS()->GetElement(0, 3), 0.0);
  QCOMPARE(view->GetBoxVisible(), 1);
}

//----------------------------------------------------------------------------
void vtkKSDLViewNodesTester::sceneCloseFieldOfViewFitsTheView_data()
{
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<bool>("defaultNode");
  QTest::addColumn<double>("fovX");
  QTest::addColumn<double>("fovY");
  // A new slice node: 250 mm across 256 x 256 pixels.
  QTest::newRow("wide view") << 493 << 370 << false << 250.0 << 250.0 * 370 / 493;
  // The width of the field of view is taken from the reset node and its height follows from square
  // pixels: 250 / 300 mm per pixel times 600 pixels is 500 mm.
  QTest::newRow("tall view") << 300 << 600 << false << 250.0 << 500.0;
  QTest::newRow("square view") << 256 << 256 << false << 250.0 << 250.0;
  // The scene's default slice node: 300 mm across 200 x 100 pixels of 1.5 x 2 mm.
  QTest::newRow("default node, wide view") << 400 << 300 << true << 300.0 << 300.0 / 400 * (4.0 / 3.0) * 300;
}

// Closes a scene with one zoomed and moved slice view and checks that the window size is kept, the
// position is back at 0, and the field of view has the reset width with a height that suits the
// window.
void vtkKSDLViewNodesTester::sceneCloseFieldOfViewFitsTheView()
{
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(bool, defaultNode);
  QFETCH(double, fovX);
  QFETCH(double, fovY);
  vtkNew<vtkKSDLScene> scene;
  if (defaultNode)
  {
    vtkNew<vtkKSDLSliceNode> defaults;
    // A default node is the model that nodes of its class are reset to. Its pixels are
    // deliberately not square, 300 / 200 = 1.5 mm by 200 / 100 = 2 mm, so a reset that simply
    // assumes square pixels fails this row. For 400 x 300 pixels the width is 0.75 mm, the height
    // 0.75 * 4 / 3 = 1 mm, and the field of view 300 x 300 mm.
    defaults->SetDimensionsAndFieldOfView(200, 100, 1, 300.0, 200.0, 1.0);
    scene->AddDefaultNode(defaults);
  }
  vtkNew<vtkKSDLSliceNode> red;
  red->SetLayoutName("Red");
  red->SetOrientation("Axial");
  // The closed scene's view: fitted to a volume, zoomed, moved to 20 mm.
  red->SetDimensionsAndFieldOfView(width, height, 1, 80.0, 80.0 * height / width, 1.0);
  red->GetSliceToRAS()->SetElement(2, 3, 20.0);
  red->UpdateMatrices();
  scene->AddNode(red);

  scene->Clear(false);
  QCOMPARE(red->GetDimensions()[0], width);
  QCOMPARE(red->GetDimensions()[1], height);
  QCOMPARE(red->GetSliceToRAS()->GetElement(2, 3), 0.0);
  QCOMPARE(red->GetFieldOfView()[0], fovX);
  QVERIFY2(std::fabs(red->GetFieldOfView()[1] - fovY) < 1e-9,
    qPrintable(QString("%1 != %2").arg(red->GetFieldOfView()[1]).arg(fovY)));
  // The view's pixels keep the shape of the reset field of view's (square
  // for a new node): a circle stays round.
  const Vec3 origin = MapXY(red->GetXYToRAS(), 0, 0);
  const Vec3 right = MapXY(red->GetXYToRAS(), 1, 0);
  const Vec3 up = MapXY(red->GetXYToRAS(), 0, 1);
  // In axial orientation one pixel to the right changes R and one pixel up changes A. R falls to
  // the right, hence the absolute values.
  const double pixelWidth = std::fabs(right[0] - origin[0]);
  const double pixelHeight = std::fabs(up[1] - origin[1]);
  // Height over width of a pixel: 2 / 1.5 = 4 / 3 with the default node, and 1 for a new node.
  const double pixelShape = defaultNode ? (200.0 / 100) / (300.0 / 200) : 1.0;
  QVERIFY2(std::fabs(pixelHeight / pixelWidth - pixelShape) < 1e-9,
    qPrintable(QString("pixels %1 x %2").arg(pixelWidth).arg(pixelHeight)));
  // Ties the matrix to the field of view: 300 / 400 = 0.75 mm in the row with the default node.
  QCOMPARE(pixelWidth, fovX / width);
}

#include "vtkKSDLViewNodesTest.moc"
