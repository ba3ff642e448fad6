/*
 * Converts matrices, images and colors between Qt and VTK, and answers a few small questions about
 * scenes, styles and drag payloads. Larger results are written into arguments the caller provides.
 * The functions keep no state between calls, so they can be used in any order. Only
 * closeAllTopLevelWidgetsLater() acts after it has returned, through a timer.
 */
#include "qKSDLUtils.h"

#include "vtkKSDLScene.h"
#include "vtkKSDLTransformNode.h"
#include "vtkKSDLViewNode.h"

#include <ctkVTKWidgetsUtils.h>

#include <QApplication>
#include <QDebug>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

#include <vtkIdList.h>
#include <vtkImageData.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

//-----------------------------------------------------------------------------
qKSDLUtils::qKSDLUtils(QObject* parent)
  : Superclass(parent)
{
}

//-----------------------------------------------------------------------------
qKSDLUtils::~qKSDLUtils() = default;

//-----------------------------------------------------------------------------
void qKSDLUtils::vtkMatrixToQVector(vtkMatrix4x4* matrix, QVector<double>& vector)
{
  if (!matrix)
  {
    return;
  }
  vector.clear();
  for (int row = 0; row < 4; ++row)
  {
    for (int column = 0; column < 4; ++column)
    {
      // Element (row, column) lands at row * 4 + column, so the translation of an affine matrix
      // sits at positions 3, 7 and 11.
      vector.append(matrix->GetElement(row, column));
    }
  }
}

//-----------------------------------------------------------------------------
void qKSDLUtils::getTransformInCoordinateSystem(vtkKSDLNode* node, bool global, vtkTransform* transform)
{
  // The cast selects the other overload, so this is no recursion; it yields null for a node of
  // another class.
  getTransformInCoordinateSystem(vtkKSDLTransformNode::SafeDownCast(node), global, transform);
}

//-----------------------------------------------------------------------------
void qKSDLUtils::getTransformInCoordinateSystem(vtkKSDLTransformNode* transformNode, bool global,
  vtkTransform* transform)
{
  if (!transform)
  {
    return;
  }
  // Resetting first means that each early return below leaves an identity and not the caller's old
  // transform. Identity() keeps the multiply mode, so those returns leave the mode as it was.
  transform->Identity();
  if (!transformNode || !transformNode->IsTransformToParentLinear())
  {
    return;
  }
  vtkNew<vtkMatrix4x4> matrix;
  if (!transformNode->GetMatrixTransformToParent(matrix))
  {
    return;
  }
  // The transform was reset above: concatenating makes it the node's matrix.
  transform->Concatenate(matrix);
  // SetPostMultiply/SetPreMultiply mark the transform modified only when the mode changes.
  if (global)
  {
    // The mode decides what later edits do. With a node turned 90 degrees about z, Translate(1, 0,
    // 0) moves it along the parent's x axis after PostMultiply(), but along its own x axis, the
    // parent's y, after PreMultiply().
    transform->PostMultiply();
  }
  else
  {
    transform->PreMultiply();
  }
}

//-----------------------------------------------------------------------------
int qKSDLUtils::countVisibleViewNode(vtkKSDLScene* scene)
{
  if (!scene)
  {
    qWarning() << Q_FUNC_INFO << " failed: invalid scene";
    return 0;
  }
  std::vector<vtkKSDLNode*> viewNodes;
  scene->GetNodesByClass("vtkKSDLViewNode", viewNodes);
  int count = 0;
  for (vtkKSDLNode* node : viewNodes)
  {
    vtkKSDLViewNode* viewNode = vtkKSDLViewNode::SafeDownCast(node);
    if (viewNode && viewNode->GetVisibility())
    {
      ++count;
    }
  }
  return count;
}

//-----------------------------------------------------------------------------
QPixmap qKSDLUtils::createColorPixmap(QStyle* style, const QColor& color)
{
  if (!style)
  {
    return QPixmap();
  }
  const int size = style->pixelMetric(QStyle::PM_SmallIconSize) - 4;
  // A small icon size of 16 gives a side of 12; a size of 4 or less leaves nothing to paint on and
  // gives a null pixmap.
  if (size <= 0)
  {
    return QPixmap();
  }
  QPixmap pixmap(size, size);
  pixmap.fill(color);
  // A new painter has no brush, so the rectangle adds only the outline and the fill color stays
  // visible.
  QPainter painter(&pixmap);
  // The rectangle from (0, 0) to (size - 2, size - 2) drawn with the
  // one-pixel default pen covers the pixmap's edge.
  painter.drawRect(0, 0, size - 1, size - 1);
  return pixmap;
}

//-----------------------------------------------------------------------------
bool qKSDLUtils::vtkImageDataToQImage(vtkImageData* imageData, QImage& image)
{
  // The image is assigned in either case, so after a failure the caller holds a null image, not
  // the previous picture.
  image = ctk::vtkImageDataToQImage(imageData);
  return !image.isNull();
}

//-----------------------------------------------------------------------------
bool qKSDLUtils::qImageToVtkImageData(const QImage& image, vtkImageData* imageData)
{
  // The conversion always writes four components: the alpha channel is on.
  return ctk::qImageToVTKImageData(image, imageData);
}

//-----------------------------------------------------------------------------
void qKSDLUtils::colorToQColor(const double* rgb, QColor& color)
{
  if (!rgb)
  {
    return;
  }
  // Reads three doubles, so the pointer must refer to at least that many.
  color = QColor::fromRgbF(rgb[0], rgb[1], rgb[2], 1.0);
}

//-----------------------------------------------------------------------------
void qKSDLUtils::qColorToColor(const QColor& color, double* rgb)
{
  if (!rgb)
  {
    return;
  }
  // Alpha is not written, so a color sent through here and back by colorToQColor() returns opaque.
  rgb[0] = color.redF();
  rgb[1] = color.greenF();
  rgb[2] = color.blueF();
}

//-----------------------------------------------------------------------------
void qKSDLUtils::mimeDataToSubjectHierarchyItemIDs(const QMimeData* mimeData, vtkIdList* idList)
{
  // Tested before the reset, so a payload of another kind leaves the caller's list intact. A URI
  // list without matching URLs still empties it.
  if (!mimeData || !idList || !mimeData->hasFormat("text/uri-list"))
  {
    return;
  }
  idList->Reset();
  for (const QUrl& url : mimeData->urls())
  {
    if (!url.isValid() || url.isEmpty() || url.scheme() != "ksdl" || url.host(QUrl::FullyDecoded) != "scene" ||
        url.path(QUrl::FullyDecoded) != "/subjecthierarchy/item")
    {
      continue;
    }
    bool ok = false;
    const qlonglong id = QUrlQuery(url).queryItemValue("id", QUrl::FullyDecoded).toLongLong(&ok, 10);
    // An id of 42 adds 42, while "abc" or a missing id adds 0, so the list has one entry per
    // matching URL.
    idList->InsertNextId(ok ? static_cast<vtkIdType>(id) : 0);
  }
}

//-----------------------------------------------------------------------------
void qKSDLUtils::closeAllTopLevelWidgetsLater(int delayMs)
{
  // Returns at once; the closing needs a running event loop in the calling thread.
  QTimer::singleShot(delayMs, []() {
    // The widgets are looked up when the timer fires, so those opened during the delay are
    // included.
    for (QWidget* widget : QApplication::topLevelWidgets())
    {
      if (widget)
      {
        // close() sends a close event, which a widget may refuse, and deletes the widget only if
        // it has the delete-on-close attribute.
        widget->close();
      }
    }
  });
}
