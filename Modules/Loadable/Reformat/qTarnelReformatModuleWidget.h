#ifndef qTarnelReformatModuleWidget_h
#define qTarnelReformatModuleWidget_h

#include <qTarnelAbstractModuleWidget.h>

#include <ctkVTKObject.h>

#include <QScopedPointer>

class qTarnelReformatModuleWidgetPrivate;
class vtkKSDLNode;
class vtkObject;

/// \brief Panel of the Reformat module: the plane of one slice view, moved
/// along its normal, placed by its origin, turned to a normal, rotated about
/// its own axes, flipped, reset to a preset, and shown with the reformat
/// widget in the 3D views.
///
/// The panel keeps no geometry of its own apart from the last value of each
/// rotation slider; everything shown is re-read from the slice node when it
/// changes.
class qTarnelReformatModuleWidget : public qTarnelAbstractModuleWidget
{
  Q_OBJECT
  QVTK_OBJECT

public:
  typedef qTarnelAbstractModuleWidget Superclass;
  explicit qTarnelReformatModuleWidget(QWidget* parent = nullptr);
  ~qTarnelReformatModuleWidget() override;

  /// The world axes a normal can be set to.
  enum AxesReferenceType
  {
    axisX = 0,
    axisY,
    axisZ
  };
  Q_ENUM(AxesReferenceType)

  bool setEditedNode(vtkKSDLNode* node, QString role = QString(), QString context = QString()) override;

  void setSliceNormal(double x, double y, double z);

public Q_SLOTS:
  // The points are declared as arrays of three so that scripts can call
  // these slots with a list of three numbers.
  void setWorldPosition(double newWorldPosition[3]);
  void setSliceOffsetValue(double offset);
  void centerSliceNode();
  void setSliceNormal(double normal[3]);
  void setNormalToCamera();
  void setNormalToAxisLR();
  void setNormalToAxisPA();
  void setNormalToAxisIS();
  void rotateToVolumePlane();
  void flipHorizontal();
  void flipVertical();
  void rotateClockwise();
  void rotateCounterClockwise();

protected Q_SLOTS:
  void onKSDLSliceNodeModified(vtkObject* caller);
  void onTrackSliceOffsetValueChanged(double offset);
  void onNodeSelected(vtkKSDLNode* node);
  void onSliceVisibilityChanged(bool visible);
  void onReformatWidgetVisibilityChanged(bool visible);
  void onLockReformatWidgetToCamera(bool lock);
  void onOriginCoordinateReferenceButtonPressed(int reference);
  void onSliceNormalToAxisChanged(AxesReferenceType axis);
  void onSliceOrientationChanged(const QString& orientation);
  void onSliderRotationChanged(double rotationX);

protected:
  void setup() override;

  QScopedPointer<qTarnelReformatModuleWidgetPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qTarnelReformatModuleWidget);
  Q_DISABLE_COPY(qTarnelReformatModuleWidget);
};

#endif
