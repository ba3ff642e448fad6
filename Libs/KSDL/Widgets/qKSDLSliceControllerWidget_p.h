#ifndef qKSDLSliceControllerWidget_p_h
#define qKSDLSliceControllerWidget_p_h

#include "qKSDLSliceControllerWidget.h"
#include "qKSDLViewControllerBar_p.h"
#include "ui_qKSDLSliceControllerWidget.h"

#include <vtkSmartPointer.h>
#include <vtkWeakPointer.h>

#include <QSize>

class QComboBox;
class vtkAlgorithmOutput;

class QKSDLWIDGETS_EXPORT qKSDLSliceControllerWidgetPrivate
  : public qKSDLViewControllerBarPrivate
  , public Ui_qKSDLSliceControllerWidget
{
  Q_OBJECT
  Q_DECLARE_PUBLIC(qKSDLSliceControllerWidget);

public:
  typedef qKSDLViewControllerBarPrivate Superclass;
  explicit qKSDLSliceControllerWidgetPrivate(qKSDLSliceControllerWidget& object);
  ~qKSDLSliceControllerWidgetPrivate() override;

  void init() override;
  void setupPopupUi() override;
  void setColor(QColor color) override;

  /// Fills \a box with the node's orientation presets (and "Reformat" when
  /// that is the current orientation), selecting the current one.
  static void updateSliceOrientationSelector(vtkKSDLSliceNode* sliceNode, QComboBox* box);

  void updateSliceOffsetRange();
  void setSelectorsBlocked(bool blocked);

  vtkWeakPointer<vtkKSDLSliceCompositeNode> KSDLSliceCompositeNode;
  vtkSmartPointer<vtkKSDLSliceLogic> SliceLogic;
  vtkCollection* SliceLogics = nullptr;
  vtkWeakPointer<vtkAlgorithmOutput> ImageDataConnection;
  QButtonGroup* ControllerButtonGroup = nullptr;
  QToolButton* FitToWindowToolButton = nullptr;
  ctkSliderWidget* SliceOffsetSlider = nullptr;
  double SliceOffsetResolution = 1.0;
  QSize ViewSize = QSize(-1, -1);
  bool ShowSliceOffsetSlider = true;

public Q_SLOTS:
  void onSliceLogicModifiedEvent();
  void updateWidgetFromKSDLSliceNode();
  void updateWidgetFromKSDLSliceCompositeNode();
  void updateFromKSDLScene();
  void onForegroundLayerNodeSelected(vtkKSDLNode* node);
  void onBackgroundLayerNodeSelected(vtkKSDLNode* node);
  void onLabelMapNodeSelected(vtkKSDLNode* node);
  void updateSliceOffsetSliderVisibility();
};

#endif
