// Tests of the view utilities and the standard view colors: subject hierarchy
// drop payloads, matrices and transforms for editing, visible 3D views, color
// swatches, image and color conversions, delayed closing of windows.

#include "qKSDLColors.h"
#include "qKSDLUtils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMetaMethod>
#include <QMimeData>
#include <QProxyStyle>
#include <QTest>
#include <QUrl>
#include <QWidget>

#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkKSDLColors.h>
#include <vtkKSDLGridTransformNode.h>
#include <vtkKSDLLinearTransformNode.h>
#include <vtkKSDLScene.h>
#include <vtkKSDLTextNode.h>
#include <vtkKSDLViewNode.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

#include <vector>

// Gives the vector a type name of its own for the metatype macro and the test columns, so whole ID
// lists can be table values and be compared at once.
typedef std::vector<vtkIdType> IdVector;
Q_DECLARE_METATYPE(IdVector)

namespace
{
/// A style whose small icons are \a size pixels.
class SmallIconStyle : public QProxyStyle
{
public:
  // The base class wraps the default style, so everything but the icon size behaves as usual.
  explicit SmallIconStyle(int size)
    : Size(size)
  {
  }
  int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
    const QWidget* widget = nullptr) const override
  {
    // Only this one metric is replaced; the others are passed on with their option and widget.
    return metric == PM_SmallIconSize ? this->Size : QProxyStyle::pixelMetric(metric, option, widget);
  }
  int Size;
};

// Copies the list in order, so a comparison covers length, values and sequence.
IdVector Ids(vtkIdList* list)
{
  IdVector ids;
  for (vtkIdType i = 0; i < list->GetNumberOfIds(); ++i)
  {
    ids.push_back(list->GetId(i));
  }
  return ids;
}

// Builds the URL of one item in the form that the decoder accepts.
QString ItemUrl(vtkIdType id)
{
  return QString("ksdl://scene/subjecthierarchy/item?id=%1").arg(id);
}
} // namespace

class qKSDLUtilsTester : public QObject
{
  Q_OBJECT
private Q_SLOTS:
  // Pins the functions that can be called by name, then calls one of them that way.
  void testMetaMethods();
  void testMimeDataToItemIDs_data();
  // Checks which URLs count as items, and when the output list is emptied and when it is left
  // alone.
  void testMimeDataToItemIDs();
  // Checks the row by row order of the 16 values and that a null matrix changes nothing.
  void testMatrixToVector();
  void testTransformInCoordinateSystem_data();
  // Checks the matrix that is copied and the multiplication mode that is left behind, which
  // decides what a later edit of the transform means.
  void testTransformInCoordinateSystem();
  void testCountVisibleViewNode();
  void testColorPixmap_data();
  void testColorPixmap();
  // Converts in both directions and checks that rows are flipped, as VTK counts them from the
  // bottom and QImage from the top.
  void testImageConversions();
  void testColorConversions();
  void testStandardColors_data();
  // Compares the Qt colors with those of the scene library, so the two sets cannot drift apart.
  void testStandardColors();
  void testFromVTKColor();
  // Depends on real time: the first part needs up to several seconds and has to wait for the
  // default delay.
  void testCloseAllTopLevelWidgetsLater();
};

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testMetaMethods()
{
  const QMetaObject* meta = &qKSDLUtils::staticMetaObject;
  QStringList signatures;
  // Starting at the offset leaves out the methods inherited from QObject.
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
  {
    signatures << QString::fromLatin1(meta->method(i).methodSignature());
  }
  // The signatures are in Qt's normalized form, in which a const reference argument is written as
  // a plain type. A function with a default argument appears twice, with and without it, as the
  // last two entries show. Adding, removing or reordering an invokable function changes this list.
  const QStringList expected = {
    "vtkMatrixToQVector(vtkMatrix4x4*,QVector<double>&)",
    "getTransformInCoordinateSystem(vtkKSDLNode*,bool,vtkTransform*)",
    "getTransformInCoordinateSystem(vtkKSDLTransformNode*,bool,vtkTransform*)",
    "countVisibleViewNode(vtkKSDLScene*)",
    "createColorPixmap(QStyle*,QColor)",
    "vtkImageDataToQImage(vtkImageData*,QImage&)",
    "qImageToVtkImageData(QImage,vtkImageData*)",
    "colorToQColor(const double*,QColor&)",
    "qColorToColor(QColor,double*)",
    "mimeDataToSubjectHierarchyItemIDs(const QMimeData*,vtkIdList*)",
    "closeAllTopLevelWidgetsLater(int)",
    "closeAllTopLevelWidgetsLater()",
  };
  QCOMPARE(signatures, expected);

  // Scripts call them through an instance.
  vtkNew<vtkKSDLScene> scene;
  scene->AddNewNodeByClass("vtkKSDLViewNode", "View1");
  qKSDLUtils utils;
  // Starts at a value no count can have, so the check shows that the call really wrote its result.
  int count = -1;
  // A return value can be collected only from a direct call. The type names given here must match
  // the registered signature, hence the raw pointer.
  QVERIFY(QMetaObject::invokeMethod(&utils, "countVisibleViewNode", Qt::DirectConnection, Q_RETURN_ARG(int, count),
    Q_ARG(vtkKSDLScene*, scene.GetPointer())));
  QCOMPARE(count, 1);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testMimeDataToItemIDs_data()
{
  QTest::addColumn<QStringList>("urls");
  QTest::addColumn<bool>("uriList");
  QTest::addColumn<IdVector>("expected");
  // The file is skipped, and the order 12, 5 shows that the IDs are not sorted.
  QTest::newRow("two items and a file, in payload order")
    << QStringList{ ItemUrl(12), "file:///tmp/volume.nrrd", ItemUrl(5) } << true << IdVector{ 12, 5 };
  QTest::newRow("one item among files") << QStringList{ "file:///tmp/a.nrrd", ItemUrl(7), "file:///tmp/b.vtk" } << true
                                        << IdVector{ 7 };
  // A URL list without items still clears the output, unlike the next row, where there is no URL
  // list at all.
  QTest::newRow("only files: the list is emptied")
    << QStringList{ "file:///tmp/a.nrrd", "file:///tmp/b.vtk" } << true << IdVector{};
  QTest::newRow("no uri list: the list keeps its content") << QStringList{} << false << IdVector{ 99, 98 };
  // An ID that cannot be read is added as 0 and not skipped, so the result keeps one entry for
  // each item URL.
  QTest::newRow("id not a number gives 0")
    << QStringList{ "ksdl://scene/subjecthierarchy/item?id=abc", ItemUrl(3) } << true << IdVector{ 0, 3 };
  QTest::newRow("no id gives 0") << QStringList{ "ksdl://scene/subjecthierarchy/item" } << true << IdVector{ 0 };
  // The number is 2 to the power of 53, plus 1, which a double cannot hold; a conversion through
  // double would end in 992.
  QTest::newRow("large 64-bit id") << QStringList{ ItemUrl(Q_INT64_C(9007199254740993)) } << true
                                   << IdVector{ vtkIdType(Q_INT64_C(9007199254740993)) };
  // Each URL differs from a valid one in a single part, and the last only in its upper case
  // letters, so the path is compared with case.
  QTest::newRow("other scheme, host or path")
    << QStringList{ "http://scene/subjecthierarchy/item?id=1", "ksdl://other/subjecthierarchy/item?id=2",
         "ksdl://scene/subjecthierarchy/items?id=3", "ksdl://scene/SubjectHierarchy/item?id=4" }
    << true << IdVector{};
}

void qKSDLUtilsTester::testMimeDataToItemIDs()
{
  QFETCH(QStringList, urls);
  QFETCH(bool, uriList);
  QFETCH(IdVector, expected);
  QMimeData mimeData;
  if (uriList)
  {
    QList<QUrl> list;
    for (const QString& url : urls)
    {
      list << QUrl(url);
    }
    mimeData.setUrls(list);
  }
  else
  {
    // The text is a valid item URL, but it is not given as a URL list, so it must not be read.
    mimeData.setText(ItemUrl(1));
  }
  vtkNew<vtkIdList> ids;
  // The list starts with 99 and 98, so the result tells whether the call emptied it or left it
  // alone.
  ids->InsertNextId(99);
  ids->InsertNextId(98);
  qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(&mimeData, ids);
  QCOMPARE(Ids(ids), expected);

  // Null arguments do nothing.
  qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(&mimeData, nullptr);
  qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(nullptr, ids);
  // Neither call with a null argument may clear or extend the earlier result.
  QCOMPARE(Ids(ids), expected);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testMatrixToVector()
{
  vtkNew<vtkMatrix4x4> matrix;
  // The old element must be replaced and not kept in front of the new ones. A new vtkMatrix4x4 is
  // the identity, hence the values expected next.
  QVector<double> vector{ 7.0 };
  qKSDLUtils::vtkMatrixToQVector(matrix, vector);
  QCOMPARE(vector, (QVector<double>{ 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 }));
  for (int i = 0; i < 16; ++i)
  {
    // Numbers the elements row by row: i = 4 is row 1, column 0 and gets 5. A transposed copy
    // would have 2 there.
    matrix->SetElement(i / 4, i % 4, i + 1);
  }
  qKSDLUtils::vtkMatrixToQVector(matrix, vector);
  QCOMPARE(vector.size(), 16);
  QCOMPARE(vector[1], 2.0); // row 0, column 1
  QCOMPARE(vector[4], 5.0); // row 1, column 0
  QCOMPARE(vector[15], 16.0);
  // A null matrix leaves the vector with its 16 values.
  qKSDLUtils::vtkMatrixToQVector(nullptr, vector);
  QCOMPARE(vector.size(), 16);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testTransformInCoordinateSystem_data()
{
  QTest::addColumn<QString>("node");
  QTest::addColumn<bool>("global");
  QTest::addColumn<bool>("identity");
  QTest::newRow("linear, global") << "linear" << true << false;
  QTest::newRow("linear, local") << "linear" << false << false;
  QTest::newRow("linear through the node overload") << "linear as node" << true << false;
  // A non-linear transform has no single matrix, so the result is the identity, as it is without a
  // node.
  QTest::newRow("non-linear") << "grid" << true << true;
  QTest::newRow("no node") << "none" << false << true;
  QTest::newRow("not a transform node") << "text" << true << true;
}

void qKSDLUtilsTester::testTransformInCoordinateSystem()
{
  QFETCH(QString, node);
  QFETCH(bool, global);
  QFETCH(bool, identity);
  vtkNew<vtkKSDLScene> scene;
  vtkNew<vtkMatrix4x4> matrix;
  // Together with the elements below, this is a turn of 90 degrees about z followed by a shift of
  // (10, -4, 0). The point (1, 0, 0) goes to (10, -3, 0).
  matrix->SetElement(0, 3, 10.0);
  matrix->SetElement(1, 3, -4.0);
  matrix->SetElement(0, 0, 0.0);
  matrix->SetElement(0, 1, -1.0);
  matrix->SetElement(1, 0, 1.0);
  matrix->SetElement(1, 1, 0.0);
  vtkKSDLLinearTransformNode* linear =
    vtkKSDLLinearTransformNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLLinearTransformNode", "Linear"));
  linear->SetMatrixTransformToParent(matrix);
  vtkKSDLNode* grid = scene->AddNewNodeByClass("vtkKSDLGridTransformNode", "Grid");
  // Makes sure the fixture is non-linear even without any grid set; otherwise the "non-linear" row
  // would test something else.
  QVERIFY(!vtkKSDLTransformNode::SafeDownCast(grid)->IsLinear());
  vtkKSDLNode* text = scene->AddNewNodeByClass("vtkKSDLTextNode", "Text");

  vtkNew<vtkTransform> transform;
  // The earlier content must be replaced, so a result that was merely multiplied onto it would
  // fail the comparison.
  transform->Translate(1.0, 2.0, 3.0);
  // The mode of an identity result stays as it was.
  transform->PostMultiply();
  if (node == "linear")
  {
    qKSDLUtils::getTransformInCoordinateSystem(linear, global, transform);
  }
  else if (node == "linear as node")
  {
    // The cast picks the overload for a general node, which has to find out by itself that this is
    // a transform node.
    qKSDLUtils::getTransformInCoordinateSystem(static_cast<vtkKSDLNode*>(linear), global, transform);
  }
  else if (node == "grid")
  {
    qKSDLUtils::getTransformInCoordinateSystem(grid, global, transform);
  }
  else if (node == "text")
  {
    qKSDLUtils::getTransformInCoordinateSystem(text, global, transform);
  }
  else
  {
    // A bare nullptr would fit both overloads, so the cast chooses one.
    qKSDLUtils::getTransformInCoordinateSystem(static_cast<vtkKSDLTransformNode*>(nullptr), global, transform);
  }
  vtkNew<vtkMatrix4x4> expected;
  if (!identity)
  {
    expected->DeepCopy(matrix);
  }
  for (int i = 0; i < 16; ++i)
  {
    // The matrix is compared before the translation below changes it.
    QCOMPARE(transform->GetMatrix()->GetElement(i / 4, i % 4), expected->GetElement(i / 4, i % 4));
  }
  // The multiplication mode: a later translation applies in the parent
  // (global) or in the node's frame (local).
  double origin[3] = { 0.0, 0.0, 0.0 };
  double moved[3];
  // The same call for every row; where the origin ends up tells which multiplication mode the
  // transform was left in.
  transform->Translate(1.0, 0.0, 0.0);
  if (identity)
  {
    // The earlier post-multiply mode stays: a rotation applies after the translation.
    transform->RotateZ(90.0);
    // In post-multiply mode the origin first moves to (1, 0, 0) and is then turned to (0, 1, 0).
    // In pre-multiply mode the turn would come first and the result would be (1, 0, 0).
    transform->TransformPoint(origin, moved);
    QVERIFY(qAbs(moved[0]) < 1e-9);
    QVERIFY(qAbs(moved[1] - 1.0) < 1e-9);
  }
  else if (global)
  {
    // Post-multiplied: the translation adds in the parent frame.
    transform->TransformPoint(origin, moved);
    // The shift is applied after the node's matrix: 10 + 1 = 11, and y stays at -4.
    QCOMPARE(moved[0], 11.0);
    QCOMPARE(moved[1], -4.0);
  }
  else
  {
    // Pre-multiplied: the translation is rotated by the node's matrix.
    transform->TransformPoint(origin, moved);
    // The shift is applied before the matrix, which turns (1, 0) into (0, 1): x stays at 10 and y
    // becomes -4 + 1 = -3.
    QCOMPARE(moved[0], 10.0);
    QCOMPARE(moved[1], -3.0);
  }

  // Without a transform nothing happens.
  qKSDLUtils::getTransformInCoordinateSystem(linear, global, nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testCountVisibleViewNode()
{
  // A missing scene counts as one without views.
  QCOMPARE(qKSDLUtils::countVisibleViewNode(nullptr), 0);
  vtkNew<vtkKSDLScene> scene;
  QCOMPARE(qKSDLUtils::countVisibleViewNode(scene), 0);
  scene->AddNewNodeByClass("vtkKSDLViewNode", "View1");
  vtkKSDLViewNode* hidden = vtkKSDLViewNode::SafeDownCast(scene->AddNewNodeByClass("vtkKSDLViewNode", "View2"));
  scene->AddNewNodeByClass("vtkKSDLViewNode", "View3");
  // A slice view is not a 3D view, so the count stays at 3.
  scene->AddNewNodeByClass("vtkKSDLSliceNode", "Red");
  QCOMPARE(qKSDLUtils::countVisibleViewNode(scene), 3);
  // A hidden view stays in the scene but is no longer counted.
  hidden->SetVisibility(0);
  QCOMPARE(qKSDLUtils::countVisibleViewNode(scene), 2);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testColorPixmap_data()
{
  QTest::addColumn<int>("metric");
  QTest::addColumn<int>("side");
  // The swatch is four pixels smaller than the style's small icon: 16 gives 12 and 20 gives 16. At
  // 4 nothing is left, and the pixmap is null.
  QTest::newRow("16") << 16 << 12;
  QTest::newRow("20") << 20 << 16;
  QTest::newRow("too small") << 4 << 0;
}

void qKSDLUtilsTester::testColorPixmap()
{
  QFETCH(int, metric);
  QFETCH(int, side);
  // Without a style there is no icon size to go by, so the result is a null pixmap.
  QVERIFY(qKSDLUtils::createColorPixmap(nullptr, Qt::red).isNull());
  SmallIconStyle style(metric);
  const QColor color(10, 200, 30);
  const QPixmap pixmap = qKSDLUtils::createColorPixmap(&style, color);
  if (side == 0)
  {
    // A null pixmap has no pixels to read, so the row ends here.
    QVERIFY(pixmap.isNull());
    return;
  }
  QCOMPARE(pixmap.size(), QSize(side, side));
  const QImage image = pixmap.toImage();
  QCOMPARE(QColor(image.pixel(side / 2, side / 2)), color);
  // The pixel next to the corner already has the fill color, so the frame is no wider than one
  // pixel.
  QCOMPARE(QColor(image.pixel(1, 1)), color);
  // The one-pixel frame along every edge.
  for (int i = 0; i < side; ++i)
  {
    QCOMPARE(QColor(image.pixel(i, 0)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(0, i)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(i, side - 1)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(side - 1, i)), QColor(Qt::black));
  }
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testImageConversions()
{
  // A 3 x 2 RGB image: VTK's first row is the bottom of the QImage.
  vtkNew<vtkImageData> imageData;
  imageData->SetDimensions(3, 2, 1);
  imageData->AllocateScalars(VTK_UNSIGNED_CHAR, 3);
  for (int y = 0; y < 2; ++y)
  {
    for (int x = 0; x < 3; ++x)
    {
      unsigned char* p = static_cast<unsigned char*>(imageData->GetScalarPointer(x, y, 0));
      // Red encodes the column and green the row, so a mirrored or flipped image would show up in
      // the colors.
      p[0] = static_cast<unsigned char>(x * 100);
      p[1] = static_cast<unsigned char>(y * 200);
      p[2] = 7;
    }
  }
  QImage image;
  QVERIFY(qKSDLUtils::vtkImageDataToQImage(imageData, image));
  QCOMPARE(image.size(), QSize(3, 2));
  // The top row of the QImage is row 1 in VTK: x = 2 gives red 200 and y = 1 gives green 200.
  QCOMPARE(QColor(image.pixel(2, 0)), QColor(200, 200, 7));
  // The bottom row of the QImage is row 0 in VTK, so green is 0 here.
  QCOMPARE(QColor(image.pixel(1, 1)), QColor(100, 0, 7));
  // Starts as a valid image so that the check below can show that a failed conversion resets it to
  // a null image.
  QImage untouched(5, 5, QImage::Format_RGB32);
  QVERIFY(!qKSDLUtils::vtkImageDataToQImage(nullptr, untouched));
  QVERIFY(untouched.isNull());

  // And back, with an alpha channel.
  QImage source(4, 3, QImage::Format_ARGB32);
  source.fill(QColor(1, 2, 3, 128));
  // A single opaque pixel in the top left corner marks the orientation; the others are half
  // transparent.
  source.setPixelColor(0, 0, QColor(250, 0, 0, 255));
  vtkNew<vtkImageData> back;
  QVERIFY(qKSDLUtils::qImageToVtkImageData(source, back));
  int dims[3];
  back->GetDimensions(dims);
  QCOMPARE(dims[0], 4);
  QCOMPARE(dims[1], 3);
  QCOMPARE(back->GetNumberOfScalarComponents(), 4);
  // With three rows, the top one has y = 2 in VTK. The components are in the order red, green,
  // blue, alpha.
  unsigned char* topLeft = static_cast<unsigned char*>(back->GetScalarPointer(0, 2, 0));
  QCOMPARE(int(topLeft[0]), 250);
  QCOMPARE(int(topLeft[3]), 255);
  // A pixel of the bottom row, which has the fill color, shows that partial alpha is carried over.
  unsigned char* other = static_cast<unsigned char*>(back->GetScalarPointer(1, 0, 0));
  QCOMPARE(int(other[3]), 128);
  // An empty source and a missing target are both reported by the return value.
  QVERIFY(!qKSDLUtils::qImageToVtkImageData(QImage(), back));
  QVERIFY(!qKSDLUtils::qImageToVtkImageData(source, nullptr));
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testColorConversions()
{
  // An unusual color with alpha 4, so that the null call can be seen to change nothing and the
  // valid call to set the alpha to full.
  QColor color(1, 2, 3, 4);
  qKSDLUtils::colorToQColor(nullptr, color);
  QCOMPARE(color, QColor(1, 2, 3, 4));
  const double rgb[3] = { 1.0, 0.5, 0.0 };
  qKSDLUtils::colorToQColor(rgb, color);
  QCOMPARE(color.redF(), 1.0);
  // QColor stores each channel as a 16-bit integer, so 0.5 comes back as about 0.500008.
  QVERIFY(qAbs(color.greenF() - 0.5) < 1e-4);
  QCOMPARE(color.blueF(), 0.0);
  QCOMPARE(color.alphaF(), 1.0);

  double out[3] = { -1.0, -1.0, -1.0 };
  qKSDLUtils::qColorToColor(QColor(255, 0, 51), out);
  QCOMPARE(out[0], 1.0);
  QCOMPARE(out[1], 0.0);
  // 51 / 255 = 0.2, so the output is on the 0 to 1 scale.
  QVERIFY(qAbs(out[2] - 0.2) < 1e-6);
  qKSDLUtils::qColorToColor(QColor(255, 0, 51), nullptr);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testStandardColors_data()
{
  QTest::addColumn<QColor>("color");
  QTest::addColumn<QColor>("expected");
  // The library's colors are doubles on the 0 to 255 scale. The fraction is cut off and not
  // rounded, as in the conversion under test.
  auto truncated = [](const vtkColor3d& c) { return QColor(int(c[0]), int(c[1]), int(c[2])); };
  QTest::newRow("red") << qKSDLColors::sliceRed() << truncated(vtkKSDLColors::sliceRed());
  QTest::newRow("green") << qKSDLColors::sliceGreen() << truncated(vtkKSDLColors::sliceGreen());
  QTest::newRow("yellow") << qKSDLColors::sliceYellow() << truncated(vtkKSDLColors::sliceYellow());
  QTest::newRow("orange") << qKSDLColors::sliceOrange() << truncated(vtkKSDLColors::sliceOrange());
  QTest::newRow("gray") << qKSDLColors::sliceGray() << truncated(vtkKSDLColors::sliceGray());
  QTest::newRow("3D blue") << qKSDLColors::threeDViewBlue() << truncated(vtkKSDLColors::threeDViewBlue());
}

void qKSDLUtilsTester::testStandardColors()
{
  QFETCH(QColor, color);
  QFETCH(QColor, expected);
  QCOMPARE(color, expected);
  QCOMPARE(color.alpha(), 255);
  // The values are on the 0-255 scale: no standard color is black.
  QVERIFY(color.red() + color.green() + color.blue() > 100);
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testFromVTKColor()
{
  // 12.9 becomes 12 and 0.5 becomes 0; rounding would give 13 for the first.
  const QColor color = qKSDLColors::fromVTKColor(vtkColor3d(12.9, 0.5, 255.0));
  QCOMPARE(color.red(), 12);
  QCOMPARE(color.green(), 0);
  QCOMPARE(color.blue(), 255);
  QCOMPARE(color.alpha(), 255);
  // The red slice view's color is the one the scene library gives slice nodes.
  QCOMPARE(qKSDLColors::sliceRed(), QColor(243, 74, 51));
  QCOMPARE(qKSDLColors::threeDViewBlue(), QColor(116, 131, 233));
}

//-----------------------------------------------------------------------------
void qKSDLUtilsTester::testCloseAllTopLevelWidgetsLater()
{
  // The widgets live on the stack: closing only hides them, so their visibility can be read
  // afterwards and the first can be shown again.
  QWidget first;
  QWidget second;
  first.show();
  second.show();
  QVERIFY(first.isVisible() && second.isVisible());
  QElapsedTimer timer;
  // Started before the call, so the measured time can only be longer than the delay itself, not
  // shorter.
  timer.start();
  qKSDLUtils::closeAllTopLevelWidgetsLater();
  // Keeps the event loop running, without which no timer could fire, and stops short of the
  // default delay of 1000 ms.
  QTest::qWait(800);
  QVERIFY2(first.isVisible() && second.isVisible(), "closed before 1000 ms");
  QTRY_VERIFY_WITH_TIMEOUT(!first.isVisible() && !second.isVisible(), 3000);
  // Coarse timers may fire up to 5% early.
  QVERIFY(timer.elapsed() >= 950);

  // A given delay: shorter than the default one, even on a loaded machine.
  first.show();
  // Counts from zero again for the second call.
  timer.restart();
  qKSDLUtils::closeAllTopLevelWidgetsLater(50);
  QTRY_VERIFY_WITH_TIMEOUT(!first.isVisible(), 2000);
  // Staying below 950 ms shows that the given 50 ms were used and not the default.
  QVERIFY(timer.elapsed() < 950);
}

//-----------------------------------------------------------------------------
int runUtilsTest(int argc, char** argv)
{
  qKSDLUtilsTester test;
  return QTest::qExec(&test, argc, argv);
}

#include "qKSDLUtilsTest.moc"
