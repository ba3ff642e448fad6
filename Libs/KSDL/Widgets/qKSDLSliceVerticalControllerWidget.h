#ifndef qKSDLSliceVerticalControllerWidget_h
#define qKSDLSliceVerticalControllerWidget_h

#include "qKSDLSliderWidget.h"
#include "qKSDLWidget.h"

#include <ctkVTKObject.h>

class qKSDLSliceVerticalControllerWidgetPrivate;
class vtkKSDLSliceLogic;
class vtkKSDLSliceNode;

/// \brief Thin vertical slider beside a slice view that moves the slice
/// offset through the view's slice logic.
class QKSDLWIDGETS_EXPORT qKSDLSliceVerticalControllerWidget : public qKSDLWidget
{
  Q_OBJECT
  QVTK_OBJECT
  Q_PROPERTY(bool showSliceOffsetSlider READ showSliceOffsetSlider WRITE setShowSliceOffsetSlider)
public:
  typedef qKSDLWidget Superclass;
  explicit qKSDLSliceVerticalControllerWidget(QWidget* parent = nullptr);
  ~qKSDLSliceVerticalControllerWidget() override;

  /// The slice node of the slice logic.
  Q_INVOKABLE vtkKSDLSliceNode* ksdlSliceNode() const;
  /// Range of the slider (offsets from the RAS origin).
  Q_INVOKABLE void setSliceOffsetRange(double min, double max);
  Q_INVOKABLE vtkKSDLSliceLogic* sliceLogic() const;
  /// Drives \a logic from now on and takes its scene when it has one.
  Q_INVOKABLE void setSliceLogic(vtkKSDLSliceLogic* logic);
  Q_INVOKABLE qKSDLSliderWidget* sliceVerticalOffsetSlider() const;

  /// Step of the slider: the resolution (at least 1e-8) times the display
  /// coefficient of the scene's length unit.
  void setSliceOffsetResolution(double resolution);
  double sliceOffsetResolution() const;
  bool showSliceOffsetSlider() const;

Q_SIGNALS:
  void renderRequested();

public Q_SLOTS:
  void setKSDLScene(vtkKSDLScene* newScene) override;
  void setKSDLSliceNode(vtkKSDLSliceNode* newSliceNode);
  void setShowSliceOffsetSlider(bool show);
  void setSliceOffsetValue(double offset);
  void trackSliceOffsetValue(double offset);

protected Q_SLOTS:
  void onSliceLogicModifiedEvent();

protected:
  QScopedPointer<qKSDLSliceVerticalControllerWidgetPrivate> vertical_d_ptr;

private:
  /// The slice logic, made (the controller's own) when none was given.
  vtkKSDLSliceLogic* ownSliceLogic();
  Q_DECLARE_PRIVATE_D(vertical_d_ptr, qKSDLSliceVerticalControllerWidget);
  Q_DISABLE_COPY(qKSDLSliceVerticalControllerWidget);
};

#endif
