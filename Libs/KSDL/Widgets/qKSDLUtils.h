#ifndef qKSDLUtils_h
#define qKSDLUtils_h

#include "qKSDLWidgetsExport.h"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QVector>

class QMimeData;
class QStyle;
class vtkIdList;
class vtkImageData;
class vtkKSDLNode;
class vtkKSDLScene;
class vtkKSDLTransformNode;
class vtkMatrix4x4;
class vtkTransform;

/// \brief Conversions and queries shared by the scene widgets.
///
/// Every operation is static; they are also invokable through an instance,
/// so that scripts reach them through the meta-object system.
class QKSDLWIDGETS_EXPORT qKSDLUtils : public QObject
{
  Q_OBJECT
  Q_CLASSINFO("StaticMethods", "vtkMatrixToQVector, getTransformInCoordinateSystem, countVisibleViewNode")
  Q_CLASSINFO("StaticMethods", "createColorPixmap, vtkImageDataToQImage, qImageToVtkImageData, colorToQColor")
  Q_CLASSINFO("StaticMethods", "qColorToColor, mimeDataToSubjectHierarchyItemIDs, closeAllTopLevelWidgetsLater")
public:
  typedef QObject Superclass;
  explicit qKSDLUtils(QObject* parent = nullptr);
  ~qKSDLUtils() override;

  /// The 16 elements of \a matrix row by row into \a vector (cleared first).
  /// A null matrix leaves the vector untouched.
  Q_INVOKABLE static void vtkMatrixToQVector(vtkMatrix4x4* matrix, QVector<double>& vector);

  /// getTransformInCoordinateSystem() for a node that is a transform node;
  /// any other node counts as none (identity).
  Q_INVOKABLE static void getTransformInCoordinateSystem(vtkKSDLNode* transformNode, bool global,
    vtkTransform* transform);
  /// Sets \a transform to the linear transform to parent of \a transformNode
  /// (identity without node or for a non-linear one), ready to be edited in
  /// the parent's frame (\a global: post-multiply) or in the node's own frame
  /// (pre-multiply). Nothing without a transform.
  Q_INVOKABLE static void getTransformInCoordinateSystem(vtkKSDLTransformNode* transformNode, bool global,
    vtkTransform* transform);

  /// Number of 3D view nodes of \a scene whose visibility is on (0 without scene).
  Q_INVOKABLE static int countVisibleViewNode(vtkKSDLScene* scene);

  /// A square pixmap filled with \a color and outlined by a one-pixel line of
  /// the default pen; its side is the style's small icon size minus 4. Null
  /// pixmap when \a style is null.
  Q_INVOKABLE static QPixmap createColorPixmap(QStyle* style, const QColor& color);

  /// \a image becomes the image data as a QImage; true when it is not null.
  Q_INVOKABLE static bool vtkImageDataToQImage(vtkImageData* imageData, QImage& image);
  /// Fills \a imageData (RGBA) from \a image. Returns success.
  Q_INVOKABLE static bool qImageToVtkImageData(const QImage& image, vtkImageData* imageData);

  /// Opaque color from three components in 0..1; a null \a rgb leaves \a color as it is.
  Q_INVOKABLE static void colorToQColor(const double* rgb, QColor& color);
  /// Red, green and blue of \a color in 0..1 into \a rgb (nothing when null).
  Q_INVOKABLE static void qColorToColor(const QColor& color, double* rgb);

  /// The subject hierarchy item IDs that a drag-and-drop payload carries, in
  /// payload order: the "text/uri-list" URLs
  /// "ksdl://scene/subjecthierarchy/item?id=<ID>" (an ID that is not a
  /// decimal number gives 0). Without such a format, or without \a idList,
  /// nothing changes; otherwise the list is emptied first.
  Q_INVOKABLE static void mimeDataToSubjectHierarchyItemIDs(const QMimeData* mimeData, vtkIdList* idList);

  /// Closes every top-level widget of the application after \a delayMs milliseconds.
  Q_INVOKABLE static void closeAllTopLevelWidgetsLater(int delayMs = 1000);

private:
  Q_DISABLE_COPY(qKSDLUtils);
};

#endif
