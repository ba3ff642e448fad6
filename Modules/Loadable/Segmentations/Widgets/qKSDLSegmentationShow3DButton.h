#ifndef qKSDLSegmentationShow3DButton_h
#define qKSDLSegmentationShow3DButton_h

#include "qTarnelSegmentationsModuleWidgetsExport.h"

#include <ctkMenuButton.h>
#include <ctkVTKObject.h>

#include <QScopedPointer>

class qKSDLSegmentationShow3DButtonPrivate;
class vtkKSDLSegmentationNode;

/// \brief "Show 3D" button: checked while the segmentation has a closed
/// surface representation; checking it creates the surfaces, unchecking
/// removes them (never when they are the source representation). Its menu
/// sets the surface conversion parameters (smoothing and its factor, surface
/// nets and their smoothing) and re-creates existing surfaces with them.
///
/// A negative smoothing factor means smoothing off; its magnitude is the
/// factor restored when smoothing is switched on again.
class QTARNELSEGMENTATIONSMODULEWIDGETS_EXPORT qKSDLSegmentationShow3DButton : public ctkMenuButton
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool locked READ locked WRITE setLocked)

public:
  typedef ctkMenuButton Superclass;
  explicit qKSDLSegmentationShow3DButton(QWidget* parent = nullptr);
  ~qKSDLSegmentationShow3DButton() override;

  /// A locked button is disabled whatever the segmentation.
  bool locked() const;

public slots:
  void setSegmentationNode(vtkKSDLSegmentationNode* node);
  void setLocked(bool);

protected slots:
  void onToggled(bool toggled = true);
  void onEnableSurfaceSmoothingToggled(bool smoothingEnabled);
  void onEnableSurfaceNetsToggled(bool surfaceNetsEnabled);
  void onEnableSurfaceNetsSmoothingToggled(bool surfaceNetsSmoothingEnabled);
  void onSurfaceSmoothingFactorChanged(double newSmoothingFactor);

public slots:
  void updateWidgetFromKSDL();

public:
  Q_INVOKABLE vtkKSDLSegmentationNode* segmentationNode();

protected:
  QScopedPointer<qKSDLSegmentationShow3DButtonPrivate> d_ptr;

private:
  Q_DECLARE_PRIVATE(qKSDLSegmentationShow3DButton);
  Q_DISABLE_COPY(qKSDLSegmentationShow3DButton);
};

#endif
